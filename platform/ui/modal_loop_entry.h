// One running modal loop's hold on the core. While it lives the dialog is among the running
// loops and its owner is disabled (when it was enabled). Its end, by a return or by an exception
// alike, takes the loop off the list, enables the owner again, hides the dialog and gives the
// focus back to the owner's control that had it before the dialog opened (the owner's first tab
// stop when that one cannot take it now; without an owner, the window that had it), so that
// nothing of the loop outlives it. The outermost loop's end also ends an abort of the loops
// (unless the abort is held).
#pragma once

#include "platform/ui/window.h"

namespace ui::detail {

class ModalLoopEntry {
public:
    explicit ModalLoopEntry(HWND dialog);
    ~ModalLoopEntry();
    ModalLoopEntry(const ModalLoopEntry&) = delete;
    ModalLoopEntry& operator=(const ModalLoopEntry&) = delete;

private:
    HWND dialog_;
    HWND owner_;
    bool ownerDisabled_;
    HWND previousFocus_;

    HWND focusOnReturn() const;
};

}  // namespace ui::detail
