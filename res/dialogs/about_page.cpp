// IDD_ABOUT: the "About" page, the device's picture above the product line.
#include "res/dialogs/template_builder.h"
#include "res/resource_ids.h"

namespace {

ui::DialogTemplate aboutPage() {
    ui::DialogTemplate d = res::propertyPage(IDD_ABOUT, "About", 214, 157);
    d.controls = {
        res::picture(IDB_DEVICE, {20, 7, 173, 121}),
        res::label("Veltrix Server Control Panel Applet", {47, 134, 118, 10}),
    };
    return d;
}

const ui::ResourceRegistrar registrar([] { ui::registerDialog(aboutPage()); });

}  // namespace
