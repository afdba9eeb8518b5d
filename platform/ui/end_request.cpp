/*
 * Keeps the first signal that asked for an end, 0 while there is none, and a count of live
 * deferrals, which endDue and throwIfEndDue heed and throwIfEndRequested does not.
 */
#include "platform/ui/end_request.h"

#include <csignal>

namespace ui {

namespace {

volatile std::sig_atomic_t requested = 0;
// A count, not a flag, so that deferrals can nest.
int deferrals = 0;

}  // namespace

void requestEnd(int signal) noexcept {
    if (requested == 0) requested = signal;
}

int endRequested() noexcept { return requested; }

void throwIfEndRequested() {
    if (requested != 0) throw EndRequested{requested};
}

void clearEndRequest() noexcept { requested = 0; }

EndDeferral::EndDeferral() noexcept { ++deferrals; }

EndDeferral::~EndDeferral() { --deferrals; }

bool endDue() noexcept { return requested != 0 && deferrals == 0; }

void throwIfEndDue() {
    if (endDue()) throw EndRequested{requested};
}

}  // namespace ui
