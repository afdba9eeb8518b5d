// One cell of the terminal: a character and what it stands for.
//
// Drawing says what a cell is (a role); the screen decides how that looks on the terminal at
// hand (colours where it has them, bold/underline/reverse otherwise). fg and bg override the
// role's colours with xterm-256 indexes (bitmaps, coloured icons); -1 keeps the role's.
#pragma once

#include <cstdint>

namespace term {

enum class Role : std::uint8_t {
    Desktop,   // behind every window
    Window,    // a dialog's face and its static texts
    Frame,     // a dialog's border
    Caption,   // its caption, in the border
    Disabled,  // a disabled static, check box or group box
    Button,
    ButtonDefault,  // the default push button
    ButtonFocus,    // the focused push button
    ButtonDisabled,
    Field,          // an edit the user can type into
    FieldFocus,     // the focused edit
    FieldSelected,  // the selected text of the focused edit
    FieldReadOnly,
    FieldDisabled,
    List,          // a list box's or a dropped list's rows
    ListSelected,  // the selected row of an unfocused list
    ListFocus,     // the selected row of the focused list
    Tab,           // an inactive tab of a tab strip
    TabActive,     // the selected tab of a strip without the focus
    TabFocus,      // the selected tab of the focused strip
    ProgressDone,  // the filled part of a progress bar
    ProgressLeft,
    Picture,  // a bitmap's cells: fg and bg carry the pixels
    Busy,     // the "working" mark while the busy cursor is on
    Message,  // the warning line (terminal too small)
};

enum CellFlag : std::uint8_t {
    CellUnderline = 0x1,  // a mnemonic
    CellBold = 0x2,
};

struct Cell {
    char32_t ch = U' ';
    Role role = Role::Desktop;
    std::uint8_t flags = 0;
    std::int16_t fg = -1;
    std::int16_t bg = -1;

    friend bool operator==(const Cell&, const Cell&) = default;
};

}  // namespace term
