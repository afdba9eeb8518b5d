#include "platform/ui/edit.h"

#include <algorithm>

namespace ui::detail {

namespace {

bool readOnly(const Window& w) { return (w.style & ES_READONLY) != 0; }

std::size_t visibleColumns(const Window& w) {
    const int width = w.rect.right - w.rect.left;
    return static_cast<std::size_t>(std::max(1, (width - 4) / 4));
}

}  // namespace

LRESULT Edit::handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        case WM_SETTEXT:
            // Its own text again changes nothing: caret, scrolling and the parent's peace stay.
            if (w.text == (lParam ? reinterpret_cast<const char*>(lParam) : "")) return TRUE;
            defaultProc(w, message, wParam, lParam);
            // The caret goes to the start; the same text with the caret there already looks the
            // same.
            if (caret_ != 0 || scroll_ != 0) invalidate(w.handle);
            caret_ = 0;
            scroll_ = 0;
            notifyParent(w, EN_CHANGE);
            return TRUE;
        case WM_CHAR:
            if (wParam >= 0x20 && wParam < 0x7F)
                insert(w, static_cast<char>(wParam));
            else if (wParam >= 0x80 && wParam <= 0xFF)
                insert(w, static_cast<char>(wParam));
            return 0;
        case WM_KEYDOWN:
            keyDown(w, wParam);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetFocus(w.handle);
            moveCaret(w, w.text.size());
            return 0;
        case WM_SETFOCUS:
            moveCaret(w, w.text.size());
            return 0;
        case EM_GETSEL:
            return MAKELPARAM(static_cast<WORD>(caret_), static_cast<WORD>(caret_));
        case EM_SETSEL:
            moveCaret(w, std::min<std::size_t>(static_cast<std::size_t>(wParam), w.text.size()));
            return 0;
        case EM_LIMITTEXT:
            limit_ = static_cast<std::size_t>(wParam);
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(limit_);
        case EM_SETREADONLY:
            ModifyStyle(w.handle, wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
            invalidate(w.handle);
            return TRUE;
        case EM_GETSCROLLCOL:
            return static_cast<LRESULT>(scroll_);
        default:
            return defaultProc(w, message, wParam, lParam);
    }
}

void Edit::keyDown(Window& w, WPARAM key) {
    switch (key) {
        case VK_LEFT:
            if (caret_ > 0) moveCaret(w, caret_ - 1);
            break;
        case VK_RIGHT:
            moveCaret(w, std::min(caret_ + 1, w.text.size()));
            break;
        case VK_HOME:
            moveCaret(w, 0);
            break;
        case VK_END:
            moveCaret(w, w.text.size());
            break;
        case VK_BACK:
            if (readOnly(w) || caret_ == 0) break;
            w.text.erase(caret_ - 1, 1);
            moveCaret(w, caret_ - 1);
            changed(w);
            break;
        case VK_DELETE:
            if (readOnly(w) || caret_ >= w.text.size()) break;
            w.text.erase(caret_, 1);
            changed(w);
            break;
        default:
            break;
    }
}

void Edit::insert(Window& w, char ch) {
    if (readOnly(w) || (limit_ != 0 && w.text.size() >= limit_)) return;
    w.text.insert(caret_, 1, ch);
    moveCaret(w, caret_ + 1);
    changed(w);
}

void Edit::changed(Window& w) {
    invalidate(w.handle);
    notifyParent(w, EN_CHANGE);
}

void Edit::moveCaret(Window& w, std::size_t caret) {
    caret_ = caret;
    const std::size_t columns = visibleColumns(w);
    if (caret_ < scroll_) scroll_ = caret_;
    if (caret_ > scroll_ + columns) scroll_ = caret_ - columns;
    invalidate(w.handle);
}

}  // namespace ui::detail
