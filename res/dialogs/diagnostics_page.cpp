// IDD_DIAGNOST: the "Diagnostics" page, the test call above and the dump and debug view below.
#include "res/dialogs/template_builder.h"
#include "res/resource_ids.h"

namespace {

ui::DialogTemplate diagnosticsPage() {
    ui::DialogTemplate d = res::propertyPage(IDD_DIAGNOST, "Diagnostics", 217, 158);
    d.controls = {
        res::groupBox("Test", {7, 7, 205, 91}, IDC_TEST_GROUP),
        // The spaces put "POTS Port Number:" on the last line just left of the number box.
        res::label("Enter the full telephone number to dial the POTS port. Include any required "
                   "prefix for "
                   "PABX. Then push the Run button to perform a test call.\n\n"
                   "                         POTS Port Number:",
                   {16, 18, 195, 39}, IDC_TEST_INSTRUCTIONS),
        res::pushButton(IDC_RUN, "Run", {16, 48, 40, 14}),
        res::edit(IDC_POTS_NUMBER, {132, 48, 71, 14}),
        res::readOnly(res::edit(IDC_TEST_STATUS, {15, 65, 189, 14})),
        res::autoCheckBox(IDC_LINK_DIAGNOSTICS, "Enable Link Diagnostics", {15, 83, 92, 10}),
        res::groupBox("Debug", {7, 103, 205, 51}),
        res::pushButton(IDC_DUMP, "Dump", {16, 115, 40, 14}),
        res::label("Create a diagnostic log file (LINKDIAG.TXT).", {61, 117, 145, 12}),
        res::progressBar(IDC_PROGRESS, {16, 136, 142, 14}),
        res::pushButton(IDC_ADVANCED, "Advanced", {164, 136, 40, 14}),
    };
    return d;
}

const ui::ResourceRegistrar registrar([] { ui::registerDialog(diagnosticsPage()); });

}  // namespace
