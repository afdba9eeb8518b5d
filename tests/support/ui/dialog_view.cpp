/*
 * Lets a test read an open dialog and act on it as a person would. Most readers find a control by
 * id and question its window directly, so they show the state at the moment of the call. Actions
 * first check that the target exists and can take the input, then post clicks, keys or characters,
 * which take effect only when the message loop handles them. What cannot be done is reported
 * through the scripted user's fail, and nothing is posted for it.
 */
#include "tests/support/ui/dialog_view.h"

#include <algorithm>

#include "platform/ui/backend.h"
#include "platform/ui/control_proc.h"
#include "platform/ui/control_text.h"
#include "platform/ui/headless_backend.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/modal_loop.h"
#include "tests/support/ui/core_hooks.h"
#include "tests/support/ui/scripted_user.h"

namespace ui {

namespace {

// Depth first, in creation order: the visible match wins over a hidden one.
HWND findControl(HWND root, int id) {
    // The first hidden match is kept as a fallback, because a visible control with the same id may
    // still follow, for instance on another page.
    HWND hidden = nullptr;
    std::vector<HWND> pending = childWindows(root);
    // The vector is a stack popped from its end, so children go in reversed: for A, B it holds B,
    // A, and A with all its descendants is visited before B.
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        const HWND h = pending.back();
        pending.pop_back();
        // A nested dialog window is never the match itself, even when it carries the id, but its
        // children are still searched below.
        if (GetDlgCtrlID(h) == id && !detail::sameClassName(windowClass(h), WC_DIALOG)) {
            if (IsWindowVisible(h)) return h;
            if (!hidden) hidden = h;
        }
        std::vector<HWND> children = childWindows(h);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return hidden;
}

// Depth first as well, but it takes the first window of the class whether visible or hidden. The
// root itself is not tested; null means that nothing below it matched.
HWND findByClass(HWND root, const char* className) {
    for (HWND h : childWindows(root)) {
        if (detail::sameClassName(windowClass(h), className)) return h;
        if (const HWND inner = findByClass(h, className)) return inner;
    }
    return nullptr;
}

}  // namespace

HWND DialogView::control(int id) const { return controlOrFail(id, "find"); }

// Unlike control, this reports no failure, so a test can use it to check that a control is absent.
// A hidden control counts as present.
bool DialogView::has(int id) const { return findControl(window_, id) != nullptr; }

// After reporting a missing control it still returns null, so a caller has to cope with a null
// handle.
HWND DialogView::controlOrFail(int id, const char* what) const {
    const HWND h = findControl(window_, id);
    if (!h)
        fail(std::string("Cannot ") + what + " control " + std::to_string(id) + ": \"" + caption() +
             "\" has none.");
    return h;
}

// Returns a control only if it accepts input. Null means the reason has already been reported, so
// callers just return without a second message.
HWND DialogView::actionTarget(int id, const char* what) {
    const HWND h = controlOrFail(id, what);
    if (h && !acceptsInput(h)) {
        fail(std::string("Cannot ") + what + " control " + std::to_string(id) + " \"" +
             GetWindowText(h) + "\" of \"" + caption() + "\": it is " +
             (IsWindowVisible(h) ? "disabled." : "hidden."));
        return nullptr;
    }
    return h;
}

void DialogView::fail(const std::string& what) const { user_.fail(what); }

std::string DialogView::caption() const { return GetWindowText(window_); }
bool DialogView::isMessageBox() const { return ui::isMessageBox(window_); }
std::string DialogView::messageText() const {
    return GetWindowText(GetDlgItem(window_, IDC_MSGBOX_TEXT));
}
int DialogView::messageIcon() const {
    return static_cast<int>(SendMessage(GetDlgItem(window_, IDC_MSGBOX_ICON), STM_GETIMAGE));
}
std::string DialogView::text(int id) const { return GetWindowText(control(id)); }
bool DialogView::visible(int id) const { return IsWindowVisible(control(id)) != FALSE; }
bool DialogView::enabled(int id) const { return IsWindowEnabled(control(id)) != FALSE; }
// Only BST_CHECKED counts: a three-state box in its indeterminate state gives false.
bool DialogView::checked(int id) const {
    return SendMessage(control(id), BM_GETCHECK) == BST_CHECKED;
}

std::vector<std::string> DialogView::comboItems(int id) const {
    return ui::comboItems(control(id));
}

int DialogView::comboSelection(int id) const {
    const HWND h = control(id);
    // A missing control gives the same CB_ERR as a combo box without a selection; only the
    // reported failure tells them apart.
    return h ? static_cast<int>(SendMessage(h, CB_GETCURSEL)) : CB_ERR;
}

std::string DialogView::comboText(int id) const { return GetWindowText(control(id)); }

std::vector<std::string> DialogView::listRows(int id) const { return listItems(control(id)); }

int DialogView::listSelection(int id) const {
    const HWND h = control(id);
    return h ? static_cast<int>(SendMessage(h, LB_GETCURSEL)) : LB_ERR;
}

std::vector<int> DialogView::listTabStops(int id) const {
    const HWND h = control(id);
    // Asked without a buffer, the message returns the number of stops; the second call passes a
    // buffer of that size to be filled.
    std::vector<int> stops(static_cast<std::size_t>(SendMessage(h, LB_GETTABSTOPS)));
    SendMessage(h, LB_GETTABSTOPS, stops.size(), reinterpret_cast<LPARAM>(stops.data()));
    return stops;
}

std::vector<std::string> DialogView::tabCaptions() const {
    return tabItems(findByClass(window_, WC_TABCONTROL));
}

int DialogView::activeTab() const {
    const HWND tabs = findByClass(window_, WC_TABCONTROL);
    return tabs ? static_cast<int>(SendMessage(tabs, TCM_GETCURSEL)) : -1;
}

std::string DialogView::activeTabCaption() const {
    const std::vector<std::string> captions = tabCaptions();
    const int i = activeTab();
    // Without a tab control or a selection the index is -1, and the caption is empty.
    return i >= 0 && i < static_cast<int>(captions.size()) ? captions[static_cast<std::size_t>(i)]
                                                           : std::string();
}

// Goes through control, so a dialog without an Apply button is a reported failure and not a plain
// false.
bool DialogView::applyEnabled() const { return enabled(ID_APPLY_NOW); }
int DialogView::progress(int id) const {
    return static_cast<int>(SendMessage(control(id), PBM_GETPOS));
}
int DialogView::image(int id) const {
    return static_cast<int>(SendMessage(control(id), STM_GETIMAGE));
}
// Id 0 stands for the dialog window itself, any other id for a control in it.
int DialogView::paints(int id) const {
    return headless().paintCount(id == 0 ? window_ : control(id));
}
bool DialogView::busyCursor() const { return busyCursorShown(); }
std::string DialogView::screen() const { return ScriptedUser::screen(); }

void DialogView::click(int id) {
    if (const HWND h = actionTarget(id, "click")) postClick(h);
}

void DialogView::type(int id, std::string_view text) {
    const HWND h = actionTarget(id, "type into");
    if (!h) return;
    if (GetWindowLong(h, GWL_STYLE) & ES_READONLY) {
        fail("Cannot type into control " + std::to_string(id) + " of \"" + caption() +
             "\": it is read-only.");
        return;
    }
    // postChar names no window, so the click has to come first to bring the focus to this control.
    postClick(h);
    for (char ch : text) postChar(ch);
}

// No control is looked up or checked here: the characters go wherever the focus is when they are
// handled.
void DialogView::typeHere(std::string_view text) {
    for (char ch : text) postChar(ch);
}

void DialogView::clearText(int id) {
    const HWND h = actionTarget(id, "clear");
    if (!h) return;
    postClick(h);
    postKey(VK_END);
    // The length is read now, before the queued click and End are handled: "abc" gets three
    // Backspaces. Input still waiting in the queue is not counted.
    for (int i = GetWindowTextLength(h); i > 0; --i) postKey(VK_BACK);
}

void DialogView::select(int id, std::string_view item) {
    const std::vector<std::string> items = comboItems(id);
    // The text must match an item exactly; among equal items the first is taken.
    const auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) {
        fail("Cannot select \"" + std::string(item) + "\" in control " + std::to_string(id) +
             " of \"" + caption() + "\": it has no such item.");
        return;
    }
    selectIndex(id, static_cast<int>(it - items.begin()));
}

