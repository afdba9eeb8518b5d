#include "diag/diagnostic_dump.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/messages.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "res/string_table.h"
#include "tests/diag/diag_fixture.h"
#include "tests/diag/line_watcher.h"
#include "tests/diag/progress_recorder.h"
#include "tests/platform/sys/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace diagtest {
namespace {

// The virtual clock's start, 1998-03-02 14:05:09, in the local time of the fixture (UTC).
constexpr const char* HEADER = "Monday, March 02, 1998,  14:05:09\r\n";

// Every command of a dump with its continuation CRs, in order.
const std::vector<std::string> DUMP_COMMANDS =
    Joined({Exchange("ATI3"), Exchange("ATI8"), Exchange("AT&V"), Exchange("AT!00E2", 3),
            Exchange("AT!9A00", 95), Exchange("AT!A800", 95), Exchange("AT!AB00", 95),
            Exchange("AT!AE00", 95), Exchange("AT!B100", 95), Exchange("AT!DE00B0", 63),
            Exchange("AT!DE00B1", 63), Exchange("AT!DE00B0", 14), Exchange("AT!DE00B1", 14)});

// The decoded lines of a status record that is all zero but its TEI.
std::string IdleLineBlock(int line, const std::string& tei) {
    return "\r\nLine " + std::to_string(line) +
           " Info:\r\n"
           "Line SPID:\t\r\nLine Number:\t\r\nLine Call Reference:\t\r\nLine EPID:\t\r\n"
           "Layer 3 State:\t00\r\nLine Call Type:\tData 64K\r\nOriginate:\tFALSE\r\n"
           "B Channel:\tB2\r\nSaw Channel ID:\tFALSE\r\nLine Cause:\tNONE\r\n"
           "SPID Requested:\tFALSE\r\nLine Ready:\tFALSE\r\nLink State:\t00\r\n"
           "Layer 2 State:\t00\r\nLine TEI:\t" +
           tei + "\r\n";
}

// The device's replies, one per exchange: the chunks it sent up to and including each one that
// holds "OK" (every reply arrives in chunks of whole rows and results).
std::vector<std::string> RepliesOf(const std::vector<std::string>& chunks) {
    std::vector<std::string> replies(1);
    for (const std::string& chunk : chunks) {
        replies.back() += chunk;
        if (chunk.find("OK") != std::string::npos) replies.emplace_back();
    }
    replies.pop_back();
    return replies;
}

class DiagnosticDumpTest : public DiagTest {
protected:
    void SetUp() override {
        DiagTest::SetUp();
        modem.device().freezeStatus(true);
        std::vector<std::uint8_t> record(110, 0x00);
        record[109] = 0x40;
        modem.device().memory().write(0xDE00, 0, record);
        record[109] = 0x41;
        modem.device().memory().write(0xDE00, 1, record);
        progressBar = CreateWindow(PROGRESS_CLASS, "", WS_VISIBLE, 0, 0, 142, 14, nullptr, 0);
        ASSERT_NE(progressBar, nullptr);
        recorder.emplace(progressBar);
    }
    void TearDown() override {
        recorder.reset();
        DestroyWindow(progressBar);
        DiagTest::TearDown();
    }

    bool dump() { return WriteDiagnosticDump(windowsDir.string() + "\\LINKDIAG.TXT", progressBar); }
    std::filesystem::path dumpFile() const { return windowsDir / "LINKDIAG.TXT"; }

