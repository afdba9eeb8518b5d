/*
 * Walks a window's descendants into two parallel trees, one with the kinds, rectangles and labels
 * that layout needs, the other with the handles. windowShapes starts the walk, addChildren
 * classifies each child through itemKind and descends only into containers, and sameShapes
 * compares two shape trees.
 */
#include "platform/term/window_shapes.h"

#include <algorithm>
#include <string_view>

#include "platform/sys/text.h"
#include "platform/term/text.h"
#include "platform/ui/label.h"

namespace term {

namespace {

// Turns edges into position and size: left 10 and right 60 give x 10 and cx 50.
DuRect duRect(HWND hwnd) {
    const RECT r = ui::windowRect(hwnd);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void addChildren(HWND parent, std::vector<ItemShape>& shapes, std::vector<WindowItem>& items) {
    for (HWND child : ui::childWindows(parent)) {
        ItemShape shape;
        shape.kind = itemKind(child);
        shape.du = duRect(child);
        // Only labels take room; a field's contents never move anything.
        if (shape.kind == ItemKind::Text || shape.kind == ItemKind::GroupBox ||
            shape.kind == ItemKind::Button || shape.kind == ItemKind::CheckBox)
            shape.text = decodeText(ui::windowLabel(child).text);
        WindowItem item{child, shape.kind, {}};
        // One call fills both child lists, so an index names the same window in each. Children of
        // any other kind are left out of both trees.
        if (shape.kind == ItemKind::Container) addChildren(child, shape.children, item.children);
        shapes.push_back(std::move(shape));
        items.push_back(std::move(item));
    }
}

}  // namespace

ItemKind itemKind(HWND hwnd) {
    const std::string name = ui::windowClass(hwnd);
    const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    if (plat::equalsNoCase(name, WC_BUTTON)) {
        // The type bits hold one number, not independent flags, so they are masked and compared
        // whole.
        switch (style & BS_TYPEMASK) {
            case BS_GROUPBOX:
                return ItemKind::GroupBox;
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
                return ItemKind::CheckBox;
            // Every remaining button type, radio buttons included, counts as a push button.
            default:
                return ItemKind::Button;
        }
    }
    if (plat::equalsNoCase(name, WC_STATIC)) {
        switch (style & SS_TYPEMASK) {
            case SS_ICON:
                return ItemKind::Icon;
            case SS_BITMAP:
                return ItemKind::Picture;
            default:
                return ItemKind::Text;
        }
    }
    if (plat::equalsNoCase(name, WC_EDIT)) return ItemKind::Edit;
    if (plat::equalsNoCase(name, WC_COMBOBOX)) return ItemKind::Combo;
    if (plat::equalsNoCase(name, WC_LISTBOX)) return ItemKind::ListBox;
    if (plat::equalsNoCase(name, PROGRESS_CLASS)) return ItemKind::Progress;
    if (plat::equalsNoCase(name, WC_TABCONTROL)) return ItemKind::TabStrip;
    // Tested by class so that a page without controls is still a container; the fallback below
    // would make it a text.
    if (plat::equalsNoCase(name, WC_DIALOG)) return ItemKind::Container;
    // Any other window: a container when it holds controls, else a text.
    return ui::childWindows(hwnd).empty() ? ItemKind::Text : ItemKind::Container;
}

WindowShapes windowShapes(HWND topLevel) {
    WindowShapes out;
    const DuRect r = duRect(topLevel);
    out.width = r.cx;
    out.height = r.cy;
    addChildren(topLevel, out.shapes, out.items);
    return out;
}

bool sameShapes(const std::vector<ItemShape>& a, const std::vector<ItemShape>& b) {
    // Passing both ends makes lists of different length unequal instead of reading past the
    // shorter one. Order matters too: the same shapes in another order differ.
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const ItemShape& x, const ItemShape& y) {
            return x.kind == y.kind && x.du.x == y.du.x && x.du.y == y.du.y && x.du.cx == y.du.cx &&
                   x.du.cy == y.du.cy && x.text == y.text && sameShapes(x.children, y.children);
        });
}

}  // namespace term
