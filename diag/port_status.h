// The port monitor's query: the state of the ISDN interface and of both lines out of "ATI14".
//
// - ReadPortCodes(reply): the five codes at offsets 0, 3, 6, 9 and 12 of the reply (layer 1,
//   line 1 layer 2 and 3, line 2 layer 2 and 3) as the modem sent them; a reply too short leaves
//   codes short or empty.
// - DecodePortCodes(codes, inputs): each code decoded once into a row with its text and whether
//   it is up; DecodePortStatus(reply, inputs) reads the codes and decodes them. Layer 1 and the
//   layer 2 codes take their texts from their state tables ("Unknown State" for a code no row
//   holds) and are up in the tables' up state. A layer 3 code is up only when it is exactly "01",
//   shown as "Ready"/"Not ready" for the switch types without SPIDs (codes 16, 32, 64, 128) or on a
//   point-to-point line, else as "EPID received"/"EPID not received. Check SPID". A line the modem
//   lacks reads "Disabled" twice, is never up and is done; any other line is done when its layer 3
//   is up. A code short or empty matches nothing. Never fails. A line's row counts as up only while
//   layer 1 is up too: up is what the row's light shows.
// - QueryPortCodes(codes): sends "ATI14" (not closing the session on failure); false when it did
//   not complete, with codes untouched; else the reply's codes. QueryPortStatus(inputs, status):
//   the same, decoded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "diag/port_state_tables.h"

struct PortStatusInputs {
    std::uint32_t switchBit = 0;
    int pointToPoint = 0;
    bool noPrimaryLine = false;
    bool noSecondaryLine = false;
};

struct LineCodes {
    std::string layer2;
    std::string layer3;
};

struct PortCodes {
    std::string layer1;
    LineCodes line1;
    LineCodes line2;
};

struct LineState {
    PortStateRow layer2;
    PortStateRow layer3;
    bool done = false;

    bool operator==(const LineState&) const = default;
};

struct PortStatus {
    PortStateRow layer1;
    LineState line1;
    LineState line2;

    bool operator==(const PortStatus&) const = default;
};

PortCodes ReadPortCodes(std::string_view reply);
PortStatus DecodePortCodes(const PortCodes& codes, const PortStatusInputs& inputs);
PortStatus DecodePortStatus(std::string_view reply, const PortStatusInputs& inputs);
bool QueryPortCodes(PortCodes& codes);
bool QueryPortStatus(const PortStatusInputs& inputs, PortStatus& status);
