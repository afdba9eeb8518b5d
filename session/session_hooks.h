// InstallSessionHooks: hands the lower layers what they must not know themselves, once, when the
// module starts (CIsdnApp::InitInstance): the session's end destroys the sheet (SetSessionEnd),
// and while the link waits for the modem the front end reads what was typed, so that Ctrl+C ends
// the wait (SetInputWaitCheck).
#pragma once

void InstallSessionHooks();
