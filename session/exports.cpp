/*
 * Forwards the host's messages and idle time to theApp, inside GuardExport.
 */
#include "session/exports.h"

#include "session/isdn_app.h"

BOOL FilterDllMsg(MSG* msg) {
    return GuardExport([msg] { return theApp.PreTranslateMessage(msg); });
}

void ProcessDllIdle() {
    GuardExport([] {
        for (long count = 0; theApp.OnIdle(count) != FALSE; ++count) {
        }
        // GuardExport returns the body's result, so the lambda needs one.
        return 0;
    });
}
