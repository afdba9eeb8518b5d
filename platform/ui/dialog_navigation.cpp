// IsDialogMessage: the keyboard of a dialog. Keys become commands early: Tab and Shift+Tab move
// the focus, Enter presses the focused push button or the default one, Esc is Cancel, F1 shows the
// keys (but in a message box), Alt+letter activates the control its "&" mnemonic names (a push
// button is pressed where the focus is); keys a control wants (WM_GETDLGCODE) go to it.
#include "platform/ui/dialog_navigation.h"

#include <algorithm>

#include "platform/sys/text.h"
#include "platform/ui/backend.h"
#include "platform/ui/control_proc.h"
#include "platform/ui/key_help.h"
#include "platform/ui/label.h"
#include "platform/ui/message_queue.h"

namespace ui::detail {

namespace {

bool isDialog(const Window& w) { return sameClassName(w.className, WC_DIALOG); }

void collect(HWND hwnd, std::vector<HWND>& out, bool withHidden) {
    for (HWND c : find(hwnd)->children) {
        const Window& w = *find(c);
        if (!withHidden && !(w.style & WS_VISIBLE)) continue;
        if (isDialog(w))
            collect(c, out, withHidden);
        else
            out.push_back(c);
    }
}

bool enabledInside(HWND hwnd, HWND dialog) {
    for (const Window* w = find(hwnd); w && w->handle != dialog; w = find(w->parent))
        if (w->style & WS_DISABLED) return false;
    return true;
}

// Navigation belongs to the top-level dialog: a page's keys are the sheet's.
HWND navigationRoot(HWND dialog) {
    const Window* w = find(dialog);
    while (w && w->isChild() && isDialog(*w) && find(w->parent) && isDialog(*find(w->parent)))
        w = find(w->parent);
    return w ? w->handle : nullptr;
}

LRESULT dlgCode(HWND hwnd, const MSG* msg) {
    return hwnd ? SendMessage(hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
}

void command(HWND root, int id) {
    SendMessage(root, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(root, id)));
}

void moveFocus(HWND root, bool backwards) {
    if (const HWND next = GetNextDlgTabItem(root, GetFocus(), backwards ? TRUE : FALSE))
        focusByKeyboard(next);
}

void pressDefault(HWND root, const MSG* msg) {
    const HWND focus = GetFocus();
    if (focus && (dlgCode(focus, msg) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        SendMessage(focus, BM_CLICK);
        return;
    }
    for (HWND c : dialogControls(root)) {
        if (dlgCode(c, msg) & DLGC_DEFPUSHBUTTON) {
            // A greyed default button cannot be pressed; nothing happens then.
            if (enabledInside(c, root)) SendMessage(c, BM_CLICK);
            return;
        }
    }
    command(root, IDOK);
}

bool isLabel(HWND hwnd, const MSG* msg) { return (dlgCode(hwnd, msg) & DLGC_STATIC) != 0; }

void activateMnemonic(HWND root, const MSG* msg) {
    const std::vector<HWND> controls = dialogControls(root);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Window& w = *find(controls[i]);
        const DWORD kind = w.style & SS_TYPEMASK;
        if (sameClassName(w.className, WC_STATIC) && (kind == SS_ICON || kind == SS_BITMAP))
            continue;
        const Label label = windowLabel(w.handle);
        if (label.mnemonicIndex < 0 ||
            !plat::equalsNoCase(label.text[static_cast<std::size_t>(label.mnemonicIndex)],
                                static_cast<char>(msg->wParam & 0xFF)))
            continue;
        std::size_t target = i;
        // A label names the control that follows it.
        while (target < controls.size() && isLabel(controls[target], msg)) ++target;
        if (target == controls.size() || !enabledInside(controls[target], root)) return;
        const HWND h = controls[target];
        const LRESULT code = dlgCode(h, msg);
        // A push button is pressed where the focus is; other controls take the focus.
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) focusByKeyboard(h);
        if (code & DLGC_BUTTON) SendMessage(h, BM_CLICK);
        return;
    }
}

bool handleKey(HWND root, MSG* msg) {
    const LRESULT code = dlgCode(msg->hwnd, msg);
    if (code & DLGC_WANTALLKEYS) return false;
    switch (msg->wParam) {
        case VK_TAB:
            if ((code & DLGC_WANTTAB) || (msg->lParam & KEYMOD_CTRL)) return false;
            moveFocus(root, (msg->lParam & KEYMOD_SHIFT) != 0);
            return true;
        case VK_RETURN:
            pressDefault(root, msg);
            return true;
        case VK_ESCAPE:
            command(root, IDCANCEL);
            return true;
        case VK_F1:
            // A message box is answered, not explained.
            if (!find(root)->messageBox) ui::showKeyHelp(root);
            return true;
        default:
            return false;
    }
}

}  // namespace

std::vector<HWND> dialogControls(HWND dialog) {
    std::vector<HWND> out;
    if (find(dialog)) collect(dialog, out, false);
    return out;
}

std::vector<HWND> tabOrder(HWND dialog) {
    std::vector<HWND> order;
    for (HWND c : dialogControls(dialog))
        if ((find(c)->style & WS_TABSTOP) && enabledInside(c, dialog)) order.push_back(c);
    return order;
}

void focusByKeyboard(HWND hwnd) {
    SetFocus(hwnd);
    if (SendMessage(hwnd, WM_GETDLGCODE) & DLGC_HASSETSEL) SendMessage(hwnd, EM_SETSEL, 0, -1);
}

HWND tabStopAfter(HWND root, HWND from) {
    if (!acceptsInput(root)) return nullptr;
    std::vector<HWND> all;
    collect(root, all, true);
    const std::vector<HWND> order = tabOrder(root);
    const auto at = std::find(all.begin(), all.end(), from);
    // Round from the control after it, ending with itself (hidden or disabled, it is not a stop).
    const std::size_t start = at == all.end() ? 0 : static_cast<std::size_t>(at - all.begin()) + 1;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const HWND c = all[(start + i) % all.size()];
        if (std::find(order.begin(), order.end(), c) != order.end()) return c;
    }
    return nullptr;
}

}  // namespace ui::detail

using namespace ui::detail;

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !find(dialog) || !msg->hwnd) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    const HWND root = navigationRoot(dialog);
    if (msg->message == WM_KEYDOWN && handleKey(root, msg)) return TRUE;
    if (msg->message == WM_SYSCHAR) {
        activateMnemonic(root, msg);
        return TRUE;
    }
    DispatchMessage(msg);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> order = tabOrder(dialog);
    if (order.empty()) return nullptr;
    const auto it = std::find(order.begin(), order.end(), control);
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    const std::ptrdiff_t i = it == order.end() ? (previous ? 0 : n - 1) : it - order.begin();
    return order[static_cast<std::size_t>((i + (previous ? n - 1 : 1)) % n)];
}
