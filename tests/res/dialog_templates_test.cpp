// The dialog templates as the module registers them: captions, sizes, controls, their states,
// texts, tab order and geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/resource.h"
#include "res/resource_ids.h"

namespace {

// Checks the registered dialog templates against literal tables by reading the template data. The
// lookup helpers turn a dialog id, plus a control id or a text, into a reference to the registered
// entry; they throw when nothing matches, which GoogleTest reports as a failure of the running
// test. Most tests then walk a table of expected rows and compare one aspect per row, with
// SCOPED_TRACE naming the row in any failure message. The templates must be registered before the
// tests run. The tests change nothing they share, so they can run in any order.
const ui::DialogTemplate& Dialog(int id) {
    const ui::DialogTemplate* d = ui::findDialog(id);
    // Throwing works here where an ASSERT macro would not: ASSERT returns from its function
    // without a value, and this one has to return a reference.
    if (d == nullptr)
        throw std::runtime_error("template " + std::to_string(id) + " not registered");
    return *d;
}

// The control with the id; the test fails when there is none.
const ui::ControlTemplate& Control(int dialog, int id) {
    // The first control with the id wins, so the answer is only unambiguous while ids are unique
    // within a dialog, which a test below checks. Passing IDC_STATIC would just give the first
    // unnamed control; those are found by text instead.
    for (const ui::ControlTemplate& c : Dialog(dialog).controls)
        if (c.id == id) return c;
    throw std::runtime_error("template " + std::to_string(dialog) + " has no control " +
                             std::to_string(id));
}

// The unnamed control with the text (a group box or a label).
const ui::ControlTemplate& Static(int dialog, const std::string& text) {
    // Unnamed controls share IDC_STATIC, so the text has to tell them apart. It is compared in its
    // stored form, with "&&" still doubled. A text that occurs twice in a dialog yields the first
    // one: the port monitor has two "Layer 2:" labels, so its labels are checked by their position
    // in the list instead.
    for (const ui::ControlTemplate& c : Dialog(dialog).controls)
        if (c.id == IDC_STATIC && c.text == text) return c;
    throw std::runtime_error("template " + std::to_string(dialog) + " has no \"" + text + "\"");
}

// A combo box's height includes its dropped list; closed, it stands one line high.
bool Inside(const ui::ControlTemplate& inner, const ui::ControlTemplate& outer) {
    // Without this the switch type list would seem to stick out of its group. It starts at y 42
    // with a height of 59 and would end at 101, while the group ends at 7 + 65 = 72; with 12 it
    // ends at 54.
    const int cy = inner.className == WC_COMBOBOX ? 12 : inner.cy;
    // Edges may touch: a control ending exactly on the border of the outer rectangle still counts
    // as inside. Both rectangles must come from the same dialog, because positions are relative to
    // it.
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + cy <= outer.y + outer.cy;
}

// The tests that sweep over whole templates loop over this list. A new template is covered by them
// only once its id is added here; the caption and tab order tests keep tables of their own.
constexpr int ALL_TEMPLATES[] = {IDD_SELMODEM, IDD_ABOUT,   IDD_SWITYPE, IDD_DATETIME,
                                 IDD_DIAGNOST, IDD_DBGINFO, IDD_BITDEF,  IDD_MONPORT};

TEST(DialogTemplates, RegisterWithTheirCaptionSizeFontAndKind) {
    const struct {
        int id;
        const char* caption;
        int cx, cy;
        // True for a template that is embedded as a child window, false for one that stands alone
        // as a framed popup. It selects which set of window styles is expected below.
        bool page;
    } cases[] = {
        {IDD_SELMODEM, "Veltrix Server Modem Selection", 181, 127, false},
        {IDD_ABOUT, "About", 214, 157, true},
        {IDD_SWITYPE, "Switch Type and Numbers", 217, 158, true},
        {IDD_DATETIME, "Date and Time", 217, 158, true},
        {IDD_DIAGNOST, "Diagnostics", 217, 158, true},
        {IDD_DBGINFO, "Debug Information", 247, 239, false},
        {IDD_BITDEF, "Bit Definition", 466, 130, false},
        {IDD_MONPORT, "Port Monitor", 217, 151, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Asks the registry directly instead of going through the throwing helper, so a missing
        // template shows up as a failed assertion on this row. The pointer has to be checked
        // before the lines below use it.
        const ui::DialogTemplate* d = ui::findDialog(c.id);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->id, c.id);
        EXPECT_EQ(d->caption, c.caption);
        EXPECT_EQ(d->cx, c.cx);
        EXPECT_EQ(d->cy, c.cy);
        // Win32 dialog templates measure in dialog units, which are derived from the dialog's
        // font. Another face or size would rescale the whole dialog even though the numbers in
        // these tables stayed the same.
        EXPECT_EQ(d->fontName, "MS Sans Serif");
        EXPECT_EQ(d->fontSize, 8);
        EXPECT_TRUE(d->style & DS_SETFONT);
        EXPECT_TRUE(d->style & WS_CAPTION);
        EXPECT_FALSE(d->style & WS_VISIBLE) << "shown by whoever runs it";
        if (c.page) {
            EXPECT_TRUE(d->style & WS_CHILD);
            // Masking with both bits and expecting zero demands that neither is set.
            EXPECT_FALSE(d->style & (WS_POPUP | DS_MODALFRAME));
        } else {
            // Comparing with the full mask demands both bits. A plain test for nonzero would
            // already pass with one of them.
            EXPECT_EQ(d->style & (WS_POPUP | DS_MODALFRAME), WS_POPUP | DS_MODALFRAME);
            EXPECT_FALSE(d->style & WS_CHILD);
        }
    }
}

TEST(DialogTemplates, EveryControlIsAChildWithinItsDialogAndIdsAreUnique) {
    const std::set<std::string> classes{WC_BUTTON,   WC_EDIT,    WC_STATIC,
                                        WC_COMBOBOX, WC_LISTBOX, PROGRESS_CLASS};
    for (int id : ALL_TEMPLATES) {
        SCOPED_TRACE(id);
        const ui::DialogTemplate& d = Dialog(id);
        // An empty control list would let the loop below pass without checking anything.
        ASSERT_FALSE(d.controls.empty());
        std::set<int> ids;
        for (const ui::ControlTemplate& c : d.controls) {
            // Unnamed controls all have the same id, so a failure message identifies them by their
            // text.
            SCOPED_TRACE(c.id == IDC_STATIC ? c.text : std::to_string(c.id));
            if (c.id != IDC_STATIC) {
                // insert() reports false in second when the id was already in the set. IDC_STATIC
                // is exempt because many controls may share it. A duplicate of any other id would
                // hide the later control from lookups by id.
                EXPECT_TRUE(ids.insert(c.id).second) << "id used twice";
            }
            EXPECT_TRUE(classes.count(c.className)) << c.className;
            EXPECT_TRUE(c.style & WS_CHILD);
            EXPECT_GT(c.cx, 0);
            EXPECT_GT(c.cy, 0);
            EXPECT_GE(c.x, 0);
            EXPECT_GE(c.y, 0);
            // The right and bottom edges may coincide with those of the dialog but not pass them.
            // Unlike the group box check, this one counts a combo box with its dropped list: the
            // modem list ends at 50 + 51 = 101, within the height of 127.
            EXPECT_LE(c.x + c.cx, d.cx);
            EXPECT_LE(c.y + c.cy, d.cy);
        }
    }
}

TEST(DialogTemplates, PicturesShowRegisteredIconsAndTheDeviceBitmap) {
    int pictures = 0;
    for (int id : ALL_TEMPLATES) {
        for (const ui::ControlTemplate& c : Dialog(id).controls) {
            SCOPED_TRACE(std::to_string(id) + "/" + std::to_string(c.id));
            // The low style bits mean different things for each window class, so they are read as
            // a picture type only for statics. In Win32, BS_AUTOCHECKBOX and SS_ICON have the same
            // value, and without the class test a check box would be taken for an icon.
            const DWORD kind = c.className == WC_STATIC ? c.style & SS_TYPEMASK : 0;
            if (kind == SS_ICON) {
                ++pictures;
                const ui::IconResource* icon = ui::findIcon(c.image);
                // Must stop the test when the icon is missing, since the next line reads through
                // the pointer.
                ASSERT_NE(icon, nullptr) << c.image;
                EXPECT_EQ(icon->id, c.image);
                EXPECT_EQ(c.cx, 21);
                EXPECT_EQ(c.cy, 20);
            } else if (kind == SS_BITMAP) {
                ++pictures;
                EXPECT_EQ(c.image, IDB_DEVICE);
                EXPECT_NE(ui::findBitmap(c.image), nullptr);
            } else {
                // Zero stands for "no image", so an image set on a control that does not draw one
                // is caught here.
                EXPECT_EQ(c.image, 0) << "only pictures name an image";
            }
        }
    }
    // 105; 119, 117; 116, 115; 130; ten lights; the device.
    EXPECT_EQ(pictures, 1 + 2 + 2 + 1 + 10 + 1);
}

// Where each icon stands and what it shows.
TEST(DialogTemplates, IconsStandBesideWhatTheyIllustrate) {
    const struct {
        int dialog;
        int icon;
        int x, y;
    } cases[] = {
        {IDD_SELMODEM, IDI_MODEM, 19, 14},     {IDD_SWITYPE, IDI_SWITCH, 17, 17},
        {IDD_SWITYPE, IDI_TELEPHONE, 17, 104}, {IDD_DATETIME, IDI_CALENDAR, 16, 39},
        {IDD_DATETIME, IDI_CLOCK, 16, 67},     {IDD_DBGINFO, IDI_DEBUG, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog) + "/" + std::to_string(c.icon));
        const auto& controls = Dialog(c.dialog).controls;
        // Finds the icon by the image it shows. The class is tested along with the type bits
        // because those bits have another meaning on buttons and edits.
        const auto it =
            std::find_if(controls.begin(), controls.end(), [&](const ui::ControlTemplate& t) {
                return (t.style & SS_TYPEMASK) == SS_ICON && t.className == WC_STATIC &&
                       t.image == c.icon;
            });
        // The iterator may be dereferenced only after this check; find_if returns end() when no
        // control shows the icon.
        ASSERT_NE(it, controls.end());
        EXPECT_EQ(it->x, c.x);
        EXPECT_EQ(it->y, c.y);
        EXPECT_TRUE(it->style & WS_VISIBLE);
    }
}

