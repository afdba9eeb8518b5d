// Drawing routines, one per control kind, into a cell buffer. They only read what they are
// given and never draw outside the rectangle they get (the buffer's clip is set to it).
//
// Looks: a push button is "[ label ]", the default one "< label >" in bold; the focused control
// is in its focus role; a check box is "[x] label"; an edit shows its text scrolled so that the
// caret is visible, '_' up to its length limit; a disabled or empty greyed field is shaded; a
// group box is a frame with its title; a list shows a thumb in its last column when it has more
// rows than it can show. "&" mnemonics come as the index of their character, drawn underlined.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/term/cell_buffer.h"
#include "platform/term/glyphs.h"

namespace term {

struct Label {
    std::u32string text;
    int mnemonic = -1;  // index into text, -1 for none
};

struct ControlLook {
    bool enabled = true;
    bool focused = false;
};

// A bitmap: rows from the top, one xterm-256 colour index per pixel.
struct BitmapView {
    int width = 0;
    int height = 0;
    const std::uint8_t* pixels = nullptr;  // width * height
};

class Painter {
public:
    Painter(CellBuffer& buffer, const Glyphs& glyphs) : buffer_(buffer), glyphs_(glyphs) {}

    // A top-level window: its border with the caption, the face cleared.
    void window(const CellRect& r, const std::u32string& caption);
    void groupBox(const CellRect& r, const Label& title, ControlLook look);
    void text(const CellRect& r, const std::u32string& text, ControlLook look);
    void button(const CellRect& r, const Label& label, bool isDefault, ControlLook look);
    void checkBox(const CellRect& r, const Label& label, bool checked, ControlLook look);
    // limit 0: none. caret: index into text; the selection from selStart to selEnd is shown while
    // the edit has the focus.
    void edit(const CellRect& r, const std::u32string& text, int caret, int selStart, int selEnd,
              int limit, bool readOnly, ControlLook look);
    void combo(const CellRect& r, const std::u32string& selected, ControlLook look);
    // The dropped list of a combo box, rows from top.
    void dropList(const CellRect& r, const std::vector<std::u32string>& items, int selected,
                  int top);
    // stops: tab stops in cells from the row's start. The selected row of a focused list, wider
    // than the list, is shown by its end.
    void listBox(const CellRect& r, const std::vector<std::u32string>& rows,
                 const std::vector<int>& stops, int selected, int top, ControlLook look);
    void progress(const CellRect& r, int percent);
    // colour: xterm index, -1 for the role's.
    void icon(const CellRect& r, char32_t glyph, int colour);
    void bitmap(const CellRect& r, const BitmapView& bitmap);
    void tabs(const CellRect& r, const std::vector<std::u32string>& captions, int active,
              ControlLook look);
    // A line of text centred in r (the notice of a terminal too small, the busy mark).
    void notice(const CellRect& r, const std::u32string& text, Role role);

    const Glyphs& glyphs() const { return glyphs_; }

private:
    CellBuffer& buffer_;
    const Glyphs& glyphs_;

    void label(int col, int row, const Label& l, Role role);
    void frame(const CellRect& r, Role role);
};

}  // namespace term
