// What a person sees of one top-level window (a dialog, a property sheet, a message box) and
// what they can do to it: the scripted user hands one to each step.
//
// Controls are named by id and looked up among all descendants, visible ones first, so the
// controls of a sheet's current page are reached directly. A control that is missing, or an
// action a person could not do (clicking a hidden or disabled button, typing into a read-only
// edit, picking an item a combo box does not have) is a failure of the script: it is recorded
// with what is on screen, and readers return an empty value.
//
// Actions are posted as input and happen once the step returns, in order; the next step sees
// their effect.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window.h"

namespace ui {

class ScriptedUser;

using ::ID_APPLY_NOW;

class DialogView {
public:
    DialogView(HWND window, ScriptedUser& user) : window_(window), user_(user) {}

    HWND hwnd() const { return window_; }
    // The control with that id (see above), null with a failure when there is none.
    HWND control(int id) const;
    bool has(int id) const;

    // Reading.
    std::string caption() const;
    bool isMessageBox() const;
    std::string messageText() const;  // a message box's text
    int messageIcon() const;          // IDI_EXCLAMATION, IDI_HAND, ... or 0
    std::string text(int id) const;
    bool visible(int id) const;
    bool enabled(int id) const;
    bool checked(int id) const;
    std::vector<std::string> comboItems(int id) const;
    int comboSelection(int id) const;  // CB_ERR for none
    std::string comboText(int id) const;
    std::vector<std::string> listRows(int id) const;
    int listSelection(int id) const;
    std::vector<int> listTabStops(int id) const;
    std::vector<std::string> tabCaptions() const;  // of the window's tab strip, in order
    int activeTab() const;
    std::string activeTabCaption() const;
    bool applyEnabled() const;
    int progress(int id) const;
    int image(int id) const;   // the icon or bitmap id of a picture
    int paints(int id) const;  // paints of the control (id 0: of the window itself)
    bool busyCursor() const;
    // The whole screen as text (the window tree of every top-level window).
    std::string screen() const;

    // Acting.
    void click(int id);                          // a button, a check box, any control
    void type(int id, std::string_view text);    // focuses the edit, then one key per character
    void typeHere(std::string_view text);        // one key per character to the focused control
    void clearText(int id);                      // focuses the edit, then End and Backspaces
    void select(int id, std::string_view item);  // a combo box's item by its text
    void selectIndex(int id, int index);         // a combo box's item by its index
    void selectRow(int id, int row);             // a list box row (a single click)
    void doubleClickRow(int id, int row);        // a list box row
    void selectTab(std::string_view caption);    // the tab strip's tab by caption
    void selectTab(int index);
    void press(UINT virtualKey, LPARAM modifiers = 0);  // a key to the focused control
    void enter() { press(VK_RETURN); }
    void escape() { press(VK_ESCAPE); }
    void tab(bool shift = false) { press(VK_TAB, shift ? KEYMOD_SHIFT : 0); }
    void alt(char letter);  // Alt+letter: a mnemonic
    void close();           // the window's close box (WM_CLOSE)

private:
    HWND controlOrFail(int id, const char* what) const;
    HWND actionTarget(int id, const char* what);
    void fail(const std::string& what) const;

    HWND window_;
    ScriptedUser& user_;
};

}  // namespace ui
