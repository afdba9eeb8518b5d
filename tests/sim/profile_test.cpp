/*
 * Checks how a modem profile is turned into text and back, and how that text is kept in a file.
 * The Profile tests encode a sample, damage the text in one place at a time and expect decoding to
 * refuse it without touching the result. The store tests save and load the same sample in a fresh
 * temporary directory, and look at the file system itself to see that a save puts a new file in
 * place of the old one.
 */
#include "sim/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "sim/profile_store.h"
#include "tests/support/temp_dir.h"

namespace sim {
namespace {

Profile sample() {
    Profile p;
    p.echo = false;
    p.verbose = false;
    p.switchType = 128;
    // The entries are slots 4 to 7 in order, so "123" is written as z4=123. The blank second one
    // shows that an empty number survives the round trip.
    p.numbers = {"123", "", "4567", "89"};
    return p;
}

TEST(Profile, EncodesAndDecodesEverySetting) {
    Profile back;
    std::string error;
    ASSERT_TRUE(Profile::decode(sample().encode(), back, error)) << error;
    EXPECT_EQ(back, sample());
}

TEST(Profile, RefusesABadTextAndLeavesTheProfileUnchanged) {
    const std::string good = sample().encode();
    // Edits a copy of valid text in one place, so that a refusal can be put down to that edit. The
    // text to replace must occur in the encoded sample: otherwise find gives npos and replace
    // throws.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const std::string cases[] = {
        replaced("switch=128", "switch=3"),
        replaced("switch=128", "switch=256"),
        replaced("switch=128", "switch=12x"),
        replaced("echo=0", "echo=2"),
        replaced("z4=123", "z4=12\t3"),
        replaced("z4=123", "z4=1234567890123456789"),
        replaced("z4=123\n", ""),
        replaced("z4=123", "z8=123"),
        replaced("verbose=0", "verbose"),
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        Profile p;
        std::string error;
        EXPECT_FALSE(Profile::decode(text, p, error));
        EXPECT_FALSE(error.empty());
        // The sample differs from the factory settings, so a decoder that wrote values as it went,
        // and failed later, would leave a trace here.
        EXPECT_EQ(p, Profile{});
    }
}

TEST(Profile, KnowsTheValidSwitchTypesAndStoredNumbers) {
    for (int code = -1; code <= 300; ++code) {
        const bool singleBit = code == 1 || code == 2 || code == 4 || code == 8 || code == 16 ||
                               code == 32 || code == 64 || code == 128;
        EXPECT_EQ(isSwitchType(code), singleBit) << code;
    }
    EXPECT_TRUE(isStoredNumber(""));
    EXPECT_TRUE(isStoredNumber("012345678901234567"));
    EXPECT_FALSE(isStoredNumber("0123456789012345678"));
    EXPECT_TRUE(isStoredNumber("555 1234"));
    // 23 characters but only 12 digits. Letters, brackets and spaces are accepted; the digits and
    // the total length have separate limits.
    EXPECT_TRUE(isStoredNumber("01-555-1234-00 (line 1)"));
    EXPECT_FALSE(isStoredNumber("01-555-1234-00 (line one)"));  // 25 characters
    EXPECT_FALSE(isStoredNumber("555\t1234"));
}

class ProfileStoreTest : public ::testing::Test {
protected:
    std::string contents() { return vxtest::fileText(path_); }

    vxtest::TempDir temp_;
    // Must stay declared after temp_, because members are initialised in order of declaration and
    // this one is built from the directory's path.
    std::string path_ = temp_ / "modem.state";
};

TEST_F(ProfileStoreTest, SavesAndLoadsTheProfile) {
    std::string error;
    ASSERT_TRUE(saveProfile(path_, sample(), error)) << error;
    Profile p;
    bool found = false;
    ASSERT_TRUE(loadProfile(path_, p, found, error)) << error;
    EXPECT_TRUE(found);
    EXPECT_EQ(p, sample());
    // Saving goes through a file with this suffix; a non-zero result from access means that none
    // is left behind.
    EXPECT_NE(::access((path_ + ".tmp").c_str(), F_OK), 0);
}

TEST_F(ProfileStoreTest, AMissingFileIsNoErrorAndChangesNothing) {
    Profile p = sample();
    // Starts as true so that the test fails unless loadProfile clears it for a missing file.
    bool found = true;
    std::string error;
    EXPECT_TRUE(loadProfile(path_, p, found, error));
    EXPECT_FALSE(found);
    EXPECT_EQ(p, sample());
}

TEST_F(ProfileStoreTest, ACorruptFileIsReportedAndKept) {
    { std::ofstream(path_) << "echo=1\ngarbage\n"; }
    Profile p;
    bool found = false;
    std::string error;
    EXPECT_FALSE(loadProfile(path_, p, found, error));
    EXPECT_NE(error.find(path_), std::string::npos);
    EXPECT_EQ(p, Profile{});
    EXPECT_EQ(contents(), "echo=1\ngarbage\n");
}

TEST_F(ProfileStoreTest, AFailedSaveChangesNothing) {
    // A directory where the file should be: refused, and the directory is left alone.
    ASSERT_EQ(::mkdir(path_.c_str(), 0755), 0);
    std::string error;
    EXPECT_FALSE(saveProfile(path_, sample(), error));
    EXPECT_NE(error.find(path_), std::string::npos) << error;
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // rmdir succeeds on an empty directory alone, so this also shows that the failed save left
    // nothing inside.
    ASSERT_EQ(::rmdir(path_.c_str()), 0);
}

TEST_F(ProfileStoreTest, ASaveReplacesTheFileAndNeitherFollowsALinkNorWritesInPlace) {
    const std::string other = temp_ / "other";
    { std::ofstream(other) << "someone else's\n"; }
    // A symbolic link at the path: replaced by the new file, its target untouched.
    ASSERT_EQ(::symlink(other.c_str(), path_.c_str()), 0);
    std::string error;
    ASSERT_TRUE(saveProfile(path_, sample(), error)) << error;
    struct stat st {};
    // lstat looks at the link itself. stat would follow it and report a regular file even if the
    // link were still there.
    ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(contents(), sample().encode());
    // A second name of the old file keeps the old text: the file was not truncated in place.
    ASSERT_EQ(::unlink(other.c_str()), 0);
    // Now both names refer to one file. Writing in place would change the text under both, while a
    // new file moved to path_ leaves the old text reachable through the other name.
    ASSERT_EQ(::link(path_.c_str(), other.c_str()), 0);
    ASSERT_TRUE(saveProfile(path_, Profile{}, error)) << error;
    EXPECT_EQ(contents(), Profile{}.encode());
    EXPECT_EQ(vxtest::fileText(other), sample().encode());
}

}  // namespace
}  // namespace sim
