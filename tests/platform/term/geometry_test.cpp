// The dialogs' own geometry, laid out for an 80 x 24 terminal (a 78 x 22 face inside the frame).
#include "platform/term/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/term/group_bands.h"
#include "platform/term/text.h"

namespace {

using term::ItemKind;
using term::ItemShape;
using term::Layout;

constexpr int kFaceCols = 78;
constexpr int kFaceRows = 22;

// Builds one template item. The rectangle is in dialog units, not cells, and the text is decoded
// to the wide form in which the layout code measures it.
ItemShape item(ItemKind kind, int x, int y, int cx, int cy, std::string text = {}) {
    ItemShape s;
    s.kind = kind;
    s.du = {x, y, cx, cy};
    s.text = term::decodeText(text);
    return s;
}

// One dialog template: its size in dialog units and its items. The position of an item in the
// vector is its identity, because layouts return their items in the same order and the detail
// tests below pick items by index.
struct Dialog {
    const char* name;
    int width;
    int height;
    std::vector<ItemShape> items;
};

// The test framework finds this overload by argument type and prints the dialog's name for a
// parameter, where it would otherwise dump the bytes of the struct.
void PrintTo(const Dialog& d, std::ostream* os) { *os << d.name; }

// The blank line and the run of spaces before the last words matter. They push the final label
// onto its own line and to the right, clear of the Run button that shares its row.
const char* kTestInstruction =
    "Enter the full telephone number to dial the POTS port. Include any required prefix for PABX. "
    "Then push the Run button to perform a test call.\n\n                         POTS Port "
    "Number:";

// Numbers the names from zero, one to a line, with a newline between entries but none at the end.
// Names A and B give "Bit0: A\nBit1: B", so eight names make eight lines and no empty ninth.
std::string flagText(const std::vector<std::string>& names) {
    std::string s;
    for (std::size_t i = 0; i < names.size(); ++i)
        s += (i ? "\n" : "") + ("Bit" + std::to_string(i) + ": " + names[i]);
    return s;
}

// The templates that the parameterised tests run over. Each name starts with a distinct number, by
// which dialogNamed finds it. Inserting or reordering items in 112 or 131 shifts the indexes used
// in the detail tests.
std::vector<Dialog> dialogs() {
    using K = ItemKind;
    std::vector<Dialog> d;
    d.push_back(
        {"104 modem selection",
         181,
         127,
         {item(K::Button, 65, 106, 48, 14, "OK"), item(K::Button, 117, 106, 48, 14, "Cancel"),
          item(K::Combo, 7, 50, 167, 51), item(K::Icon, 19, 14, 21, 20),
          item(K::Text, 19, 36, 149, 10, "Select Veltrix Server Modem to configure:")}});
    // The last three edits repeat rectangles used earlier in the list, for example 148, 102, 54,
    // 14. Such pairs already overlap in dialog units, so the overlap test passes over them.
    d.push_back(
        {"107 switch type page",
         217,
         158,
         {item(K::GroupBox, 7, 7, 205, 65, "Switch Protocol Type"), item(K::Icon, 17, 17, 21, 20),
          item(K::Text, 58, 22, 145, 17,
               "ISDN protocols differ between different central office switches or between "
               "different "
               "countries."),
          item(K::Combo, 58, 42, 147, 59), item(K::CheckBox, 58, 58, 58, 10, "Point to Point"),
          item(K::GroupBox, 7, 78, 205, 75, "Numbers and SPIDs"), item(K::Icon, 17, 104, 21, 20),
          item(K::Text, 58, 105, 10, 8, "#1:"), item(K::Edit, 69, 102, 52, 14),
          item(K::Text, 58, 125, 11, 8, "#2:"), item(K::Edit, 69, 122, 52, 14),
          item(K::Text, 124, 105, 25, 8, "SPID1:"), item(K::Edit, 148, 102, 54, 14),
          item(K::Text, 124, 125, 25, 8, "SPID2:"), item(K::Edit, 148, 122, 54, 14),
          item(K::Edit, 148, 102, 54, 14), item(K::Edit, 148, 122, 54, 14),
          item(K::Edit, 69, 122, 52, 14)}});
    d.push_back(
        {"111 date and time page",
         217,
         158,
         {item(K::Text, 6, 12, 206, 11, "Press Apply button to set modem time to system time."),
          item(K::GroupBox, 6, 24, 206, 69, "Modem Date & Time"), item(K::Icon, 16, 39, 21, 20),
          item(K::Icon, 16, 67, 21, 20), item(K::Text, 56, 47, 24, 8, "Month:"),
          item(K::Edit, 86, 44, 39, 12), item(K::Text, 143, 47, 17, 8, "Day:"),
          item(K::Edit, 165, 44, 17, 12), item(K::Text, 56, 71, 24, 8, "Time:"),
          item(K::Edit, 86, 69, 39, 12), item(K::GroupBox, 6, 100, 206, 54, "System Date & Time"),
          item(K::Text, 25, 119, 166, 8, "Use Date and Time properties to modify System time."),
          item(K::Button, 59, 131, 98, 16, "Date & Time Properties")}});
    d.push_back({"106 about page",
                 214,
                 157,
                 {item(K::Picture, 20, 7, 173, 121),
                  item(K::Text, 47, 134, 118, 10, "Veltrix Server Control Panel Applet")}});
    // Item 1 is the instruction, item 2 the Run button and item 3 the number box. The instruction
    // spans units 18 to 57 vertically and the button starts at 48, so the two overlap in the
    // template itself.
    d.push_back(
        {"112 diagnostics page",
         217,
         158,
         {item(K::GroupBox, 7, 7, 205, 91, "Test"),
          item(K::Text, 16, 18, 195, 39, kTestInstruction), item(K::Button, 16, 48, 40, 14, "Run"),
          item(K::Edit, 132, 48, 71, 14), item(K::Edit, 15, 65, 189, 14),
          item(K::CheckBox, 15, 83, 92, 10, "Enable Link Diagnostics"),
          item(K::GroupBox, 7, 103, 205, 51, "Debug"), item(K::Button, 16, 115, 40, 14, "Dump"),
          item(K::Text, 61, 117, 145, 12, "Create a diagnostic log file (LINKDIAG.TXT)."),
          item(K::Progress, 16, 136, 142, 14), item(K::Button, 164, 136, 40, 14, "Advanced")}});
    Dialog monitor{"132 port monitor page", 217, 151, {}};
    // Adds one status line: two icons on the same rectangle, then the label, then the edit. The
    // label has to come after its icons, because the test for the lights searches forward from an
    // icon to the next text.
    auto row = [&](int iconY, int labelY, int editY, const char* label) {
        monitor.items.push_back(item(K::Icon, 13, iconY, 21, 20));
        monitor.items.push_back(item(K::Icon, 13, iconY, 21, 20));
        monitor.items.push_back(item(K::Text, 40, labelY, 27, 8, label));
        monitor.items.push_back(item(K::Edit, 69, editY, 121, 14));
    };
    monitor.items.push_back(item(K::GroupBox, 7, 7, 205, 33, "Network State"));
    // The three tops differ but the centres agree: the icon at 17 + 10, the label at 23 + 4 and
    // the edit at 20 + 7 are all centred on unit 27, so they belong on one line.
    row(17, 23, 20, "Layer 1:");
    monitor.items.push_back(item(K::GroupBox, 7, 47, 205, 42, "Line 1 State"));
    row(53, 58, 55, "Layer 2:");
    row(67, 74, 71, "Layer 3:");
    monitor.items.push_back(item(K::GroupBox, 7, 94, 205, 45, "Line 2 State"));
    row(100, 106, 102, "Layer 2:");
    row(116, 121, 118, "Layer 3:");
    d.push_back(monitor);
    // At eight units to a row, 239 units would need 29 rows against the 22 available, so this
    // dialog cannot fit at that scale.
    d.push_back({"128 debug information",
                 247,
                 239,
                 {item(K::Icon, 7, 7, 21, 20), item(K::GroupBox, 37, 3, 203, 88, "Line 1"),
                  item(K::ListBox, 42, 13, 192, 73), item(K::GroupBox, 37, 92, 203, 88, "Line 2"),
                  item(K::ListBox, 42, 103, 192, 73), item(K::GroupBox, 37, 181, 133, 51, "Flags"),
                  item(K::ListBox, 42, 192, 123, 34), item(K::Button, 183, 196, 50, 24, "OK")}});
    // The four boxes stand side by side across 466 units, nearly six units to each of the 78
    // columns. This is the template whose boxes wrap. Items 0 to 3 are the boxes, 4 to 7 their
    // texts in the same order, and 8 is the button.
    d.push_back(
        {"131 bit definition",
         466,
         130,
         {item(K::GroupBox, 14, 15, 104, 82, "Flag 0"),
          item(K::GroupBox, 121, 15, 104, 82, "Flag 1"),
          item(K::GroupBox, 230, 15, 104, 82, "Flag 2"),
          item(K::GroupBox, 339, 15, 104, 82, "Flag 3"),
          item(K::Text, 19, 27, 96, 65,
               flagText({"RingPOTS", "PotsUsingSecLine", "SamplingType", "ISDNNetworkDetected",
                         "NetworkDeActivated", "NetworkActivated", "HookOffToOn", "HookOnToOff"})),
          item(K::Text, 126, 27, 96, 65,
               flagText({"AMD_WaitForEndFrame", "AMD_BadFrame", "ASMWAFLAG", "AutoRedialRequested",
                         "RingFreqFlag", "GPflag", "RingActive", "RingModem"})),
          item(K::Text, 236, 26, 96, 65,
               flagText({"F7_DebounceFlag", "F7_ChangeofState", "F3_DebounceFlag",
                         "F3_ChangeofState", "HSW_DebounceFlag", "HSW_ChangeofState",
                         "NoSecondaryLine", "NoPrimaryLine"})),
          item(K::Text, 345, 26, 96, 65,
               flagText({"unused", "unused", "LogQstakFrames", "CallOriginate", "SwapCallRef",
                         "SecLineTxing_frame", "PriLineTxing_frame", "RxFrameReady"})),
          item(K::Button, 13, 101, 50, 14, "OK")}});
    return d;
}

// A combo box's template height includes its dropped list; closed, it is one line.
term::DuRect closedRect(const ItemShape& s) {
    // The 107 combo starts at unit 42 with height 59, so its raw rectangle ends at 101 and covers
    // the check box at 58. Cut to 12 it ends at 54 and the two are separate, which lets the tests
    // compare them.
    term::DuRect r = s.du;
    if (s.kind == ItemKind::Combo) r.cy = std::min(r.cy, 12);
    return r;
}

// Rectangles are half-open, so two that merely touch do not overlap: one ending at unit 54 and one
// starting at 54 are apart.
bool duOverlap(const term::DuRect& a, const term::DuRect& b) {
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

// Shared edges count as inside, so an item that reaches exactly to the border of the outer
// rectangle is still one of its contents.
bool duInside(const term::DuRect& outer, const term::DuRect& r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.cx <= outer.x + outer.cx &&
           r.y + r.cy <= outer.y + outer.cy;
}

// Tells whether an item takes a single line in the given width. For a text this depends on
// wrapping, so the caller passes the columns the layout really gave it; an empty text counts as
// one line too.
bool oneLine(const ItemShape& s, int cols) {
    switch (s.kind) {
        case ItemKind::Edit:
        case ItemKind::Button:
        case ItemKind::CheckBox:
        case ItemKind::Combo:
        case ItemKind::Progress:
            return true;
        case ItemKind::Text:
            return term::textLines(s, cols).size() <= 1;
        default:
            return false;
    }
}

// Renders the scales and each item's cells as text, to be attached to failed expectations so that
// a wrong position can be read without a debugger.
std::string describe(const Layout& layout) {
    std::ostringstream out;
    out << "sx " << layout.sx << " sy " << layout.sy << " face " << layout.cols << "x"
        << layout.rows << "\n";
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
        const auto& c = layout.items[i].cells;
        out << "  #" << i << " col " << c.col << " row " << c.row << " " << c.cols << "x" << c.rows
            << "\n";
    }
    return out.str();
}

// Lays out one template per test. shapes_ holds the items in dialog units and layout_ the same
// items in cells, under the same indexes, so each test can state a relation in units and check
// that it survives in cells.
class TemplateLayout : public ::testing::TestWithParam<Dialog> {
protected:
    void SetUp() override {
        // Band wrapping moves items in units; the checks compare against the moved geometry.
        width_ = GetParam().width;
        height_ = GetParam().height;
        // The size members must be filled before this call, which takes them as input and updates
        // them in place when it moves items.
        shapes_ = term::wrapGroupBands(GetParam().items, width_, height_, kFaceCols);
        // The layout gets the unwrapped template, so it has to do the same wrapping itself for its
        // cells to match shapes_.
        layout_ = term::layoutDialog(GetParam().width, GetParam().height, GetParam().items,
                                     kFaceCols, kFaceRows);
        // A fatal failure here keeps the test body from running, so the loops below can index both
        // lists with one counter.
        ASSERT_EQ(layout_.items.size(), shapes_.size());
    }
    const term::CellRect& cells(std::size_t i) const { return layout_.items[i].cells; }

