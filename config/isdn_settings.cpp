#include "config/isdn_settings.h"

namespace {

// The highest index whose bit still fits the wire code.
constexpr int kWidestIndex = 31;

}  // namespace

std::uint32_t IsdnSettings::switchBit() const
{
    if (switchIndex < 0 || switchIndex > kWidestIndex) {
        return 0;
    }
    return std::uint32_t{1} << switchIndex;
}

void SetIsdnSettings(IsdnSettings& record, int isw, const std::string& number1,
                     const std::string& number2, const std::string& spid1,
                     const std::string& spid2)
{
    // "Automatic" is written as 1 but the modem's 0 or 1 is shown as the first real type.
    const int code = (isw == 0 || isw == 1) ? 2 : isw;
    // Halving a negative code never reaches 1: it selects nothing.
    int index = code < 0 ? NO_SWITCH_INDEX : 0;
    for (int b = code; b > 1; b /= 2) {
        ++index;
    }
    record.switchIndex = index;
    record.number1 = number1;
    record.number2 = number2;
    if (SwitchTypeWithoutSpids(code)) {
        record.spid1.clear();
        record.spid2.clear();
    } else {
        record.spid1 = spid1;
        record.spid2 = spid2;
    }
}
