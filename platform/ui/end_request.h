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

// While one lives, the modem's waits take no request: a write of the modem's stored profile
// that stopped halfway would leave it changed but not stored, or stored with the echo off. The
// request stays, and the first wait after the last deferral throws it. A second signal still
// ends the program at once (end_signals.h). Message boxes and the other waits for the user are
// not deferred.
class EndDeferral {
public:
    EndDeferral() noexcept;
    ~EndDeferral();
    EndDeferral(const EndDeferral&) = delete;
    EndDeferral& operator=(const EndDeferral&) = delete;
};
// Whether a request is there and no deferral lives; throwIfEndDue throws it then.
bool endDue() noexcept;
void throwIfEndDue();

}  // namespace ui
