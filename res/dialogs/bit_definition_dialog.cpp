// IDD_BITDEF: the "Bit Definition" dialog, the names of the bits of the four status flag bytes
// side by side. The texts come from the flags' name table, so the two never disagree.
#include "res/dialogs/template_builder.h"
#include "res/flag_bit_names.h"
#include "res/resource_ids.h"

namespace {

struct FlagColumn {
    int groupX;
    int textX;
    int textY;
};

constexpr FlagColumn COLUMNS[STATUS_FLAG_COUNT] = {
    {14, 19, 27}, {121, 126, 27}, {230, 236, 26}, {339, 345, 26}};

ui::DialogTemplate bitDefinitionDialog() {
    ui::DialogTemplate d = res::modalDialog(IDD_BITDEF, "Bit Definition", 466, 130);
    for (int flag = 0; flag < STATUS_FLAG_COUNT; ++flag) {
        const FlagColumn& column = COLUMNS[flag];
        d.controls.push_back(
            res::groupBox("Flag " + std::to_string(flag), {column.groupX, 15, 104, 82}));
        d.controls.push_back(
            res::label(BitDefinitionText(flag), {column.textX, column.textY, 96, 65}));
    }
    d.controls.push_back(res::defPushButton(IDOK, "OK", {13, 101, 50, 14}));
    return d;
}

const ui::ResourceRegistrar registrar([] { ui::registerDialog(bitDefinitionDialog()); });

}  // namespace
