// The session's two refresh timers on the host window, and their callback.
//
// SessionTimerProc(window, message, id, time): id IDT_CLOCK refreshes the clock display of
// theSheet; id IDT_PORTMON refreshes the port monitor page while it is monitoring (the page keeps
// a refresh from starting while another one runs); any other id, or no sheet, does nothing.
//
// SessionTimers: starts the timers on a window and stops both when destroyed, so that no way out
// of the session leaves one running. Stop() may be called earlier; stopping a timer that was never
// started does nothing.
#pragma once

#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"

inline constexpr UINT_PTR IDT_CLOCK = 1;
inline constexpr UINT_PTR IDT_PORTMON = 2;
inline constexpr UINT IDT_CLOCK_PERIOD_MS = 1000;
inline constexpr UINT IDT_PORTMON_PERIOD_MS = 500;

void SessionTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

class SessionTimers {
public:
    explicit SessionTimers(HWND window) : window_(window) {}
    ~SessionTimers() { Stop(); }
    SessionTimers(const SessionTimers&) = delete;
    SessionTimers& operator=(const SessionTimers&) = delete;

    void StartClock() { ::SetTimer(window_, IDT_CLOCK, IDT_CLOCK_PERIOD_MS, SessionTimerProc); }
    void StartPortMonitor() {
        ::SetTimer(window_, IDT_PORTMON, IDT_PORTMON_PERIOD_MS, SessionTimerProc);
    }
    void Stop() {
        ::KillTimer(window_, IDT_CLOCK);
        ::KillTimer(window_, IDT_PORTMON);
    }

private:
    HWND window_;
};
