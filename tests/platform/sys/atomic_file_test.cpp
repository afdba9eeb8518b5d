#include "platform/sys/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/sys/fd.h"
#include "platform/sys/virtual_clock.h"
#include "tests/platform/sys/as_nobody.h"
#include "tests/platform/sys/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// The members build on each other: temp_ makes the folder, dir_ refers to its path and file_ is
// put together from dir_. They are initialised in the order declared, so that order must stay.
class ReplaceFileTest : public ::testing::Test {
protected:
    // The names in the folder: after any replace only the file itself, no temporary one.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            out.push_back(e.path().filename().string());
        // A directory iterator gives entries in no particular order; sorting makes two listings
        // comparable.
        std::sort(out.begin(), out.end());
        return out;
    }

    vxtest::TempDir temp_;
    const std::string& dir_ = temp_.path();
    const std::string file_ = dir_ + "/LINKDIAG.TXT";
};

TEST_F(ReplaceFileTest, ReplacesAnOlderLongerFileThroughABackslashPath) {
    // The old content is 1000 bytes and the new one 5, so writing over it without truncating would
    // leave 995 old bytes behind and fail the text check.
    std::ofstream(file_) << std::string(1000, 'o');
    // The backslash before the file name has to act as a separator. Taken literally it would
    // become part of a file name, which names() below would show as a second entry.
    const ReplaceResult r = replaceFile(dir_ + "\\LINKDIAG.TXT", "new\r\n");
    EXPECT_EQ(r.error, ERROR_SUCCESS);
    EXPECT_EQ(vxtest::fileText(file_), "new\r\n");
    EXPECT_EQ(names(), std::vector<std::string>{"LINKDIAG.TXT"});
}

TEST_F(ReplaceFileTest, ABackslashInTheDirectorysNameStaysInIt) {
    // On Linux a backslash is an ordinary character in a name, so this is one folder called
    // "state\veltrix". Turning each backslash of the path into a slash would look for a folder
    // veltrix inside state, and neither exists.
    const std::string dir = dir_ + "/state\\veltrix";
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    const ReplaceResult r = replaceFile(dir + "\\LINKDIAG.TXT", "new");
    EXPECT_EQ(r.error, ERROR_SUCCESS);
    EXPECT_EQ(vxtest::fileText(dir + "/LINKDIAG.TXT"), "new");
}

TEST_F(ReplaceFileTest, NewFileGetsTheModeLessTheUmask) {
    // The umask belongs to the whole process, so it is put back before the first ASSERT, which may
    // leave the test early.
    const mode_t old = ::umask(027);
    const ReplaceResult r = replaceFile(file_, "x");
    ::umask(old);
    ASSERT_EQ(r.error, ERROR_SUCCESS);
    // Umask 027 takes away group write and all rights of others: 0644 & ~027 = 0640.
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms(0640));
}

// What someone planted at the file's place is replaced; what it pointed to stays as it was.
TEST_F(ReplaceFileTest, PlantedLinkOrFifoIsReplacedNotWrittenThrough) {
    const std::string victim = dir_ + "/victim";
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "fifo" : "link");
        std::ofstream(victim) << "precious";
        UniqueFd reader;
        if (fifo) {
            ASSERT_EQ(::mkfifo(file_.c_str(), 0666), 0);
            // With a reader a blind open would not hang but write into the pipe.
            reader.reset(::open(file_.c_str(), O_RDONLY | O_NONBLOCK));
        } else {
            ASSERT_EQ(::symlink(victim.c_str(), file_.c_str()), 0);
        }
        // Success is expected in both rounds: without refuseLink a link is no reason to refuse, it
        // is simply displaced by the new file.
        ASSERT_EQ(replaceFile(file_, "the dump").error, ERROR_SUCCESS);
        EXPECT_EQ(vxtest::fileText(victim), "precious");
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(file_)));  // reading a FIFO would block
        EXPECT_EQ(vxtest::fileText(file_), "the dump");
        // Clears the place for the next round, where mkfifo would fail with EEXIST if the name
        // were still taken.
        fs::remove(file_);
    }
}

