#include "platform/ui/modal_loop_entry.h"

#include <algorithm>

#include "platform/ui/backend.h"
#include "platform/ui/core_state.h"
#include "platform/ui/dialog_navigation.h"
#include "platform/ui/window_table.h"

namespace ui::detail {

ModalLoopEntry::ModalLoopEntry(HWND dialog)
    : dialog_(dialog),
      owner_(topLevelOf(GetParent(dialog))),
      ownerDisabled_(owner_ && owner_ != dialog && IsWindowEnabled(owner_)),
      previousFocus_(GetFocus()) {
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
    if (c.modalLoops.empty()) c.aborting = false;
    if (Window* w = find(dialog_)) w->dialogEnded = false;
    // The owner comes back before the dialog goes, so that it becomes the active window again.
    if (ownerDisabled_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
    ShowWindow(dialog_, SW_HIDE);
    SetFocus(focusOnReturn());
}

HWND ModalLoopEntry::focusOnReturn() const {
    // The owner's focus goes back where it was when the dialog took it (its first tab stop when
    // that control is gone, hidden or disabled meanwhile).
    if (owner_ && owner_ != dialog_ && acceptsInput(owner_)) {
        const HWND last = find(owner_)->lastFocus;
        if (IsWindow(last) && acceptsInput(last)) return last;
        const std::vector<HWND> order = tabOrder(owner_);
        if (!order.empty()) return order.front();
    }
    const bool outside = IsWindow(previousFocus_) && topLevelOf(previousFocus_) != dialog_;
    return outside ? previousFocus_ : nullptr;
}

}  // namespace ui::detail
