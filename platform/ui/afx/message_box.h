// AfxMessageBox: the framework's message box.
//
// The caption is the application object's name (AfxGetApp()->m_pszAppName, "tavorin.dll" for
// our module); the owner is the active window of the thread (none when nothing is open). The box
// is modal: it runs the core's message loop, so timer ticks keep arriving while it is open.
// type is a MessageBox type (MB_OK with MB_ICONEXCLAMATION or MB_ICONSTOP); the result is the id
// of the button that closed it (IDOK for MB_OK).
//
// The string id overload shows the string table text of that id; an id the table lacks shows an
// empty text rather than failing, as LoadString gives an empty text for it.
#pragma once

#include <string_view>

int AfxMessageBox(std::string_view text, unsigned type);
int AfxMessageBox(unsigned stringId, unsigned type);