    HWND progressBar = nullptr;
    std::optional<ProgressRecorder> recorder;
};

TEST_F(DiagnosticDumpTest, ReplacesTheFileWithTheDateTheRawRepliesUnderTheirLabelsAndBothLines) {
    WriteWholeFile(dumpFile(), std::string(100'000, 'x'));

    ASSERT_TRUE(dump());

    EXPECT_EQ(takeCommandsSent(), DUMP_COMMANDS);
    const std::vector<std::string> replies = RepliesOf(chunksSent());
    ASSERT_EQ(replies.size(), 13u);
    const char* const labels[] = {"",
                                  "",
                                  "",
                                  "",
                                  "\nQStack Variables Memory:",
                                  "\nTX Frames Memory:",
                                  "",
                                  "\nRX Frames Memory:",
                                  "",
                                  "\nRam Banked Variables 0:",
                                  "\nRam Banked Variables 1:"};
    std::string expected = HEADER;
    for (std::size_t i = 0; i < std::size(labels); ++i) expected += labels[i] + replies[i];
    expected += IdleLineBlock(1, "40") + IdleLineBlock(2, "41");
    EXPECT_EQ(vxtest::fileText(dumpFile()), expected);

    EXPECT_EQ(recorder->positions, (std::vector<int>{10, 10, 20, 40, 60, 80, 90, 100}));
    // Nothing else paints while the dump blocks: each step is on screen as it is reached.
    EXPECT_EQ(recorder->painted, (std::vector<int>{10, 20, 40, 60, 80, 90, 100}));
    EXPECT_EQ(AfxGetApp()->WaitCursorCount(), 0);
}

TEST_F(DiagnosticDumpTest, MemoryDisplaysCoverTheirWholeAreas) {
    ASSERT_TRUE(dump());
    const std::vector<std::string> replies = RepliesOf(chunksSent());
    ASSERT_EQ(replies.size(), 13u);
    const struct {
        std::size_t reply;
        const char* firstRow;
        const char* lastRow;
        const char* beyond;
    } cases[] = {
        {3, "\r\n00E2: ", "\r\n00FA: ", "\r\n0102: "},
        {4, "\r\n9A00: ", "\r\n9CF8: ", "\r\n9D00: "},
        {5, "\r\nA800: ", "\r\nAAF8: ", "\r\nAB00: "},
        {6, "\r\nAB00: ", "\r\nADF8: ", "\r\nAE00: "},
        {7, "\r\nAE00: ", "\r\nB0F8: ", "\r\nB100: "},
        {8, "\r\nB100: ", "\r\nB3F8: ", "\r\nB400: "},
        {9, "\r\nDE00: ", "\r\nDFF8: ", "\r\nE000: "},
        {10, "\r\nDE00: ", "\r\nDFF8: ", "\r\nE000: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstRow);
        EXPECT_TRUE(replies[c.reply].starts_with(c.firstRow));
        EXPECT_NE(replies[c.reply].find(c.lastRow), std::string::npos);
        EXPECT_EQ(replies[c.reply].find(c.beyond), std::string::npos);
    }
}

TEST_F(DiagnosticDumpTest, AnUnreadableLineStatusStillWritesTheFileWithTheLinesHeaderAlone) {
    // Line 2's status read is refused once line 1's has begun; the raw bank 1 display before it
    // still answers.
    int bank0Reads = 0;
    LineWatcher watcher([&](const std::string& line) {
        if (line.ends_with("AT!DE00B0\"") && ++bank0Reads == 2) {
            modem.faults().errorCommands = {"!DE00B1"};
        }
    });
    std::ostream mirror(&watcher);
    modem.transcript().mirrorTo(&mirror);
    expectMessageBoxes(1);

    EXPECT_TRUE(dump());

    modem.transcript().mirrorTo(nullptr);
    const std::string text = vxtest::fileText(dumpFile());
    const std::string tail = "\nRam Banked Variables 1:" + RepliesOf(chunksSent())[10] +
                             IdleLineBlock(1, "40") + "\r\nLine 2 Info:\r\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, StringText(IDS_NO_RESPONSE));
    EXPECT_EQ(recorder->positions.back(), 100);
}

// A folder in the file's place, or a write-protected file (refused for root too): the message
// of a file that cannot be opened, and what is there stays as it was.
TEST_F(DiagnosticDumpTest, AFileThatCannotBeOpenedShowsItsMessage) {
    const struct {
        const char* what;
        bool folder;
    } cases[] = {{"a folder", true}, {"a write-protected file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.folder) {
            std::filesystem::create_directory(dumpFile());
        } else {
            WriteWholeFile(dumpFile(), "kept");
            std::filesystem::permissions(dumpFile(), std::filesystem::perms(0444));
        }
        expectMessageBoxes(1);
        EXPECT_FALSE(dump());
        EXPECT_EQ(takeCommandsSent(), DUMP_COMMANDS);  // the file comes only after every reply
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, StringText(IDS_LOG_OPEN));
        EXPECT_EQ(boxes[0].icon, IDI_EXCLAMATION);
        if (c.folder) {
            EXPECT_TRUE(std::filesystem::is_directory(dumpFile()));
        } else {
            EXPECT_EQ(vxtest::fileText(dumpFile()), "kept");
            EXPECT_EQ(std::filesystem::status(dumpFile()).permissions(),
                      std::filesystem::perms(0444));
        }
        std::filesystem::remove(dumpFile());
        boxes.clear();
    }
}

// A disk that fills up while the dump is written: the message of a failed write, and the
// previous dump is still there, whole, with nothing left beside it.
TEST_F(DiagnosticDumpTest, AFullDiskShowsTheWriteMessageAndKeepsThePreviousDump) {
    const std::string previous = std::string(20'000, 'p');
    WriteWholeFile(dumpFile(), previous);
    expectMessageBoxes(1);
    {
        plat::testing_support::FileSizeLimit full(8192);
        EXPECT_FALSE(dump());
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, StringText(IDS_LOG_WRITE));
    EXPECT_EQ(boxes[0].icon, IDI_EXCLAMATION);
    EXPECT_EQ(vxtest::fileText(dumpFile()), previous);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(windowsDir))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"LINKDIAG.TXT"});
}

// A link planted at the dump's place: the dump replaces the link and the file it pointed to
// keeps its content.
TEST_F(DiagnosticDumpTest, APlantedLinkIsReplacedAndItsTargetKept) {
    const std::filesystem::path victim = windowsDir / "victim";
    WriteWholeFile(victim, "precious");
    std::filesystem::create_symlink(victim, dumpFile());
    ASSERT_TRUE(dump());
    EXPECT_FALSE(std::filesystem::is_symlink(dumpFile()));
    EXPECT_EQ(vxtest::fileText(victim), "precious");
    EXPECT_TRUE(vxtest::fileText(dumpFile()).starts_with(HEADER));
}

// LINKDIAG.TXT holds the numbers and SPIDs: made 0600 by its owner and linked elsewhere, it
// stays 0600 and the link shows the new dump (the folder is the user's own).
TEST_F(DiagnosticDumpTest, TheFileKeepsItsModeAndItsHardLinks) {
    WriteWholeFile(dumpFile(), "the previous dump");
    std::filesystem::permissions(dumpFile(), std::filesystem::perms(0600));
    std::filesystem::permissions(windowsDir, std::filesystem::perms(0700));
    const std::filesystem::path link = windowsDir / "support.txt";
    std::filesystem::create_hard_link(dumpFile(), link);
    ASSERT_TRUE(dump());
    EXPECT_EQ(std::filesystem::status(dumpFile()).permissions(), std::filesystem::perms(0600));
    EXPECT_TRUE(vxtest::fileText(link).starts_with(HEADER));
}

// A command the modem refuses: the dump stops there (its message after the speed fall-back),
// sends nothing more, and leaves the file as it was.
struct RefusedCommand {
    const char* name;
    const char* refused;  // as the device matches it, after "AT"
    std::size_t commandsBefore;
    std::vector<std::string> failedExchange;
    std::vector<int> positions;
    bool oldFile;
};

void PrintTo(const RefusedCommand& c, std::ostream* out) { *out << c.name; }

class RefusedCommandTest : public DiagnosticDumpTest,
                           public ::testing::WithParamInterface<RefusedCommand> {};

TEST_P(RefusedCommandTest, StopsTheDumpAndLeavesTheFileAlone) {
    const RefusedCommand& c = GetParam();
    if (c.oldFile) WriteWholeFile(dumpFile(), "the previous dump");
    modem.faults().errorCommands = {c.refused};
    expectMessageBoxes(1);

    EXPECT_FALSE(dump());

    std::vector<std::string> commands(
        DUMP_COMMANDS.begin(),
        DUMP_COMMANDS.begin() + static_cast<std::ptrdiff_t>(c.commandsBefore));
    commands = Joined({commands, c.failedExchange, c.failedExchange, c.failedExchange});
    EXPECT_EQ(takeCommandsSent(), commands);
    EXPECT_EQ(recorder->positions, c.positions);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, StringText(IDS_NO_RESPONSE));
    if (c.oldFile) {
        EXPECT_EQ(vxtest::fileText(dumpFile()), "the previous dump");
    } else {
        EXPECT_FALSE(std::filesystem::exists(dumpFile()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RefusedCommandTest,
    ::testing::Values(
        RefusedCommand{"Identification", "I3", 0, Exchange("ATI3"), {10}, false},
        RefusedCommand{
            "RxFrames", "!AE00", 3 + 4 + 96 * 3, Exchange("AT!AE00", 95), {10, 10, 20, 40}, true},
        RefusedCommand{"Bank1",
                       "!DE00B1",
                       3 + 4 + 96 * 5 + 64,
                       Exchange("AT!DE00B1", 63),
                       {10, 10, 20, 40, 60, 80, 90},
                       true}),
    [](const ::testing::TestParamInfo<RefusedCommand>& param) { return param.param.name; });

}  // namespace
}  // namespace diagtest
