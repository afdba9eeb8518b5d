// The Diagnostics page in a sheet, driven by the scripted user against the simulated modem: what
// it shows on activation, the disabled test controls without a secondary line, the test call
// with its status texts, the dump with its messages and progress bar, and the debug dialog.
#include "diag/diagnostics_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sys/notes.h"
#include "platform/ui/afx/property_sheet.h"
#include "platform/ui/messages.h"
#include "res/resource_ids.h"
#include "res/string_table.h"
#include "status/session_flags.h"
#include "tests/diag/diag_fixture.h"
#include "tests/diag/line_watcher.h"
#include "tests/diag/progress_recorder.h"
#include "tests/support/session_flags_scope.h"
#include "tests/support/temp_dir.h"

namespace diagtest {
namespace {

// The scripted steps find the sheet by this caption, so the same constant both titles the sheet
// and addresses each step queued through onSheet.
constexpr const char* SHEET_CAPTION = "Veltrix Server Modem Properties";
constexpr const char* DIAL_TEXT = "Dial in progress..... This make take a few seconds.";
constexpr int TEST_CONTROLS[] = {IDC_TEST_GROUP, IDC_TEST_INSTRUCTIONS, IDC_POTS_NUMBER, IDC_RUN,
                                 IDC_LINK_DIAGNOSTICS};
// The controls for the dump and the debug information, which must stay enabled even when the group
// above is disabled.
constexpr int DEBUG_CONTROLS[] = {IDC_DUMP, IDC_ADVANCED, IDC_PROGRESS, IDC_TEST_STATUS};

class DiagnostTest : public DiagTest {
protected:
    vxtest::SessionFlagsScope sessionFlags_;

    // Runs a sheet with the page and a second page to switch to, until the script closes it.
    INT_PTR runSheet() { return runSheet(page); }
    // DoModal blocks until a scripted step closes the sheet, so the whole script has to be queued
    // before this call. The result is the id of the button that closed it. The order of the
    // AddPage calls matters: selectTab(0) is the page under test and selectTab(1) the page to
    // switch to.
    INT_PTR runSheet(CDiagnost& diagnostics) {
        CPropertySheet sheet(SHEET_CAPTION);
        sheet.AddPage(&diagnostics);
        sheet.AddPage(&otherPage);
        return sheet.DoModal();
    }
    // Steps run in the order they were queued, one after the other, once the sheet is up. Whatever
    // a step captures by reference must therefore live until runSheet returns.
    void onSheet(ui::ScriptedUser::Action action) { user.on(SHEET_CAPTION, std::move(action)); }
    void closeSheet() {
        onSheet([](ui::DialogView& sheet) { sheet.click(IDCANCEL); });
    }
    // Records the progress bar's positions from the first step on.
    void recordProgress() {
        // Has to be queued before the step that clicks Dump, because the recorder sees only
        // messages sent after it has taken over the bar. The fixture owns it, so its positions can
        // still be read once the sheet is closed.
        onSheet([this](ui::DialogView& sheet) {
            progress = std::make_unique<ProgressRecorder>(sheet.control(IDC_PROGRESS));
        });
    }
    // Dump, its message boxes (read and closed), then the sheet closed.
    void dumpAndClose(int messageBoxes) {
        // The click step comes first, then the boxes it raises, then the closing; messageBoxes
        // must be the exact number of boxes the dump will show.
        onSheet([](ui::DialogView& sheet) { sheet.click(IDC_DUMP); });
        expectMessageBoxes(messageBoxes);
        closeSheet();
    }

