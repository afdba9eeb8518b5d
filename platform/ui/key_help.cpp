/*
 * Holds the key list the dialogs share as one string, built at the first call, and shows it in a
 * message box with a dialog's own lines after it.
 */
#include "platform/ui/key_help.h"

#include "platform/ui/message_box.h"

namespace ui {

const std::string& keyHelpText() {
    static const std::string text =
        "Tab, Shift+Tab: the next, the previous control\n"
        "Arrows: move in lists, drop-down lists and tabs\n"
        "F4, Alt+Down: open or close a drop-down list\n"
        "Shift+arrows, Ctrl+A: select text in a box\n"
        "Space: press a button, tick a box\n"
        "Enter: the default button\n"
        "Esc: Cancel\n"
        "Alt+letter: the control with that underlined letter\n"
        "Ctrl+PgDn, Ctrl+PgUp: the next, the previous page\n"
        "Ctrl+L: draw the screen again\n"
        "Ctrl+Z: suspend; fg at the shell goes on\n"
        "While \"Working\" shows: no key or click acts; Ctrl+C ends";
    return text;
}

void showKeyHelp(HWND owner, const std::string& ownKeys) {
    // The shared text ends without a line break, so one goes in before ownKeys, and only when
    // there are some.
    MessageBox(owner, ownKeys.empty() ? keyHelpText() : keyHelpText() + "\n" + ownKeys, "Keys",
               MB_OK | MB_ICONINFORMATION);
}

}  // namespace ui
