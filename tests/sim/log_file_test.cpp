// The transcript file: always a new file at the path, never written through a link or in place.
#include "sim/log_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace sim {
namespace {

class LogFileTest : public ::testing::Test {
protected:
    vxtest::TempDir temp_;
    std::string dir_ = temp_.path(), path_ = temp_ / "transcript.log", other_ = temp_ / "other";
};

TEST_F(LogFileTest, WritesANewFileThatReplacesALinkAndNeverTheLinksTarget) {
    { std::ofstream(other_) << "someone else's\n"; }
    ASSERT_EQ(::symlink(other_.c_str(), path_.c_str()), 0);
    LogFile log;
    std::string error;
    ASSERT_TRUE(log.open(path_, error)) << error;
    log.stream() << "12 line \"AT\"\n" << std::flush;
    EXPECT_TRUE(log.stream().good());
    struct stat st {};
    ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // Written as it goes, before the file is closed.
    EXPECT_EQ(vxtest::fileText(path_), "12 line \"AT\"\n");
    EXPECT_EQ(vxtest::fileText(other_), "someone else's\n");
}

TEST_F(LogFileTest, ReplacesAnOldFileInsteadOfTruncatingIt) {
    { std::ofstream(path_) << "the last run\n"; }
    ASSERT_EQ(::link(path_.c_str(), other_.c_str()), 0);
    LogFile log;
    std::string error;
    ASSERT_TRUE(log.open(path_, error)) << error;
    log.stream() << "new" << std::flush;
    EXPECT_EQ(vxtest::fileText(path_), "new");
    EXPECT_EQ(vxtest::fileText(other_), "the last run\n");
}

TEST_F(LogFileTest, AFileThatCannotBeMadeIsReportedAndChangesNothing) {
    LogFile log;
    std::string error;
    EXPECT_FALSE(log.open(dir_ + "/missing/transcript.log", error));
    EXPECT_NE(error.find(dir_ + "/missing"), std::string::npos) << error;
    // A directory at the path stays.
    ASSERT_EQ(::mkdir(path_.c_str(), 0755), 0);
    error.clear();
    EXPECT_FALSE(log.open(path_, error));
    EXPECT_FALSE(error.empty());
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ASSERT_EQ(::rmdir(path_.c_str()), 0);
    // No temporary file is left behind.
    ASSERT_EQ(::rmdir(dir_.c_str()), 0);
    ASSERT_EQ(::mkdir(dir_.c_str(), 0700), 0);
}

}  // namespace
}  // namespace sim
