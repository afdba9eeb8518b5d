/*
 * Draws controls, window frames and notices into a cell buffer, given rectangles and state worked
 * out beforehand. The routines tag cells with a role, not with final colours; icons and bitmaps
 * add colours of their own. Public drawing routines first narrow the buffer's clip to their
 * rectangle, apart from label() and frame(), which rely on the clip their caller has set. Later
 * writes cover earlier ones, so the order of fill, text and marks within a routine matters.
 * Scrolling and placing come from shared helpers, which hit testing partly uses too.
 */
#include "platform/term/painter.h"

#include <algorithm>

#include "platform/term/control_metrics.h"
#include "platform/term/geometry.h"
#include "platform/term/text.h"

namespace term {

namespace {

// Draws inside one rectangle for the scope of a routine.
class Clip {
public:
    Clip(CellBuffer& b, const CellRect& r) : buffer_(b), previous_(b.clip()) {
        // Intersecting with the clip in force means that a nested Clip can narrow the area but not
        // widen it.
        b.setClip(intersect(r, previous_));
    }
    // Clips must end in the reverse order of their creation, which scoped objects ensure.
    ~Clip() { buffer_.setClip(previous_); }
    // A copy would restore the old clip a second time, possibly while another one is in force.
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

private:
    CellBuffer& buffer_;
    CellRect previous_;
};

Role fieldRole(bool readOnly, ControlLook look) {
    // Disabled outranks focus, and focus outranks read-only, so a focused read-only edit looks
    // like any focused field.
    if (!look.enabled) return Role::FieldDisabled;
    if (look.focused) return Role::FieldFocus;
    return readOnly ? Role::FieldReadOnly : Role::Field;
}

}  // namespace

void Painter::label(int col, int row, const Label& l, Role role) {
    for (std::size_t i = 0; i < l.text.size(); ++i) {
        const bool marked = static_cast<int>(i) == l.mnemonic;
        // Characters are written singly so that one of them can be underlined. The column follows
        // write()'s result, because a character may take more than one cell. A negative mnemonic
        // index matches no character.
        col = buffer_.write(col, row, std::u32string_view(l.text).substr(i, 1), role,
                            marked ? CellUnderline : 0);
    }
}

void Painter::frame(const CellRect& r, Role role) {
    Cell c;
    c.role = role;
    auto at = [&](int x, int y, char32_t ch) {
        c.ch = ch;
        buffer_.put(x, y, c);
    };
    // The edges leave out the corners: for 10 columns from column 5 the lines cover 6 to 13, and
    // the corners stand at 5 and 14.
    for (int x = r.col + 1; x < r.right() - 1; ++x) {
        at(x, r.row, glyphs_.horizontal);
        at(x, r.bottom() - 1, glyphs_.horizontal);
    }
    for (int y = r.row + 1; y < r.bottom() - 1; ++y) {
        at(r.col, y, glyphs_.vertical);
        at(r.right() - 1, y, glyphs_.vertical);
    }
    at(r.col, r.row, glyphs_.topLeft);
    at(r.right() - 1, r.row, glyphs_.topRight);
    at(r.col, r.bottom() - 1, glyphs_.bottomLeft);
    at(r.right() - 1, r.bottom() - 1, glyphs_.bottomRight);
}

void Painter::window(const CellRect& r, const std::u32string& caption) {
    Clip clip(buffer_, r);
    buffer_.fill(r, U' ', Role::Window);
    frame(r, Role::Frame);
    if (caption.empty()) return;
    const std::u32string shown = U" " + caption + U" ";
    // In a window 20 columns wide, a caption of 5 cells becomes 7 with its blanks and starts 6
    // columns in. The minimum of 1 keeps a long caption off the left corner.
    const int col = r.col + std::max(1, (r.cols - textCells(shown)) / 2);
    // Limits the caption to the space between the corners, so a long one cannot overwrite the
    // right corner. The Clip above still restores the caller's clip at the end.
    buffer_.setClip(intersect({r.col + 1, r.row, r.cols - 2, 1}, buffer_.clip()));
    buffer_.write(col, r.row, shown, Role::Caption);
}

void Painter::groupBox(const CellRect& r, const Label& title, ControlLook look) {
    Clip clip(buffer_, r);
    const Role role = look.enabled ? Role::Window : Role::Disabled;
    frame(r, role);
    if (title.text.empty()) return;
    buffer_.write(r.col + 1, r.row, U" ", role);
    // The trailing blank goes into a copy of the label and the leading one is written separately,
    // since a blank put in front of the text would shift the mnemonic index.
    Label shown = title;
    shown.text += U" ";
    label(r.col + 2, r.row, shown, role);
}

void Painter::text(const CellRect& r, const std::u32string& t, ControlLook look) {
    Clip clip(buffer_, r);
    const Role role = look.enabled ? Role::Window : Role::Disabled;
    const auto lines = wrapText(t, r.cols);
    // Blanks are not drawn: a text laid over another control (a label pushed aside by blanks)
    // leaves that control readable.
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < r.rows; ++i) {
        int col = r.col;
        for (char32_t c : lines[i]) {
            if (c == U' ') {
                // The column still advances, so the words after the blank keep their place.
                ++col;
                continue;
            }
            col = buffer_.write(col, r.row + static_cast<int>(i), std::u32string_view(&c, 1), role);
        }
    }
}

