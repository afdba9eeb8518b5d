// The mode and owner of every file and folder the programs create, whatever the umask: what
// others may read, what nobody else may touch.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/sys/atomic_file.h"
#include "platform/sys/hive_file.h"
#include "platform/sys/uucp_lock.h"
#include "platform/sys/windows_directory.h"
#include "tests/support/temp_dir.h"

namespace plat {
namespace {

// Each row of the table makes one file or folder and returns its path; the loop below does this in
// a new temporary folder for each umask and compares what lstat reports.
TEST(FileModes, EveryFileTheProgramsCreateHasItsModeAndOwnerWhateverTheUmask) {
    const char* oldState = std::getenv("XDG_STATE_HOME");
    // Copied, since the pointer from getenv may no longer be valid once the variable is changed.
    const std::optional<std::string> savedState =
        oldState != nullptr ? std::optional<std::string>(oldState) : std::nullopt;
    const char* oldWindir = std::getenv("VELTRIX_WINDIR");
    const std::optional<std::string> savedWindir =
        oldWindir != nullptr ? std::optional<std::string>(oldWindir) : std::nullopt;
    unsetenv("VELTRIX_WINDIR");
    // The locks are files while held.
    std::optional<UucpLock> uucpLock;
    // The locks live outside the functions that take them: released on return, they could take
    // their files away before the loop looks at them.
    std::optional<HiveLock> hiveLock;
    // The mode is a function of the umask, but just the dump uses it: 0644 & ~077 = 0600. The
    // other rows give a fixed mode, so the UUCP lock must be 0644 even under umask 077.
    const struct {
        const char* what;
        // Makes it in dir and gives its path ("" when that failed).
        std::function<std::string(const std::string& dir)> make;
        // Its mode under the umask.
        std::function<mode_t(mode_t umask)> mode;
    } rows[] = {
        {"UUCP lock",
         [&uucpLock](const std::string& dir) {
             uucpLock.emplace();
             return uucpLock->acquire({dir}, {"/dev/ttyVX7"}) == ERROR_SUCCESS
                        ? dir + "/LCK..ttyVX7"
                        : "";
         },
         [](mode_t) { return mode_t{0644}; }},
        {"hive folder",
         [](const std::string& dir) {
             // Neither etc nor etc/veltrix exists in the new folder, so saving the hive has to
             // make them; the row looks at the inner one.
             return saveHiveFile(dir + "/etc/veltrix/system.reg", HiveFile{}) == ERROR_SUCCESS
                        ? dir + "/etc/veltrix"
                        : "";
         },
         [](mode_t) { return mode_t{0755}; }},
        {"hive",
         [](const std::string& dir) {
             return saveHiveFile(dir + "/system.reg", HiveFile{}) == ERROR_SUCCESS
                        ? dir + "/system.reg"
                        : "";
         },
         [](mode_t) { return mode_t{0644}; }},
        {"hive lock",
         [&hiveLock](const std::string& dir) {
             hiveLock.emplace();
             return hiveLock->acquire(dir + "/system.reg") == ERROR_SUCCESS
                        ? HiveLock::fileFor(dir + "/system.reg")
                        : "";
         },
         [](mode_t) { return mode_t{0600}; }},
        {"state folder",
         [](const std::string& dir) {
             // Takes effect because VELTRIX_WINDIR was unset above. windowsDirectory gives an
             // empty string when it fails, which fits the convention of make.
             setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
             return windowsDirectory();
         },
         [](mode_t) { return mode_t{0700}; }},
        {"dump",
         [](const std::string& dir) {
             return replaceFile(dir + "/LINKDIAG.TXT", "dump").error == ERROR_SUCCESS
                        ? dir + "/LINKDIAG.TXT"
                        : "";
         },
         [](mode_t umask) { return static_cast<mode_t>(0644 & ~umask); }},
    };
    // Umask 0 shows modes that would come out too wide, such as a state folder open to others; 077
    // shows those that would come out too narrow.
    for (const mode_t umask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        vxtest::TempDir temp;
        // The locks outlive the temporary folder of their round, so those of the round before are
        // dropped before new ones are taken.
        uucpLock.reset();
        hiveLock.reset();
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.what) + ", umask " + std::to_string(umask));
            // The umask is changed around the one call that makes the file and put back before any
            // check can leave the test.
            const mode_t old = ::umask(umask);
            const std::string path = row.make(temp.path());
            ::umask(old);
            ASSERT_FALSE(path.empty());
            struct stat st {};
            ASSERT_EQ(::lstat(path.c_str(), &st), 0);
            // The mask 07777 keeps the setuid, setgid and sticky bits, so a stray one of these
            // fails the comparison as well.
            EXPECT_EQ(st.st_mode & 07777, row.mode(umask));
            EXPECT_EQ(st.st_uid, ::geteuid());
            EXPECT_EQ(st.st_gid, ::getegid());
        }
    }
    // XDG_STATE_HOME still names a temporary folder that is gone by now; later tests in this
    // process must not inherit it.
    for (const auto& [name, value] :
         {std::pair{"XDG_STATE_HOME", savedState}, std::pair{"VELTRIX_WINDIR", savedWindir}}) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
}

}  // namespace
}  // namespace plat