    CDiagnost page;
    CDiagnost otherPage;
    std::unique_ptr<ProgressRecorder> progress;
};

TEST_F(DiagnostTest, ShowsIdleTheEmptyNumberAndLinkDiagnosticsAsTheSessionSetIt) {
    for (const bool linkDiagnostics : {false, true}) {
        SCOPED_TRACE(linkDiagnostics);
        CDiagnost fresh;
        // Set before the sheet is run, so the check box has to take its state from the field when
        // the page is shown.
        fresh.linkDiagnostics = linkDiagnostics;
        onSheet([&](ui::DialogView& sheet) {
            EXPECT_EQ(sheet.text(IDC_TEST_STATUS), "Idle...");
            EXPECT_EQ(sheet.text(IDC_POTS_NUMBER), "");
            EXPECT_EQ(sheet.checked(IDC_LINK_DIAGNOSTICS), linkDiagnostics);
            for (const int id : TEST_CONTROLS) EXPECT_TRUE(sheet.enabled(id)) << id;
            sheet.click(IDCANCEL);
        });
        EXPECT_EQ(runSheet(fresh), IDCANCEL);
    }
    // Checked after both sheets: merely showing the page must not talk to the modem.
    EXPECT_TRUE(takeCommandsSent().empty());
}

TEST_F(DiagnostTest, RunWithoutANumberSaysSoAndSendsNothing) {
    onSheet([](ui::DialogView& sheet) { sheet.click(IDC_RUN); });
    expectMessageBoxes(1);
    onSheet([](ui::DialogView& sheet) {
        EXPECT_EQ(sheet.text(IDC_TEST_STATUS), "Idle...");
        sheet.click(IDCANCEL);
    });
    runSheet();
    // An ASSERT, since the lines below index boxes[0].
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No Number to dial.");
    EXPECT_EQ(boxes[0].icon, IDI_EXCLAMATION);
    EXPECT_TRUE(takeCommandsSent().empty());
}

// A number the modem would read as commands ("5551236;&F&W" would reset its stored profile) is
// refused with the field named and never dialled; the edit takes no control characters at all.
TEST_F(DiagnostTest, RunWithANumberTheModemWouldReadAsCommandsSaysSoAndSendsNothing) {
    const struct {
        const char* number;
        const char* box;
    } cases[] = {
        {"5551236;&F&W",
         "The number to dial takes no ';': the modem reads what follows it as a command."},
        {"555\xc2\x85"
         "1236",
         "The number to dial takes ASCII characters only."},
    };
    // Both cases run in one sheet: each queues typing, Run, its message box and the check, and the
    // single runSheet below plays them all.
    for (const auto& c : cases) {
        onSheet([&c](ui::DialogView& sheet) { sheet.type(IDC_POTS_NUMBER, c.number); });
        onSheet([](ui::DialogView& sheet) { sheet.click(IDC_RUN); });
        expectMessageBoxes(1);
        onSheet([](ui::DialogView& sheet) {
            // After the box is closed the focus is back in the refused field, ready for a
            // correction.
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_POTS_NUMBER);
            EXPECT_EQ(sheet.text(IDC_TEST_STATUS), "Idle...");
            // Empties the field for the next case, whose number would otherwise be added to this
            // one.
            sheet.clearText(IDC_POTS_NUMBER);
        });
    }
    onSheet([](ui::DialogView& sheet) { sheet.click(IDCANCEL); });
    runSheet();
    ASSERT_EQ(boxes.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(boxes[i].text, cases[i].box);
    EXPECT_TRUE(takeCommandsSent().empty());
}

TEST_F(DiagnostTest, RunShowsTheDialTextBeforeTheModemIsAskedThenTheVerdictUntilThePageIsLeft) {
    const struct {
        const char* number;
        bool tickLinkDiagnostics;
        const char* firstCommand;
        int messageBoxes;
        const char* verdict;
    } cases[] = {
        {"5551236", false, "AT+ISP=0", 0, "Test Pass."},
        {"555-1236", true, "AT&T9", 0, "Test Pass."},
        {"5559999", false, "AT+ISP=0", 1, "Test Fail."},  // nobody answers; the link slows down
    };
    HWND sheetWindow = nullptr;
    std::string textWhenAsked;
    int paintsBefore = 0, paintsWhenAsked = -1;
    LineWatcher watcher([&](const std::string& line) {
        // Acts on the first command line of each case only: paintsWhenAsked is -1 until then, and
        // the count stored below keeps later lines out. Other transcript lines lack the marker and
        // are skipped.
        if (paintsWhenAsked >= 0 || line.find(" line \"") == std::string::npos) return;
        // This runs while the click on Run is still being handled, so it sees the status exactly
        // as the user would while the modem is being asked.
        ui::DialogView sheet(sheetWindow, user);
        textWhenAsked = sheet.text(IDC_TEST_STATUS);
        paintsWhenAsked = sheet.paints(IDC_TEST_STATUS);
    });
    std::ostream mirror(&watcher);
    modem.transcript().mirrorTo(&mirror);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Arms the watcher again for this case; without it the text and paint count of the first
        // case would be compared each time.
        paintsWhenAsked = -1;
        onSheet([&](ui::DialogView& sheet) {
            // Each case runs a new sheet, so the watcher needs the new window handle before Run is
            // clicked.
            sheetWindow = sheet.hwnd();
            sheet.type(IDC_POTS_NUMBER, c.number);
            if (c.tickLinkDiagnostics) sheet.click(IDC_LINK_DIAGNOSTICS);
            // Taken just before Run, so that a higher count in the watcher proves the dial text
            // was painted and not merely set.
            paintsBefore = sheet.paints(IDC_TEST_STATUS);
            sheet.click(IDC_RUN);
        });
        expectMessageBoxes(c.messageBoxes);
        std::string verdictShown, afterReturn;
        onSheet([&](ui::DialogView& sheet) {
            verdictShown = sheet.text(IDC_TEST_STATUS);
            // Leaving the page and coming back must drop the verdict; the status read after the
            // return is expected to be "Idle..." again.
            sheet.selectTab(1);
        });
        onSheet([](ui::DialogView& sheet) { sheet.selectTab(0); });
        onSheet([&](ui::DialogView& sheet) {
            afterReturn = sheet.text(IDC_TEST_STATUS);
            sheet.click(IDCANCEL);
        });
        CDiagnost fresh;
        runSheet(fresh);

        EXPECT_EQ(textWhenAsked, DIAL_TEXT);
        EXPECT_GT(paintsWhenAsked, paintsBefore);
        const std::vector<std::string> commands = takeCommandsSent();
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands[0], c.firstCommand);
        // The number goes out exactly as typed: "555-1236" must be sent as "ATD555-1236", with its
        // dash.
        EXPECT_NE(std::find(commands.begin(), commands.end(), std::string("ATD") + c.number),
                  commands.end());
        EXPECT_EQ(verdictShown, c.verdict);
        EXPECT_EQ(afterReturn, "Idle...");
    }
    // The stream and its watcher are locals of this test, so the transcript has to let go of them
    // before they are destroyed.
    modem.transcript().mirrorTo(nullptr);
}

