// Modal loops, EndDialog, the framework's hooks (message filter, idle), the busy cursor.
#include <algorithm>

#include "platform/ui/backend.h"
#include "platform/ui/core_state.h"
#include "platform/ui/window_table.h"

using namespace ui::detail;

namespace {

// The top-level window that contains hwnd (hwnd itself when it is one).
HWND topLevelOf(HWND hwnd) {
    const Window* w = find(hwnd);
    while (w && w->isChild()) w = find(w->parent);
    return w ? w->handle : nullptr;
}

bool loopEnded(HWND dialog) {
    const Window* w = find(dialog);
    return !w || w->dialogEnded || core().aborting;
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

bool busyCursorShown() { return core().busyPushes > 0; }

void abortModalLoops(INT_PTR code) {
    core().aborting = true;
    core().abortCode = code;
}

void endAbortMode() { core().aborting = false; }

int modalDepth() { return static_cast<int>(core().modalLoops.size()); }

bool inModalLoop(HWND hwnd) {
    const auto& loops = core().modalLoops;
    return std::find(loops.begin(), loops.end(), hwnd) != loops.end() && !loopEnded(hwnd);
}

}  // namespace ui

INT_PTR RunModalLoop(HWND dialog) {
    if (!find(dialog)) return -1;
    CoreState& c = core();
    const HWND owner = topLevelOf(GetParent(dialog));
    const bool disableOwner = owner && owner != dialog && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    const HWND previousFocus = GetFocus();
    ShowWindow(dialog, SW_SHOW);
    c.modalLoops.push_back(dialog);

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

    c.modalLoops.erase(std::find(c.modalLoops.begin(), c.modalLoops.end(), dialog));
    INT_PTR result = -1;
    if (Window* w = find(dialog)) {
        result = c.aborting && !w->dialogEnded ? c.abortCode : w->dialogResult;
        w->dialogEnded = false;
    } else if (c.aborting) {
        result = c.abortCode;
    }
    // The owner comes back before the dialog goes, so that it becomes the active window again.
    if (disableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
    ShowWindow(dialog, SW_HIDE);
    if (IsWindow(previousFocus)) SetFocus(previousFocus);
    return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    Window* w = find(dialog);
    if (!w) return FALSE;
    w->dialogEnded = true;
    w->dialogResult = result;
    return TRUE;
}