void Painter::button(const CellRect& r, const Label& l, bool isDefault, ControlLook look) {
    Clip clip(buffer_, r);
    // A focused default button wears the focus look but is still recognizable by its angle
    // brackets.
    const Role role = !look.enabled  ? Role::ButtonDisabled
                      : look.focused ? Role::ButtonFocus
                      : isDefault    ? Role::ButtonDefault
                                     : Role::Button;
    const CellRect face = buttonFace(r, textCells(l.text));
    // Two cells on each side hold a bracket and a blank: "OK" needs a face of at least 6 cells,
    // and a narrower one drops the blanks.
    const bool roomy = face.cols >= textCells(l.text) + 4;
    const std::u32string open = isDefault ? (roomy ? U"< " : U"<") : (roomy ? U"[ " : U"[");
    const std::u32string close = isDefault ? (roomy ? U" >" : U">") : (roomy ? U" ]" : U"]");
    const int col = buffer_.write(face.col, face.row, open, role, isDefault ? CellBold : 0);
    const int labelCol = buttonLabelCol(r, textCells(l.text));
    // The label column must not lie left of the end of the opening bracket, as a negative
    // difference would become a huge length in the cast.
    buffer_.write(col, face.row, std::u32string(static_cast<std::size_t>(labelCol - col), U' '),
                  role);
    label(labelCol, face.row, l, role);
    // Written after the label and measured from the right edge, so the bracket stays visible even
    // where a label runs into it.
    buffer_.write(face.right() - textCells(close), face.row, close, role, isDefault ? CellBold : 0);
}

void Painter::checkBox(const CellRect& r, const Label& l, bool checked, ControlLook look) {
    Clip clip(buffer_, r);
    // Focus colours the mark alone; the label keeps the look of the window. It starts after the
    // three cells of the mark and a blank.
    const Role role = !look.enabled  ? Role::Disabled
                      : look.focused ? Role::ButtonFocus
                                     : Role::Window;
    buffer_.write(r.col, r.row, checked ? U"[x]" : U"[ ]", role);
    label(r.col + 4, r.row, l, look.enabled ? Role::Window : Role::Disabled);
}

void Painter::edit(const CellRect& r, const std::u32string& t, int caret, int selStart, int selEnd,
                   int limit, bool readOnly, ControlLook look) {
    Clip clip(buffer_, r);
    const CellRect line{r.col, r.row, r.cols, 1};
    const Role role = fieldRole(readOnly, look);
    const bool greyed = !look.enabled;
    buffer_.fill(line, greyed ? glyphs_.shade : U' ', role);
    // The first shown character is worked out from the caret, and substr() throws for a start past
    // the end, so a caret outside the text is brought back first.
    caret = std::clamp(caret, 0, static_cast<int>(t.size()));
    const int first = editFirstShown(caret, r.cols);
    const std::u32string_view shown =
        std::u32string_view(t).substr(static_cast<std::size_t>(first));
    // The selection, in the part shown, only while the edit has the focus.
    const auto inShown = [&](int i) {
        // Without the focus both ends become 0, so the selected piece is empty. With the focus, 3
        // characters scrolled off and a selection from 5 to 8, the piece runs from 2 to 5.
        return static_cast<std::size_t>(
            std::clamp(look.focused ? i - first : 0, 0, static_cast<int>(shown.size())));
    };
    // The end is held at or after the start, because the difference is used as an unsigned length.
    const std::size_t from = inShown(selStart), to = std::max(from, inShown(selEnd));
    int col = buffer_.write(r.col, r.row, shown.substr(0, from), role);
    col = buffer_.write(col, r.row, shown.substr(from, to - from), Role::FieldSelected);
    col = buffer_.write(col, r.row, shown.substr(to), role);
    if (greyed || readOnly) return;
    // The room left under the length limit.
    const int left = limit > 0 ? limit - static_cast<int>(t.size()) : r.cols;
    for (int i = 0; i < left && col < r.right(); ++i) col = buffer_.write(col, r.row, U"_", role);
}

