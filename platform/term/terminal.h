// What the terminal backend needs of a terminal: its size, writing a cell buffer, reading input.
// Screen is the real one (ncurses); tests give the backend a terminal of their own.
#pragma once

#include <vector>

#include "platform/term/cell_buffer.h"
#include "platform/term/key_decoder.h"

namespace term {

struct MouseEvent {
    enum Kind { Press, Release, WheelUp, WheelDown } kind = Press;
    int col = 0, row = 0;
    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

class Terminal {
public:
    virtual ~Terminal() = default;

    virtual int cols() const = 0;
    virtual int rows() const = 0;
    // Writes the buffer's damaged cells; the cursor at (col, row), shown or hidden; hidden and
    // left where it is when col < 0.
    virtual void flush(CellBuffer& buffer, int cursorCol, int cursorRow, bool cursorShown) = 0;
    // Repaints everything on the next flush (after a resize).
    virtual void invalidate(CellBuffer& buffer) = 0;
    // Waits at most timeoutMs (-1: no limit) for one input; false when none came.
    virtual bool read(KeyInput& in, int timeoutMs) = 0;
    // Gives the terminal back as it was before the program (its screen, its modes) and stops the
    // program as the terminal's stop key would, until it is continued; then takes it again, to be
    // drawn whole (invalidate).
    virtual void suspend() = 0;
    // The terminal has gone (end of file or a hang-up on it): no input will ever come.
    virtual bool hungUp() const = 0;
    // The presses and releases of the left button and the turns of the wheel that the last
    // KEY_MOUSE announced, in the order they came (a press and its release in one read are one
    // KEY_MOUSE); other mouse events are left out. Double clicks are the backend's.
    virtual std::vector<MouseEvent> mouse() = 0;
};

}  // namespace term
