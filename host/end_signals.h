// The signals that end the panel: SIGHUP (its terminal closed), SIGTERM, SIGINT (from outside:
// at the terminal Ctrl+C is a key). The first one asks the program to end (ui::requestEnd): the
// next wait unwinds the applet's session, which closes the port and removes its lock, and the
// panel ends with 128 + the signal's number. A second one, when the program did not get to end,
// goes to the handler that was there before (the terminal's, which restores it and dies).
#pragma once

// Installs the handlers; call it once the terminal is open.
void RequestEndOnSignals();

// The exit status for a request to end by signal.
int EndSignalStatus(int signal);
