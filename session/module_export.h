// What the module's exported functions share: their linkage and the guard around their bodies.
//
// VX_EXPORT marks a C function that the module exports (the module's version script keeps every
// other symbol local). GuardExport(body, cleanup) runs body and returns its result; when body
// throws a framework exception (CException, which is deleted), std::bad_alloc (memory
// exhausted) or ui::EndRequested (the program is to end; the request stays for the host to
// see), it runs cleanup (when given) and returns 0, showing nothing. Other exceptions pass.
#pragma once

#include <new>

#include "platform/ui/afx/exception.h"
#include "platform/ui/end_request.h"

#define VX_EXPORT extern "C" __attribute__((visibility("default")))

template <class Body>
int GuardExport(Body&& body, void (*cleanup)() = nullptr) {
    try {
        return body();
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    } catch (const ui::EndRequested&) {
    }
    if (cleanup != nullptr) {
        cleanup();
    }
    return 0;
}
