/*
 * Sends the status query and turns its reply into texts and up flags. DecodePortStatus first cuts
 * out all five codes, then decodes layer 1 ahead of the lines, because DecodeLine needs its up
 * flag.
 */
#include "diag/port_status.h"

#include "config/isdn_settings.h"
#include "link/at_exchange.h"
#include "status/dump_field.h"

namespace {

struct LineCodes {
    std::string layer2;
    std::string layer3;
};

// The done flag follows the layer 3 code alone: with "01" there but layer 1 at "02", the line is
// done although neither of its rows is up. A missing line is done at once, so it cannot hold up a
// caller waiting for both.
LineState DecodeLine(const LineCodes& codes, const PortStatusInputs& inputs, bool missing,
                     bool interfaceUp) {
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
    line.done = up;
    line.layer2 = DecodeState(Layer2StateTable, codes.layer2);
    // Only the flag is lowered; the text still reads "Connection Establish" for "04".
    line.layer2.up = interfaceUp && line.layer2.up;
    return line;
}

}  // namespace

PortStatus DecodePortStatus(std::string_view reply, const PortStatusInputs& inputs) {
    // Each read moves this cursor on, so the calls must stay in the reply's order.
    DumpCursor cursor{0, 0};
    const std::string layer1 = ReadDumpField(reply, cursor, 1, FieldLayout::Plain);
    LineCodes line1;
    line1.layer2 = ReadDumpField(reply, cursor, 1, FieldLayout::Plain);
    line1.layer3 = ReadDumpField(reply, cursor, 1, FieldLayout::Plain);
    LineCodes line2;
    line2.layer2 = ReadDumpField(reply, cursor, 1, FieldLayout::Plain);
    line2.layer3 = ReadDumpField(reply, cursor, 1, FieldLayout::Plain);

    PortStatus status;
    status.layer1 = DecodeState(Layer1StateTable, layer1);
    status.line1 = DecodeLine(line1, inputs, inputs.noPrimaryLine, status.layer1.up);
    status.line2 = DecodeLine(line2, inputs, inputs.noSecondaryLine, status.layer1.up);
    return status;
}

bool QueryPortStatus(const PortStatusInputs& inputs, PortStatus& status) {
    std::string reply;
    if (!Exchange("ATI14", reply)) {
        return false;
    }
    status = DecodePortStatus(reply, inputs);
    return true;
}