// Root writes into a folder where anyone may plant names (sticky, like /tmp).
TEST_F(ReplaceFileTest, RootDoesNotOverwriteTheFileAnotherUsersLinkPointsTo) {
    if (!testing_support::runningAsRoot()) GTEST_SKIP() << "needs root";
    const std::string shared = dir_ + "/shared";
    const std::string secret = dir_ + "/secret";
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    // The mode given to mkdir is cut by the umask, that of chmod is not, so the sticky 01777 is
    // set in a second step. Opening dir_ to 0755 then lets nobody pass through it to the shared
    // folder.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    std::ofstream(secret) << "root only";
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    // The link has to be made by nobody, so that it belongs to another user than the root process
    // that replaces it.
    ASSERT_EQ(testing_support::runAsNobody("ln -s " + secret + " " + shared + "/LINKDIAG.TXT"), 0);

    ASSERT_EQ(replaceFile(shared + "/LINKDIAG.TXT", "the dump").error, ERROR_SUCCESS);
    EXPECT_EQ(vxtest::fileText(secret), "root only");
    EXPECT_EQ(vxtest::fileText(shared + "/LINKDIAG.TXT"), "the dump");
    // lstat looks at the entry itself; stat would follow a link left in place and report the
    // secret file, which is also regular and root's.
    struct stat st {};
    ASSERT_EQ(::lstat((shared + "/LINKDIAG.TXT").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, 0u);
}

// A full disk: the write fails part way. The old file must survive whole.
TEST_F(ReplaceFileTest, FailedWriteKeepsThePreviousFileAndLeavesNoTemporary) {
    std::ofstream(file_) << "the previous dump";
    ReplaceResult r;
    {
        // The 100,000 bytes cross the limit of 8192, so the write breaks off after a part of the
        // content. The limit holds for the whole process, hence the inner scope: it is lifted
        // before the checks run.
        testing_support::FileSizeLimit full(8192);
        r = replaceFile(file_, std::string(100'000, 'n'));
    }

    EXPECT_EQ(r.error, ERROR_HANDLE_DISK_FULL);
    // writeFailed tells a write that broke off from a target that was refused, for which the next
    // test expects false.
    EXPECT_TRUE(r.writeFailed);
    EXPECT_EQ(vxtest::fileText(file_), "the previous dump");
    EXPECT_EQ(names(), std::vector<std::string>{"LINKDIAG.TXT"});
}

TEST_F(ReplaceFileTest, WhatCannotBeReplacedIsLeftAlone) {
    fs::create_directory(dir_ + "/folder");
    std::ofstream(dir_ + "/folder/inside") << "x";
    std::ofstream(dir_ + "/readonly") << "keep";
    ASSERT_EQ(::chmod((dir_ + "/readonly").c_str(), 0444), 0);
    ASSERT_EQ(::symlink("readonly", (dir_ + "/link").c_str()), 0);
    // Used for the link case alone. With default options a link is replaced, as the planted link
    // test shows.
    ReplaceOptions refuseLink;
    refuseLink.refuseLink = true;
    struct Case {
        std::string path;
        ReplaceOptions options;
        Error expected;
    } cases[] = {
        {dir_ + "/folder", {}, ERROR_DIRECTORY},
        {dir_ + "/missing/LINKDIAG.TXT", {}, ERROR_PATH_NOT_FOUND},
        {dir_ + "/link", refuseLink, ERROR_STOPPED_ON_SYMLINK},
        // Write-protected: refused for root too, whom an open for writing would let through.
        {dir_ + "/readonly", {}, ERROR_ACCESS_DENIED},
    };
    // Taken after the setup, so that the comparison at the end catches a stray temporary as well
    // as a "missing" folder made on the way.
    const auto before = names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ReplaceResult r = replaceFile(c.path, "new", c.options);
        EXPECT_EQ(r.error, c.expected);
        EXPECT_FALSE(r.writeFailed);
    }
    EXPECT_EQ(names(), before);
    EXPECT_EQ(vxtest::fileText(dir_ + "/readonly"), "keep");
    EXPECT_TRUE(fs::is_symlink(dir_ + "/link"));
    EXPECT_TRUE(fs::exists(dir_ + "/folder/inside"));
    EXPECT_EQ(fs::status(dir_ + "/readonly").permissions(), fs::perms(0444));
}

// A writer killed between making its temporary file and the rename leaves
// ".<name>.~vxtmp.XXXXXX" behind. The next replace removes those that are ours and older than a
// minute (platform time); nothing else, whatever its name.
TEST_F(ReplaceFileTest, StaleTemporariesOfAKilledWriterGoAndNothingElse) {
    const std::int64_t now = RealClock().epochMs();
    VirtualClock clock(now);
    ClockScope scope(clock);
    enum Kind { File, Link, Folder, FileOfNobody };
    const struct {
        const char* name;
        Kind kind;
        int ageS;
        bool removed;
    } cases[] = {
        {".LINKDIAG.TXT.~vxtmp.aZ09xq", File, 120, true},
        {".LINKDIAG.TXT.~vxtmp.young1", File, 30, false},
        {".LINKDIAG.TXT.~vxtmp.short", File, 120, false},
        {".LINKDIAG.TXT.~vxtmp.toolong", File, 120, false},
        {".LINKDIAG.TXT.~vxtmp.ab-123", File, 120, false},
        {".LINKDIAG.TXT.~vxtmp.", File, 120, false},
        {"LINKDIAG.TXT.~vxtmp.abc123", File, 120, false},
        {".OTHER.TXT.~vxtmp.abc123", File, 120, false},
        {"_LINKDIAG.TXT.~vxtmp.abc123", File, 120, false},
        {".LINKDIAG.TXT.~vxtmq.abc123", File, 120, false},
        // A person's files of the same shape, without the marker.
        {".LINKDIAG.TXT.backup", File, 120, false},
        {".LINKDIAG.TXT.before", File, 120, false},
        {".LINKDIAG.TXT.2026ok", File, 120, false},
        {".LINKDIAG.TXT.~vxtmp.link12", Link, 120, false},
        {".LINKDIAG.TXT.~vxtmp.fold12", Folder, 120, false},
        {".LINKDIAG.TXT.~vxtmp.nobody", FileOfNobody, 120, false},
    };
    for (const auto& c : cases) {
        const std::string path = dir_ + "/" + c.name;
        if (c.kind == FileOfNobody && !testing_support::runningAsRoot()) continue;
        if (c.kind == Link) {
            ASSERT_EQ(::symlink("LINKDIAG.TXT", path.c_str()), 0);
        } else if (c.kind == Folder) {
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        } else {
            std::ofstream(path) << "part of a dump";
        }
        if (c.kind == FileOfNobody) {
            ASSERT_EQ(::lchown(path.c_str(), testing_support::kNobody, testing_support::kNobody),
                      0);
        }
        const timespec when[2] = {{now / 1000 - c.ageS, 0}, {now / 1000 - c.ageS, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), when, AT_SYMLINK_NOFOLLOW), 0);
    }
    ASSERT_EQ(replaceFile(file_, "the dump").error, ERROR_SUCCESS);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == FileOfNobody && !testing_support::runningAsRoot()) continue;
        EXPECT_EQ(fs::exists(fs::symlink_status(dir_ + "/" + c.name)), !c.removed);
    }
    // Half a minute on, the young one is stale too.
    clock.sleepMs(31'000);
    ASSERT_EQ(replaceFile(file_, "the next dump").error, ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(dir_ + "/.LINKDIAG.TXT.~vxtmp.young1"));
    EXPECT_TRUE(fs::exists(dir_ + "/.LINKDIAG.TXT.~vxtmp.short"));
    EXPECT_TRUE(fs::exists(dir_ + "/.LINKDIAG.TXT.backup"));
}

