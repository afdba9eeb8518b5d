/*
 * Keeps the captions and the current index of a tab strip and answers the messages that reach
 * handle. Clicks and arrow keys go through userSelect, which asks the parent and then tells it
 * through notify, while the TCM_ messages change the same state directly. The index starts at -1,
 * and the first insert makes it 0.
 */
#include "platform/ui/tab_strip.h"

#include <algorithm>
#include <utility>

namespace ui::detail {

LRESULT TabStrip::handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
    const int count = static_cast<int>(captions_.size());
    const int index = static_cast<int>(wParam);
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case TCM_INSERTITEM: {
            const auto* item = reinterpret_cast<const TCITEM*>(lParam);
            if (!item || index < 0) return -1;
            const int at = std::min(index, count);
            // An index past the end appends: with 3 captions, 10 becomes 3. An item without text
            // still gets an empty caption, so the count stays right.
            captions_.insert(captions_.begin() + at,
                             (item->mask & TCIF_TEXT) && item->pszText ? item->pszText : "");
            // A tab put at or before the current one shifts it, so the same tab stays current:
            // with current 1, an insert at 0 makes it 2.
            if (current_ < 0)
                current_ = 0;
            else if (at <= current_)
                ++current_;
            invalidate(w.handle);
            return at;
        }
        case TCM_GETITEM: {
            auto* item = reinterpret_cast<TCITEM*>(lParam);
            if (!item || index < 0 || index >= count) return FALSE;
            // A negative cchTextMax becomes 0 before the cast, since it would otherwise turn into
            // a huge unsigned size.
            if (item->mask & TCIF_TEXT)
                copyText(captions_[static_cast<std::size_t>(index)], item->pszText,
                         static_cast<std::size_t>(std::max(item->cchTextMax, 0)));
            return TRUE;
        }
        case TCM_GETITEMCOUNT:
            return count;
        case TCM_DELETEALLITEMS:
            captions_.clear();
            current_ = -1;
            invalidate(w.handle);
            return TRUE;
        case TCM_GETCURSEL:
            return current_;
        case TCM_SETCURSEL:
            if (index < 0 || index >= count) return -1;
            invalidate(w.handle);
            return std::exchange(current_, index);
        case WM_LBUTTONDOWN:
            SetFocus(w.handle);
            // Here lParam is the index of the clicked tab, not a pair of coordinates. A click
            // outside the tabs only takes the focus.
            if (lParam >= 0 && lParam < count) userSelect(w, static_cast<int>(lParam));
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_LEFT && current_ > 0) userSelect(w, current_ - 1);
            if (wParam == VK_RIGHT && current_ + 1 < count) userSelect(w, current_ + 1);
            return 0;
        default:
            return defaultProc(w, message, wParam, lParam);
    }
}

void TabStrip::userSelect(Window& w, int index) {
    if (index == current_) return;
    // The old tab is still current while the parent decides, so a refusal leaves nothing to undo.
    if (notify(w, TCN_SELCHANGING)) return;
    current_ = index;
    invalidate(w.handle);
    notify(w, TCN_SELCHANGE);
}

LRESULT TabStrip::notify(Window& w, UINT code) {
    // The header lives on the stack, which is enough because SendMessage returns only after the
    // parent has handled it.
    NMHDR header;
    header.hwndFrom = w.handle;
    header.idFrom = static_cast<UINT_PTR>(w.id);
    header.code = code;
    return SendMessage(w.parent, WM_NOTIFY, static_cast<WPARAM>(w.id),
                       reinterpret_cast<LPARAM>(&header));
}

}  // namespace ui::detail