TEST_F(DiagnostTest, TheNumberBoxRefusesThe31stCharacter) {
    // 31 characters, the ten digits three times and one more "0"; substr(0, 30) is the same text
    // without that last "0".
    const std::string typed = "0123456789012345678901234567890";
    onSheet([&](ui::DialogView& sheet) { sheet.type(IDC_POTS_NUMBER, typed); });
    onSheet([&](ui::DialogView& sheet) {
        EXPECT_EQ(sheet.text(IDC_POTS_NUMBER), typed.substr(0, 30));
        sheet.selectTab(1);  // the page's fields are taken when it is left
    });
    closeSheet();
    runSheet();
    EXPECT_EQ(page.potsNumber, typed.substr(0, 30));
}

TEST_F(DiagnostTest, WithoutASecondaryLineTheTestControlsStayDisabledAndTheDumpWorks) {
    // Set before the sheet runs, as the page is expected to disable its controls from the moment
    // it is first shown.
    NoSecondaryLine = true;
    const auto expectLayout = [](ui::DialogView& sheet) {
        for (const int id : TEST_CONTROLS) EXPECT_FALSE(sheet.enabled(id)) << id;
        for (const int id : DEBUG_CONTROLS) EXPECT_TRUE(sheet.enabled(id)) << id;
    };
    // The layout is checked on the first showing and again after a switch away and back, since
    // activating the page a second time must not enable the test controls.
    onSheet([&](ui::DialogView& sheet) {
        expectLayout(sheet);
        sheet.selectTab(1);
    });
    onSheet([](ui::DialogView& sheet) { sheet.selectTab(0); });
    onSheet([&](ui::DialogView& sheet) { expectLayout(sheet); });
    dumpAndClose(0);
    runSheet();
    EXPECT_TRUE(std::filesystem::exists(windowsDir / "LINKDIAG.TXT"));
}

