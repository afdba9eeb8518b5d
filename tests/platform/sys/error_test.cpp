/*
 * Checks by table that errno values turn into Win32 error codes, and that codes turn into readable
 * text.
 */
#include "platform/sys/error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace plat {
namespace {

TEST(ErrorFromErrno, MapsToWin32Codes) {
    // The last row is a number above the errno values Linux defines; like others without a mapping
    // of their own it must give the general failure code, not success.
    struct Case {
        int err;
        Error code;
    } cases[] = {
        {0, ERROR_SUCCESS},
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {ENOSPC, ERROR_DISK_FULL},
        {EINVAL, ERROR_INVALID_PARAMETER},
        {EIO, ERROR_IO_DEVICE},
        {ENOTTY, ERROR_INVALID_FUNCTION},
        {EBUSY, ERROR_BUSY},
        {EEXIST, ERROR_FILE_EXISTS},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {ENOEXEC, ERROR_BAD_FORMAT},
        {EPIPE, ERROR_BROKEN_PIPE},
        {ENXIO, ERROR_DEVICE_NOT_CONNECTED},
        {EHWPOISON + 1000, ERROR_GEN_FAILURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(errorFromErrno(c.err), c.code);
    }
}

TEST(ErrorText, NamesKnownCodesAndNumbersUnknownOnes) {
    EXPECT_EQ(errorText(ERROR_ACCESS_DENIED), "access denied");
    EXPECT_EQ(errorText(ERROR_MORE_DATA), "more data");
    // A code without a text keeps its number, so that a message still tells which error it was.
    EXPECT_EQ(errorText(424242), "error 424242");
}

}  // namespace
}  // namespace plat