    int width_ = 0;
    int height_ = 0;
    std::vector<ItemShape> shapes_;
    Layout layout_;
};

TEST_P(TemplateLayout, FitsAnEightyByTwentyFourTerminal) {
    EXPECT_TRUE(layout_.fits) << describe(layout_);
    EXPECT_LE(layout_.cols, kFaceCols);
    EXPECT_LE(layout_.rows, kFaceRows);
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(cells(i).col, 0);
        EXPECT_GE(cells(i).row, 0);
        // right() and bottom() are one past the last cell, so being equal to the face size is
        // still inside it.
        EXPECT_LE(cells(i).right(), layout_.cols);
        EXPECT_LE(cells(i).bottom(), layout_.rows);
    }
}

TEST_P(TemplateLayout, NothingOverlapsThatDidNotOverlapInDialogUnits) {
    for (std::size_t i = 0; i < shapes_.size(); ++i)
        for (std::size_t j = i + 1; j < shapes_.size(); ++j) {
            // Pairs that overlap in the template are excused, since the layout cannot be asked to
            // separate them.
            if (duOverlap(closedRect(shapes_[i]), closedRect(shapes_[j]))) continue;
            EXPECT_FALSE(term::overlaps(cells(i), cells(j)))
                << "items " << i << " and " << j << "\n"
                << describe(layout_);
        }
}

