// Feeds arbitrary "AT&V" replies to the ISDN settings reader. Besides the sanitizers' checks: a
// reply is read exactly when it holds all five tags, every value is digits only and no longer
// than the reply, and the switch code is what three characters can spell.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/isdn_settings_reply.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

bool DigitsOnly(std::string_view value, std::size_t limit) {
    return value.size() <= limit && KeepDigits(value) == value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto parsed = ParseIsdnSettingsReply(reply);
    bool allTags = true;
    for (std::string_view tag : {"4=", "5=", "6=", "7=", "ISW="}) {
        allTags = allTags && reply.find(tag) != std::string_view::npos;
    }
    Require(parsed.has_value() == allTags);
    if (!parsed) return 0;
    for (const auto* value : {&parsed->number1, &parsed->spid1, &parsed->number2, &parsed->spid2}) {
        Require(DigitsOnly(*value, size));
    }
    Require(parsed->switchCode >= -99 && parsed->switchCode <= 999);
    return 0;
}
