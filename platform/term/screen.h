// The terminal itself, through ncurses: opens it, writes the damaged cells of a buffer in one
// refresh, reads input, and gives the terminal back as it found it on every way out (close(),
// the destructor, normal exit, SIGINT, SIGTERM, SIGHUP; a program that handles those signals
// itself passes them on here when it cannot end cleanly).
//
// open(reason) returns false, leaving nothing changed and the reason in words, when there is no
// terminal to draw on: TERM unset, no /dev/tty, a terminal type terminfo does not know, or one that
// cannot place the cursor (TERM=dumb). Colours are used when the terminal has them and
// NO_COLOR is unset; Unicode glyphs when the locale's character set is UTF-8. While open, the
// terminal marks pastes (bracketed paste) and reports every press and release of the mouse; the
// end of its input, or a hang-up on it, is hungUp().
#pragma once

#include <string>

#include "platform/term/terminal.h"

namespace term {

class Screen final : public Terminal {
public:
    Screen() = default;
    ~Screen() override;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool open(std::string& reason);
    void close();
    bool isOpen() const { return open_; }
    bool colour() const { return colour_; }
    bool unicode() const { return unicode_; }
    int cols() const override;
    int rows() const override;
    void flush(CellBuffer& buffer, int cursorCol, int cursorRow, bool cursorShown) override;
    void invalidate(CellBuffer& buffer) override;
    bool read(KeyInput& in, int timeoutMs) override;
    // Stops the process group with SIGTSTP, as a shell's job control expects; a group that no
    // shell waits on (an orphaned one) is not stopped, and the program goes on at once.
    void suspend() override;
    bool hungUp() const override { return hungUp_; }
    std::vector<MouseEvent> mouse() override;
    // The key codes the terminal gives the named keys.
    void bindNamedKeys(KeyDecoder& decoder);

private:
    bool open_ = false;
    bool colour_ = false;
    bool unicode_ = false;
    bool extended_ = false;  // 256 colours
    bool hungUp_ = false;
    int pairs_ = 0;

    short pairFor(short fg, short bg);
};

}  // namespace term