TEST(DialogTemplates, ControlsHaveTheirKindAndInitialState) {
    // Typed as DWORD so that it has the same type as the masked styles it is compared with. In the
    // set column it demands nothing, in the clear column it forbids nothing.
    constexpr DWORD NONE = 0;
    const struct {
        int dialog;
        int id;
        const char* className;
        bool visible;
        bool enabled;
        DWORD set;    // style bits that must be there
        // Listing a whole type mask here demands the type whose value is zero: BS_TYPEMASK clear
        // means a plain push button, SS_TYPEMASK clear a left-aligned text. Those types have no
        // bit of their own that could go in the set column.
        DWORD clear;  // style bits that must not
    } cases[] = {
        {IDD_SELMODEM, IDOK, WC_BUTTON, true, true, BS_DEFPUSHBUTTON | WS_TABSTOP, NONE},
        {IDD_SELMODEM, IDCANCEL, WC_BUTTON, true, true, WS_TABSTOP, BS_TYPEMASK},
        {IDD_SELMODEM, IDC_MODEM_LIST, WC_COMBOBOX, true, true,
         CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP, NONE},
        {IDD_SWITYPE, IDC_SWITCH_TYPE, WC_COMBOBOX, true, true, CBS_DROPDOWNLIST | WS_TABSTOP,
         CBS_SORT},
        {IDD_SWITYPE, IDC_POINT_TO_POINT, WC_BUTTON, false, true, BS_AUTOCHECKBOX | WS_TABSTOP,
         NONE},
        {IDD_SWITYPE, IDC_NUMBER1, WC_EDIT, true, true, ES_AUTOHSCROLL | WS_TABSTOP, ES_READONLY},
        {IDD_SWITYPE, IDC_NUMBER2, WC_EDIT, true, true, ES_AUTOHSCROLL, ES_READONLY},
        {IDD_SWITYPE, IDC_SPID1, WC_EDIT, true, true, ES_AUTOHSCROLL, ES_READONLY},
        {IDD_SWITYPE, IDC_SPID2, WC_EDIT, true, true, ES_AUTOHSCROLL, ES_READONLY},
        {IDD_SWITYPE, IDC_SPID1_BLANK, WC_EDIT, false, false, ES_AUTOHSCROLL, NONE},
        {IDD_SWITYPE, IDC_SPID2_BLANK, WC_EDIT, false, false, ES_AUTOHSCROLL, NONE},
        {IDD_SWITYPE, IDC_NUMBER2_BLANK, WC_EDIT, false, false, ES_AUTOHSCROLL, NONE},
        {IDD_SWITYPE, IDC_SPID1_LABEL, WC_STATIC, true, true, NONE, SS_TYPEMASK},
        {IDD_SWITYPE, IDC_SPID2_LABEL, WC_STATIC, true, true, NONE, SS_TYPEMASK},
        {IDD_DATETIME, IDC_MONTH, WC_EDIT, true, false, ES_READONLY, NONE},
        {IDD_DATETIME, IDC_DAY, WC_EDIT, true, false, ES_READONLY, NONE},
        {IDD_DATETIME, IDC_TIME, WC_EDIT, true, false, ES_READONLY, NONE},
        {IDD_DATETIME, IDC_DATETIME_PROPERTIES, WC_BUTTON, true, true, WS_TABSTOP, BS_TYPEMASK},
        {IDD_DIAGNOST, IDC_TEST_GROUP, WC_BUTTON, true, true, BS_GROUPBOX, WS_TABSTOP},
        {IDD_DIAGNOST, IDC_TEST_INSTRUCTIONS, WC_STATIC, true, true, NONE, SS_TYPEMASK},
        {IDD_DIAGNOST, IDC_RUN, WC_BUTTON, true, true, WS_TABSTOP, BS_TYPEMASK},
        {IDD_DIAGNOST, IDC_POTS_NUMBER, WC_EDIT, true, true, WS_TABSTOP, ES_READONLY},
        {IDD_DIAGNOST, IDC_TEST_STATUS, WC_EDIT, true, true, ES_READONLY, NONE},
        {IDD_DIAGNOST, IDC_LINK_DIAGNOSTICS, WC_BUTTON, true, true, BS_AUTOCHECKBOX | WS_TABSTOP,
         NONE},
        {IDD_DIAGNOST, IDC_DUMP, WC_BUTTON, true, true, WS_TABSTOP, BS_TYPEMASK},
        {IDD_DIAGNOST, IDC_PROGRESS, PROGRESS_CLASS, true, true, NONE, NONE},
        {IDD_DIAGNOST, IDC_ADVANCED, WC_BUTTON, true, true, WS_TABSTOP, BS_TYPEMASK},
        {IDD_DBGINFO, IDOK, WC_BUTTON, true, true, BS_DEFPUSHBUTTON, NONE},
        {IDD_BITDEF, IDOK, WC_BUTTON, true, true, BS_DEFPUSHBUTTON, NONE},
        {IDD_MONPORT, IDC_LAYER1_STATE, WC_EDIT, true, false, NONE, NONE},
        {IDD_MONPORT, IDC_LINE1_LAYER2_STATE, WC_EDIT, true, false, NONE, NONE},
        {IDD_MONPORT, IDC_LINE1_LAYER3_STATE, WC_EDIT, true, false, NONE, NONE},
        {IDD_MONPORT, IDC_LINE2_LAYER2_STATE, WC_EDIT, true, false, NONE, NONE},
        {IDD_MONPORT, IDC_LINE2_LAYER3_STATE, WC_EDIT, true, false, NONE, NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog) + "/" + std::to_string(c.id));
        const ui::ControlTemplate& t = Control(c.dialog, c.id);
        EXPECT_EQ(t.className, c.className);
        EXPECT_EQ((t.style & WS_VISIBLE) != 0, c.visible);
        // Win32 has a style bit for disabled but none for enabled, so the comparison is turned
        // round: the bit must be absent exactly when the row says enabled.
        EXPECT_EQ((t.style & WS_DISABLED) == 0, c.enabled);
        // All bits of the row must be present, not just one, hence the comparison with the mask
        // itself.
        EXPECT_EQ(t.style & c.set, c.set);
        EXPECT_EQ(t.style & c.clear, NONE);
    }
}

