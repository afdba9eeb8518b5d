// IDD_SWITYPE: the "Switch Type and Numbers" page. The three greyed placeholders lie exactly on
// the edits they stand in for; the page shows either the edit or its placeholder.
#include "res/dialogs/template_builder.h"
#include "res/resource_ids.h"
#include "res/switch_type_names.h"

namespace {

constexpr ui::DuRect NUMBER2_BOX{69, 122, 52, 14};
constexpr ui::DuRect SPID1_BOX{148, 102, 54, 14};
constexpr ui::DuRect SPID2_BOX{148, 122, 54, 14};

ui::DialogTemplate switchTypePage() {
    ui::DialogTemplate d = res::propertyPage(IDD_SWITYPE, "Switch Type and Numbers", 217, 158);
    d.controls = {
        res::groupBox("Switch Protocol Type", {7, 7, 205, 65}),
        res::icon(IDI_SWITCH, 17, 17),
        res::label(
            "ISDN protocols differ between different central office switches or between different "
            "countries.",
            {58, 22, 145, 17}),
        // The list's lines are the switch types in the order of their wire codes: not sorted.
        res::dropDownList(IDC_SWITCH_TYPE, {58, 42, 147, 59}, false,
                          {SWITCH_TYPE_NAMES.begin(), SWITCH_TYPE_NAMES.end()}),
        res::hidden(res::autoCheckBox(IDC_POINT_TO_POINT, "Point to Point", {58, 58, 58, 10})),
        res::groupBox("Numbers and SPIDs", {7, 78, 205, 75}),
        res::icon(IDI_TELEPHONE, 17, 104),
        res::label("#1:", {58, 105, 10, 8}),
        res::edit(IDC_NUMBER1, {69, 102, 52, 14}),
        res::label("#2:", {58, 125, 11, 8}),
        res::edit(IDC_NUMBER2, NUMBER2_BOX),
        res::label("SPID1:", {124, 105, 25, 8}, IDC_SPID1_LABEL),
        res::edit(IDC_SPID1, SPID1_BOX),
        res::label("SPID2:", {124, 125, 25, 8}, IDC_SPID2_LABEL),
        res::edit(IDC_SPID2, SPID2_BOX),
        res::hidden(res::disabled(res::edit(IDC_SPID1_BLANK, SPID1_BOX))),
        res::hidden(res::disabled(res::edit(IDC_SPID2_BLANK, SPID2_BOX))),
        res::hidden(res::disabled(res::edit(IDC_NUMBER2_BLANK, NUMBER2_BOX))),
    };
    return d;
}

const ui::ResourceRegistrar registrar([] { ui::registerDialog(switchTypePage()); });

}  // namespace
