#include "platform/ui/modal_loop.h"

// Modal loops, EndDialog, the framework's hooks (message filter, idle), the busy cursor.

#include "platform/ui/backend.h"
#include "platform/ui/core_state.h"
#include "platform/ui/dialog_navigation.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/modal_loop_entry.h"
#include "platform/ui/window_table.h"

using namespace ui::detail;

namespace {

bool loopEnded(HWND dialog) {
    const Window* w = find(dialog);
    return !w || w->dialogEnded || core().aborting;
}

// The code a loop returns: the abort code when it was aborted before the dialog ended.
INT_PTR endCode(HWND dialog) {
    const CoreState& c = core();
    const Window* w = find(dialog);
    if (!w) return c.aborting ? c.abortCode : -1;
    return c.aborting && !w->dialogEnded ? c.abortCode : w->dialogResult;
}

bool idleOnce(long& count) { return core().idle && core().idle(count++); }

}  // namespace

namespace ui {

void setMessageFilter(std::function<bool(MSG&)> filter) { core().filter = std::move(filter); }

void setIdleHandler(std::function<bool(long)> idle) { core().idle = std::move(idle); }

void runIdle() {
    long count = 0;
    while (idleOnce(count)) {
    }
}

void pushBusyCursor() {
    if (core().busyPushes++ == 0) backend().busyCursorChanged(true);
}

void popBusyCursor() {
    if (core().busyPushes == 0) return;
    if (--core().busyPushes == 0) backend().busyCursorChanged(false);
}

void abortModalLoops(INT_PTR code) {
    if (core().modalLoops.empty()) return;
    core().aborting = true;
    core().abortCode = code;
}

int modalDepth() { return static_cast<int>(core().modalLoops.size()); }

}  // namespace ui

INT_PTR RunModalLoop(HWND dialog) {
    if (!find(dialog)) return -1;
    CoreState& c = core();
    const ModalLoopEntry entry(dialog);
    ShowWindow(dialog, SW_SHOW);

    bool idle = true;
    long idleCount = 0;
    while (!loopEnded(dialog)) {
        MSG msg;
        if (PeekMessage(&msg, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The quit belongs to the loop outside; it ends this one on the way.
                PostQuitMessage(static_cast<int>(msg.wParam));
                EndDialog(dialog, IDABORT);
                break;
            }
            idle = true;
            idleCount = 0;
            if (c.filter && c.filter(msg)) continue;
            if (IsDialogMessage(dialog, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        if (idle && c.idle) {
            idle = c.idle(idleCount++);
            continue;
        }
        waitForInput();
    }
    // Read before the entry goes, which clears the end of the dialog.
    return endCode(dialog);
}

namespace ui::detail {

INT_PTR runModalAndDestroy(HWND dialog) {
    struct Destroyer {
        HWND hwnd;
        ~Destroyer() { DestroyWindow(hwnd); }
    } destroyer{dialog};
    return RunModalLoop(dialog);
}

}  // namespace ui::detail

BOOL EndDialog(HWND dialog, INT_PTR result) {
    Window* w = find(dialog);
    if (!w) return FALSE;
    w->dialogEnded = true;
    w->dialogResult = result;
    return TRUE;
}
