// The commands that write the ISDN settings record back to the modem.
//
// - WriteIsdnSettings(switchBit, number1, spid1, number2, spid2): sends "AT+ISW=" with switchBit
//   in decimal, "AT&Z4=" to "AT&Z7=" with number1, spid1, number2, spid2 as they stand (an empty
//   one as the bare command), then "AT&W"; each must complete with "OK", and the first that does
//   not stops the sequence (its failure has been shown). Returns 1 when all six completed,
//   otherwise 0; nothing accepted before the failure is undone.
// - SendIzCommand(): sends "AT+IZ=0" with a 30-second reply time-out, then sets theLink's
//   replyTimeout back to 5 seconds whatever the outcome (a failure has been shown).
#pragma once

#include <cstdint>
#include <string>

int WriteIsdnSettings(std::uint32_t switchBit, const std::string& number1,
                      const std::string& spid1, const std::string& number2,
                      const std::string& spid2);
void SendIzCommand();
