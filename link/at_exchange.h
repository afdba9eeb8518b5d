// SendAtCommand: one AT command exchange over theLink; Exchange: the same with named options.
//
// Sends command (CR LF, then continuationCount CRs and one space when the count is not zero),
// then collects what the modem sends until expected appears in it (a case-sensitive search over
// everything received in this exchange, from its first byte, with CR LF appended). NUL bytes are
// skipped wherever they arrive: a break or a framing error reads as 0x00; so are bytes with the
// high bit set ahead of the reply's first character (line noise: the replies are ASCII), and
// whole lines of the modem's unsolicited result codes ("RING", "NO CARRIER"), which belong to no
// reply. Other bytes that were already waiting before the command become the start of the reply.
// Once expected has appeared, the exchange also takes the rest of its line, up to the LF, when that
// follows within 100 ms; bytes arriving after that are left for the next exchange. A line end
// later still must not shift the next reply's fixed positions: the reply is handed over with the
// CR LF its last line lacks, and the link remembers it, so that exactly those CR and LF bytes
// are dropped when they open the next reply (its first other byte ends that).
//
// After a time-out the modem may still answer the command it was silent to. A command sent again
// is therefore collected until the line has been quiet for 250 ms and only the last whole answer
// is kept; and until a command is answered at its first sending, what is waiting before a
// sending is dropped (a late answer, never the start of the next reply). A memory display
// ("AT!hhhh" with continuation characters) whose first row opens with four hex digits naming
// another address fails the exchange with ERR_BAD_RESPONSE, without retry, and what comes after
// it counts as a late answer; a row that opens otherwise is taken.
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

// How an Exchange goes; the defaults are the common case: "OK", no continuation characters, the
// session kept on failure.
struct ExchangeOptions {
    const char* expected = "OK";
    std::uint32_t continuations = 0;
    bool closeOnFailure = false;
};

// SendAtCommand(command, options...), true when the expected text came.
bool Exchange(const std::string& command, std::string& reply, const ExchangeOptions& options = {});
