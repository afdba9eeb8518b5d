// A request to end the program, made by a signal (a closed terminal, a kill, Ctrl+C while the
// program is busy) and acted on where the program can end cleanly: every wait, for input or for
// the modem, throws EndRequested once a request is there, so that the stack unwinds through the
// code that closes what it opened.
#pragma once

namespace ui {

struct EndRequested {
    int signal;  // the signal that asked
};

// Notes the request; safe in a signal handler. The first request counts.
void requestEnd(int signal) noexcept;
// The signal of the request, 0 for none.
int endRequested() noexcept;
// Throws EndRequested when a request is there.
void throwIfEndRequested();
// Forgets the request (for a program that goes on after handling it).
void clearEndRequest() noexcept;

}  // namespace ui
