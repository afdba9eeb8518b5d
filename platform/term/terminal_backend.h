// The terminal backend: the windows drawn on a terminal, input read from it.
//
// paint() (a damaged window when the loop goes idle, or UpdateWindow at once) draws the cells the
// window covers into the cell buffer, with whatever overlaps them in front or behind, and writes
// what changed, so what a handler shows before a long exchange is on the terminal while the
// exchange runs; a window repainted on request while neither it nor anything in it changed is
// not drawn again. The busy mark's changes draw its line. The whole screen is drawn instead when a
// window was shown, hidden, restyled, moved or destroyed since the last drawing, or the windows'
// arrangement changed (a new layout); waitForInput() draws only then, so a screen that nothing
// changed costs nothing to look at. Drawing only reads the windows. waitForInput() then reads the
// terminal until the deadline and posts what came: keys and characters (an Esc alone once a
// short pause has passed on the process's clock), mnemonics, presses, releases and wheel turns
// hit-tested onto controls (a press at once, its release to the control pressed, over it or not;
// a second press on the same cell within half a second makes a double click), pasted text as
// text. Ctrl+L draws the whole screen again; Ctrl+Z gives the terminal back and stops the program
// until it is continued, then draws it whole (timers go on from there). The bottom border
// of the window in front carries the busy mark once the program has waited a second on a device
// or while the busy cursor is on, never while the program waits for input (a box over the work);
// else a sheet's key hint. While the mark shows, keys and clicks act on nothing: dropped as they
// are read, and, once the mark goes, what was typed while it showed; Ctrl+C asks the program to
// end. What was typed before the mark showed is taken when it shows.
// Every wait is a read of the terminal with a time-out; under a virtual clock a wait that sees no
// input advances the clock to its end, so a timer or the Esc's pause comes due instead of the
// loop asking for ever. A change of the terminal's size lays everything out again; a terminal
// too small for a window says so instead of drawing it, and while it does, keys and clicks act
// on nothing (Ctrl+C asks the program to end).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/term/cell_buffer.h"
#include "platform/term/hit_test.h"
#include "platform/term/key_decoder.h"
#include "platform/term/scene.h"
#include "platform/term/scene_painter.h"
#include "platform/term/terminal.h"
#include "platform/ui/backend.h"

namespace term {

class TerminalBackend final : public ui::Backend {
public:
    // The terminal and the glyphs must outlive the backend.
    TerminalBackend(Terminal& terminal, const Glyphs& glyphs);

    const CellBuffer& cells() const { return buffer_; }
    Cursor cursor() const { return cursor_; }
    KeyDecoder& keys() { return decoder_; }
    // Draws the whole screen now and writes what changed.
    void redraw();

    void windowDestroyed(HWND hwnd) override;
    void windowChanged(HWND hwnd) override;
    void paint(HWND hwnd) override;
    void busyCursorChanged(bool shown) override;
    void waitForInput(std::uint64_t deadlineMs) override;
    // What the terminal holds unread is dropped (a resize is still seen).
    void discardTypeAhead() override;
    // Once the program has taken no input for a second, Ctrl+C asks it to end (SIGINT); before
    // that, and whenever it waits for input, Ctrl+C is a key (Esc). A terminal that has hung up
    // asks the program to end (SIGHUP), here and in every wait for input. From that second on
    // the busy mark shows, until the program waits for input again; what was typed before it
    // showed is posted.
    void checkInputWhileBusy() override;
    // The rows of its cells in the terminal's layout.
    int listRows(HWND list, int byHeight) override;
    // Until the next key or click the bottom border says that a paste was cut to the limit.
    void pasteCut(std::size_t limit) override;

private:
    Terminal& terminal_;
    const Glyphs& glyphs_;
    CellBuffer buffer_;
    Scene scene_;
    ScenePainter painter_;
    KeyDecoder decoder_;
    Cursor cursor_;
    bool busy_ = false;                  // the busy cursor is on
    bool deviceWait_ = false;            // the program has waited on a device for a second or more
    bool waitingInput_ = false;          // in waitForInput: no busy mark on what waits for the user
    std::u32string noteDrawn_;           // the bottom border's note as the screen shows it
    std::size_t pasteCutTo_ = 0;         // a paste was cut to this limit; 0: none since a key
    bool dropping_ = false;              // taking what was typed while the mark showed
    std::uint64_t lastInputWaitMs_ = 0;  // when the program last waited for input
    // The last press, while it may still become the first of a double click.
    struct LastClick {
        bool pending = false;
        int col = 0, row = 0;
        std::uint64_t atMs = 0;
    } lastClick_;
    HWND held_ = nullptr;  // the control pressed, until the release

    std::vector<PlacedWindow> drawn_;  // as last drawn
    bool stale_ = true;                // the screen needs drawing whole

    bool busyMarkShown() const { return (busy_ || deviceWait_) && !waitingInput_; }
    // What the bottom border says: the busy mark, else a paste cut short, else nothing.
    std::u32string borderNote() const;
    // Draws the busy mark's line when borderNote() is not what the screen shows.
    void updateBusyMark();
    // Draws the area that areaOf picks from the arranged windows, or the whole screen (see above).
    void draw(const std::function<CellRect(const std::vector<PlacedWindow>&)>& areaOf);

    // Reads one input that comes before dueMs (plat::clock(); UINT64_MAX: no limit). False when
    // none came; the clock has then reached dueMs (a virtual clock is advanced to it).
    bool readBefore(KeyInput& in, std::uint64_t dueMs);
    // A window is not drawn for want of room.
    bool tooSmall() const;
    // Keys and clicks are dropped: the screen is too small, or shows (or showed, while they were
    // typed) the busy mark.
    bool actsOnNothing() const;
    // The screen shows the busy mark.
    bool markDrawn() const;
    // Decodes and posts one input read while waiting for the user.
    void take(const KeyInput& in);
    // Keys and clicks go nowhere while actsOnNothing(); a resize lays the screen out again,
    // Ctrl+L draws it whole, Ctrl+Z suspends the program (not under the busy mark).
    void post(const KeyAction& action);
    // Draws the whole screen on a terminal that shows nothing of it.
    void repaintAll();
    void suspend();
    // The mouse events a KEY_MOUSE announced, hit-tested and posted.
    void mouse();
    void press(const MouseEvent& e, const Hit& hit);
};

}  // namespace term
