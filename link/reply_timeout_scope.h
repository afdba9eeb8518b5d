// ReplyTimeoutScope: theLink's reply time-out raised for one long exchange (a dial, a line
// reset), and put back when the scope ends, also when a request to end the program passes
// through, so that a long wait never outlives the exchange that needed it. Without a link it
// does nothing; a link closed meanwhile is not revived.
#pragma once

#include <cstdint>

#include "link/modem_link.h"

class ReplyTimeoutScope {
public:
    explicit ReplyTimeoutScope(std::uint8_t seconds);
    ~ReplyTimeoutScope();
    ReplyTimeoutScope(const ReplyTimeoutScope&) = delete;
    ReplyTimeoutScope& operator=(const ReplyTimeoutScope&) = delete;

private:
    std::uint8_t saved_ = NORMAL_REPLY_TIMEOUT;
};
