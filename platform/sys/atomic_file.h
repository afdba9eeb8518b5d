// Writing a whole file in one step: readers, and the file after a crash or a full disk, see
// either the old content or the new, never a part.
//
// The text goes to a new temporary file beside the target (created exclusively, so that nothing
// planted under its name is followed), is flushed to disk, and is renamed over the target. The
// rename replaces whatever stands at the path (a file, a symbolic link, a FIFO) instead of
// writing through it. On any failure the target stays exactly as it was and the temporary file
// is removed. Temporary files of the target that a killed writer left (ours by their name's
// marker and owner, older than a minute by the platform clock) are removed at the next replace;
// nothing else is.
//
// Paths may use "\" as the system builds them ("<Windows directory>\LINKDIAG.TXT"): every "\"
// stands for "/".
#pragma once

#include <string>
#include <string_view>

#include "platform/sys/error.h"
#include "platform/sys/fd.h"

namespace plat {

struct ReplaceOptions {
    // The mode of a file that did not exist before, less the umask unless told otherwise.
    unsigned newMode = 0644;
    bool umaskApplies = true;
    // An existing regular file's owner, group and mode & 0666 carry over to the new one; when
    // they cannot be given, nothing is replaced.
    bool keepOwnerAndMode = false;
    // A symbolic link at the path fails with ERROR_STOPPED_ON_SYMLINK instead of being
    // replaced.
    bool refuseLink = false;
    // Where replacing would lose what the existing regular file is, it is written in place
    // (truncated, written, flushed; on a failed write its old text is put back as far as it
    // goes): a file with other hard links, a file whose owner cannot be given (another user's
    // that the caller may write), a file in a folder that takes no new file. Through other hard
    // links only when nobody else can have made them: the folder is the caller's or root's and
    // no one else may write it; elsewhere the file is replaced and the links keep the old text.
    bool inPlaceWhereNeeded = false;
};

struct ReplaceResult {
    Error error = ERROR_SUCCESS;
    // The temporary file was made, and writing, flushing or closing it failed (a full disk);
    // otherwise the file could not be made or put in place.
    bool writeFailed = false;
};

// Replaces path with text. The path's last "/" or "\" separates the directory from the file's
// name; the directory is taken as it is, backslashes in its name included. A directory at the
// path gives ERROR_DIRECTORY; an existing regular file that the caller may not write, or that
// has no write permission at all (root included), gives ERROR_ACCESS_DENIED.
ReplaceResult replaceFile(std::string_view path, std::string_view text,
                          const ReplaceOptions& options = {});

// What sets the program's temporary files apart from a person's files beside them
// (".system.reg.backup"): ".<name>" TEMPORARY_MARKER and six random letters or digits.
inline constexpr std::string_view TEMPORARY_MARKER = ".~vxtmp.";

// A new file "<dir>/.<name>.~vxtmp.XXXXXX" with mode (less the umask), created with
// O_EXCL|O_NOFOLLOW so that nothing planted under its name is followed; temp receives its path.
// Fails (errno set) with an invalid descriptor.
UniqueFd createTemporaryFile(const std::string& dir, const std::string& name, unsigned mode,
                             std::string& temp);

}  // namespace plat
