// Test helpers of the listing decoders.
//
// MemoryListing builds a memory display reply as the modem lists it: each row "\r\nADDR: "
// followed by eight bytes "XX ", so that the first byte stands at character 8 and rows start 32
// characters apart. CollectLines gathers what a decoder shows.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "status/shown_line_sink.h"

inline std::string MemoryListing(const std::vector<std::string>& bytes, unsigned address = 0xDE00) {
    std::string text;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (k % 8 == 0) {
            char head[16];
            std::snprintf(head, sizeof head, "\r\n%04X: ", address + static_cast<unsigned>(k));
            text += head;
        }
        text += bytes[k] + " ";
    }
    return text;
}

inline std::vector<std::string> CollectLines(void (*decode)(std::string_view, const ShownLineSink&),
                                             std::string_view reply) {
    std::vector<std::string> lines;
    decode(reply, [&](const std::string& line) { lines.push_back(line); });
    return lines;
}
