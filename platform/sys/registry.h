// The registry, read-only, as the system reads it with RegOpenKeyExA, RegEnumKeyExA,
// RegQueryValueExA and RegCloseKey: HKEY_LOCAL_MACHINE only.
//
// The hive is the file VELTRIX_REGISTRY names, else /etc/veltrix/system.reg, in regedit's text
// format (hive_file.h). It is read again when a key is opened under HKEY_LOCAL_MACHINE and the
// file changed since; keys already open keep the contents they were opened on. A missing file is
// an empty hive; a malformed line is reported on stderr as "file:line: what", once per load, and
// skipped. Key and value names compare case-insensitively.
//
// Results, as Win32 gives them: ERROR_FILE_NOT_FOUND for a missing key or value;
// ERROR_INVALID_HANDLE for a handle that is not open; ERROR_MORE_DATA when a name or the data does
// not fit the caller's buffer (sizes of strings count their terminating zero); ERROR_NO_MORE_ITEMS
// past the last subkey or value. Out-arguments stay unchanged on failure, except the data size
// after ERROR_MORE_DATA, which receives the size needed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sys/error.h"
#include "platform/sys/hive.h"

namespace plat {

using HKey = std::uintptr_t;

inline constexpr HKey HKEY_LOCAL_MACHINE = 0x80000002;

// The hive file in use: $VELTRIX_REGISTRY, else /etc/veltrix/system.reg.
std::string registryPath();

// RegOpenKeyExA: subKey is a backslash-separated path below parent ("" opens parent again).
Error regOpenKey(HKey parent, std::string_view subKey, HKey& out);
// RegEnumKeyExA: the name of subkey index, in alphabetical order. nameSize: in, the buffer's size
// in bytes; out, the name's length without its terminating zero.
Error regEnumKey(HKey key, std::uint32_t index, char* name, std::uint32_t& nameSize);
// RegEnumValueA, without the data: the name of value index, in the order the values were set.
Error regEnumValue(HKey key, std::uint32_t index, char* name, std::uint32_t& nameSize);
// RegQueryValueExA: valueName "" is the default value. type (when not null) receives the type;
// data may be null to ask for the size only; dataSize: in, the buffer's size; out, the data's.
Error regQueryValue(HKey key, std::string_view valueName, std::uint32_t* type, std::uint8_t* data,
                    std::uint32_t& dataSize);
// RegCloseKey; closing HKEY_LOCAL_MACHINE does nothing.
Error regCloseKey(HKey key);

// The device path that SERIALCOMM maps to comName ("COM3"), or "" when none does.
std::string serialCommDevice(std::string_view comName);

}  // namespace plat
