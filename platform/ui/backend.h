// The presentation backend: what draws the windows and where input comes from.
//
// The core tells the backend when windows come and go, asks it to paint a window (the window
// and its descendants, read from their current state: drawing never changes state), tells it
// when the busy cursor appears or goes, and, when the thread has nothing to do, lets it wait for
// input until the next timer is due. A backend feeds input through the post functions below,
// which queue key and mouse messages as the core expects them.
//
// The process uses the headless backend unless another one is installed: the terminal backend
// installs itself with setBackend (or a BackendScope) before the first window is shown.
#pragma once

#include <cstdint>

#include "platform/ui/window.h"

namespace ui {

class Backend {
public:
    virtual ~Backend() = default;

    virtual void windowCreated(HWND hwnd) { (void)hwnd; }
    // Called before the window's handle goes stale.
    virtual void windowDestroyed(HWND hwnd) { (void)hwnd; }
    // The window's style (shown, hidden, enabled, disabled, its kind's look), its place or its
    // place among its siblings changed: what the screen shows may change beyond the window's
    // own damage.
    virtual void windowChanged(HWND hwnd) { (void)hwnd; }
    // Draws the window and its descendants. Called for WM_PAINT of a damaged, visible window.
    virtual void paint(HWND hwnd) = 0;
    virtual void busyCursorChanged(bool shown) { (void)shown; }
    // Nothing is queued and no timer is due: post input, or wait until deadlineMs (monotonic
    // milliseconds of plat::clock(); UINT64_MAX when no timer runs). May return early; the core
    // asks again.
    virtual void waitForInput(std::uint64_t deadlineMs) = 0;
    // The program is busy (a long wait on a device) and takes no input: the backend may look at
    // what was typed meanwhile for a request to end the program (requestEnd). Keys typed while
    // it shows the program at work are dropped; those typed before are posted as usual.
    virtual void checkInputWhileBusy() {}
    // A box is about to ask the user: input typed before it showed, still unread, is dropped, so
    // that no key meant for what was there before answers it.
    virtual void discardTypeAhead() {}
    // A paste into an edit was cut to the edit's limit of characters: the backend says so where
    // the user looks.
    virtual void pasteCut(std::size_t limit) { (void)limit; }
    // The rows a list box shows as drawn: byHeight (one row per 8 dialog units of its height)
    // unless the backend lays it out otherwise. Scrolling keeps the selection among them.
    virtual int listRows(HWND list, int byHeight) {
        (void)list;
        return byHeight;
    }
};

// The backend in use (the headless one unless another was installed).
Backend& backend();
// Installs a backend; null goes back to the headless one. Returns the previous one.
Backend* setBackend(Backend* b);

class BackendScope {
public:
    explicit BackendScope(Backend& b) : previous_(setBackend(&b)) {}
    ~BackendScope() { setBackend(previous_); }
    BackendScope(const BackendScope&) = delete;
    BackendScope& operator=(const BackendScope&) = delete;

private:
    Backend* previous_;
};

// Input, queued in order. Keys go to the window that has the focus when they are taken from the
// queue (the active window when nothing has it); input for a window that is hidden, disabled or
// under a disabled window (a modal loop disables its owner) is dropped then, as a person's would
// be. Printable characters, Space included, are characters; the rest are keys.
void postKey(UINT virtualKey, LPARAM modifiers = 0);  // WM_KEYDOWN, modifiers KEYMOD_*
void postChar(char ch);                               // WM_CHAR
void postPastedChar(char ch);  // WM_CHAR marked CHAR_PASTED: text, it presses no button
void postAltChar(char ch);     // WM_SYSCHAR: Alt+letter, a mnemonic
// A click (WM_LBUTTONDOWN then WM_LBUTTONUP) or a double click on a control; item is the row or
// tab under the pointer for list boxes, combo boxes and tab strips, the byte under it for edits,
// -1 for the control itself. The second click of a double click is, to buttons, edits and list
// boxes, WM_LBUTTONDBLCLK then WM_LBUTTONUP, to the others (which know no double clicks) one more
// click. Returns false (nothing queued) when the control does not accept input now.
bool postClick(HWND hwnd, LPARAM item = -1);
bool postDoubleClick(HWND hwnd, LPARAM item = -1);
// The halves of a click as a pointer makes them: the press (the second of a double click when
// second), and the release, which goes to the control pressed, item RELEASED_ELSEWHERE when it was
// not over it; a button acts only on a release over itself. postWheel: the wheel turned over the
// control, notches up positive.
bool postPress(HWND hwnd, LPARAM item, bool second);
void postRelease(HWND hwnd, LPARAM item);
bool postWheel(HWND hwnd, LPARAM item, int notches);
// Whether input for the window would be accepted now: it is visible, and it and every window
// that contains it are enabled.
bool acceptsInput(HWND hwnd);

}  // namespace ui
