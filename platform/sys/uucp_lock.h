// UUCP lock files (LCK..<name> holding the owner's pid), which serial programs on Linux use to
// keep off each other's ports. A device has every name those programs give it: LCK..<basename>,
// and for a path below /dev with folders, LCK..<that path with "/" as "_"> as minicom names it.
// A port named through a link also gets the link's names, so that programs given the link see
// us: its path below /dev with "/" as "_" when it has folders there (one per link), which
// decides like the device's names; and its bare basename, which two links of one base name to
// two ports share. That one is made when it is free or stale, but one held by another program
// refuses nothing: it may be another port's, and the device's own names decide.
//
// acquire() fails with ERROR_ACCESS_DENIED ("in use") unless every name is free or its lock is
// stale. A lock is stale only when its owner is known and dead: a pid in ASCII ("%10d\n") or, in
// old-style locks, a binary int, naming no live process. A lock of a live process, an empty or
// unreadable one, and anything that is not a regular file (a link, a FIFO) is left alone and the
// port is in use. Lock entries are opened with O_NONBLOCK|O_NOFOLLOW, so nothing planted there
// can hang or redirect the check. A live owner that refuses the port is named in a note
// (notes.h): the file, its pid and its program (/proc/PID/comm, where readable), and kept for
// lastPortHolder(). When no live program holds what refuses the port (a lock that names no
// process, something that is no lock file, a dead owner's lock we may not take over in a sticky
// folder), the note names the file, its pid, and who may remove it.
//
// A lock is made as a temporary file holding our pid and linked into place, so it appears whole
// or not at all; a stale lock is swapped for ours atomically (RENAME_EXCHANGE), and when what was
// swapped out is not the lock found stale, it is swapped back and the port is in use. So two
// programs taking over one stale lock cannot both believe they hold the port.
//
// Where no lock directory takes a file (an ordinary user on some systems) the port is opened
// without a lock file: flock still keeps two programs apart. Any other failure to make the lock
// is an error. The destructor removes the locks we made.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/error.h"

namespace plat {

// The process whose lock refuses a port; program is "" where the system does not show it.
struct PortHolder {
    int pid = 0;
    std::string program;
};

// The live holder of the lock that refused this thread's last acquire(); none when that acquire
// succeeded or no live process was named.
std::optional<PortHolder> lastPortHolder();

class UucpLock {
public:
    UucpLock() = default;
    ~UucpLock();
    UucpLock(const UucpLock&) = delete;
    UucpLock& operator=(const UucpLock&) = delete;

    // Takes the lock of every name of every device path: devicePaths[0] is the device, the
    // others the links it was named through. Checks every directory and creates each lock in the
    // first directory that takes it. On failure no lock of ours is left.
    Error acquire(const std::vector<std::string>& directories,
                  const std::vector<std::string>& devicePaths);
    // The lock files we hold.
    const std::vector<std::string>& paths() const { return paths_; }

    // The directories serial programs put their locks in.
    static std::vector<std::string> systemDirectories();

private:
    // A name that refuses nothing (a link's bare basename) is only taken when it can be.
    Error acquireName(const std::vector<std::string>& directories, const std::string& name,
                      bool decides);
    void release();

    std::vector<std::string> paths_;
};

}  // namespace plat
