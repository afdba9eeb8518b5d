/*
 * Runs a list box by its messages: handle works on the rows, their selection and the first row
 * shown, and asks for a repaint when what is seen may change. Keys, typed characters and clicks go
 * through select, which also scrolls the row into view and notifies the parent; LB_SETCURSEL takes
 * the same steps without the notification.
 */
#include "platform/ui/list_box.h"

#include <algorithm>

#include "platform/ui/backend.h"

namespace ui::detail {

namespace {

// Rows shown: as the backend draws the list, by default one row per 8 dialog units.
int visibleRows(const Window& w) {
    // A height of 60 units suggests 7 rows. At least 1 is returned, since with 0 scrollIntoView
    // would set top_ one past the selected row.
    return std::max(1, backend().listRows(w.handle, (w.rect.bottom - w.rect.top) / 8));
}

}  // namespace

LRESULT ListBox::handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case LB_ADDSTRING:
            invalidate(w.handle);
            return rows_.add(lParam ? reinterpret_cast<const char*>(lParam) : "");
        case LB_RESETCONTENT:
            rows_.clear();
            top_ = 0;
            invalidate(w.handle);
            return 0;
        case LB_GETCOUNT:
            return rows_.count();
        case LB_GETTEXT:
            return rows_.copyRow(wParam, lParam);
        case LB_GETTEXTLEN:
            return rows_.textLength(wParam);
        case LB_GETCURSEL:
            return rows_.valid(rows_.selection()) ? rows_.selection() : LB_ERR;
        case LB_SETCURSEL: {
            const bool ok = rows_.select(static_cast<int>(wParam));
            // An index out of range has just cleared the selection; the rows then stay where they
            // are.
            scrollIntoView(w);
            invalidate(w.handle);
            return ok ? static_cast<LRESULT>(static_cast<int>(wParam)) : LB_ERR;
        }
        case LB_GETTOPINDEX:
            return top_;
        case LB_SETTOPINDEX:
            if (!rows_.valid(static_cast<int>(wParam))) return LB_ERR;
            top_ = static_cast<int>(wParam);
            invalidate(w.handle);
            return 0;
        case LB_SETTABSTOPS: {
            const int count = static_cast<int>(wParam);
            const int* stops = reinterpret_cast<const int*>(lParam);
            if (count < 0 || (count > 0 && !stops)) return FALSE;
            tabStops_.assign(stops, stops + count);
            invalidate(w.handle);
            return TRUE;
        }
        case LB_GETTABSTOPS: {
            int* out = reinterpret_cast<int*>(lParam);
            // A null buffer counts as no room, so nothing is copied, but the full count is still
            // returned: with 3 stops and room for 2, 2 are copied and 3 returned.
            const std::size_t room = out ? static_cast<std::size_t>(wParam) : 0;
            std::copy_n(tabStops_.begin(), std::min(room, tabStops_.size()), out);
            return static_cast<LRESULT>(tabStops_.size());
        }
        case WM_LBUTTONDOWN:
            SetFocus(w.handle);
            // A click beside the rows (-1) takes the focus and leaves the selection. A click on
            // the selected row notifies again, unlike a key that changes nothing.
            if (rows_.valid(static_cast<int>(lParam)))
                select(w, static_cast<int>(lParam), LBN_SELCHANGE);
            return 0;
        case WM_LBUTTONDBLCLK:
            SetFocus(w.handle);
            if (!rows_.valid(static_cast<int>(lParam))) return 0;
            select(w, static_cast<int>(lParam), LBN_SELCHANGE);
            if (w.style & LBS_NOTIFY) notifyParent(w, LBN_DBLCLK);
            return 0;
        case WM_MOUSEWHEEL: {
            // Three rows a notch, the selection where it is.
            const int last = std::max(0, rows_.count() - visibleRows(w));
            // The cast brings back the sign of a downward turn. With 20 rows, 8 of them visible,
            // last is 12: from top 11 one notch down gives 14, held to 12.
            const int top = std::clamp(top_ - 3 * static_cast<int>(wParam), 0, last);
            if (top != top_) invalidate(w.handle);
            top_ = top;
            return 0;
        }
        case WM_KEYDOWN: {
            const int next =
                moveSelection(rows_.selection(), rows_.count(), wParam, visibleRows(w));
            if (next != rows_.selection()) select(w, next, LBN_SELCHANGE);
            return 0;
        }
        case WM_CHAR: {
            const int next = rows_.findByInitial(static_cast<char>(wParam));
            if (next >= 0 && next != rows_.selection()) select(w, next, LBN_SELCHANGE);
            return 0;
        }
        default:
            return defaultProc(w, message, wParam, lParam);
    }
}

void ListBox::select(Window& w, int index, WORD notification) {
    rows_.select(index);
    scrollIntoView(w);
    invalidate(w.handle);
    if (w.style & LBS_NOTIFY) notifyParent(w, notification);
}

void ListBox::scrollIntoView(const Window& w) {
    const int sel = rows_.selection();
    if (sel < 0) return;
    if (sel < top_) top_ = sel;
    // With 8 rows visible from 0, selecting row 12 sets top_ to 5, so that rows 5 to 12 show.
    if (sel >= top_ + visibleRows(w)) top_ = sel - visibleRows(w) + 1;
}

}  // namespace ui::detail
