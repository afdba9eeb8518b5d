// IDD_DBGINFO: the "Debug Information" dialog, the two lines' status records and the flag bytes.
#include "res/dialogs/template_builder.h"
#include "res/resource_ids.h"

namespace {

ui::DialogTemplate debugInfoDialog() {
    ui::DialogTemplate d = res::modalDialog(IDD_DBGINFO, "Debug Information", 247, 239);
    // The three groups stack with a gap of one unit: 3 + 88 = 91, then 92 + 88 = 180, then 181 +
    // 51 = 232 of 239. Resizing one means moving those below it, together with the lists inside
    // them.
    d.controls = {
        res::defPushButton(IDOK, "OK", {183, 196, 50, 24}),
        res::icon(IDI_DEBUG, 7, 7),
        res::groupBox("Line 1", {37, 3, 203, 88}),
        res::listBox(IDC_LINE1_LIST, {42, 13, 192, 73}),
        res::groupBox("Line 2", {37, 92, 203, 88}),
        res::listBox(IDC_LINE2_LIST, {42, 103, 192, 73}),
        res::groupBox("Flags", {37, 181, 133, 51}),
        res::listBox(IDC_FLAGS_LIST, {42, 192, 123, 34}),
    };
    return d;
}

const ui::ResourceRegistrar registrar([] { ui::registerDialog(debugInfoDialog()); });

}  // namespace