TEST(DialogTemplates, DebugListsNotifyUseTabStopsAndKeepTheirHeight) {
    // LBS_USETABSTOPS makes the list expand tab characters, so rows can be laid out in columns.
    // LBS_NOINTEGRALHEIGHT keeps the list at the size given instead of shrinking it to a whole
    // number of rows.
    const DWORD wanted =
        LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_VISIBLE;
    for (int id : {IDC_LINE1_LIST, IDC_LINE2_LIST, IDC_FLAGS_LIST}) {
        SCOPED_TRACE(id);
        const ui::ControlTemplate& list = Control(IDD_DBGINFO, id);
        EXPECT_EQ(list.className, WC_LISTBOX);
        EXPECT_EQ(list.style & wanted, wanted);
        // Checked separately because the common LBS_STANDARD combination includes LBS_SORT;
        // writing that in the template would satisfy several of the wanted bits and still reorder
        // the rows.
        EXPECT_FALSE(list.style & LBS_SORT) << "rows keep the order they are added in";
    }
}

TEST(DialogTemplates, EachLightHasARedShownAndAGreenHiddenOnTheSameSpot) {
    const struct {
        int red, green;
    } pairs[] = {{IDC_LAYER1_RED, IDC_LAYER1_GREEN},
                 {IDC_LINE1_LAYER2_RED, IDC_LINE1_LAYER2_GREEN},
                 {IDC_LINE1_LAYER3_RED, IDC_LINE1_LAYER3_GREEN},
                 {IDC_LINE2_LAYER2_RED, IDC_LINE2_LAYER2_GREEN},
                 {IDC_LINE2_LAYER3_RED, IDC_LINE2_LAYER3_GREEN}};
    // Both icons occupy one rectangle, so a light changes colour by hiding one control and showing
    // the other, with nothing to move. The initial state is red. The layout table further down
    // lists only the red icons; the green ones are tied to them here.
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.red);
        const ui::ControlTemplate& red = Control(IDD_MONPORT, p.red);
        const ui::ControlTemplate& green = Control(IDD_MONPORT, p.green);
        EXPECT_EQ(red.style & SS_TYPEMASK, SS_ICON);
        EXPECT_EQ(green.style & SS_TYPEMASK, SS_ICON);
        EXPECT_EQ(red.image, IDI_RED_BALL);
        EXPECT_EQ(green.image, IDI_GREEN_BALL);
        EXPECT_TRUE(red.style & WS_VISIBLE);
        EXPECT_FALSE(green.style & WS_VISIBLE);
        // Packing the four numbers into vectors compares the rectangle in one assertion, and a
        // failure prints all of it. The element type is deduced, so both sides must come out as
        // the same type to compile.
        EXPECT_EQ(std::vector({red.x, red.y, red.cx, red.cy}),
                  std::vector({green.x, green.y, green.cx, green.cy}));
    }
}

