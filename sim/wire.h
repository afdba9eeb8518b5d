// The device's side of the serial line: where its bytes go. Implemented by the transports (the
// in-process port, the pseudo-terminal).
#pragma once

#include <string_view>

namespace sim {

class Wire {
public:
    virtual ~Wire() = default;
    // Bytes leave the device now.
    virtual void transmit(std::string_view bytes) = 0;
    // The device drops the line (the cable is pulled).
    virtual void hangUp() = 0;
};

}  // namespace sim
