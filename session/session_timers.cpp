/*
 * Passes timer ticks to the global sheet, and drops those that arrive while no sheet exists or its
 * port page is not monitoring.
 */
#include "session/session_timers.h"

#include "session/my_sheet.h"

void SessionTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time) {
    (void)window;
    (void)message;
    (void)time;
    if (!theSheet) {
        return;
    }
    if (id == IDT_CLOCK) {
        theSheet->RefreshClockDisplay();
    } else if (id == IDT_PORTMON && theSheet->monPortPage.monitoring) {
        theSheet->monPortPage.RefreshStatus();
    }
}
