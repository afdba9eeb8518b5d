// Dialogs made from templates.
#include "platform/ui/control_proc.h"
#include "platform/ui/core_state.h"
#include "platform/ui/dialog_navigation.h"
#include "platform/ui/resource.h"

using namespace ui::detail;

namespace {

void fillItems(HWND control, const ui::ControlTemplate& c) {
    const UINT add =
        sameClassName(ui::windowClass(control), WC_LISTBOX) ? LB_ADDSTRING : CB_ADDSTRING;
    for (const std::string& item : c.initItems)
        SendMessage(control, add, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void addControls(HWND hwnd, const ui::DialogTemplate& dialog) {
    for (const ui::ControlTemplate& c : dialog.controls) {
        const HWND control =
            CreateWindow(c.className, c.text, c.style | WS_CHILD, c.x, c.y, c.cx, c.cy, hwnd, c.id);
        if (!control) continue;
        if (c.image) SendMessage(control, STM_SETIMAGE, static_cast<WPARAM>(c.image));
        fillItems(control, c);
    }
}

// WM_INITDIALOG, then the focus on the first control that can take it. A child dialog (a page)
// leaves the focus to its container: made hidden, it has none that could take it.
void initialise(HWND hwnd, LPARAM param, bool child) {
    const std::vector<HWND> order = tabOrder(hwnd);
    const HWND first = order.empty() ? nullptr : order.front();
    if (SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) &&
        IsWindow(hwnd) && !child) {
        // The handler may have hidden or disabled controls: the first that can take it now.
        const std::vector<HWND> now = tabOrder(hwnd);
        if (!now.empty()) SetFocus(now.front());
    }
}

}  // namespace

HWND CreateDialogIndirect(const ui::DialogTemplate& dialog, HWND parent, ui::WindowHandler* handler,
                          LPARAM param, ui::DialogKind kind) {
    DWORD style = dialog.style;
    if (kind == ui::DialogKind::ChildPage)
        style =
            (style & ~(WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU)) | WS_CHILD | DS_CONTROL;
    const HWND hwnd = CreateWindow(WC_DIALOG, dialog.caption, style & ~WS_VISIBLE, dialog.x,
                                   dialog.y, dialog.cx, dialog.cy, parent, 0);
    if (!hwnd) return nullptr;
    find(hwnd)->templateId = dialog.id;
    ui::setWindowHandler(hwnd, handler);
    try {
        addControls(hwnd, dialog);
        initialise(hwnd, param, kind == ui::DialogKind::ChildPage);
    } catch (...) {
        // A handler that throws while the dialog is made leaves no half-made dialog behind.
        DestroyWindow(hwnd);
        throw;
    }
    if (IsWindow(hwnd) && (dialog.style & WS_VISIBLE)) ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateDialog(int templateId, HWND parent, ui::WindowHandler* handler, LPARAM param,
                  ui::DialogKind kind) {
    const ui::DialogTemplate* dialog = ui::findDialog(templateId);
    return dialog ? CreateDialogIndirect(*dialog, parent, handler, param, kind) : nullptr;
}

INT_PTR DialogBox(int templateId, HWND owner, ui::WindowHandler* handler, LPARAM param) {
    const HWND hwnd = CreateDialog(templateId, owner, handler, param);
    return hwnd ? runModalAndDestroy(hwnd) : -1;
}
