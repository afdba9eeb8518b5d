// Registry hives in the text format regedit exports.
//
// Reading: a "REGEDIT4" or "Windows Registry Editor Version 5.00" header; [key] sections and
// [-key] deletions; "name"="string", @="default", dword:, hex:, hex(N): values (hex(2) expand
// strings, hex(7) multi-strings, hex(b) qwords...) and "name"=- deletions; \\ and \" escapes;
// lines ending in "\" continue on the next; ";" comments. UTF-8 (with or without BOM) and
// UTF-16LE files are read. In version 5 files, hex data of string types is UTF-16LE and is kept in
// memory as UTF-8 (what the narrow API returns). A malformed line is recorded in problems as
// "file:line: what" and skipped; the lines after it still count.
//
// Writing: the whole hive in the same format and with the same header and line ends, in UTF-8.
// Comments and the order of keys in the file are not kept (keys come out alphabetically).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/error.h"
#include "platform/sys/fd.h"
#include "platform/sys/hive.h"

namespace plat {

struct HiveFile {
    // The top-level keys (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, ...) are root's subkeys.
    HiveKey root;
    bool version5 = true;
    bool crlf = true;
    // The malformed lines, one "file:line: what" each.
    std::vector<std::string> problems;
};

// Parses text; fileName only labels the problems.
HiveFile parseHive(std::string_view text, const std::string& fileName);
std::string formatHive(const HiveFile& hive);

// Reads and parses path. A missing file is an empty hive (success); an unreadable one gives its
// error (ERROR_DIRECTORY for a directory) and leaves out unchanged.
Error loadHiveFile(const std::string& path, HiveFile& out);
// Replaces path atomically with the formatted hive (atomic_file.h), keeping the owner, group and
// mode & 0666 of the file it replaces (0644 for a new one). Creates a missing folder with mode
// 0755. Refuses, changing nothing: a symbolic link at path (ERROR_STOPPED_ON_SYMLINK), and for
// root a folder that group or others may write to (ERROR_INVALID_SECURITY_DESCR).
Error saveHiveFile(const std::string& path, const HiveFile& hive);

// An exclusive lock on "<hive>.lock" beside the hive, so that programs that change it do so one
// after the other: take it before loading and hold it until saved. acquire() prepares the folder
// as saveHiveFile does; the lock file must be a regular file (it is never followed as a link:
// ERROR_STOPPED_ON_SYMLINK) and is made mode 0600, owned as the hive is (by the effective user
// when there is no hive yet), so that nobody who may not change the hive can hold its lock. It
// waits up to kWaitMs (the platform clock) while another program holds the lock, then fails
// with ERROR_TIMEOUT. The lock ends with the object; the file stays.
class HiveLock {
public:
    static constexpr std::uint32_t kWaitMs = 10000;

    Error acquire(const std::string& hivePath);
    static std::string fileFor(const std::string& hivePath) { return hivePath + ".lock"; }

private:
    UniqueFd fd_;
};

}  // namespace plat
