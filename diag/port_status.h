// The port monitor's query: the state of the ISDN interface and of both lines out of "ATI14".
//
// - DecodePortStatus(reply, inputs): the five codes at offsets 0, 3, 6, 9 and 12 of the reply
//   (layer 1, line 1 layer 2 and 3, line 2 layer 2 and 3), turned into texts: layer 1 and the
//   layer 2 codes through their state tables ("Unknown State" for a code no row holds); a layer 3
//   code counts as up only when it is exactly "01", shown as "Ready"/"Not ready" for the switch
//   types without SPIDs (codes 16, 32, 64, 128) or on a point-to-point line, else as "EPID
//   received"/"EPID not received. Check SPID". A line the modem lacks reads "Disabled" twice and
//   is done; any other line is done when its layer 3 is up. A reply too short leaves codes short
//   or empty, which match nothing. Never fails.
// - QueryPortStatus(inputs, status): sends "ATI14" (not closing the session on failure); false
//   when it did not complete, with status untouched; else status decoded from the reply.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct PortStatusInputs {
    std::uint32_t switchBit = 0;
    int pointToPoint = 0;
    bool noPrimaryLine = false;
    bool noSecondaryLine = false;
};

struct PortStatus {
    std::string layer1Text;
    std::string line1Layer2Text;
    std::string line1Layer3Text;
    std::string line2Layer2Text;
    std::string line2Layer3Text;
    bool line1Done = false;
    bool line2Done = false;
};

PortStatus DecodePortStatus(std::string_view reply, const PortStatusInputs& inputs);
bool QueryPortStatus(const PortStatusInputs& inputs, PortStatus& status);