TEST_F(DiagnostTest, DumpThatSucceedsShowsNoMessageAndPutsTheProgressBarBackToZero) {
    recordProgress();
    dumpAndClose(0);
    ::testing::internal::CaptureStderr();
    {
        // The inner block ends the notes' lifetime before the captured stderr is read, so a note
        // held back until then is still part of the capture.
        plat::HeldNotes notes("panel: ");
        runSheet();
    }
    // No box, but the person is told afterwards where the dump went.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "panel: diagnostic dump written to " + windowsDir.string() + "/LINKDIAG.TXT\n");
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(progress, nullptr);
    // The recorder keeps every position sent, repeats included, hence the two 10s at the start.
    // The final 0 is the reset after the dump.
    EXPECT_EQ(progress->positions, (std::vector<int>{10, 10, 20, 40, 60, 80, 90, 100, 0}));
    EXPECT_TRUE(vxtest::fileText(windowsDir / "LINKDIAG.TXT")
                    .starts_with("Monday, March 02, 1998,  14:05:09\r\n"));
}

// A Windows directory whose path is exactly length characters long, made below the fixture's.
std::filesystem::path DirectoryOfLength(const std::filesystem::path& base, std::size_t length) {
    // Only builds the path and creates nothing. With a base of 20 characters and a length of 246,
    // the loop adds one 100-character piece (226 left, then 126), and the last piece is "/" and
    // 125 letters. Short pieces keep each directory name within usual file system limits. The base
    // must be at least two characters shorter than length, as the subtractions are unsigned.
    std::string dir = base.string();
    while (length - dir.size() > 150) dir += "/" + std::string(99, 'd');
    dir += "/" + std::string(length - dir.size() - 1, 'e');
    return dir;
}

TEST_F(DiagnostTest, TheDumpPathMustFitItsBufferOfTwoHundredAndSixtyCharacters) {
    // The directory, "\LINKDIAG.TXT" (13 characters) and the terminator.
    const struct {
        // 246 + 13 + 1 is exactly 260 and fits; 247 makes 261 and is refused; 400 is far beyond
        // the limit.
        std::size_t directoryLength;
        bool written;
    } cases[] = {{246, true}, {247, false}, {400, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directoryLength);
        const std::filesystem::path dir = DirectoryOfLength(windowsDir, c.directoryLength);
        ASSERT_EQ(dir.string().size(), c.directoryLength);
        setenv("VELTRIX_WINDIR", dir.c_str(), 1);
        // The boxes add up over the sheets of one test, so the previous case's box must go before
        // the count is checked.
        boxes.clear();
        CDiagnost fresh;
        dumpAndClose(c.written ? 0 : 1);
        runSheet(fresh);

        EXPECT_EQ(std::filesystem::exists(dir / "LINKDIAG.TXT"), c.written);
        // A path that does not fit is refused before the modem is asked anything, so no command
        // may have been sent.
        EXPECT_EQ(takeCommandsSent().empty(), !c.written);
        if (!c.written) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, StringText(IDS_WINDOWS_DIRECTORY));
            EXPECT_EQ(boxes[0].icon, IDI_EXCLAMATION);
        }
    }
}

