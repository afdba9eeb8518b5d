// IDD_DATETIME: the "Date and Time" page. The modem's values are shown, never typed: the three
// edits are read-only and disabled.
#include "res/dialogs/template_builder.h"
#include "res/resource_ids.h"

namespace {

// The id is kept although the user cannot type here, so that code can still address the edit and
// set its text.
ui::ControlTemplate shownValue(int id, ui::DuRect box) {
    return res::disabled(res::readOnly(res::edit(id, box)));
}

ui::DialogTemplate dateTimePage() {
    ui::DialogTemplate d = res::propertyPage(IDD_DATETIME, "Date and Time", 217, 158);
    // A doubled ampersand shows as one, since a single one would mark the next letter as the
    // mnemonic. Boxes are x, y, width, height: the lower group ends at 100 + 54 = 154, inside the
    // page's 158.
    d.controls = {
        res::label("Press Apply button to set modem time to system time.", {6, 12, 206, 11}),
        res::groupBox("Modem Date && Time", {6, 24, 206, 69}),
        res::icon(IDI_CALENDAR, 16, 39),
        res::label("Month:", {56, 47, 24, 8}),
        shownValue(IDC_MONTH, {86, 44, 39, 12}),
        res::label("Day:", {143, 47, 17, 8}),
        shownValue(IDC_DAY, {165, 44, 17, 12}),
        res::icon(IDI_CLOCK, 16, 67),
        res::label("Time:", {56, 71, 24, 8}),
        shownValue(IDC_TIME, {86, 69, 39, 12}),
        res::groupBox("System Date && Time", {6, 100, 206, 54}),
        res::label("Use Date and Time properties to modify System time.", {25, 119, 166, 8}),
        res::pushButton(IDC_DATETIME_PROPERTIES, "Date && Time Properties", {59, 131, 98, 16}),
    };
    return d;
}

// Constructed during static initialisation, so the page is registered without a call from
// elsewhere.
const ui::ResourceRegistrar registrar([] { ui::registerDialog(dateTimePage()); });

}  // namespace
