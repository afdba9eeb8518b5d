#include "platform/ui/edit.h"

#include <algorithm>

#include "platform/ui/backend.h"

namespace ui::detail {

namespace {

bool readOnly(const Window& w) { return (w.style & ES_READONLY) != 0; }

// A position of EM_SETSEL: -1 is the end of the text.
std::size_t position(std::intptr_t value, std::size_t size) {
    return value < 0 ? size : std::min(static_cast<std::size_t>(value), size);
}

}  // namespace

LRESULT Edit::handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        case WM_SETTEXT:
            // Its own text again changes nothing: caret, selection and the parent's peace stay.
            if (w.text == (lParam ? reinterpret_cast<const char*>(lParam) : "")) return TRUE;
            defaultProc(w, message, wParam, lParam);
            // The caret goes to the start; the same text with the caret there already looks the
            // same.
            if (caret_ != 0 || anchor_ != 0) invalidate(w.handle);
            caret_ = anchor_ = 0;
            notifyParent(w, EN_CHANGE);
            return TRUE;
        case WM_CHAR:
            // Printable Latin-1 only: C0, DEL and the C1 controls are no characters of a box.
            if ((wParam >= 0x20 && wParam < 0x7F) || (wParam >= 0xA0 && wParam <= 0xFF)) {
                // What is pasted past the limit is lost: the user is told.
                if ((lParam & CHAR_PASTED) && !readOnly(w) && full(w)) backend().pasteCut(limit_);
                insert(w, static_cast<char>(wParam));
            }
            return 0;
        case WM_KEYDOWN:
            keyDown(w, wParam, lParam);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(w.handle);
            moveCaret(w, position(lParam, w.text.size()));
            return 0;
        case WM_LBUTTONDBLCLK:
            SetFocus(w.handle);
            selectWordAt(w, position(lParam, w.text.size()));
            return 0;
        case WM_SETFOCUS:
            moveCaret(w, w.text.size());
            return 0;
        case EM_GETSEL:
            return MAKELPARAM(static_cast<WORD>(selectionStart()),
                              static_cast<WORD>(selectionEnd()));
        case EM_GETCARET:
            return static_cast<LRESULT>(caret_);
        case EM_SETSEL: {
            const auto start = static_cast<std::intptr_t>(wParam);
            if (start < 0) {  // no selection, the caret where it is
                moveCaret(w, caret_);
                return 0;
            }
            anchor_ = position(start, w.text.size());
            moveCaret(w, position(static_cast<std::intptr_t>(lParam), w.text.size()), true);
            return 0;
        }
        case EM_LIMITTEXT:
            limit_ = static_cast<std::size_t>(wParam);
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(limit_);
        case EM_SETREADONLY:
            ModifyStyle(w.handle, wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
            invalidate(w.handle);
            return TRUE;
        default:
            return defaultProc(w, message, wParam, lParam);
    }
}

void Edit::keyDown(Window& w, WPARAM key, LPARAM modifiers) {
    const bool shift = (modifiers & KEYMOD_SHIFT) != 0;
    const bool selected = anchor_ != caret_;
    switch (key) {
        case VK_LEFT:
            // Without Shift a selection collapses to its start.
            if (selected && !shift)
                moveCaret(w, selectionStart());
            else
                moveCaret(w, caret_ > 0 ? caret_ - 1 : 0, shift);
            break;
        case VK_RIGHT:
            if (selected && !shift)
                moveCaret(w, selectionEnd());
            else
                moveCaret(w, std::min(caret_ + 1, w.text.size()), shift);
            break;
        case VK_HOME:
            moveCaret(w, 0, shift);
            break;
        case VK_END:
            moveCaret(w, w.text.size(), shift);
            break;
        case 'A':
            if (modifiers & KEYMOD_CTRL) {
                anchor_ = 0;
                moveCaret(w, w.text.size(), true);
            }
            break;
        case VK_BACK:
            // The order matters: the read-only test must precede eraseSelection, which changes the
            // text. When that returns true the key has done its work, and no further character may
            // go.
            if (readOnly(w) || eraseSelection(w) || caret_ == 0) break;
            w.text.erase(caret_ - 1, 1);
            moveCaret(w, caret_ - 1);
            changed(w);
            break;
        case VK_DELETE:
            // The character after the caret goes, so the caret keeps its offset and no moveCaret
            // is needed.
            if (readOnly(w) || eraseSelection(w) || caret_ >= w.text.size()) break;
            w.text.erase(caret_, 1);
            changed(w);
            break;
        default:
            break;
    }
}

void Edit::selectWordAt(Window& w, std::size_t at) {
    const std::string& t = w.text;
    if (t.empty()) return;
    // The run of blanks or of other characters the position stands in (past the end: the last).
    const std::size_t probe = std::min(at, t.size() - 1);
    const bool blank = t[probe] == ' ';
    std::size_t start = probe, end = probe + 1;
    while (start > 0 && (t[start - 1] == ' ') == blank) --start;
    while (end < t.size() && (t[end] == ' ') == blank) ++end;
    anchor_ = start;
    moveCaret(w, end, true);
}

// Does not test for read-only; its callers do that first. The start is kept in a local because
// moveCaret collapses the selection it is computed from.
bool Edit::eraseSelection(Window& w) {
    if (anchor_ == caret_) return false;
    const std::size_t start = selectionStart();
    w.text.erase(start, selectionEnd() - start);
    moveCaret(w, start);
    changed(w);
    return true;
}

void Edit::insert(Window& w, char ch) {
    if (readOnly(w)) return;
    if (full(w)) return;
    if (anchor_ != caret_) {
        const std::size_t start = selectionStart();
        w.text.erase(start, selectionEnd() - start);
        caret_ = start;
    }
    w.text.insert(caret_, 1, ch);
    moveCaret(w, caret_ + 1);
    changed(w);
}

bool Edit::full(const Window& w) const {
    // What is typed replaces the selection, within the limit once the selection is gone.
    const std::size_t kept = w.text.size() - (selectionEnd() - selectionStart());
    return limit_ != 0 && kept >= limit_;
}

void Edit::changed(Window& w) {
    invalidate(w.handle);
    notifyParent(w, EN_CHANGE);
}

void Edit::moveCaret(Window& w, std::size_t caret, bool extend) {
    caret_ = caret;
    if (!extend) anchor_ = caret;
    invalidate(w.handle);
}

}  // namespace ui::detail