// A dump that fails shows its step's message, then IDS_READ_RAM (or IDS_WINDOWS_DIRECTORY alone
// when there is no Windows directory), and the progress bar is at 0 again.
struct FailedDump {
    // Also becomes the test's name, so it may hold only letters, digits and underscores, as
    // GoogleTest requires.
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture; each gets the modem
    // and the directory and uses the one it needs.
    void (*arrange)(sim::InProcessModem& modem, const std::filesystem::path& windowsDir);
    // String ids in the order the boxes appear; their number is also how many boxes the script
    // closes.
    std::vector<unsigned> messages;
    std::vector<int> positions;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FailedDump& c, std::ostream* out) { *out << c.name; }

class FailedDumpTest : public DiagnostTest, public ::testing::WithParamInterface<FailedDump> {};

TEST_P(FailedDumpTest, ShowsTheMessagesAndPutsTheProgressBarBackToZero) {
    const FailedDump& c = GetParam();
    // The failure must be in place before the sheet runs, because the dump starts from within the
    // script.
    c.arrange(modem, windowsDir);
    recordProgress();
    dumpAndClose(static_cast<int>(c.messages.size()));
    ::testing::internal::CaptureStderr();
    runSheet();
    // A failed dump must not leave the note that tells the user where the file went.
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("dump written"), std::string::npos);

    std::vector<std::string> expected;
    for (const unsigned id : c.messages) expected.emplace_back(StringText(id));
    std::vector<std::string> shown;
    for (const ShownBox& box : boxes) shown.push_back(box.text);
    // Comparing whole lists checks number, order and text of the messages at once.
    EXPECT_EQ(shown, expected);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->positions, c.positions);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedDumpTest,
    ::testing::Values(FailedDump{"NoWindowsDirectory",
                                 [](sim::InProcessModem&, const std::filesystem::path& dir) {
                                     WriteWholeFile(dir / "plain", "");
                                     // The path leads through a regular file, so the directory
                                     // neither exists nor can be created. The bar then gets only
                                     // its reset to 0.
                                     setenv("VELTRIX_WINDIR", (dir / "plain" / "windows").c_str(),
                                            1);
                                 },
                                 {IDS_WINDOWS_DIRECTORY},
                                 {0}},
                      FailedDump{"LogFileCannotBeOpened",
                                 [](sim::InProcessModem&, const std::filesystem::path& dir) {
                                     // A directory takes the log's name, so opening it as a file
                                     // fails. The bar still goes through every step to 100 before
                                     // it is reset.
                                     std::filesystem::create_directory(dir / "LINKDIAG.TXT");
                                 },
                                 {IDS_LOG_OPEN, IDS_READ_RAM},
                                 {10, 10, 20, 40, 60, 80, 90, 100, 0}},
                      FailedDump{"ModemRefusesACommand",
                                 [](sim::InProcessModem& modem, const std::filesystem::path&) {
                                     // Given without the leading "AT". The refusal ends the dump
                                     // early: the bar stops after the second 10 and goes straight
                                     // to 0.
                                     modem.faults().errorCommands = {"!A800"};
                                 },
                                 {IDS_NO_RESPONSE, IDS_READ_RAM},
                                 {10, 10, 0}}),
    [](const ::testing::TestParamInfo<FailedDump>& param) { return param.param.name; });

TEST_F(DiagnostTest, AdvancedOpensTheDebugInformationWhichReadsTheModem) {
    std::vector<std::string> flagRows;
    onSheet([](ui::DialogView& sheet) { sheet.click(IDC_ADVANCED); });
    // The debug dialog is found by its resource id, not by a caption. Its rows are copied out here
    // because the dialog is gone by the time they are checked.
    user.onDialog(IDD_DBGINFO, [&](ui::DialogView& dialog) {
        flagRows = dialog.listRows(IDC_FLAGS_LIST);
        dialog.click(IDOK);
    });
    closeSheet();
    runSheet();
    EXPECT_EQ(flagRows.size(), 4u);
    // Compares the full command list, so opening the dialog must send these reads in this order
    // and nothing else.
    EXPECT_EQ(takeCommandsSent(), Joined({Exchange("AT!DE00B0", 14), Exchange("AT!DE00B1", 14),
                                          Exchange("AT!00E2", 1)}));
}

}  // namespace
}  // namespace diagtest
