// Dialog units to terminal cells.
//
// A template places controls in dialog units (4 per average character width, 8 per character
// height); a terminal has cells, and a line of text is one row whatever the control's height in
// units. The mapping keeps every control's place relative to the others:
//
// Columns: one scale per dialog, sx units per column, from 3 to 4: 3 where the terminal has room
// (a monospaced text is wider than the proportional font's average), up to 4 for wider dialogs.
// A dialog still wider than the terminal at 4 units per column has its rows of side-by-side group
// boxes of equal size wrapped, in dialog units, into as many per row as fit, with whatever lies
// in them (group_bands.h); what lay below moves down. Texts are never cut for width.
//
// Rows: every control has one or two vertical keys in units: a one-line control (button, check
// box, edit, closed combo box, progress bar, one-line text) its centre; a framed or multi-line
// one (group box, list box, wrapped text, picture, child dialog) the centre of its first and of
// its last line. Keys less than 3 units apart are one line: a label beside an edit shares the
// edit's row. Icons join the line of a neighbour that lies within their height, nearest to their
// centre, and have a line of their own only when none does. Distinct lines get distinct rows, in
// order, each at least at its key divided by sy, and a multi-line control gets at least the rows
// its content needs (its wrapped text; list boxes up to 4 rows; 2 for a frame). sy starts at 8
// (one text line per row) and grows until the dialog fits, down to the tightest packing; if that
// does not fit either, the layout says so (the screen then shows a notice instead).
//
// A child dialog (a property page) is laid out inside the rows and columns its parent gave it,
// with the parent's column scale.
#pragma once

#include <string>
#include <vector>

#include "platform/term/cell_buffer.h"
#include "platform/ui/du_rect.h"

namespace term {

enum class ItemKind {
    Button,
    CheckBox,
    Edit,
    Combo,  // a drop-down list; its height in units includes the dropped list
    ListBox,
    Text,  // a static text; wraps
    GroupBox,
    Icon,
    Picture,  // a bitmap
    Progress,
    TabStrip,  // its strip is its first row; the rest of it holds the pages
    Container  // a child dialog, laid out on its own
};

using ui::DuRect;

// The widest column scale, in units per column.
inline constexpr double kMaxUnitsPerColumn = 4.0;

struct ItemShape {
    ItemKind kind = ItemKind::Text;
    DuRect du;
    std::u32string text;              // shown text (mnemonic marks removed): wraps for Text
    std::vector<ItemShape> children;  // of a Container, relative to it
};

struct ItemPlace {
    CellRect cells;                   // relative to the dialog's (or container's) top left
    std::vector<ItemPlace> children;  // of a Container, relative to it
};

struct Layout {
    bool fits = false;
    int cols = 0;  // the dialog's face, without its frame
    int rows = 0;
    double sx = 0;                 // units per column
    double sy = 0;                 // units per row
    std::vector<ItemPlace> items;  // one per item, in the same order
};

// Lays out a dialog of width x height units with its items into at most maxCols x maxRows cells
// (the face inside the frame). Pure.
Layout layoutDialog(int width, int height, const std::vector<ItemShape>& items, int maxCols,
                    int maxRows);

// The rows a dialog needs at the tightest packing (used for child dialogs).
int compactRows(int height, const std::vector<ItemShape>& items, double sx);

// The wrapped text of a Text item as drawn in `cols` columns (geometry and drawing agree).
std::vector<std::u32string> textLines(const ItemShape& item, int cols);

// The cells a push button's face takes in its place: its label with room for the brackets and
// a blank each side, centred, never wider than the place.
CellRect buttonFace(const CellRect& place, int labelCells);
// The column of a button's label on its face: after "[ " ("[" when tight), centred in the rest.
int buttonLabelCol(const CellRect& place, int labelCells);

}  // namespace term
