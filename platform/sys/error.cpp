/*
 * Translates errno values into the layer's Win32-numbered codes and those codes into short English
 * text. The two steps are independent: file and device code keeps the number from the first, and
 * only logs or tools need the second. Both accept any input, with a general code for an unlisted
 * errno and the bare number for a code without text. The first mapping loses detail, since several
 * errno values share one code, so a caller that must tell them apart has to look at errno
 * beforehand.
 */
#include "platform/sys/error.h"

#include <cerrno>

namespace plat {

Error errorFromErrno(int err) {
    switch (err) {
        case 0:
            // Lets callers pass on a "0 or errno" result without a test of their own, as
            // File::write does with what writeAll returns.
            return ERROR_SUCCESS;
        case ENOENT:
            // File::create catches ENOENT before coming here, because for a file being created it
            // means a missing folder.
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
        // ELOOP is also what open gives for a symbolic link under O_NOFOLLOW, so code that wants
        // ERROR_STOPPED_ON_SYMLINK must choose it before calling this.
        case ELOOP:
            return ERROR_PATH_NOT_FOUND;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        // For a serial port this code would read as "held by another program", so code that opens
        // ports must turn these two into ERROR_PRIVILEGE_NOT_HELD itself.
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case ENOEXEC:
            return ERROR_BAD_FORMAT;
        case EROFS:
            return ERROR_WRITE_PROTECT;
        case ENODEV:
        case ENXIO:
            return ERROR_DEVICE_NOT_CONNECTED;
        case EIO:
            return ERROR_IO_DEVICE;
        case EBUSY:
        case ETXTBSY:
            return ERROR_BUSY;
        // On Linux EWOULDBLOCK is the same number, so it lands here too, and a case of its own
        // would not compile.
        case EAGAIN:
            return ERROR_NOT_READY;
        case ENOTTY:
            return ERROR_INVALID_FUNCTION;
        // An exhausted quota counts as a full disk, while a file over the size limit (EFBIG) keeps
        // its own code below.
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case EFBIG:
            return ERROR_HANDLE_DISK_FULL;
        case ENOTSUP:
            return ERROR_NOT_SUPPORTED;
        case EEXIST:
            return ERROR_FILE_EXISTS;
        case EINVAL:
        case ERANGE:
        case EDOM:
            return ERROR_INVALID_PARAMETER;
        case EPIPE:
            return ERROR_BROKEN_PIPE;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case EISDIR:
            return ERROR_DIRECTORY;
        // writeAll retries EINTR and so does not report it, but File::close can.
        case EINTR:
        case ECANCELED:
            return ERROR_OPERATION_ABORTED;
        case ETIMEDOUT:
            return ERROR_TIMEOUT;
        case EILSEQ:
            return ERROR_INVALID_DATA;
        case EFAULT:
            return ERROR_INVALID_ACCESS;
        default:
            return ERROR_GEN_FAILURE;
    }
}

std::string errorText(Error code) {
    struct Row {
        Error code;
        const char* text;
    };
    // Searched from the top, so order does not affect the result as long as no code appears twice.
    // A code added to error.h needs a row here, or it shows only as a number.
    static constexpr Row rows[] = {
        {ERROR_SUCCESS, "success"},
        {ERROR_INVALID_FUNCTION, "incorrect function"},
        {ERROR_FILE_NOT_FOUND, "file not found"},
        {ERROR_PATH_NOT_FOUND, "path not found"},
        {ERROR_TOO_MANY_OPEN_FILES, "too many open files"},
        {ERROR_ACCESS_DENIED, "access denied"},
        {ERROR_INVALID_HANDLE, "invalid handle"},
        {ERROR_NOT_ENOUGH_MEMORY, "not enough memory"},
        {ERROR_BAD_FORMAT, "bad format"},
        {ERROR_INVALID_ACCESS, "invalid access"},
        {ERROR_INVALID_DATA, "invalid data"},
        {ERROR_OUTOFMEMORY, "out of memory"},
        {ERROR_WRITE_PROTECT, "write protected"},
        {ERROR_BAD_UNIT, "device not found"},
        {ERROR_NOT_READY, "device not ready"},
        {ERROR_BAD_COMMAND, "device does not recognise the command"},
        {ERROR_WRITE_FAULT, "write fault"},
        {ERROR_READ_FAULT, "read fault"},
        {ERROR_GEN_FAILURE, "device not functioning"},
        {ERROR_SHARING_VIOLATION, "sharing violation"},
        {ERROR_HANDLE_DISK_FULL, "file too large"},
        {ERROR_NOT_SUPPORTED, "not supported"},
        {ERROR_FILE_EXISTS, "file exists"},
        {ERROR_INVALID_PARAMETER, "invalid parameter"},
        {ERROR_BROKEN_PIPE, "broken pipe"},
        {ERROR_DISK_FULL, "disk full"},
        {ERROR_INSUFFICIENT_BUFFER, "buffer too small"},
        {ERROR_INVALID_NAME, "invalid name"},
        {ERROR_DIR_NOT_EMPTY, "directory not empty"},
        {ERROR_BUSY, "resource busy"},
        {ERROR_ALREADY_EXISTS, "already exists"},
        {ERROR_FILENAME_EXCED_RANGE, "name too long"},
        {ERROR_MORE_DATA, "more data"},
        {ERROR_NO_MORE_ITEMS, "no more items"},
        {ERROR_DIRECTORY, "is a directory"},
        {ERROR_STOPPED_ON_SYMLINK, "is a symbolic link"},
        {ERROR_OPERATION_ABORTED, "operation aborted"},
        {ERROR_IO_DEVICE, "I/O device error"},
        {ERROR_DEVICE_NOT_CONNECTED, "device not connected"},
        {ERROR_PRIVILEGE_NOT_HELD, "permission denied"},
        {ERROR_INVALID_SECURITY_DESCR, "its folder may be written by group or others"},
        {ERROR_BADDB, "registry database corrupt"},
        {ERROR_BADKEY, "registry key invalid"},
        {ERROR_TIMEOUT, "timed out"},
    };
    for (const Row& row : rows) {
        if (row.code == code) return row.text;
    }
    // For example, 9999 has no row and gives "error 9999".
    return "error " + std::to_string(code);
}

}  // namespace plat
