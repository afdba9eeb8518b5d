// Error codes of the platform layer, numbered as Win32 numbers them, so that the system can pass
// them on unchanged and compare them with the codes its messages are chosen by.
//
// Every errno the layer meets maps to one of these (errorFromErrno); 0 is success.
//
// Serial ports: ERROR_ACCESS_DENIED means only "held by another program". A port the user may not
// open (EACCES/EPERM, e.g. not in the dialout group) gives ERROR_PRIVILEGE_NOT_HELD instead, and a
// vanished device ERROR_DEVICE_NOT_CONNECTED.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

using Error = std::uint32_t;

inline constexpr Error ERROR_SUCCESS = 0;
inline constexpr Error ERROR_INVALID_FUNCTION = 1;
inline constexpr Error ERROR_FILE_NOT_FOUND = 2;
inline constexpr Error ERROR_PATH_NOT_FOUND = 3;
inline constexpr Error ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr Error ERROR_ACCESS_DENIED = 5;  // a serial port held by another program
inline constexpr Error ERROR_INVALID_HANDLE = 6;
inline constexpr Error ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr Error ERROR_BAD_FORMAT = 11;
inline constexpr Error ERROR_INVALID_ACCESS = 12;
inline constexpr Error ERROR_INVALID_DATA = 13;
inline constexpr Error ERROR_OUTOFMEMORY = 14;
inline constexpr Error ERROR_WRITE_PROTECT = 19;
inline constexpr Error ERROR_BAD_UNIT = 20;
inline constexpr Error ERROR_NOT_READY = 21;
inline constexpr Error ERROR_BAD_COMMAND = 22;
inline constexpr Error ERROR_WRITE_FAULT = 29;
inline constexpr Error ERROR_READ_FAULT = 30;
inline constexpr Error ERROR_GEN_FAILURE = 31;
inline constexpr Error ERROR_SHARING_VIOLATION = 32;
inline constexpr Error ERROR_HANDLE_DISK_FULL = 39;
inline constexpr Error ERROR_NOT_SUPPORTED = 50;
inline constexpr Error ERROR_FILE_EXISTS = 80;
inline constexpr Error ERROR_INVALID_PARAMETER = 87;
inline constexpr Error ERROR_BROKEN_PIPE = 109;
inline constexpr Error ERROR_DISK_FULL = 112;
inline constexpr Error ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr Error ERROR_INVALID_NAME = 123;
inline constexpr Error ERROR_DIR_NOT_EMPTY = 145;
inline constexpr Error ERROR_BUSY = 170;
inline constexpr Error ERROR_ALREADY_EXISTS = 183;
inline constexpr Error ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr Error ERROR_MORE_DATA = 234;
inline constexpr Error ERROR_NO_MORE_ITEMS = 259;
inline constexpr Error ERROR_DIRECTORY = 267;           // a directory where a file was expected
inline constexpr Error ERROR_STOPPED_ON_SYMLINK = 681;  // a symbolic link that is not followed
inline constexpr Error ERROR_OPERATION_ABORTED = 995;
inline constexpr Error ERROR_IO_DEVICE = 1117;
inline constexpr Error ERROR_DEVICE_NOT_CONNECTED = 1167;
inline constexpr Error ERROR_PRIVILEGE_NOT_HELD = 1314;
inline constexpr Error ERROR_INVALID_SECURITY_DESCR = 1338;  // a folder others may write to
inline constexpr Error ERROR_BADDB = 1009;
inline constexpr Error ERROR_BADKEY = 1010;
inline constexpr Error ERROR_TIMEOUT = 1460;

// The code for an errno value; unknown values give ERROR_GEN_FAILURE.
Error errorFromErrno(int err);

// A short English text for a code, for logs and tools ("access denied", "file not found", ...).
std::string errorText(Error code);

}  // namespace plat
