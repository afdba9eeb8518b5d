// The folder the system treats as the Windows directory (where it writes its dump file).
//
// $VELTRIX_WINDIR when set, else $XDG_STATE_HOME/veltrix, else $HOME/.local/state/veltrix, else
// .local/state/veltrix in the effective user's home from the password database; created on
// demand (with its parents, mode 0700, as a user's state folder). Each is taken only when what
// exists of the folder belongs to the effective user, and every component of its path, looked
// at without following links, to the effective user or root, and what is still to be made lies
// in a folder no one else may write: so root (su without "-") never makes folders in another
// user's home or in /tmp, nor writes where another user's link points. A default base that
// fails this is passed over; $VELTRIX_WINDIR that fails it gives no folder at all. The path
// returned has its links resolved.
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
