/*
 * Saves theLink's replyTimeout before overwriting it, so nested scopes restore the values in
 * reverse order.
 */
#include "link/reply_timeout_scope.h"

ReplyTimeoutScope::ReplyTimeoutScope(std::uint8_t seconds) {
    if (theLink) {
        saved_ = theLink->replyTimeout;
        theLink->replyTimeout = seconds;
    }
}

ReplyTimeoutScope::~ReplyTimeoutScope() {
    if (theLink) {
        theLink->replyTimeout = saved_;
    }
}