TEST_P(TemplateLayout, ItemsAboveOthersStayAbove) {
    // The relation has a direction, so both orders of each pair are visited, unlike in the overlap
    // test, where j starts after i.
    for (std::size_t i = 0; i < shapes_.size(); ++i)
        for (std::size_t j = 0; j < shapes_.size(); ++j) {
            const auto a = closedRect(shapes_[i]);
            const auto b = closedRect(shapes_[j]);
            const bool sameColumns = a.x < b.x + b.cx && b.x < a.x + a.cx;
            // Touching counts as above. In 106 the picture ends at 7 + 121 = 128 and the text
            // starts at 134 in shared columns, so the picture's cells must end at or before the
            // text's row.
            if (i == j || !sameColumns || a.y + a.cy > b.y) continue;
            EXPECT_LE(cells(i).bottom(), cells(j).row) << i << " above " << j << "\n"
                                                       << describe(layout_);
        }
}

TEST_P(TemplateLayout, ContentsStayInsideTheirGroupBoxFrame) {
    for (std::size_t g = 0; g < shapes_.size(); ++g) {
        if (shapes_[g].kind != ItemKind::GroupBox) continue;
        const auto& frame = cells(g);
        for (std::size_t i = 0; i < shapes_.size(); ++i) {
            // The closed height decides membership. In 107 the first box ends at unit 72: the
            // closed combo ends at 54 and is checked, while its full height would end at 101 and
            // leave it out.
            if (i == g || !duInside(shapes_[g].du, closedRect(shapes_[i]))) continue;
            SCOPED_TRACE("group " + std::to_string(g) + " item " + std::to_string(i));
            // The four comparisons are strict because the frame itself uses one cell on each side.
            // Equality would put an item on the border or over the title.
            EXPECT_GT(cells(i).row, frame.row);
            EXPECT_LT(cells(i).bottom(), frame.bottom());
            EXPECT_GT(cells(i).col, frame.col);
            EXPECT_LT(cells(i).right(), frame.right());
        }
    }
}