void Painter::combo(const CellRect& r, const std::u32string& selected, ControlLook look) {
    Clip clip(buffer_, r);
    const Role role = fieldRole(false, look);
    buffer_.fill({r.col, r.row, r.cols, 1}, U' ', role);
    buffer_.write(r.col, r.row, selected, role);
    Cell arrow;
    arrow.ch = glyphs_.dropArrow;
    arrow.role = look.enabled ? Role::Button : Role::ButtonDisabled;
    // Put last, so the arrow covers the end of a value that fills the whole width.
    buffer_.put(r.right() - 1, r.row, arrow);
}

void Painter::dropList(const CellRect& r, const std::vector<std::u32string>& items, int selected,
                       int top) {
    Clip clip(buffer_, r);
    buffer_.fill(r, U' ', Role::List);
    frame(r, Role::List);
    const CellRect inner{r.col + 1, r.row + 1, r.cols - 2, r.rows - 2};
    // The list is drawn as enabled and focused whatever the combo's own state, so its selected row
    // gets the focus look and scrolls to the end of a long value.
    listBox(inner, items, {}, selected, top, {true, true});
}

void Painter::listBox(const CellRect& r, const std::vector<std::u32string>& rows,
                      const std::vector<int>& stops, int selected, int top, ControlLook look) {
    Clip clip(buffer_, r);
    buffer_.fill(r, U' ', look.enabled ? Role::List : Role::FieldDisabled);
    const int count = static_cast<int>(rows.size());
    const bool scrolls = count > r.rows;
    // When not all rows fit, the last column is given to the scroll marks and the text gets one
    // column less.
    const int textCols = scrolls ? r.cols - 1 : r.cols;
    top = listFirstShown(top, count, r.rows);
    // A focused list without a selection shows its focus on the top row (blank when it is empty).
    const bool focusOnTop = look.enabled && look.focused && (selected < 0 || selected >= count);
    if (focusOnTop && count == 0) buffer_.fill({r.col, r.row, r.cols, 1}, U' ', Role::ListFocus);
    for (int i = 0; i < r.rows && top + i < count; ++i) {
        const int index = top + i;
        const bool marked = index == selected || (focusOnTop && index == top);
        const Role role = !look.enabled  ? Role::FieldDisabled
                          : !marked      ? Role::List
                          : look.focused ? Role::ListFocus
                                         : Role::ListSelected;
        const CellRect line{r.col, r.row + i, textCols, 1};
        // Keeps a long text out of the scroll column, and a text shifted left from spilling out
        // before the list.
        Clip lineClip(buffer_, line);
        buffer_.fill(line, U' ', role);
        const std::u32string text = expandTabs(rows[static_cast<std::size_t>(index)], stops);
        // The selected row of the focused list shows its end when it is wider than the list:
        // moving onto a long value reads the rest of it.
        const int over = marked && look.focused ? std::max(0, textCells(text) - textCols) : 0;
        // A text of 30 cells in 20 columns starts 10 columns to the left of the list, and the clip
        // cuts off its beginning.
        buffer_.write(r.col - over, r.row + i, text, role);
    }
    if (!scrolls) return;
    // The thumb: where the shown rows lie among all of them.
    const int span = count - r.rows;
    // Rounded to the nearest row: with 20 items in 5 rows the span is 15, so top 0 gives row 0,
    // top 5 gives row 1 and top 15 gives row 4, the last.
    const int thumb = r.rows <= 1 ? 0 : (top * (r.rows - 1) + span / 2) / span;
    for (int i = 0; i < r.rows; ++i) {
        Cell c;
        c.ch = i == thumb ? glyphs_.thumb : glyphs_.vertical;
        c.role = Role::Frame;
        buffer_.put(r.right() - 1, r.row + i, c);
    }
}

