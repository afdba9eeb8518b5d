// The session's global flags (NoPrimaryLine, NoSecondaryLine) put back as the scope found them: a
// test that runs a session, or sets them for a page, leaves nothing to the next test in the same
// program.
#pragma once

#include "status/session_flags.h"

namespace vxtest {

class SessionFlagsScope {
public:
    SessionFlagsScope() : noPrimaryLine_(NoPrimaryLine), noSecondaryLine_(NoSecondaryLine) {}
    ~SessionFlagsScope() {
        NoPrimaryLine = noPrimaryLine_;
        NoSecondaryLine = noSecondaryLine_;
    }
    SessionFlagsScope(const SessionFlagsScope&) = delete;
    SessionFlagsScope& operator=(const SessionFlagsScope&) = delete;

private:
    bool noPrimaryLine_;
    bool noSecondaryLine_;
};

}  // namespace vxtest
