// RunTestCall: the test call to the device's own analogue (POTS) port.
//
// Sends, each with SendAtCommand (no continuation, the session kept on failure), in this order:
// "AT&T9" only when linkDiagnostics is set, "AT+ISP=0", "ATD" followed directly by potsNumber
// as typed (waiting up to DIAL_REPLY_TIMEOUT seconds for "CONNECT"), "+++" and "ATH". The first
// command without its token ends the test: nothing further is sent, and the modem is left as
// that step left it. The busy cursor shows for the whole call.
//
// Returns true when every step got its token (the verdict is that of "ATH"), false otherwise,
// after the failed exchange has shown its message. theLink's replyTimeout is back at
// NORMAL_REPLY_TIMEOUT on return, whatever the outcome; without a link nothing is sent and the
// result is false.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::uint8_t DIAL_REPLY_TIMEOUT = 50;  // seconds

bool RunTestCall(const std::string& potsNumber, bool linkDiagnostics);
// The same sequence and verdict without the busy cursor, for a caller without windows.
bool PlaceTestCall(const std::string& potsNumber, bool linkDiagnostics);
