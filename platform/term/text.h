// Text as the terminal shows it: UTF-8 decoding, cell widths, word wrapping and tab expansion.
//
// Texts from the system are bytes; valid UTF-8 is decoded as such and every byte of an invalid
// sequence is taken as Latin-1, so no text is lost and no read goes past its end. Widths are in
// terminal cells (wcwidth; a non-printable character counts one cell and is shown as a blank).
//
// Blanks: in the dialogs' proportional font a blank is about half an average character, and
// runs of blanks are used to push a text sideways (a label placed beside a control). So in a
// static text a run of n >= 2 blanks takes (n + 1) / 2 cells; single blanks keep one cell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace term {

// The characters of a text.
std::u32string decodeText(std::string_view bytes);

// The cells one character takes (0 for combining marks, 2 for wide ones, 1 otherwise).
int charCells(char32_t c);
// The cells a line takes when drawn as it stands.
int textCells(std::u32string_view line);

// A line of a static text with its runs of blanks narrowed (see above).
std::u32string narrowBlankRuns(std::u32string_view line);

// Splits a static text into the lines it shows in a box `cols` cells wide: at line feeds (a CR
// before them is dropped), then at blanks between words; a word longer than a line is cut. Runs
// of blanks are narrowed first. An empty text gives no line; cols < 1 is taken as 1.
std::vector<std::u32string> wrapText(std::u32string_view text, int cols);

// A list row with its tabs expanded: each tab moves on to the next of the stops (cells from the
// row's start, increasing); past the last stop a tab becomes one blank.
std::u32string expandTabs(std::u32string_view row, const std::vector<int>& stops);

}  // namespace term
