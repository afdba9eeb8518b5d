/*
 * Turns the live state of a window's controls into calls on a Painter. draw picks the call by item
 * kind, drawDropList adds the open list of a combo box, and cursorOn works out where the cursor
 * belongs from the same metrics as the drawing, so the two must change together. Text is decoded
 * before it is measured, which is why byte offsets are turned into character counts. Only the
 * cache of bitmap colours builds up between calls.
 */
#include "platform/term/control_painter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/term/control_metrics.h"
#include "platform/term/text.h"
#include "platform/term/xterm_colour.h"
#include "platform/ui/control_text.h"
#include "platform/ui/label.h"
#include "platform/ui/resource.h"

namespace term {

namespace {

std::vector<std::u32string> decodeAll(const std::vector<std::string>& rows) {
    std::vector<std::u32string> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.push_back(decodeText(r));
    return out;
}

// The first eight xterm colours; Default gives -1, the value with which a cell keeps its role's
// colour.
int colourIndex(ui::Colour c) {
    switch (c) {
        case ui::Colour::Black:
            return 0;
        case ui::Colour::Red:
            return 1;
        case ui::Colour::Green:
            return 2;
        case ui::Colour::Yellow:
            return 3;
        case ui::Colour::Blue:
            return 4;
        case ui::Colour::Magenta:
            return 5;
        case ui::Colour::Cyan:
            return 6;
        case ui::Colour::White:
            return 7;
        case ui::Colour::Default:
            break;
    }
    return -1;
}

DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// Asks twice: the first call, without a buffer, returns the count, the second fills the vector.
// Stops come in dialog units and leave in columns: 40 units at sx 4 is column 10.
std::vector<int> tabStopCells(HWND list, double sx) {
    std::vector<int> stops(static_cast<std::size_t>(SendMessage(list, LB_GETTABSTOPS)));
    SendMessage(list, LB_GETTABSTOPS, stops.size(), reinterpret_cast<LPARAM>(stops.data()));
    for (int& s : stops) s = static_cast<int>(std::lround(s / sx));
    return stops;
}

// An edit: its text, caret and selection in characters (the control counts bytes).
void editControl(Painter& painter, HWND h, const CellRect& r, ControlLook look) {
    const std::string text = GetWindowText(h);
    // Decodes the text before the offset and counts its characters: after a one-byte and a
    // two-byte character, byte offset 3 is character 2. Offsets past the end count as the end.
    const auto chars = [&](std::uintptr_t bytes) {
        return static_cast<int>(
            decodeText(std::string_view(text).substr(0, std::min<std::size_t>(bytes, text.size())))
                .size());
    };
    const auto selection = static_cast<std::uintptr_t>(SendMessage(h, EM_GETSEL));
    painter.edit(
        r, decodeText(text), chars(static_cast<std::uintptr_t>(SendMessage(h, EM_GETCARET))),
        chars(LOWORD(selection)), chars(HIWORD(selection)),
        static_cast<int>(SendMessage(h, EM_GETLIMITTEXT)), (styleOf(h) & ES_READONLY) != 0, look);
}

}  // namespace

// The mnemonic's index comes in bytes, so the part of the text before it is decoded and counted;
// -1 stays when there is none.
Label controlLabel(HWND hwnd) {
    const ui::Label parsed = ui::windowLabel(hwnd);
    Label label{decodeText(parsed.text), -1};
    if (parsed.mnemonicIndex >= 0)
        label.mnemonic = static_cast<int>(
            decodeText(parsed.text.substr(0, static_cast<std::size_t>(parsed.mnemonicIndex)))
                .size());
    return label;
}

// Walks up from the control and stops at the first window without WS_CHILD, whose own enabled
// state is therefore not asked.
bool drawnEnabled(HWND hwnd) {
    for (HWND h = hwnd; h && (styleOf(h) & WS_CHILD); h = GetParent(h))
        if (!IsWindowEnabled(h)) return false;
    return true;
}

void ControlPainter::draw(Painter& painter, const PlacedItem& item, double sx) {
    const HWND h = item.hwnd;
    const ControlLook look{drawnEnabled(h), GetFocus() == h};
    const CellRect& r = item.cells;
    switch (item.kind) {
        case ItemKind::Button:
            // The button type is a number in the style bits, not a flag, so it is masked out and
            // compared whole.
            painter.button(r, controlLabel(h), (styleOf(h) & BS_TYPEMASK) == BS_DEFPUSHBUTTON,
                           look);
            break;
        case ItemKind::CheckBox:
            painter.checkBox(r, controlLabel(h), SendMessage(h, BM_GETCHECK) == BST_CHECKED, look);
            break;
        case ItemKind::GroupBox:
            painter.groupBox(r, controlLabel(h), look);
            break;
        case ItemKind::Text:
            painter.text(r, controlLabel(h).text, look);
            break;
        case ItemKind::Edit:
            editControl(painter, h, r, look);
            break;
        case ItemKind::Combo:
            painter.combo(r, decodeText(GetWindowText(h)), look);
            break;
        case ItemKind::ListBox:
            painter.listBox(r, decodeAll(ui::listItems(h)), tabStopCells(h, sx),
                            static_cast<int>(SendMessage(h, LB_GETCURSEL)),
                            static_cast<int>(SendMessage(h, LB_GETTOPINDEX)), look);
            break;
        case ItemKind::Progress:
            painter.progress(r, static_cast<int>(SendMessage(h, PBM_GETPOS)));
            break;
        case ItemKind::TabStrip:
            painter.tabs(r, decodeAll(ui::tabItems(h)),
                         static_cast<int>(SendMessage(h, TCM_GETCURSEL)), look);
            break;
        case ItemKind::Icon:
            drawIcon(painter, item);
            break;
        case ItemKind::Picture:
            drawBitmap(painter, item);
            break;
        case ItemKind::Container:
            break;  // its controls are items of their own
    }
}

void ControlPainter::drawDropList(Painter& painter, const PlacedItem& combo, int screenRows) {
    if (!SendMessage(combo.hwnd, CB_GETDROPPEDSTATE)) return;
    const auto rows = decodeAll(ui::comboItems(combo.hwnd));
    const CellRect r = dropListRect(combo.cells, static_cast<int>(rows.size()), screenRows);
    const int selected = static_cast<int>(SendMessage(combo.hwnd, CB_GETCURSEL));
    // Two rows of the rectangle hold no list rows, hence the 2. Without a selection, selected is
    // -1 and the list starts at row 0.
    painter.dropList(r, rows, selected, dropListFirstShown(selected, r.rows - 2));
}

Cursor ControlPainter::cursorOn(const PlacedItem& item, int screenRows) {
    const HWND h = item.hwnd;
    const CellRect& r = item.cells;
    // Keeps the column inside the control, which needs r to be at least one column wide; the row
    // is passed through.
    const auto at = [&](int col, int row, bool shown = false) {
        return Cursor{std::clamp(col, r.col, r.right() - 1), row, shown};
    };
    switch (item.kind) {
        case ItemKind::Edit: {
            const std::string text = GetWindowText(h);
            const auto caret = static_cast<std::size_t>(SendMessage(h, EM_GETCARET));
            const int chars = static_cast<int>(
                decodeText(std::string_view(text).substr(0, std::min(caret, text.size()))).size());
            // In an edit 10 wide with the caret after 12 characters, the first one shown is 3, so
            // the cursor stands at offset 9, the last cell.
            return at(r.col + chars - editFirstShown(chars, r.cols), r.row, true);
        }
        case ItemKind::Button:
            return at(buttonLabelCol(r, textCells(controlLabel(h).text)), r.row);
        case ItemKind::CheckBox:
            return at(r.col + 1, r.row);
        case ItemKind::ListBox: {
            const int count = static_cast<int>(SendMessage(h, LB_GETCOUNT));
            // The top index is limited to what can be shown: with 20 rows in a list 5 high, a top
            // of 18 becomes 15. A selection scrolled out of view puts the cursor on the first row.
            const int top =
                listFirstShown(static_cast<int>(SendMessage(h, LB_GETTOPINDEX)), count, r.rows);
            const int selected = static_cast<int>(SendMessage(h, LB_GETCURSEL));
            const bool inView = selected >= top && selected < top + r.rows;
            return at(r.col, r.row + (inView ? selected - top : 0));
        }
        case ItemKind::Combo: {
            if (!SendMessage(h, CB_GETDROPPEDSTATE)) return at(r.col, r.row);
            const int selected = std::max(0, static_cast<int>(SendMessage(h, CB_GETCURSEL)));
            const CellRect list =
                dropListRect(r, static_cast<int>(SendMessage(h, CB_GETCOUNT)), screenRows);
            const int top = dropListFirstShown(selected, list.rows - 2);
            // With 5 rows shown and row 6 selected, top is 2 and the cursor stands 5 rows below
            // the rectangle's top, on the last list row.
            return {list.col + 1, list.row + 1 + selected - top, false};
        }
        case ItemKind::TabStrip: {
            const int active = static_cast<int>(SendMessage(h, TCM_GETCURSEL));
            const auto captions = decodeAll(ui::tabItems(h));
            if (active < 0 || active >= static_cast<int>(captions.size())) return at(r.col, r.row);
            // The tab's span begins with the cell before its caption, so the caption is one column
            // further; at pulls in a tab that starts outside the strip.
            return at(r.col +
                          tabSpans(captions, active, r.cols)[static_cast<std::size_t>(active)].col +
                          1,
                      r.row);
        }
        default:
            return {};
    }
}

void ControlPainter::drawIcon(Painter& painter, const PlacedItem& item) {
    const ui::IconResource* icon =
        ui::findIcon(static_cast<int>(SendMessage(item.hwnd, STM_GETIMAGE)));
    if (icon == nullptr) return;
    const std::u32string glyph = decodeText(unicode_ ? icon->glyph : icon->asciiGlyph);
    if (glyph.empty()) return;
    painter.icon(item.cells, glyph.front(), colourIndex(icon->colour));
}

// The colours are worked out once for each bitmap id and kept as long as the painter lives, so new
// pixels under a known id would still show the old colours. The pointer handed on reaches into
// bitmaps_, whose entries do not move when others are added.
void ControlPainter::drawBitmap(Painter& painter, const PlacedItem& item) {
    const int id = static_cast<int>(SendMessage(item.hwnd, STM_GETIMAGE));
    const ui::BitmapResource* bitmap = ui::findBitmap(id);
    // A 16 by 16 bitmap needs exactly 256 pixels; one with another count is not drawn, since the
    // painter gets only the size and a bare pointer.
    if (bitmap == nullptr || bitmap->pixels.size() != static_cast<std::size_t>(bitmap->width) *
                                                          static_cast<std::size_t>(bitmap->height))
        return;
    auto it = bitmaps_.find(id);
    if (it == bitmaps_.end()) {
        std::vector<std::uint8_t> colours;
        colours.reserve(bitmap->pixels.size());
        for (std::uint8_t p : bitmap->pixels)
            colours.push_back(static_cast<std::uint8_t>(xtermColour(bitmap->palette[p])));
        it = bitmaps_.emplace(id, std::move(colours)).first;
    }
    painter.bitmap(item.cells, {bitmap->width, bitmap->height, it->second.data()});
}

}  // namespace term
