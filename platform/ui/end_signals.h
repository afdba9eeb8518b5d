// The signals that end a program: SIGHUP (its terminal closed), SIGTERM, SIGINT. The first one
// asks the program to end (requestEnd): the next wait unwinds what it was doing, which closes
// the port and removes its lock, and the program ends with endSignalStatus. The same signal
// again, when the program did not get to end, goes to the handler that was there before (the
// terminal's, which restores it, or the default), so that a program stuck outside a wait can
// still be stopped; another of them after the first (a hang-up with a termination) changes
// nothing.
#pragma once

namespace ui {

// Installs the handlers; a program with a terminal calls it once the terminal is open.
void requestEndOnSignals();

// The exit status for a request to end by signal.
int endSignalStatus(int signal);

}  // namespace ui
