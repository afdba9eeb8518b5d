// UUCP lock files (LCK..<device basename> holding the owner's pid), which serial programs on
// Linux use to keep off each other's ports.
//
// acquire() fails with ERROR_ACCESS_DENIED while a live process holds the lock; a lock whose
// process is gone, or whose content is not a pid, is stale and is replaced. Where no lock
// directory is writable (an ordinary user on some systems) the port is opened without a lock
// file: flock still keeps two programs apart. The destructor removes the lock we created.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/error.h"

namespace plat {

class UucpLock {
public:
    UucpLock() = default;
    ~UucpLock();
    UucpLock(const UucpLock&) = delete;
    UucpLock& operator=(const UucpLock&) = delete;

    // Checks every directory for a live lock on devicePath, then creates ours in the first
    // directory that takes it.
    Error acquire(const std::vector<std::string>& directories, std::string_view devicePath);
    // The lock file we hold, or "" for none.
    const std::string& path() const { return path_; }

    // The directories serial programs put their locks in.
    static std::vector<std::string> systemDirectories();

private:
    std::string path_;
};

}  // namespace plat
