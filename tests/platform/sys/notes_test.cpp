#include "platform/sys/notes.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace plat
