// Where a function was called from: a default argument CallSite caller = CallSite::current()
// names the caller's file, line and function, so that a report can point at the caller's code.
// (std::source_location is not there for every compiler this builds with.)
#pragma once

namespace plat {

struct CallSite {
    const char* file;
    unsigned line;
    const char* function;

    static constexpr CallSite current(const char* file = __builtin_FILE(),
                                      unsigned line = __builtin_LINE(),
                                      const char* function = __builtin_FUNCTION()) {
        return CallSite{file, line, function};
    }
};

}  // namespace plat
