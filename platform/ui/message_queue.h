// The thread's message queue and its timers.
//
// SendMessage runs the window's procedure at once; PostMessage queues. GetMessage and
// PeekMessage take, in this order, a queued message, a WM_PAINT for a window with damage, a
// WM_TIMER for a due timer. So WM_TIMER is made only when nothing else waits, and a timer never
// has two ticks waiting. When nothing is there GetMessage lets the backend wait for input until
// the next timer is due (backend.h); with a plat::VirtualClock that wait jumps straight there.
#pragma once

#include "platform/ui/messages.h"
#include "platform/ui/win_types.h"

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void PostQuitMessage(int exitCode);
// Waits for the next message; returns FALSE for WM_QUIT, TRUE otherwise.
BOOL GetMessage(MSG* msg);
// Takes (PM_REMOVE) or looks at (PM_NOREMOVE) the next message without waiting; FALSE when none.
BOOL PeekMessage(MSG* msg, UINT removeFlags);
// Key messages arrive from the backends already as WM_KEYDOWN and WM_CHAR; returns TRUE for a
// key message, which needs no translation.
BOOL TranslateMessage(const MSG* msg);
// Runs the window's procedure for the message; a WM_TIMER with a TIMERPROC calls the callback
// (window, WM_TIMER, id, tick time) instead, if the timer still exists.
LRESULT DispatchMessage(const MSG* msg);

// Timers. SetTimer returns the id (a new one when hwnd is null), 0 on failure; setting an
// existing (hwnd, id) again restarts it. Disabled windows get their ticks too.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