// An existing file keeps what it is with the in-place option (the dump's): its owner, its mode,
// its hard links where nobody else can have made them; a user who may write it but not the
// folder, or who cannot give its owner, writes it in place.
TEST_F(ReplaceFileTest, AnExistingFileKeepsItsOwnerModeAndLinks) {
    const ReplaceOptions options{.keepOwnerAndMode = true, .inPlaceWhereNeeded = true};
    const bool root = testing_support::runningAsRoot();
    const unsigned me = ::geteuid();
    const unsigned nobody = testing_support::kNobody;
    const struct Case {
        const char* what;
        bool needsRoot;
        mode_t folderMode;
        unsigned fileOwner;  // as root: chowned to it
        mode_t fileMode;
        bool linked;    // a second hard link "LINK.TXT" beside it
        bool asNobody;  // written by nobody (as root only)
        bool linkGetsNewText;
    } cases[] = {
        {"own 0600", false, 0700, me, 0600, false, false, false},
        {"own 0640", false, 0755, me, 0640, false, false, false},
        {"nobody's, written by root", true, 0755, nobody, 0640, false, false, false},
        {"linked in a private folder", false, 0700, me, 0600, true, false, true},
        // Another user may have made the link: it keeps the old text, the file is replaced.
        {"linked in a shared folder", true, 01777, me, 0600, true, false, false},
        {"nobody's in a folder nobody may not write", true, 0755, nobody, 0600, false, true, false},
        {"root's, writable by nobody", true, 01777, 0, 0666, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) continue;
        vxtest::TempDir temp;
        const std::string folder = temp.path() + "/windows";
        const std::string file = folder + "/LINKDIAG.TXT";
        const std::string link = folder + "/LINK.TXT";
        ASSERT_EQ(::chmod(temp.path().c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        std::ofstream(file) << "the previous dump";
        if (c.linked) {
            ASSERT_EQ(::link(file.c_str(), link.c_str()), 0);
        }
        if (root) {
            ASSERT_EQ(::chown(file.c_str(), c.fileOwner, c.fileOwner), 0);
        }
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

        Error error = ERROR_SUCCESS;
        if (c.asNobody) {
            const testing_support::NobodysRun run = testing_support::runAsNobody([&] {
                return testing_support::NobodysRun{
                    static_cast<int>(replaceFile(file, "the dump", options).error), ""};
            });
            error = static_cast<Error>(run.status);
        } else {
            error = replaceFile(file, "the dump", options).error;
        }
        EXPECT_EQ(error, ERROR_SUCCESS);
        EXPECT_EQ(vxtest::fileText(file), "the dump");
        struct stat st {};
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.fileMode);
        EXPECT_EQ(st.st_uid, root ? c.fileOwner : me);
        if (c.linked) {
            EXPECT_EQ(vxtest::fileText(link), c.linkGetsNewText ? "the dump" : "the previous dump");
            EXPECT_EQ(st.st_nlink, c.linkGetsNewText ? 2u : 1u);
        }
        // No temporary file is left.
        std::size_t names = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++names;
        EXPECT_EQ(names, c.linked ? 2u : 1u);
    }
}

// Written in place, a full disk puts the old text back.
TEST_F(ReplaceFileTest, AFailedWriteInPlaceKeepsTheOldText) {
    ASSERT_EQ(::chmod(dir_.c_str(), 0700), 0);
    std::ofstream(file_) << "the previous dump";
    ASSERT_EQ(::link(file_.c_str(), (dir_ + "/LINK.TXT").c_str()), 0);
    ReplaceResult r;
    {
        testing_support::FileSizeLimit full(8192);
        r = replaceFile(file_, std::string(100'000, 'n'),
                        {.keepOwnerAndMode = true, .inPlaceWhereNeeded = true});
    }
    EXPECT_EQ(r.error, ERROR_HANDLE_DISK_FULL);
    EXPECT_TRUE(r.writeFailed);
    EXPECT_EQ(vxtest::fileText(file_), "the previous dump");
    EXPECT_EQ(vxtest::fileText(dir_ + "/LINK.TXT"), "the previous dump");
}

}  // namespace
}  // namespace plat
