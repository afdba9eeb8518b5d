// The terminal itself, through ncurses: opens it, writes the damaged cells of a buffer in one
// refresh, reads input, and gives the terminal back as it found it on every way out (close(),
// the destructor, normal exit, SIGINT, SIGTERM, SIGHUP).
//
// open() returns false, leaving nothing changed, when there is no terminal (no /dev/tty, or a
// terminal type terminfo does not know). Colours are used when the terminal has them and
// NO_COLOR is unset; Unicode glyphs when the locale's character set is UTF-8.
#pragma once

#include "platform/term/cell_buffer.h"
#include "platform/term/key_decoder.h"

namespace term {

class Screen {
public:
    Screen() = default;
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool open();
    void close();
    bool isOpen() const { return open_; }
    bool colour() const { return colour_; }
    bool unicode() const { return unicode_; }
    int cols() const;
    int rows() const;

    // Writes the buffer's damaged cells; the cursor at (col, row), hidden when col < 0.
    void flush(CellBuffer& buffer, int cursorCol, int cursorRow);
    // Repaints everything on the next flush (after a resize or a redraw request).
    void invalidate(CellBuffer& buffer);
    // Waits at most timeoutMs (-1: no limit) for one input; false when none came.
    bool read(KeyInput& in, int timeoutMs);
    // The last mouse event: its cell and whether it was a click or a double click.
    bool mouse(int& col, int& row, bool& doubleClick);
    // The key codes the terminal gives the named keys.
    void bindNamedKeys(KeyDecoder& decoder);

private:
    bool open_ = false;
    bool colour_ = false;
    bool unicode_ = false;
    bool extended_ = false;  // 256 colours
    int pairs_ = 0;

    short pairFor(short fg, short bg);
};

}  // namespace term