TEST(DialogTemplates, PlaceholdersLieExactlyOnTheEditsTheyStandFor) {
    const struct {
        int placeholder, edit;
    } cases[] = {{IDC_SPID1_BLANK, IDC_SPID1},
                 {IDC_SPID2_BLANK, IDC_SPID2},
                 {IDC_NUMBER2_BLANK, IDC_NUMBER2}};
    // The layout table below lists the edits but not their placeholders, so moving an edit without
    // its placeholder fails only here. For example, IDC_SPID1 is at 148, 102 with size 54 by 14,
    // and IDC_SPID1_BLANK must be too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placeholder);
        const ui::ControlTemplate& p = Control(IDD_SWITYPE, c.placeholder);
        const ui::ControlTemplate& e = Control(IDD_SWITYPE, c.edit);
        EXPECT_EQ(std::vector({p.x, p.y, p.cx, p.cy}), std::vector({e.x, e.y, e.cx, e.cy}));
    }
}

TEST(DialogTemplates, ControlsStandWhereTheLayoutPutsThem) {
    // Positions and sizes are in dialog units, relative to the dialog's client area. A combo box
    // row gives the height with the list dropped down.
    const struct {
        int dialog, id;
        int x, y, cx, cy;
    } cases[] = {
        {IDD_SELMODEM, IDOK, 65, 106, 48, 14},
        {IDD_SELMODEM, IDCANCEL, 117, 106, 48, 14},
        {IDD_SELMODEM, IDC_MODEM_LIST, 7, 50, 167, 51},
        {IDD_SWITYPE, IDC_SWITCH_TYPE, 58, 42, 147, 59},
        {IDD_SWITYPE, IDC_POINT_TO_POINT, 58, 58, 58, 10},
        {IDD_SWITYPE, IDC_NUMBER1, 69, 102, 52, 14},
        {IDD_SWITYPE, IDC_NUMBER2, 69, 122, 52, 14},
        {IDD_SWITYPE, IDC_SPID1_LABEL, 124, 105, 25, 8},
        {IDD_SWITYPE, IDC_SPID1, 148, 102, 54, 14},
        {IDD_SWITYPE, IDC_SPID2_LABEL, 124, 125, 25, 8},
        {IDD_SWITYPE, IDC_SPID2, 148, 122, 54, 14},
        {IDD_DATETIME, IDC_MONTH, 86, 44, 39, 12},
        {IDD_DATETIME, IDC_DAY, 165, 44, 17, 12},
        {IDD_DATETIME, IDC_TIME, 86, 69, 39, 12},
        {IDD_DATETIME, IDC_DATETIME_PROPERTIES, 59, 131, 98, 16},
        {IDD_DIAGNOST, IDC_TEST_GROUP, 7, 7, 205, 91},
        {IDD_DIAGNOST, IDC_TEST_INSTRUCTIONS, 16, 18, 195, 39},
        {IDD_DIAGNOST, IDC_RUN, 16, 48, 40, 14},
        {IDD_DIAGNOST, IDC_POTS_NUMBER, 132, 48, 71, 14},
        {IDD_DIAGNOST, IDC_TEST_STATUS, 15, 65, 189, 14},
        {IDD_DIAGNOST, IDC_LINK_DIAGNOSTICS, 15, 83, 92, 10},
        {IDD_DIAGNOST, IDC_DUMP, 16, 115, 40, 14},
        {IDD_DIAGNOST, IDC_PROGRESS, 16, 136, 142, 14},
        {IDD_DIAGNOST, IDC_ADVANCED, 164, 136, 40, 14},
        {IDD_DBGINFO, IDOK, 183, 196, 50, 24},
        {IDD_DBGINFO, IDC_LINE1_LIST, 42, 13, 192, 73},
        {IDD_DBGINFO, IDC_LINE2_LIST, 42, 103, 192, 73},
        {IDD_DBGINFO, IDC_FLAGS_LIST, 42, 192, 123, 34},
        {IDD_BITDEF, IDOK, 13, 101, 50, 14},
        {IDD_MONPORT, IDC_LAYER1_RED, 13, 17, 21, 20},
        {IDD_MONPORT, IDC_LAYER1_STATE, 69, 20, 121, 14},
        {IDD_MONPORT, IDC_LINE1_LAYER2_RED, 13, 53, 21, 20},
        {IDD_MONPORT, IDC_LINE1_LAYER2_STATE, 69, 55, 121, 14},
        {IDD_MONPORT, IDC_LINE1_LAYER3_RED, 13, 67, 21, 20},
        {IDD_MONPORT, IDC_LINE1_LAYER3_STATE, 69, 71, 121, 14},
        {IDD_MONPORT, IDC_LINE2_LAYER2_RED, 13, 100, 21, 20},
        {IDD_MONPORT, IDC_LINE2_LAYER2_STATE, 69, 102, 121, 14},
        {IDD_MONPORT, IDC_LINE2_LAYER3_RED, 13, 116, 21, 20},
        {IDD_MONPORT, IDC_LINE2_LAYER3_STATE, 69, 118, 121, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog) + "/" + std::to_string(c.id));
        const ui::ControlTemplate& t = Control(c.dialog, c.id);
        EXPECT_EQ(std::vector({t.x, t.y, t.cx, t.cy}), std::vector({c.x, c.y, c.cx, c.cy}));
    }
}

