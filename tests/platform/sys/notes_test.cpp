#include "platform/sys/notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat {
namespace {

TEST(Notes, SaidAtOnceWhenNothingHoldsThem) {
    ::testing::internal::CaptureStderr();
    leaveNote("first");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "first\n");
}

// While the screen is up, stderr is under it: the notes wait for the hold to go, then come in
// order, each once, and later notes are said at once again.
TEST(Notes, HeldUntilTheHoldGoesThenSaidInOrderOnce) {
    ::testing::internal::CaptureStderr();
    std::string underTheScreen;
    {
        HeldNotes hold("prog: ");
        leaveNote("one");
        leaveNote("two");
        underTheScreen = ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
    }
    leaveNote("three");
    EXPECT_EQ(underTheScreen, "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "prog: one\nprog: two\nthree\n");

    ::testing::internal::CaptureStderr();
    { HeldNotes again("prog: "); }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A note may quote a file's or a device's bytes: they reach the terminal only as \xNN, held or
// said at once; a held note handed to a receiver comes as it was left (the receiver escapes what
// it writes where).
TEST(Notes, BytesThatWouldActOnTheTerminalAreShownEscaped) {
    ::testing::internal::CaptureStderr();
    leaveNote("lock \x1B[2J\x9B");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "lock \\x1B[2J\\x9B\n");
    ::testing::internal::CaptureStderr();
    {
        HeldNotes hold("prog: ");
        leaveNote("B\xC3\xBCro\r");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "prog: B\xC3\xBCro\\x0D\n");
    std::vector<std::string> said;
    ::testing::internal::CaptureStderr();
    {
        HeldNotes hold([&said](const std::string& note) { said.push_back(note); });
        leaveNote("B\xC3\xBCro\r");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(said, std::vector<std::string>{"B\xC3\xBCro\r"});
}

}  // namespace
}  // namespace plat
