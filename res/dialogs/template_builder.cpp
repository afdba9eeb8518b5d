/*
 * Turns a few arguments into filled template records. The control builders all go through
 * control(), which adds the child and visible bits to the styles passed in, and both dialog
 * builders go through dialog(), which sets the font. Image ids and list items are stored on the
 * record afterwards. The last three functions take a finished record by value and change one style
 * bit, so they can be nested around a builder in any order.
 */
#include "res/dialogs/template_builder.h"

#include <utility>

namespace res {

namespace {

constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;

ui::ControlTemplate control(int id, const char* className, std::string text, DWORD style,
                            DuRect box) {
    ui::ControlTemplate c;
    c.id = id;
    c.className = className;
    c.text = std::move(text);
    c.style = CHILD | style;
    c.x = box.x;
    c.y = box.y;
    c.cx = box.cx;
    c.cy = box.cy;
    return c;
}

ui::DialogTemplate dialog(int id, std::string caption, DWORD style, int cx, int cy) {
    ui::DialogTemplate d;
    d.id = id;
    d.caption = std::move(caption);
    // DS_SETFONT declares that the template carries a font, so it belongs together with fontName
    // and fontSize below.
    d.style = style | DS_SETFONT;
    d.fontName = "MS Sans Serif";
    d.fontSize = 8;
    d.cx = cx;
    d.cy = cy;
    return d;
}

}  // namespace

ui::DialogTemplate modalDialog(int id, std::string caption, int cx, int cy) {
    return dialog(id, std::move(caption), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, cx,
                  cy);
}

ui::DialogTemplate propertyPage(int id, std::string caption, int cx, int cy) {
    return dialog(id, std::move(caption), WS_CHILD | WS_CAPTION, cx, cy);
}

ui::ControlTemplate pushButton(int id, std::string text, DuRect box) {
    return control(id, WC_BUTTON, std::move(text), BS_PUSHBUTTON | WS_TABSTOP, box);
}

ui::ControlTemplate defPushButton(int id, std::string text, DuRect box) {
    return control(id, WC_BUTTON, std::move(text), BS_DEFPUSHBUTTON | WS_TABSTOP, box);
}

ui::ControlTemplate autoCheckBox(int id, std::string text, DuRect box) {
    return control(id, WC_BUTTON, std::move(text), BS_AUTOCHECKBOX | WS_TABSTOP, box);
}

ui::ControlTemplate groupBox(std::string text, DuRect box, int id) {
    return control(id, WC_BUTTON, std::move(text), BS_GROUPBOX, box);
}

// WS_GROUP starts a new group at the label, so arrow keys in the controls before it stay within
// their own group.
ui::ControlTemplate label(std::string text, DuRect box, int id) {
    return control(id, WC_STATIC, std::move(text), SS_LEFT | WS_GROUP, box);
}

ui::ControlTemplate edit(int id, DuRect box) {
    return control(id, WC_EDIT, "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, box);
}

ui::ControlTemplate icon(int iconId, int x, int y, int id) {
    ui::ControlTemplate c = control(id, WC_STATIC, "", SS_ICON, {x, y, ICON_CX, ICON_CY});
    c.image = iconId;
    return c;
}

ui::ControlTemplate picture(int bitmapId, DuRect box) {
    ui::ControlTemplate c = control(IDC_STATIC, WC_STATIC, "", SS_BITMAP | SS_SUNKEN, box);
    c.image = bitmapId;
    return c;
}

ui::ControlTemplate dropDownList(int id, DuRect box, bool sorted, std::vector<std::string> items) {
    // With sorted false the items keep the order given, so an item's index can stand for a value;
    // CBS_SORT would reorder them by their text.
    ui::ControlTemplate c =
        control(id, WC_COMBOBOX, "",
                CBS_DROPDOWNLIST | (sorted ? CBS_SORT : 0) | WS_VSCROLL | WS_TABSTOP, box);
    c.initItems = std::move(items);
    return c;
}

ui::ControlTemplate listBox(int id, DuRect box) {
    // LBS_USETABSTOPS expands tab characters inside the items, while WS_TABSTOP lets the Tab key
    // reach the list.
    return control(
        id, WC_LISTBOX, "",
        LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP,
        box);
}

ui::ControlTemplate progressBar(int id, DuRect box) {
    return control(id, PROGRESS_CLASS, "", WS_BORDER, box);
}

ui::ControlTemplate hidden(ui::ControlTemplate control) {
    control.style &= ~WS_VISIBLE;
    return control;
}

ui::ControlTemplate disabled(ui::ControlTemplate control) {
    control.style |= WS_DISABLED;
    return control;
}

// For edit controls only: window classes reuse the low style bits, and on a combo box this one is
// CBS_DISABLENOSCROLL.
ui::ControlTemplate readOnly(ui::ControlTemplate control) {
    control.style |= ES_READONLY;
    return control;
}

}  // namespace res