TEST(DialogTemplates, TextsAndGroupsStandWhereTheLayoutPutsThem) {
    // These controls have no id of their own, so the text is both the key and part of the check: a
    // changed text makes the lookup throw. The flag boxes are not evenly spaced. Their left edges
    // are 107, 109 and 109 units apart, so the positions cannot be computed from the flag number.
    const struct {
        int dialog;
        const char* text;
        int x, y, cx, cy;
    } cases[] = {
        {IDD_SELMODEM, "Select Veltrix Server Modem to configure:", 19, 36, 149, 10},
        {IDD_ABOUT, "Veltrix Server Control Panel Applet", 47, 134, 118, 10},
        {IDD_SWITYPE, "Switch Protocol Type", 7, 7, 205, 65},
        {IDD_SWITYPE,
         "ISDN protocols differ between different central office switches or between different "
         "countries.",
         58, 22, 145, 17},
        {IDD_SWITYPE, "Numbers and SPIDs", 7, 78, 205, 75},
        {IDD_SWITYPE, "#1:", 58, 105, 10, 8},
        {IDD_SWITYPE, "#2:", 58, 125, 11, 8},
        {IDD_DATETIME, "Press Apply button to set modem time to system time.", 6, 12, 206, 11},
        {IDD_DATETIME, "Modem Date && Time", 6, 24, 206, 69},
        {IDD_DATETIME, "Month:", 56, 47, 24, 8},
        {IDD_DATETIME, "Day:", 143, 47, 17, 8},
        {IDD_DATETIME, "Time:", 56, 71, 24, 8},
        {IDD_DATETIME, "System Date && Time", 6, 100, 206, 54},
        {IDD_DATETIME, "Use Date and Time properties to modify System time.", 25, 119, 166, 8},
        {IDD_DIAGNOST, "Debug", 7, 103, 205, 51},
        {IDD_DIAGNOST, "Create a diagnostic log file (LINKDIAG.TXT).", 61, 117, 145, 12},
        {IDD_DBGINFO, "Line 1", 37, 3, 203, 88},
        {IDD_DBGINFO, "Line 2", 37, 92, 203, 88},
        {IDD_DBGINFO, "Flags", 37, 181, 133, 51},
        {IDD_BITDEF, "Flag 0", 14, 15, 104, 82},
        {IDD_BITDEF, "Flag 1", 121, 15, 104, 82},
        {IDD_BITDEF, "Flag 2", 230, 15, 104, 82},
        {IDD_BITDEF, "Flag 3", 339, 15, 104, 82},
        {IDD_MONPORT, "Network State", 7, 7, 205, 33},
        {IDD_MONPORT, "Line 1 State", 7, 47, 205, 42},
        {IDD_MONPORT, "Line 2 State", 7, 94, 205, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog) + " \"" + c.text + "\"");
        const ui::ControlTemplate& t = Static(c.dialog, c.text);
        EXPECT_EQ(std::vector({t.x, t.y, t.cx, t.cy}), std::vector({c.x, c.y, c.cx, c.cy}));
    }
}

