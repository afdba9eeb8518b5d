// SendAtCommand: one AT command exchange over theLink.
//
// Sends command (CR LF, then continuationCount CRs and one space when the count is not zero),
// then collects what the modem sends until expected appears in it (a case-sensitive search over
// everything received in this exchange, from its first byte, with CR LF appended). NUL bytes are
// skipped wherever they arrive: a break or a framing error reads as 0x00; so are bytes with the
// high bit set ahead of the reply's first character (line noise: the replies are ASCII), and
// whole lines of the modem's unsolicited result codes ("RING", "NO CARRIER"), which belong to no
// reply. Other bytes that were already waiting before the command become the start of the reply.
// Once expected has appeared, the exchange also takes the rest of its line, up to the LF, when that
// follows within 100 ms (a reply's end split across reads must not shift the next reply's fixed
// positions); bytes arriving after that are left for the next exchange.
//
// Returns 1 when expected appeared: reply then holds the collected text. Returns 0 on failure,
// after exactly one message box (ReportLinkError; with closeOnFailure the session is then closed
// and theLink destroyed): reply is then empty.
//
// Time-out: when more than theLink->replyTimeout whole seconds (replyTimeout + 1 s on the
// monotonic clock) have passed since the command was sent, the speed is lowered (115200 -> 57600
// with 10 ms pacing, 57600 -> 19200 with 30 ms) and the exchange is run again; at 19200 it fails
// with ERR_NO_RESPONSE. A lowered speed stays for the rest of the session. A port error fails at
// once, without retry.
//
// Collection is bounded: a reply longer than the collection buffer (LINK_BUFFER_SIZE less 3)
// keeps its first part, and the search for expected goes on over the bytes that no longer fit.
#pragma once

#include <cstdint>
#include <string>

int SendAtCommand(const std::string& command, const std::string& expected, std::string& reply,
                  std::uint32_t continuationCount, bool closeOnFailure);