TEST_P(TemplateLayout, LabelsShareTheLineOfTheControlBesideThem) {
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const auto& label = shapes_[i];
        // A text that wraps has no single line to share with a control, so it is left out here.
        if (label.kind != ItemKind::Text || !oneLine(label, cells(i).cols)) continue;
        for (std::size_t j = 0; j < shapes_.size(); ++j) {
            const auto& other = shapes_[j];
            if (j == i || !oneLine(other, cells(j).cols)) continue;
            const auto r = closedRect(other);
            // The control must start at the label's right edge or less than eight units beyond it.
            // "Month:" ends at 56 + 24 = 80 and its edit starts at 86, a gap of 6.
            const bool besides =
                label.du.x + label.du.cx <= r.x && r.x - (label.du.x + label.du.cx) < 8;
            // Doubling the centres avoids halves, so a limit of 2 means one unit. "Month:" gives 2
            // * 47 + 8 = 102 and its edit 2 * 44 + 12 = 100, which just qualifies.
            const bool centred = std::abs((2 * label.du.y + label.du.cy) - (2 * r.y + r.cy)) <= 2;
            if (besides && centred) {
                EXPECT_EQ(cells(i).row, cells(j).row) << "label " << i << " control " << j;
            }
        }
    }
}

TEST_P(TemplateLayout, TextsAreWhole) {
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const auto& s = shapes_[i];
        const int cols = cells(i).cols;
        const int textCols = term::textCells(s.text);
        SCOPED_TRACE(i);
        switch (s.kind) {
            case ItemKind::Text: {
                const auto lines = term::textLines(s, cols);
                // The wrapped lines must fit in the rows the item was given, or the last ones
                // would have no place.
                EXPECT_LE(static_cast<int>(lines.size()), cells(i).rows);
                // No word was cut: the lines hold the text's words in order.
                std::u32string joined, words;
                for (const auto& l : lines)
                    for (char32_t c : l)
                        if (c != U' ') joined.push_back(c);
                for (char32_t c : s.text)
                    if (c != U' ' && c != U'\n') words.push_back(c);
                // Spaces and newlines are left out because wrapping may replace them with line
                // ends. A lost, added or reordered character still makes the two strings differ.
                EXPECT_EQ(joined, words);
                for (const auto& l : lines) EXPECT_LE(term::textCells(l), cols);
                break;
            }
            case ItemKind::GroupBox:  // "┌ title ┐"
                // The four extra cells are two corners and the space on either side of the title.
                EXPECT_LE(textCols + 4, cols);
                break;
            case ItemKind::Button:  // "[ label ]" at the least "[label]"
                EXPECT_LE(textCols + 2, cols);
                break;
            case ItemKind::CheckBox:  // "[x] label"
                EXPECT_LE(textCols + 4, cols);
                break;
            default:
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, TemplateLayout, ::testing::ValuesIn(dialogs()), [](const auto& p) {
        std::string n = p.param.name;
        // Test names may hold only letters, digits and underscores, so "104 modem selection"
        // becomes "104_modem_selection". The results must also stay distinct from each other.
        std::replace_if(
            n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
            '_');
        return n;
    });

// The table is static so that the returned reference outlives the call. The prefix must belong to
// one of the dialogs, because the search result is dereferenced at once.
const Dialog& dialogNamed(const std::string& prefix) {
    static const auto all = dialogs();
    return *std::find_if(all.begin(), all.end(), [&](const Dialog& d) {
        return std::string(d.name).rfind(prefix, 0) == 0;
    });
}

TEST(TemplateLayoutDetail, PotsNumberLabelEndsBeforeTheNumberBoxOnItsRow) {
    const Dialog& d = dialogNamed("112");
    const Layout layout = term::layoutDialog(d.width, d.height, d.items, kFaceCols, kFaceRows);
    const auto& text = layout.items[1].cells;
    const auto& number = layout.items[3].cells;
    const auto lines = term::textLines(d.items[1], text.cols);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(U"POTS Port Number:"), std::u32string::npos);
    // The label is the last wrapped line, so its row is the text's first row plus the line count
    // less one. With three lines from row 4 that is row 6.
    const int lastRow = text.row + static_cast<int>(lines.size()) - 1;
    EXPECT_EQ(lastRow, number.row);
    EXPECT_LT(text.col + term::textCells(lines.back()), number.col);
    // And right of the Run button's face, whose row it shares.
    const auto& run = layout.items[2].cells;
    EXPECT_EQ(run.row, number.row);
    // Leading spaces survive the wrapping, so the visible start of the label lies this many cells
    // right of the text's own column.
    const std::size_t first = lines.back().find_first_not_of(U' ');
    EXPECT_GE(text.col + static_cast<int>(first), term::buttonFace(run, 3).right());
}