TEST(DialogTemplates, PortMonitorLabelsStandBesideTheirTexts) {
    const struct {
        int state;
        const char* label;
        int labelY;
    } rows[] = {{IDC_LAYER1_STATE, "Layer 1:", 23},
                {IDC_LINE1_LAYER2_STATE, "Layer 2:", 58},
                {IDC_LINE1_LAYER3_STATE, "Layer 3:", 74},
                {IDC_LINE2_LAYER2_STATE, "Layer 2:", 106},
                {IDC_LINE2_LAYER3_STATE, "Layer 3:", 121}};
    const auto& controls = Dialog(IDD_MONPORT).controls;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.state);
        // The label is the control just before its text.
        const auto it = std::find_if(controls.begin(), controls.end(),
                                     [&](const ui::ControlTemplate& c) { return c.id == r.state; });
        // Both checks are needed before stepping back one element. At begin() there is nothing in
        // front, and from end() the step would land on the last control and compare an unrelated
        // one.
        ASSERT_NE(it, controls.begin());
        ASSERT_NE(it, controls.end());
        const ui::ControlTemplate& label = *(it - 1);
        EXPECT_EQ(label.className, WC_STATIC);
        EXPECT_EQ(label.text, r.label);
        // The labels share one column: 40 + 27 = 67, which leaves 2 units before the edits at x
        // 69.
        EXPECT_EQ(std::vector({label.x, label.y, label.cx, label.cy}),
                  std::vector({40, r.labelY, 27, 8}));
    }
}

TEST(DialogTemplates, ControlsLieInsideTheirGroupBoxes) {
    // A Win32 group box is only a drawn frame, not the parent of what it surrounds. Membership is
    // therefore purely a matter of position, and moving a box without its controls breaks it
    // unnoticed by the window system.
    const struct {
        int dialog;
        const char* group;
        std::vector<int> ids;
    } cases[] = {
        {IDD_SWITYPE, "Switch Protocol Type", {IDC_SWITCH_TYPE, IDC_POINT_TO_POINT}},
        {IDD_SWITYPE,
         "Numbers and SPIDs",
         {IDC_NUMBER1, IDC_NUMBER2, IDC_SPID1, IDC_SPID2, IDC_SPID1_LABEL, IDC_SPID2_LABEL,
          IDC_SPID1_BLANK, IDC_SPID2_BLANK, IDC_NUMBER2_BLANK}},
        {IDD_DATETIME, "Modem Date && Time", {IDC_MONTH, IDC_DAY, IDC_TIME}},
        {IDD_DATETIME, "System Date && Time", {IDC_DATETIME_PROPERTIES}},
        {IDD_DIAGNOST, "Debug", {IDC_DUMP, IDC_PROGRESS, IDC_ADVANCED}},
        {IDD_DBGINFO, "Line 1", {IDC_LINE1_LIST}},
        {IDD_DBGINFO, "Line 2", {IDC_LINE2_LIST}},
        {IDD_DBGINFO, "Flags", {IDC_FLAGS_LIST}},
        {IDD_MONPORT, "Network State", {IDC_LAYER1_RED, IDC_LAYER1_GREEN, IDC_LAYER1_STATE}},
        {IDD_MONPORT,
         "Line 1 State",
         {IDC_LINE1_LAYER2_RED, IDC_LINE1_LAYER2_GREEN, IDC_LINE1_LAYER2_STATE,
          IDC_LINE1_LAYER3_RED, IDC_LINE1_LAYER3_GREEN, IDC_LINE1_LAYER3_STATE}},
        {IDD_MONPORT,
         "Line 2 State",
         {IDC_LINE2_LAYER2_RED, IDC_LINE2_LAYER2_GREEN, IDC_LINE2_LAYER2_STATE,
          IDC_LINE2_LAYER3_RED, IDC_LINE2_LAYER3_GREEN, IDC_LINE2_LAYER3_STATE}},
    };
    for (const auto& c : cases) {
        const ui::ControlTemplate& group = Static(c.dialog, c.group);
        // Makes sure the text found belongs to a group box and not to a label with the same
        // wording.
        EXPECT_EQ(group.style & BS_TYPEMASK, BS_GROUPBOX);
        for (int id : c.ids) {
            SCOPED_TRACE(std::string(c.group) + "/" + std::to_string(id));
            EXPECT_TRUE(Inside(Control(c.dialog, id), group));
        }
    }
    // This group box has an id of its own, so the lookup by text, which accepts only IDC_STATIC,
    // would not find it. That is why it is handled outside the table.
    const ui::ControlTemplate& test = Control(IDD_DIAGNOST, IDC_TEST_GROUP);
    for (int id :
         {IDC_TEST_INSTRUCTIONS, IDC_RUN, IDC_POTS_NUMBER, IDC_TEST_STATUS, IDC_LINK_DIAGNOSTICS}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Inside(Control(IDD_DIAGNOST, id), test));
    }
    // Each of the four bit texts in the group of its flag.
    const auto& bits = Dialog(IDD_BITDEF).controls;
    for (int flag = 0; flag < 4; ++flag) {
        SCOPED_TRACE(flag);
        const ui::ControlTemplate& box = Static(IDD_BITDEF, "Flag " + std::to_string(flag));
        // All four texts begin with "Bit0: ", so the prefix alone cannot tell them apart; lying
        // inside the flag's box does. rfind with position 0 can match only at the start, which
        // makes it a prefix test.
        const auto text = std::find_if(bits.begin(), bits.end(), [&](const ui::ControlTemplate& t) {
            return t.className == WC_STATIC && t.text.rfind("Bit0: ", 0) == 0 && Inside(t, box);
        });
        ASSERT_NE(text, bits.end());
        EXPECT_EQ(text->cx, 96);
        // Room for the eight lines of a flag: a line of the dialog font is 8 units high, so they
        // need 64.
        EXPECT_EQ(text->cy, 65);
    }
}