void DialogView::selectIndex(int id, int index) {
    const HWND h = actionTarget(id, "select in");
    if (!h) return;
    // Valid indexes run from 0 to the count less one: with three items, 3 is refused.
    if (index < 0 || index >= static_cast<int>(SendMessage(h, CB_GETCOUNT))) {
        fail("Cannot select item " + std::to_string(index) + " of control " + std::to_string(id) +
             " of \"" + caption() + "\": out of range.");
        return;
    }
    // A person opens the list, then picks the item.
    postClick(h);
    postClick(h, index);
}

void DialogView::selectRow(int id, int row) {
    if (const HWND h = actionTarget(id, "select a row of")) postClick(h, row);
}

void DialogView::doubleClickRow(int id, int row) {
    const HWND h = actionTarget(id, "double click");
    if (!h) return;
    if (row < 0 || row >= static_cast<int>(SendMessage(h, LB_GETCOUNT))) {
        fail("Cannot double click row " + std::to_string(row) + " of control " +
             std::to_string(id) + " of \"" + caption() + "\": out of range.");
        return;
    }
    postDoubleClick(h, row);
}

void DialogView::selectTab(std::string_view tabCaption) {
    const std::vector<std::string> captions = tabCaptions();
    const auto it = std::find(captions.begin(), captions.end(), tabCaption);
    if (it == captions.end()) {
        fail("Cannot select the tab \"" + std::string(tabCaption) + "\" of \"" + caption() +
             "\": there is none.");
        return;
    }
    selectTab(static_cast<int>(it - captions.begin()));
}

// The tab control is found by its class, so no id is needed; with several in the dialog the first
// one found is used.
void DialogView::selectTab(int index) {
    const HWND tabs = findByClass(window_, WC_TABCONTROL);
    if (!tabs || index < 0 || index >= static_cast<int>(SendMessage(tabs, TCM_GETITEMCOUNT))) {
        fail("Cannot select tab " + std::to_string(index) + " of \"" + caption() + "\".");
        return;
    }
    postClick(tabs, index);
}

// Space is posted as a character and every other key as a key press; the modifiers are not used
// for Space.
void DialogView::press(UINT virtualKey, LPARAM modifiers) {
    if (virtualKey == VK_SPACE)
        postChar(' ');
    else
        postKey(virtualKey, modifiers);
}

void DialogView::alt(char letter) { postAltChar(letter); }

// Posted, not sent: the dialog is still open when this returns.
void DialogView::close() { PostMessage(window_, WM_CLOSE); }

}  // namespace ui
