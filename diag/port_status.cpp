/*
 * Turns the modem's "ATI14" reply into the texts and up flags of the port monitor's rows. Reading
 * and decoding are separate steps, so codes can be decoded without a modem; the query functions
 * put the exchange in front. Nothing is kept between calls, and layer 1 is decoded first because
 * its up flag limits both lines.
 */
#include "diag/port_status.h"

#include "config/isdn_settings.h"
#include "link/at_exchange.h"
#include "status/dump_field.h"

namespace {

LineState DecodeLine(const LineCodes& codes, const PortStatusInputs& inputs, bool missing,
                     bool interfaceUp) {
    // Comes before any code is looked at: an absent line must count as done, or waiting for both
    // lines would never end.
    if (missing) {
        return {{"Disabled", false}, {"Disabled", false}, true};
    }
    const bool withoutSpids = SwitchTypeWithoutSpids(inputs.switchBit) || inputs.pointToPoint != 0;
    const bool up = codes.layer3 == "01";
    LineState line;
    if (withoutSpids) {
        line.layer3.text = up ? "Ready" : "Not ready";
    } else {
        line.layer3.text = up ? "EPID received" : "EPID not received. Check SPID";
    }
    line.layer3.up = interfaceUp && up;
    // Ignores layer 1, unlike the up flag: with "01" while layer 1 is down, the line is done yet
    // its row is not up.
    line.done = up;
    line.layer2 = DecodeState(Layer2StateTable, codes.layer2);
    line.layer2.up = interfaceUp && line.layer2.up;
    return line;
}

}  // namespace

PortCodes ReadPortCodes(std::string_view reply) {
    DumpCursor cursor{0, 0};
    const auto next = [&] { return ReadDumpField(reply, cursor, 1, FieldLayout::Plain); };
    PortCodes codes;
    codes.layer1 = next();
    codes.line1.layer2 = next();
    codes.line1.layer3 = next();
    codes.line2.layer2 = next();
    codes.line2.layer3 = next();
    return codes;
}

PortStatus DecodePortCodes(const PortCodes& codes, const PortStatusInputs& inputs) {
    PortStatus status;
    status.layer1 = DecodeState(Layer1StateTable, codes.layer1);
    status.line1 = DecodeLine(codes.line1, inputs, inputs.noPrimaryLine, status.layer1.up);
    status.line2 = DecodeLine(codes.line2, inputs, inputs.noSecondaryLine, status.layer1.up);
    return status;
}

PortStatus DecodePortStatus(std::string_view reply, const PortStatusInputs& inputs) {
    return DecodePortCodes(ReadPortCodes(reply), inputs);
}

bool QueryPortCodes(PortCodes& codes) {
    std::string reply;
    if (!Exchange("ATI14", reply)) {
        return false;
    }
    codes = ReadPortCodes(reply);
    return true;
}

bool QueryPortStatus(const PortStatusInputs& inputs, PortStatus& status) {
    PortCodes codes;
    if (!QueryPortCodes(codes)) {
        return false;
    }
    status = DecodePortCodes(codes, inputs);
    return true;
}