TEST(TemplateLayoutDetail, BitDefinitionWrapsIntoTwoRowsOfTwoGroupBoxes) {
    const Dialog& d = dialogNamed("131");
    // Copies, because the wrapping changes both through its parameters and the originals are
    // needed for comparison.
    int width = d.width, height = d.height;
    const auto moved = term::wrapGroupBands(d.items, width, height, kFaceCols);
    // Flag 0 and Flag 1 stay; Flag 2 and Flag 3 go below them, in the same columns.
    EXPECT_EQ(moved[2].du.x, moved[0].du.x);
    EXPECT_EQ(moved[3].du.x, moved[1].du.x);
    EXPECT_GT(moved[2].du.y, moved[0].du.y + moved[0].du.cy);
    EXPECT_EQ(moved[3].du.y, moved[2].du.y);
    // Each text moves with its box; OK stays at the left, below them all.
    EXPECT_EQ(moved[6].du.x - moved[2].du.x, d.items[6].du.x - d.items[2].du.x);
    EXPECT_EQ(moved[6].du.y - moved[2].du.y, d.items[6].du.y - d.items[2].du.y);
    EXPECT_EQ(moved[8].du.x, d.items[8].du.x);
    EXPECT_GT(moved[8].du.y, moved[2].du.y + moved[2].du.cy);
    EXPECT_LT(width, d.width);
    EXPECT_GT(height, d.height);
}

