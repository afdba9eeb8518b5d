#include "platform/ui/modal_loop_entry.h"

#include <algorithm>

#include "platform/ui/core_state.h"
#include "platform/ui/window_table.h"

namespace ui::detail {

namespace {

// The top-level window that contains hwnd (hwnd itself when it is one).
HWND topLevelOf(HWND hwnd) {
    const Window* w = find(hwnd);
    while (w && w->isChild()) w = find(w->parent);
    return w ? w->handle : nullptr;
}

}  // namespace

ModalLoopEntry::ModalLoopEntry(HWND dialog)
    : dialog_(dialog), owner_(topLevelOf(GetParent(dialog))),
      ownerDisabled_(owner_ && owner_ != dialog && IsWindowEnabled(owner_)), previousFocus_(GetFocus()) {
    core().modalLoops.push_back(dialog);
    if (!ownerDisabled_) return;
    try {
        EnableWindow(owner_, FALSE);
    } catch (...) {
        core().modalLoops.pop_back();
        throw;
    }
}

ModalLoopEntry::~ModalLoopEntry() {
    CoreState& c = core();
    c.modalLoops.erase(std::find(c.modalLoops.begin(), c.modalLoops.end(), dialog_));
    // Every running loop was aborted: the abort is over when the outermost has returned.
    if (c.modalLoops.empty() && !c.abortHeld) c.aborting = false;
    if (Window* w = find(dialog_)) w->dialogEnded = false;
    // The owner comes back before the dialog goes, so that it becomes the active window again.
    if (ownerDisabled_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
    ShowWindow(dialog_, SW_HIDE);
    if (IsWindow(previousFocus_)) SetFocus(previousFocus_);
}

}  // namespace ui::detail
