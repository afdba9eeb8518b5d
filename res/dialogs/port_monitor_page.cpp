// IDD_MONPORT: the "Port Monitor" page. Each state has a red and a green light on the same spot;
// the template shows the red one, and the page swaps them as the state comes up.
#include "res/dialogs/template_builder.h"
#include "res/resource_ids.h"

namespace {

struct StateRow {
    int redId;
    int greenId;
    int stateId;
    const char* label;
    int iconY;
    int labelY;
    int editY;
};

// One row of lights, label and text.
void addRow(ui::DialogTemplate& d, const StateRow& row) {
    d.controls.push_back(res::icon(IDI_RED_BALL, 13, row.iconY, row.redId));
    d.controls.push_back(res::hidden(res::icon(IDI_GREEN_BALL, 13, row.iconY, row.greenId)));
    d.controls.push_back(res::label(row.label, {40, row.labelY, 27, 8}));
    d.controls.push_back(res::disabled(res::edit(row.stateId, {69, row.editY, 121, 14})));
}

ui::DialogTemplate portMonitorPage() {
    ui::DialogTemplate d = res::propertyPage(IDD_MONPORT, "Port Monitor", 217, 151);
    d.controls.push_back(res::groupBox("Network State", {7, 7, 205, 33}));
    addRow(d, {IDC_LAYER1_RED, IDC_LAYER1_GREEN, IDC_LAYER1_STATE, "Layer 1:", 17, 23, 20});
    d.controls.push_back(res::groupBox("Line 1 State", {7, 47, 205, 42}));
    addRow(d, {IDC_LINE1_LAYER2_RED, IDC_LINE1_LAYER2_GREEN, IDC_LINE1_LAYER2_STATE, "Layer 2:", 53,
               58, 55});
    addRow(d, {IDC_LINE1_LAYER3_RED, IDC_LINE1_LAYER3_GREEN, IDC_LINE1_LAYER3_STATE, "Layer 3:", 67,
               74, 71});
    d.controls.push_back(res::groupBox("Line 2 State", {7, 94, 205, 45}));
    addRow(d, {IDC_LINE2_LAYER2_RED, IDC_LINE2_LAYER2_GREEN, IDC_LINE2_LAYER2_STATE,
               "Layer 2:", 100, 106, 102});
    addRow(d, {IDC_LINE2_LAYER3_RED, IDC_LINE2_LAYER3_GREEN, IDC_LINE2_LAYER3_STATE,
               "Layer 3:", 116, 121, 118});
    return d;
}

const ui::ResourceRegistrar registrar([] { ui::registerDialog(portMonitorPage()); });

}  // namespace