TEST(TemplateLayoutDetail, NarrowDialogsAreLeftAlone) {
    const Dialog& d = dialogNamed("107");
    int width = d.width, height = d.height;
    // At 217 units over 78 columns there is no need to wrap, so the items and both sizes must come
    // back unchanged.
    const auto same = term::wrapGroupBands(d.items, width, height, kFaceCols);
    EXPECT_EQ(width, d.width);
    EXPECT_EQ(height, d.height);
    for (std::size_t i = 0; i < same.size(); ++i) {
        EXPECT_EQ(same[i].du.x, d.items[i].du.x);
        EXPECT_EQ(same[i].du.y, d.items[i].du.y);
    }
}

TEST(TemplateLayoutDetail, LightsSitOnTheLineOfTheirText) {
    const Dialog& d = dialogNamed("132");
    const Layout layout = term::layoutDialog(d.width, d.height, d.items, kFaceCols, kFaceRows);
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        if (d.items[i].kind != ItemKind::Icon) continue;
        // The pair is followed by its label.
        std::size_t label = i + 1;
        while (d.items[label].kind != ItemKind::Text) ++label;
        EXPECT_EQ(layout.items[i].cells.row, layout.items[label].cells.row) << "icon " << i;
    }
}

TEST(TemplateLayoutDetail, TooSmallATerminalIsReportedNotDrawn) {
    const Dialog& d = dialogNamed("128");
    // Forty columns by eight rows is too little for this dialog; the caller learns it from the
    // flag.
    const Layout layout = term::layoutDialog(d.width, d.height, d.items, 40, 8);
    EXPECT_FALSE(layout.fits);
}

TEST(TemplateLayoutDetail, ARoomyTerminalKeepsOneLinePerEightUnits) {
    const Dialog& d = dialogNamed("104");
    const Layout layout = term::layoutDialog(d.width, d.height, d.items, kFaceCols, kFaceRows);
    EXPECT_DOUBLE_EQ(layout.sy, 8.0);
    // Integer division gives 15, so the seven units left over do not earn another row, though 22
    // were available.
    EXPECT_EQ(layout.rows, 127 / 8);
    // OK at unit 106 + 7: row 14; the text at 36 + 5: row 5.
    EXPECT_EQ(layout.items[0].cells.row, 14);
    EXPECT_EQ(layout.items[4].cells.row, 5);
}

TEST(TemplateLayoutDetail, ChildDialogIsLaidOutInsideTheRowsItsParentGave) {
    const Dialog& page = dialogNamed("107");
    // The container has the page's own size, 217 by 158, placed at 7, 20. It ends at unit 178,
    // above the buttons at 184.
    ItemShape container = item(ItemKind::Container, 7, 20, page.width, page.height);
    container.children = page.items;
    const std::vector<ItemShape> sheet = {item(ItemKind::TabStrip, 4, 4, 223, 176), container,
                                          item(ItemKind::Button, 67, 184, 50, 14, "OK"),
                                          item(ItemKind::Button, 121, 184, 50, 14, "Cancel"),
                                          item(ItemKind::Button, 175, 184, 50, 14, "Apply")};
    const Layout layout = term::layoutDialog(231, 203, sheet, kFaceCols, kFaceRows);
    ASSERT_TRUE(layout.fits) << describe(layout);
    const auto& pageCells = layout.items[1].cells;
    EXPECT_GT(pageCells.row, layout.items[0].cells.row);
    // Because of the + 1 the page may end exactly at the buttons' row, bottom() being one past its
    // last row.
    EXPECT_LT(pageCells.bottom(), layout.items[2].cells.row + 1);
    ASSERT_EQ(layout.items[1].children.size(), page.items.size());
    for (const auto& child : layout.items[1].children) {
        // Child cells count from the page's own corner, so they are held against its size and not
        // its position on the sheet.
        EXPECT_LE(child.cells.bottom(), pageCells.rows);
        EXPECT_LE(child.cells.right(), pageCells.cols);
    }
}

}  // namespace
