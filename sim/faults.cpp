#include "sim/faults.h"

#include <algorithm>

#include "platform/sys/text.h"

namespace sim {

bool Faults::refuses(std::string_view commandText) const {
    return std::any_of(errorCommands.begin(), errorCommands.end(), [&](const std::string& name) {
        return !name.empty() && plat::startsWithNoCase(commandText, name);
    });
}

std::string longReplyFiller() {
    // 140 lines of 64 characters: 8960 bytes.
    const std::string line = "\r\n" + std::string(62, '.');
    std::string filler;
    for (int i = 0; i < 140; ++i) filler += line;
    return filler;
}

std::string replyNoise(const Faults& faults) {
    std::string noise;
    // Line noise on a disturbed line: bytes with the high bit set, never "OK".
    for (std::size_t i = 0; i < faults.garbageBytes; ++i)
        noise += static_cast<char>(0x80 + (i * 37) % 0x80);
    noise.append(faults.nulBytes, '\0');
    return noise;
}

std::string lineNoise(std::size_t count) {
    // What a UART makes of bits sent at another rate: mostly framing errors (read as 0x00) and
    // bytes with the high bit set.
    static constexpr unsigned char pattern[] = {0x00, 0xFE, 0x80, 0x00, 0xF8,
                                                0xE0, 0xFF, 0x00, 0xC0};
    std::string noise;
    for (std::size_t i = 0; i < count; ++i) noise += static_cast<char>(pattern[i % sizeof pattern]);
    return noise;
}

}  // namespace sim
