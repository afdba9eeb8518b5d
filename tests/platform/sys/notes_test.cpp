#include "platform/sys/notes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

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
// said at once, and a held note goes to the stream given.
TEST(Notes, BytesThatWouldActOnTheTerminalAreShownEscaped) {
    ::testing::internal::CaptureStderr();
    leaveNote("lock \x1B[2J\x9B");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "lock \\x1B[2J\\x9B\n");
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    {
        HeldNotes hold("prog: ", out);
        leaveNote("B\xC3\xBCro\r");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(out.str(), "prog: B\xC3\xBCro\\x0D\n");
}

}  // namespace
}  // namespace plat
