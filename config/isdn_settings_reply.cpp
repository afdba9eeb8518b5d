#include "config/isdn_settings_reply.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace {

using Position = std::ptrdiff_t;

// The part of text at start, length long; a negative start or length counts as 0 and a part
// running past the end is cut there.
std::string_view Part(std::string_view text, Position start, Position length) {
    const auto size = static_cast<Position>(text.size());
    const Position from = std::clamp<Position>(start, 0, size);
    const Position count = std::clamp<Position>(length, 0, size - from);
    return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The leading number of text: blanks skipped, an optional sign, then decimal digits.
int LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

}  // namespace

std::string KeepDigits(std::string_view text) {
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), IsDigit);
    return digits;
}

std::optional<IsdnSettingsReply> ParseIsdnSettingsReply(std::string_view text) {
    // In the order their values follow each other: each value ends where the next tag starts.
    constexpr std::array<std::string_view, 5> kTags{"4=", "5=", "6=", "7=", "ISW="};
    std::array<Position, kTags.size()> at{};
    for (std::size_t i = 0; i < kTags.size(); ++i) {
        const std::size_t found = text.find(kTags[i]);
        if (found == std::string_view::npos) {
            return std::nullopt;
        }
        at[i] = static_cast<Position>(found);
    }
    const auto value = [&](std::size_t i) {
        const Position start = at[i] + static_cast<Position>(kTags[i].size());
        return KeepDigits(Part(text, start, at[i + 1] - start));
    };
    IsdnSettingsReply reply;
    reply.number1 = value(0);
    reply.spid1 = value(1);
    reply.number2 = value(2);
    reply.spid2 = value(3);
    reply.switchCode = LeadingNumber(Part(text, at[4] + 4, 3));
    return reply;
}
