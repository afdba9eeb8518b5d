#include "config/isdn_settings.h"

#include "config/isdn_settings_reply.h"

namespace {

// The highest index whose bit still fits the wire code.
constexpr int kWidestIndex = 31;

}  // namespace

std::uint32_t IsdnSettings::switchBit() const {
    if (switchIndex < 0 || switchIndex > kWidestIndex) {
        return 0;
    }
    return std::uint32_t{1} << switchIndex;
}

void SetIsdnSettings(IsdnSettings& record, const IsdnSettingsReply& reply) {
    // "Automatic" is written as 1 and read back as itself, so that OK keeps it; a 0 is shown as
    // the first real type.
    const int code = reply.switchCode == 0 ? 2 : reply.switchCode;
    // Halving a negative code never reaches 1: it selects nothing.
    int index = code < 0 ? NO_SWITCH_INDEX : 0;
    for (int b = code; b > 1; b /= 2) {
        ++index;
    }
    record.switchIndex = index;
    record.number1 = reply.number1;
    record.number2 = reply.number2;
    if (SwitchTypeWithoutSpids(code)) {
        record.spid1.clear();
        record.spid2.clear();
    } else {
        record.spid1 = reply.spid1;
        record.spid2 = reply.spid2;
    }
}

SettingsFields FieldsInUse(const IsdnSettings& record) {
    const bool noSpids = SwitchTypeWithoutSpids(record.switchBit());
    const bool pointToPoint = !noSpids && record.pointToPoint != 0;
    return {.spids = !noSpids && !pointToPoint, .number2 = !pointToPoint, .pointToPoint = !noSpids};
}

void ClearUnusedFields(IsdnSettings& record) {
    const SettingsFields use = FieldsInUse(record);
    if (!use.spids) {
        record.spid1.clear();
        record.spid2.clear();
    }
    if (!use.number2) {
        record.number2.clear();
    }
}

SettingsCheck CheckIsdnSettings(const IsdnSettings& record) {
    const std::uint32_t bit = record.switchBit();
    if (!SwitchTypeUsesSpids(bit) && !SwitchTypeWithoutSpids(bit)) {
        return SettingsCheck::NoSwitchType;
    }
    if (record.pointToPoint == 0 && SwitchTypeUsesSpids(bit) && record.spid1.empty()) {
        return SettingsCheck::SpidMissing;
    }
    return SettingsCheck::Accepted;
}
