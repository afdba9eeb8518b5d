// The order in which a replace reaches the disk, seen from the calls the platform layer makes:
// this program puts its own fsync and rename in front of the C library's (the executable's
// symbols come first for every shared library), records them and passes them on.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/sys/atomic_file.h"
#include "platform/sys/hive_file.h"
#include "tests/support/temp_dir.h"

namespace {

bool recording = false;
std::vector<std::string> calls;

std::string pathOf(int fd) {
    char path[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : "?";
}

template <typename Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    if (recording) calls.push_back("fsync " + pathOf(fd));
    return next<int (*)(int)>("fsync")(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    if (recording) calls.push_back(std::string("rename ") + from + " " + to);
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

namespace plat {
namespace {

class WriteOrderTest : public ::testing::Test {
protected:
    // The calls fn made.
    static std::vector<std::string> record(const std::function<Error()>& fn) {
        calls.clear();
        recording = true;
        const Error e = fn();
        recording = false;
        EXPECT_EQ(e, ERROR_SUCCESS);
        return calls;
    }

    vxtest::TempDir temp_;
    const std::string& dir_ = temp_.path();
};

// The new content is on the disk before its name replaces the old file, and the folder after.
TEST_F(WriteOrderTest, TheFileIsFlushedBeforeTheRenameAndTheFolderAfter) {
    const struct {
        const char* name;
        std::function<Error(const std::string&)> write;
    } cases[] = {
        {"LINKDIAG.TXT",
         [](const std::string& path) { return replaceFile(path, "the dump").error; }},
        {"system.reg", [](const std::string& path) { return saveHiveFile(path, HiveFile{}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_ + "/" + c.name;
        for (int round = 0; round < 2; ++round) {  // a new file, then one replaced
            const std::vector<std::string> seen = record([&] { return c.write(path); });
            ASSERT_EQ(seen.size(), 3u) << ::testing::PrintToString(seen);
            const std::string tempPrefix = dir_ + "/." + c.name + std::string(TEMPORARY_MARKER);
            ASSERT_EQ(seen[0].rfind("fsync " + tempPrefix, 0), 0u) << seen[0];
            const std::string temp = seen[0].substr(6);
            EXPECT_EQ(temp.size(), tempPrefix.size() + 6);  // six random characters
            EXPECT_EQ(seen[1], "rename " + temp + " " + path);
            EXPECT_EQ(seen[2], "fsync " + dir_);
        }
    }
}

}  // namespace
}  // namespace plat
