/*
 * Writes the tree of windows as indented text, one line for each window. describeScreen starts
 * describe at every top-level window, and describe calls itself for the children, one level
 * deeper. Selections and check states are asked from the windows by message, so the text shows the
 * moment of the call.
 */
#include "tests/support/ui/screen_text.h"

#include <sstream>

#include "platform/ui/control_proc.h"
#include "platform/ui/control_text.h"
#include "platform/ui/window_table.h"

namespace ui {

namespace {

// Rows in quotes, the selected one marked with a star.
std::string quoted(const std::vector<std::string>& rows, LRESULT selected) {
    std::ostringstream out;
    // A selection of -1 equals no index and leaves the rows without a star; rows a and b with
    // selected 1 give "a", *"b".
    for (std::size_t i = 0; i < rows.size(); ++i)
        out << (i ? ", " : "") << (static_cast<LRESULT>(i) == selected ? "*" : "") << '"' << rows[i]
            << '"';
    return out.str();
}

void describe(HWND h, int depth, std::ostringstream& out) {
    // The handle must be one the window table knows, since its entry is dereferenced at once.
    const detail::Window& w = *detail::find(h);
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ');
    if (!w.isChild()) out << (w.messageBox ? "message box " : "window ");
    out << w.className;
    if (w.isChild()) out << " #" << w.id;
    if (w.templateId) out << " (template " << w.templateId << ")";
    out << " \"" << GetWindowText(h) << '"';
    // This is the window's own style bit: a control inside a hidden parent is not marked unless it
    // is hidden itself.
    if (!(w.style & WS_VISIBLE)) out << " hidden";
    if (w.style & WS_DISABLED) out << " disabled";
    if (GetFocus() == h) out << " focused";
    using detail::sameClassName;
    if (sameClassName(w.className, WC_BUTTON) && SendMessage(h, BM_GETCHECK) == BST_CHECKED)
        out << " checked";
    if (sameClassName(w.className, WC_COMBOBOX))
        out << " [" << quoted(comboItems(h), SendMessage(h, CB_GETCURSEL)) << "]";
    if (sameClassName(w.className, WC_LISTBOX))
        out << " [" << quoted(listItems(h), SendMessage(h, LB_GETCURSEL)) << "]";
    if (sameClassName(w.className, WC_TABCONTROL))
        out << " [" << quoted(tabItems(h), SendMessage(h, TCM_GETCURSEL)) << "]";
    if (sameClassName(w.className, PROGRESS_CLASS)) out << " at " << SendMessage(h, PBM_GETPOS);
    if (sameClassName(w.className, WC_STATIC) && SendMessage(h, STM_GETIMAGE))
        out << " image " << SendMessage(h, STM_GETIMAGE);
    out << '\n';
    for (HWND c : w.children) describe(c, depth + 1, out);
}

}  // namespace

std::string describeScreen() {
    std::ostringstream out;
    for (HWND h : topLevelWindows()) describe(h, 0, out);
    const std::string text = out.str();
    // An empty screen gets a line of its own, so that a report is not blank.
    return text.empty() ? "(no window)\n" : text;
}

}  // namespace ui
