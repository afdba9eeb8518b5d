// Feeds arbitrary "ATI14" replies, with every combination of switch type, point to point and
// missing lines, to the port monitor's decoding. Besides the sanitizers' checks: every text is one
// the page knows, a line is done exactly when it is missing or its layer 3 code is "01", and a
// missing line reads "Disabled".
//
// Input: byte 0 the switch type (bits 0-2: switchIndex), bit 3 point to point, bits 4 and 5 no
// primary / no secondary line; the rest is the reply.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "diag/port_status.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

bool OneOf(const std::string& text, std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
        if (text == t) return true;
    }
    return false;
}

void CheckLine(std::string_view reply, std::size_t layer3Offset, bool missing, bool withoutSpids,
               const LineState& line, bool interfaceUp) {
    // A row is up only on a present line over an active interface.
    Require(!line.layer2.up || (interfaceUp && !missing));
    Require(!line.layer3.up || (interfaceUp && !missing));
    if (missing) {
        Require(line.layer2.text == "Disabled" && line.layer3.text == "Disabled" && line.done);
        return;
    }
    Require(OneOf(line.layer2.text, {"Connection Released", "TEI requested", "Awaiting Release",
                                     "Connection Establish", "Unknown State"}));
    Require(line.layer2.up == (interfaceUp && line.layer2.text == "Connection Establish"));
    const bool up = reply.size() >= layer3Offset + 2 && reply.substr(layer3Offset, 2) == "01";
    Require(line.done == up);
    Require(line.layer3.up == (interfaceUp && up));
    if (withoutSpids) {
        Require(line.layer3.text == (up ? "Ready" : "Not ready"));
    } else {
        Require(line.layer3.text == (up ? "EPID received" : "EPID not received. Check SPID"));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const PortStatusInputs inputs{.switchBit = 1u << (data[0] & 7),
                                  .pointToPoint = (data[0] >> 3) & 1,
                                  .noPrimaryLine = ((data[0] >> 4) & 1) != 0,
                                  .noSecondaryLine = ((data[0] >> 5) & 1) != 0};
    const std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);
    const PortStatus status = DecodePortStatus(reply, inputs);
    Require(OneOf(status.layer1.text, {"Deactivated", "Awaiting Activation",
                                       "Awaiting Deactivation", "Active", "Unknown State"}));
    Require(status.layer1.up == (status.layer1.text == "Active"));
    const bool withoutSpids = inputs.switchBit >= 16 || inputs.pointToPoint != 0;
    CheckLine(reply, 6, inputs.noPrimaryLine, withoutSpids, status.line1, status.layer1.up);
    CheckLine(reply, 12, inputs.noSecondaryLine, withoutSpids, status.line2, status.layer1.up);
    return 0;
}
