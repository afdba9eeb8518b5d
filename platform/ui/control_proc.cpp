/*
 * Picks the behaviour object for a window from its class name, ignoring case. Names are tried in
 * turn, and one that matches none yields null, which callers must expect.
 */
#include "platform/ui/control_proc.h"

#include "platform/sys/text.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dialog_proc.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/static_control.h"
#include "platform/ui/tab_strip.h"

namespace ui::detail {

bool sameClassName(std::string_view a, std::string_view b) { return plat::equalsNoCase(a, b); }

namespace {

bool is(std::string_view name, std::string_view className) {
    return sameClassName(name, className);
}

}  // namespace

// Each call builds a new object owned by the caller, so two controls of one class share no state.
std::unique_ptr<ControlProc> makeControlProc(std::string_view className, DWORD style) {
    if (is(className, WC_BUTTON)) return std::make_unique<Button>();
    if (is(className, WC_EDIT)) return std::make_unique<Edit>();
    if (is(className, WC_STATIC)) return std::make_unique<StaticControl>();
    // The combo box takes CBS_SORT from the style here, once; changing the window's style later
    // does not alter how its rows are kept.
    if (is(className, WC_COMBOBOX)) return std::make_unique<ComboBox>(style);
    if (is(className, WC_LISTBOX)) return std::make_unique<ListBox>(style);
    if (is(className, PROGRESS_CLASS)) return std::make_unique<ProgressBar>();
    if (is(className, WC_TABCONTROL)) return std::make_unique<TabStrip>();
    if (is(className, WC_DIALOG)) return std::make_unique<DialogProc>();
    return nullptr;
}

}  // namespace ui::detail
