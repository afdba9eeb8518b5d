// The commands that open and close a session with the modem, the same for every program that
// holds one (the panel's session, veltrix-ctl):
//
// - PrepareSessionLink(link): the line settings and timing a session starts with: 115200 bit/s
//   8N1 (the exchange falls back from there), the normal reply time-out, 5 ms between bytes.
// - OpenModemSession(closeOnFailure): "ATE0Q0V1" (echo off, result codes on, as words), then
//   "AT+ISW?"; false when one failed (reported as every exchange is).
// - CloseSessionCancelled(): "ATE1", the echo back whatever the modem answers (the sheet's
//   Cancel, and every run that stores nothing).
// - CloseSessionStored(linkDiagnostics, closeOnFailure): "ATE1&W", the echo back in the stored
//   profile, then "AT&T9" when link diagnostics are on (the sheet's OK); false when one failed.
// - GiveEchoBackOnEnd(stored): when the program was asked to end (a signal), "ATE1" in one
//   sending before the port closes (ModemLink::SendBeforeClosing); "ATE1&W" when the session
//   has stored the profile with the echo off (the page's Apply), so that it is stored back on.
#pragma once

class ModemLink;

void PrepareSessionLink(ModemLink& link);
bool OpenModemSession(bool closeOnFailure);
void CloseSessionCancelled();
bool CloseSessionStored(bool linkDiagnostics, bool closeOnFailure);
void GiveEchoBackOnEnd(bool stored = false);
