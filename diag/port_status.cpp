#include "diag/port_status.h"

#include "config/isdn_settings.h"
#include "diag/port_state_tables.h"
#include "session/at_exchange.h"
#include "status/dump_field.h"

namespace {

struct LineTexts {
    std::string layer2;
    std::string layer3;
    bool done = false;
};

LineTexts DecodeLine(const std::string& layer2Code, const std::string& layer3Code,
                     const PortStatusInputs& inputs, bool missing)
{
    if (missing) {
        return {"Disabled", "Disabled", true};
    }
    const std::uint32_t bit = inputs.switchBit;
    const bool withoutSpids = SwitchTypeWithoutSpids(bit) || inputs.pointToPoint != 0;
    const bool up = layer3Code == "01";
    LineTexts line;
    if (withoutSpids) {
        line.layer3 = up ? "Ready" : "Not ready";
    } else {
        line.layer3 = up ? "EPID received" : "EPID not received. Check SPID";
    }
    line.done = up;
    line.layer2 = StateName(Layer2StateTable, layer2Code);
    return line;
}

}  // namespace

PortStatus DecodePortStatus(std::string_view reply, const PortStatusInputs& inputs)
{
    DumpCursor cursor{0, 0};
    const std::string layer1 = ReadDumpField(reply, cursor, 1, false);
    const std::string line1Layer2 = ReadDumpField(reply, cursor, 1, false);
    const std::string line1Layer3 = ReadDumpField(reply, cursor, 1, false);
    const std::string line2Layer2 = ReadDumpField(reply, cursor, 1, false);
    const std::string line2Layer3 = ReadDumpField(reply, cursor, 1, false);

    PortStatus status;
    status.layer1Text = StateName(Layer1StateTable, layer1);
    LineTexts line1 = DecodeLine(line1Layer2, line1Layer3, inputs, inputs.noPrimaryLine);
    LineTexts line2 = DecodeLine(line2Layer2, line2Layer3, inputs, inputs.noSecondaryLine);
    status.line1Layer2Text = std::move(line1.layer2);
    status.line1Layer3Text = std::move(line1.layer3);
    status.line1Done = line1.done;
    status.line2Layer2Text = std::move(line2.layer2);
    status.line2Layer3Text = std::move(line2.layer3);
    status.line2Done = line2.done;
    return status;
}

bool QueryPortStatus(const PortStatusInputs& inputs, PortStatus& status)
{
    std::string reply;
    if (SendAtCommand("ATI14", "OK", reply, 0, false) == 0) {
        return false;
    }
    status = DecodePortStatus(reply, inputs);
    return true;
}