TEST(DialogTemplates, TabStopsRunInTheOrderOfUse) {
    const struct {
        int dialog;
        // The Tab key follows the order of the controls in the template, so reordering them there
        // changes this. The dialog manager skips hidden and disabled controls. In the date page
        // the three edits start disabled, so at first Tab reaches only the properties button,
        // although all four are listed.
        std::vector<int> order;
    } cases[] = {
        {IDD_SELMODEM, {IDOK, IDCANCEL, IDC_MODEM_LIST}},
        {IDD_SWITYPE,
         {IDC_SWITCH_TYPE, IDC_POINT_TO_POINT, IDC_NUMBER1, IDC_NUMBER2, IDC_SPID1, IDC_SPID2,
          IDC_SPID1_BLANK, IDC_SPID2_BLANK, IDC_NUMBER2_BLANK}},
        {IDD_DATETIME, {IDC_MONTH, IDC_DAY, IDC_TIME, IDC_DATETIME_PROPERTIES}},
        {IDD_DIAGNOST,
         {IDC_RUN, IDC_POTS_NUMBER, IDC_TEST_STATUS, IDC_LINK_DIAGNOSTICS, IDC_DUMP, IDC_ADVANCED}},
        {IDD_DBGINFO, {IDOK, IDC_LINE1_LIST, IDC_LINE2_LIST, IDC_FLAGS_LIST}},
        {IDD_BITDEF, {IDOK}},
        {IDD_MONPORT,
         {IDC_LAYER1_STATE, IDC_LINE1_LAYER2_STATE, IDC_LINE1_LAYER3_STATE, IDC_LINE2_LAYER2_STATE,
          IDC_LINE2_LAYER3_STATE}},
        {IDD_ABOUT, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        std::vector<int> order;
        for (const ui::ControlTemplate& t : Dialog(c.dialog).controls)
            if (t.style & WS_TABSTOP) order.push_back(t.id);
        // Compares the complete sequence, so an extra tab stop fails as well as a missing or
        // misplaced one. An unnamed control with WS_TABSTOP would appear as IDC_STATIC.
        EXPECT_EQ(order, c.order);
    }
}

TEST(DialogTemplates, SwitchTypesAreTheEightInWireOrderAsPlainText) {
    const ui::ControlTemplate& list = Control(IDD_SWITYPE, IDC_SWITCH_TYPE);
    // In a list's line "&" is a character, not a mnemonic: "AT&T" stays as it is.
    const std::vector<std::string> expected{"Automatic",
                                            "ATT: AT&T ESS 5",
                                            "NI1: National ISDN 1",
                                            "NTI: Northern Telecom DMS 100",
                                            "INS64: NTT (Japan)",
                                            "1TR6: Deutsche Telecom",
                                            "VN3-VN4: France Telecom",
                                            "DSS1: Euro-ISDN"};
    // Order counts as well as content. The combo box must not have CBS_SORT, as the state test
    // checks, so an entry's index in the list is its position here: "Automatic" is 0 and "DSS1:
    // Euro-ISDN" is 7.
    EXPECT_EQ(list.initItems, expected);
    EXPECT_TRUE(Control(IDD_SELMODEM, IDC_MODEM_LIST).initItems.empty())
        << "filled with the installed modems";
}

TEST(DialogTemplates, TextsAreStoredExactly) {
    // The instructions text carries layout in its characters. Its rectangle overlaps the Run
    // button, which ends at x 56, and the number edit, which starts at x 132. The blank line and
    // the run of spaces place "POTS Port Number:" between the two, so trimming the whitespace
    // would move the caption under the button.
    const struct {
        int dialog, id;
        const char* text;
    } cases[] = {
        {IDD_SELMODEM, IDOK, "OK"},
        {IDD_SELMODEM, IDCANCEL, "Cancel"},
        {IDD_SWITYPE, IDC_POINT_TO_POINT, "Point to Point"},
        {IDD_SWITYPE, IDC_SPID1_LABEL, "SPID1:"},
        {IDD_SWITYPE, IDC_SPID2_LABEL, "SPID2:"},
        {IDD_DATETIME, IDC_DATETIME_PROPERTIES, "Date && Time Properties"},
        {IDD_DIAGNOST, IDC_TEST_GROUP, "Test"},
        {IDD_DIAGNOST, IDC_TEST_INSTRUCTIONS,
         "Enter the full telephone number to dial the POTS port. Include any required prefix for "
         "PABX. Then push the "
         "Run button to perform a test call.\n\n                         POTS Port Number:"},
        {IDD_DIAGNOST, IDC_RUN, "Run"},
        {IDD_DIAGNOST, IDC_LINK_DIAGNOSTICS, "Enable Link Diagnostics"},
        {IDD_DIAGNOST, IDC_DUMP, "Dump"},
        {IDD_DIAGNOST, IDC_ADVANCED, "Advanced"},
        {IDD_DIAGNOST, IDC_POTS_NUMBER, ""},
        {IDD_DIAGNOST, IDC_TEST_STATUS, ""},
        {IDD_DBGINFO, IDOK, "OK"},
        {IDD_BITDEF, IDOK, "OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog) + "/" + std::to_string(c.id));
        EXPECT_EQ(Control(c.dialog, c.id).text, c.text);
    }
    // "&&" shows a single "&".
    EXPECT_EQ(ui::parseLabel(Control(IDD_DATETIME, IDC_DATETIME_PROPERTIES).text).text,
              "Date & Time Properties");
    // The lookup needs the stored form with the doubled "&"; only the parsed label has the single
    // one.
    EXPECT_EQ(ui::parseLabel(Static(IDD_DATETIME, "Modem Date && Time").text).text,
              "Modem Date & Time");
}

TEST(DialogTemplates, BitDefinitionNamesEveryBitOfTheFourFlags) {
    // The index is the flag number. Adjacent literals are joined by the compiler, so a break after
    // "Bit3: " does not split the line; only "\n" starts a new one.
    const char* expected[] = {
        "Bit0: RingPOTS\nBit1: PotsUsingSecLine\nBit2: SamplingType\nBit3: ISDNNetworkDetected\n"
        "Bit4: NetworkDeActivated\nBit5: NetworkActivated\nBit6: HookOffToOn\nBit7: HookOnToOff",
        "Bit0: AMD_WaitForEndFrame\nBit1: AMD_BadFrame\nBit2: ASMWAFLAG\nBit3: "
        "AutoRedialRequested\n"
        "Bit4: RingFreqFlag\nBit5: GPflag\nBit6: RingActive\nBit7: RingModem",
        "Bit0: F7_DebounceFlag\nBit1: F7_ChangeofState\nBit2: F3_DebounceFlag\nBit3: "
        "F3_ChangeofState\n"
        "Bit4: HSW_DebounceFlag\nBit5: HSW_ChangeofState\nBit6: NoSecondaryLine\nBit7: "
        "NoPrimaryLine",
        "Bit0: unused\nBit1: unused\nBit2: LogQstakFrames\nBit3: CallOriginate\n"
        "Bit4: SwapCallRef\nBit5: SecLineTxing_frame\nBit6: PriLineTxing_frame\nBit7: RxFrameReady",
    };
    // Left to right: group "Flag n", then its text, then the OK button below them.
    std::vector<std::string> texts;
    for (const ui::ControlTemplate& c : Dialog(IDD_BITDEF).controls) {
        texts.push_back(c.text);
        if (c.className == WC_STATIC) {
            // SS_LEFT is the static type that breaks lines at "\n", which these texts rely on to
            // show one bit per line.
            EXPECT_EQ(c.style & SS_TYPEMASK, SS_LEFT);
        }
    }
    const std::vector<std::string> order{"Flag 0",    expected[0], "Flag 1",
                                         expected[1], "Flag 2",    expected[2],
                                         "Flag 3",    expected[3], "OK"};
    // Every control of the dialog went into the list, so this also fixes their number at nine and
    // puts each text directly after the box it belongs to.
    EXPECT_EQ(texts, order);
}

TEST(DialogTemplates, AboutShowsTheFramedDevicePictureAboveTheProductLine) {
    const auto& controls = Dialog(IDD_ABOUT).controls;
    // Has to stop the test on a mismatch, because the two controls are then accessed by index.
    ASSERT_EQ(controls.size(), 2u);
    const ui::ControlTemplate& picture = controls[0];
    EXPECT_EQ(picture.className, WC_STATIC);
    EXPECT_EQ(picture.style & SS_TYPEMASK, SS_BITMAP);
    // SS_SUNKEN lies outside SS_TYPEMASK, so the comparison above neither sees it nor is disturbed
    // by it.
    EXPECT_TRUE(picture.style & SS_SUNKEN) << "framed";
    EXPECT_EQ(picture.image, IDB_DEVICE);
    EXPECT_EQ(std::vector({picture.x, picture.y, picture.cx, picture.cy}),
              std::vector({20, 7, 173, 121}));
    // The picture ends at 7 + 121 = 128 and the product line starts at 134, so the two do not
    // overlap.
    EXPECT_LT(picture.y + picture.cy, controls[1].y);
}

}  // namespace
