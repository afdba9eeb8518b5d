#include "status/session_flags.h"

#include <cstddef>

#include "platform/sys/text.h"

bool NoPrimaryLine = false;
bool NoSecondaryLine = false;

namespace {

// Where the two digits stand in the display row: CR LF, "00E2: ", then three characters a byte.
constexpr std::size_t kFlag2HighDigit = 14;
constexpr std::size_t kFlag3LowDigit = 18;

// The value of the hexadecimal digit at position, 0 when there is none.
int DigitAt(std::string_view reply, std::size_t position) {
    if (position >= reply.size()) {
        return 0;
    }
    const int value = plat::hexDigitValue(reply[position]);
    return value < 0 ? 0 : value;
}

}  // namespace

SessionFlags ReadSessionFlags(std::string_view reply) {
    const int flag2High = DigitAt(reply, kFlag2HighDigit);
    const int flag3Low = DigitAt(reply, kFlag3LowDigit);
    SessionFlags flags;
    flags.noSecondaryLine = (flag2High & 4) != 0;
    flags.noPrimaryLine = (flag2High & 8) != 0;
    flags.linkDiagnostics = (flag3Low & 4) != 0;
    return flags;
}