void Painter::progress(const CellRect& r, int percent) {
    Clip clip(buffer_, r);
    // Rounds down, so 99 percent of 10 columns fills 9 and the bar is full only at 100. Clamping
    // keeps both parts from getting a negative width.
    const int done = r.cols * std::clamp(percent, 0, 100) / 100;
    buffer_.fill({r.col, r.row, done, 1}, glyphs_.full, Role::ProgressDone);
    buffer_.fill({r.col + done, r.row, r.cols - done, 1}, glyphs_.shade, Role::ProgressLeft);
}

void Painter::icon(const CellRect& r, char32_t glyph, int colour) {
    Clip clip(buffer_, r);
    Cell c;
    c.ch = glyph;
    c.role = Role::Window;
    c.fg = static_cast<std::int16_t>(colour);
    c.flags = CellBold;
    // The colour is stored in the cell itself, beside the role. A glyph wider than the place
    // starts at its left edge and is left to the clip.
    buffer_.put(r.col + std::max(0, (r.cols - charCells(glyph)) / 2), r.row, c);
}

void Painter::bitmap(const CellRect& r, const BitmapView& b) {
    Clip clip(buffer_, r);
    // An empty place has to be ruled out as well, since the scaling below divides by its columns
    // and rows.
    if (b.width <= 0 || b.height <= 0 || b.pixels == nullptr || r.empty()) return;
    // Two pixel rows per cell (the upper half block in the foreground), nearest neighbour.
    auto pixel = [&](int x, int y) {
        // A bitmap 8 pixels wide in 4 columns is sampled at 0, 2, 4 and 6. The height is scaled to
        // twice the rows, as a cell shows two pixels.
        const int px = std::min(b.width - 1, x * b.width / r.cols);
        const int py = std::min(b.height - 1, y * b.height / (2 * r.rows));
        return b.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(b.width) +
                        static_cast<std::size_t>(px)];
    };
    for (int y = 0; y < r.rows; ++y)
        for (int x = 0; x < r.cols; ++x) {
            Cell c;
            c.ch = glyphs_.upperHalf;
            c.role = Role::Picture;
            // The half block paints the upper pixel in the foreground and leaves the lower one to
            // the background.
            c.fg = pixel(x, 2 * y);
            c.bg = pixel(x, 2 * y + 1);
            buffer_.put(r.col + x, r.row + y, c);
        }
}

void Painter::tabs(const CellRect& r, const std::vector<std::u32string>& captions, int active,
                   ControlLook look) {
    Clip clip(buffer_, r);
    // The row beyond the last tab is the dialog's face: a line there would stand alone.
    buffer_.fill({r.col, r.row, r.cols, 1}, U' ', Role::Window);
    // tabAt() in hit testing uses the same spans, so clicks match what is drawn here. The loop
    // needs one span per caption, in the same order.
    const std::vector<TabSpan> spans = tabSpans(captions, active, r.cols);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const bool on = static_cast<int>(i) == active;
        const Role role = !on ? Role::Tab : look.focused ? Role::TabFocus : Role::TabActive;
        // Brackets mark the active tab even without colour or bold; the others get blanks of the
        // same width in their place.
        const std::u32string shown = (on ? U"[" : U" ") + captions[i] + (on ? U"]" : U" ");
        buffer_.write(r.col + spans[i].col, r.row, shown, role);
    }
}

void Painter::notice(const CellRect& r, const std::u32string& t, Role role) {
    Clip clip(buffer_, r);
    // A text wider than the place starts at its left edge, so its beginning stays readable and the
    // clip cuts its end.
    const int col = r.col + std::max(0, (r.cols - textCells(t)) / 2);
    buffer_.write(col, r.row + r.rows / 2, t, role);
}

}  // namespace term
