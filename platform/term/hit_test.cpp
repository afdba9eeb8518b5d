/*
 * Turns a cell into the control and item under it, from the placed windows and the state their
 * controls report. Dropped combo lists are tried first, then the windows from the last in the
 * vector, which is the one in front, to the first. Inside a window the controls are walked in
 * reverse as well, and the kind of control decides whether it takes the click. The helpers repeat
 * the scrolling and span arithmetic of the drawing, so a change on one side has to be made on the
 * other.
 */
#include "platform/term/hit_test.h"

#include "platform/term/control_metrics.h"
#include "platform/term/painter.h"
#include "platform/term/text.h"
#include "platform/ui/control_text.h"

namespace term {

namespace {

LPARAM tabAt(const PlacedItem& strip, int col) {
    std::vector<std::u32string> captions;
    for (const auto& c : ui::tabItems(strip.hwnd)) captions.push_back(decodeText(c));
    const auto spans = tabSpans(captions, static_cast<int>(SendMessage(strip.hwnd, TCM_GETCURSEL)),
                                strip.cells.cols);
    const int x = col - strip.cells.col;
    for (std::size_t i = 0; i < spans.size(); ++i)
        if (x >= spans[i].col && x < spans[i].col + spans[i].cols) return static_cast<LPARAM>(i);
    return -1;
}

LPARAM listRowAt(HWND list, int firstRow, int row) {
    // With top index 5 and the list's first row at 10, a click on row 12 gives index 7; if the
    // list holds 7 items that is past the end and gives -1.
    const LRESULT index = SendMessage(list, LB_GETTOPINDEX) + (row - firstRow);
    return index >= 0 && index < SendMessage(list, LB_GETCOUNT) ? index : -1;
}

// The byte of an edit's text before which the character under the pointer stands, as the edit is
// drawn (scrolled to its caret); -1 past the text.
LPARAM editPositionAt(const PlacedItem& edit, int col) {
    const std::string text = GetWindowText(edit.hwnd);
    const auto caret = static_cast<std::size_t>(SendMessage(edit.hwnd, EM_GETCARET));
    const std::u32string chars = decodeText(text);
    // The caret comes as a byte offset while scrolling counts characters, so the text before it is
    // decoded to count them.
    const int first =
        editFirstShown(static_cast<int>(decodeText(std::string_view(text).substr(0, caret)).size()),
                       edit.cells.cols);
    int cells = 0;
    for (std::size_t i = static_cast<std::size_t>(first); i < chars.size(); ++i) {
        cells += charCells(chars[i]);
        // The first character whose right edge lies beyond the pointer is the one hit, so either
        // cell of a two-cell character selects it.
        if (cells <= col - edit.cells.col) continue;
        // The bytes of the characters before it.
        std::size_t bytes = 0;
        while (decodeText(std::string_view(text).substr(0, bytes)).size() < i) ++bytes;
        return static_cast<LPARAM>(bytes);
    }
    return -1;
}

// The row of a dropped list under the pointer; the list shows its selection as drawn.
Hit dropListHit(const PlacedItem& combo, int col, int row, int screenRows) {
    const int count = static_cast<int>(SendMessage(combo.hwnd, CB_GETCOUNT));
    const CellRect r = dropListRect(combo.cells, count, screenRows);
    if (!r.contains(col, row)) return {};
    const CellRect inner{r.col + 1, r.row + 1, r.cols - 2, r.rows - 2};
    // A click on the list's border still belongs to the combo, so it does not fall through to the
    // control drawn beneath.
    if (!inner.contains(col, row)) return {combo.hwnd, -1};
    const int selected = static_cast<int>(SendMessage(combo.hwnd, CB_GETCURSEL));
    // With 6 inner rows and item 9 selected, the list starts at item 4 and the selection sits on
    // its last row.
    const int top = selected >= inner.rows ? selected - inner.rows + 1 : 0;
    const int index = top + row - inner.row;
    return {combo.hwnd, index < count ? index : -1};
}

}  // namespace

Hit hitTest(const std::vector<PlacedWindow>& windows, int col, int row, int screenRows) {
    // A dropped list lies above everything.
    for (const PlacedWindow& w : windows)
        for (const PlacedItem& item : w.items)
            if (item.kind == ItemKind::Combo && IsWindowVisible(item.hwnd) &&
                SendMessage(item.hwnd, CB_GETDROPPEDSTATE))
                if (Hit hit = dropListHit(item, col, row, screenRows); hit.hwnd) return hit;
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
        if (!w->frame.contains(col, row)) continue;
        // Later controls lie above earlier ones.
        for (auto it = w->items.rbegin(); it != w->items.rend(); ++it) {
            if (!it->cells.contains(col, row) || !IsWindowVisible(it->hwnd)) continue;
            switch (it->kind) {
                case ItemKind::Text:
                case ItemKind::GroupBox:
                case ItemKind::Icon:
                case ItemKind::Picture:
                case ItemKind::Container:
                    // Going on with the search lets a control that comes earlier in the list, such
                    // as one inside a group box, take the click.
                    continue;
                case ItemKind::TabStrip:
                    // Below its first row the strip holds the pages, so the click is left to other
                    // controls there.
                    if (row != it->cells.row) continue;
                    return {it->hwnd, tabAt(*it, col)};
                case ItemKind::ListBox:
                    return {it->hwnd, listRowAt(it->hwnd, it->cells.row, row)};
                case ItemKind::Edit:
                    return {it->hwnd, editPositionAt(*it, col)};
                default:
                    return {it->hwnd, -1};
            }
        }
        return {};  // the window in front holds the cell: nothing below it is reached
    }
    return {};
}

}  // namespace term
