/*
 * Stores each non-empty delivery in one list and works out every view of it on demand by walking
 * that list, so callers get fresh copies. The mirror is the exception: it is written as data
 * arrives, from the entry just stored and from a command line that builds up across calls.
 */
#include "sim/transcript.h"

#include <cstdio>

namespace sim {

void Transcript::record(std::uint64_t timeMs, Direction direction, std::uint32_t baud,
                        std::string_view bytes) {
    if (bytes.empty()) return;
    entries_.push_back({timeMs, direction, baud, std::string(bytes)});
    if (mirror_ == nullptr) return;
    *mirror_ << format(entries_.back()) << '\n';
    // mirrorLine_ keeps its text between calls, so "A", "T" and "\r" delivered separately still
    // give one line "AT". The cap of 1024 characters shortens only this mirrored line; the stored
    // entry stays whole.
    if (direction == Direction::received) {
        for (char c : bytes) {
            if (c == '\r') {
                *mirror_ << timeMs << " line \"" << escaped(mirrorLine_) << "\"\n";
                mirrorLine_.clear();
            } else if (c != '\n' && mirrorLine_.size() < 1024) {
                mirrorLine_ += c;
            }
        }
    }
    *mirror_ << std::flush;
}

std::vector<std::string> Transcript::receivedLines() const {
    std::vector<std::string> lines;
    // Declared outside the loop because a command may span entries: "A" followed by "T\r\nAT"
    // gives the single line "AT", and the second "AT" is dropped for want of a CR.
    std::string line;
    for (const TranscriptEntry& e : entries_) {
        if (e.direction != Direction::received) continue;
        for (char c : e.bytes) {
            if (c == '\r') {
                lines.push_back(line);
                line.clear();
            } else if (c != '\n') {
                line += c;
            }
        }
    }
    return lines;
}

std::vector<TimedByte> Transcript::receivedBytes() const {
    std::vector<TimedByte> bytes;
    for (const TranscriptEntry& e : entries_)
        if (e.direction == Direction::received)
            for (char c : e.bytes) bytes.push_back({e.timeMs, c});
    return bytes;
}

std::string Transcript::all(Direction direction) const {
    std::string text;
    for (const TranscriptEntry& e : entries_)
        if (e.direction == direction) text += e.bytes;
    return text;
}

std::string Transcript::format(const TranscriptEntry& entry) {
    return std::to_string(entry.timeMs) +
           (entry.direction == Direction::received ? " rx " : " tx ") + std::to_string(entry.baud) +
           " \"" + escaped(entry.bytes) + "\"";
}

std::string Transcript::escaped(std::string_view bytes) {
    std::string line;
    for (char ch : bytes) {
        // Where char is signed, a byte such as 0x80 would otherwise be negative and widen to
        // FFFFFF80 in the %02X below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\r':
                line += "\\r";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\t':
                line += "\\t";
                break;
            case '"':
                line += "\\\"";
                break;
            case '\\':
                line += "\\\\";
                break;
            default:
                if (c >= 0x20 && c < 0x7f) {
                    line += static_cast<char>(c);
                } else {
                    char hex[5];
                    std::snprintf(hex, sizeof hex, "\\x%02X", c);
                    line += hex;
                }
        }
    }
    return line;
}

}  // namespace sim
