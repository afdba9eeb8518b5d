// The folder the system treats as the Windows directory (where it writes its dump file).
//
// $VELTRIX_WINDIR when set, else $XDG_STATE_HOME/veltrix, else $HOME/.local/state/veltrix, else
// .local/state/veltrix in the effective user's home from the password database; created on
// demand (with its parents; mode 0700 for the default, as a user's state folder). A default
// base is passed over unless what exists of the folder belongs to the effective user, so that
// root (su without "-") never makes folders in another user's home.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// GetWindowsDirectoryA: on success the length of the path without its terminating zero; when the
// buffer (size bytes) is too small, the size needed including the terminator, and the buffer stays
// untouched; 0 when the folder cannot be found or created.
std::uint32_t getWindowsDirectory(char* buffer, std::uint32_t size);

// The folder's path, or "" when it cannot be found or created.
std::string windowsDirectory();

}  // namespace plat
