// IDD_SELMODEM: the modem selection dialog. The list sorts itself, so the models appear in
// alphabetical order whatever order they were added in.
#include "res/dialogs/template_builder.h"
#include "res/resource_ids.h"

namespace {

ui::DialogTemplate selModemDialog() {
    ui::DialogTemplate d =
        res::modalDialog(IDD_SELMODEM, "Veltrix Server Modem Selection", 181, 127);
    d.controls = {
        res::defPushButton(IDOK, "OK", {65, 106, 48, 14}),
        res::pushButton(IDCANCEL, "Cancel", {117, 106, 48, 14}),
        res::dropDownList(IDC_MODEM_LIST, {7, 50, 167, 51}, true),
        res::icon(IDI_MODEM, 19, 14),
        res::label("Select Veltrix Server Modem to configure:", {19, 36, 149, 10}),
    };
    return d;
}

const ui::ResourceRegistrar registrar([] { ui::registerDialog(selModemDialog()); });

}  // namespace
