// Feeds arbitrary bytes to terminalSafe. Besides the sanitizers' checks: what comes out is strict
// UTF-8 without a control, a direction override or a right-to-left mark, made safe again it stays
// the same, and it is the input code point by code point, each kept or written as \xNN for each of
// its bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/sys/text.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

bool Unsafe(std::uint32_t cp, bool utf8) {
    return !utf8 || plat::isControl(cp) || plat::isDirectionOverride(cp) ||
           plat::isRightToLeftMark(cp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string safe = plat::terminalSafe(text);
    plat::forEachCodePoint(
        safe, [](std::uint32_t cp, std::string_view, bool utf8) { Require(!Unsafe(cp, utf8)); });
    Require(plat::terminalSafe(safe) == safe);
    std::string expected;
    plat::forEachCodePoint(text, [&](std::uint32_t cp, std::string_view bytes, bool utf8) {
        if (!Unsafe(cp, utf8)) {
            expected += bytes;
            return;
        }
        for (const char c : bytes) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const auto b = static_cast<unsigned char>(c);
            expected += {'\\', 'x', kHex[b >> 4], kHex[b & 0xF]};
        }
    });
    Require(safe == expected);
    std::string appended = "x";
    plat::appendTerminalSafe(appended, text);
    Require(appended == "x" + safe);
    return 0;
}
