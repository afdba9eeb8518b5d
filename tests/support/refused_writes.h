// A write the modem refuses while a changed SPID 1 ("0155512341") is stored, as the panel's OK
// and veltrix-ctl's set both meet it: the commands from the refusal on, and the stored profile it
// leaves. Both must leave the modem alike.
#pragma once

#include <string>
#include <vector>

namespace vxtest {

struct RefusedWrite {
    const char* refused;  // as sim::Faults::errorCommands takes it
    std::string failedCommand;
    std::vector<std::string> after;  // the commands after "AT&Z4=5551234"
    const char* storedSpid1;
    bool storedEcho;
    bool closingStored;  // "ATE1&W" was taken
};

// The record's writes up to the first one that can be refused.
inline const std::vector<std::string> kWritesBeforeSpid1{"AT+ISW=4", "AT&Z4=5551234"};

inline const std::vector<RefusedWrite> kRefusedWrites{
    {"&Z5=",
     "AT&Z5=0155512341",
     {"AT&Z5=0155512341", "AT&Z5=0155512341", "AT&Z5=0155512341", "AT+IZ=0", "ATE1&W"},
     "01 5551234 00",
     true,
     true},
    {"+IZ",
     "AT+IZ=0",
     {"AT&Z5=0155512341", "AT&Z6=5551235", "AT&Z7=01555123500", "AT&W", "AT+IZ=0", "AT+IZ=0",
      "AT+IZ=0", "ATE1&W"},
     "0155512341",
     true,
     true},
    // A modem that refuses the echo itself keeps the one AT&W stored.
    {"E1",
     "ATE1&W",
     {"AT&Z5=0155512341", "AT&Z6=5551235", "AT&Z7=01555123500", "AT&W", "AT+IZ=0", "ATE1&W",
      "ATE1&W", "ATE1&W"},
     "0155512341",
     false,
     false},
};

}  // namespace vxtest
