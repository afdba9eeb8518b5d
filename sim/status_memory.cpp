#include "sim/status_memory.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace sim {

std::array<std::uint8_t, 4> statusFlags(const DeviceStatus& s) {
    std::array<std::uint8_t, 4> f{};
    const Layer1 l1 = s.isdn.layer1();
    if (l1 == Layer1::active)
        f[0] |= 0x08 | 0x20;  // ISDNNetworkDetected, NetworkActivated
    else
        f[0] |= 0x10;                                              // NetworkDeActivated
    if (s.call.ringingPots()) f[0] |= 0x01;                        // RingPOTS
    if (!s.config.linePresent[0]) f[2] |= 0x80;                    // NoPrimaryLine
    if (!s.config.linePresent[1]) f[2] |= 0x40;                    // NoSecondaryLine
    if (s.linkDiagnostics) f[3] |= 0x04;                           // LogQstakFrames
    if (s.call.state() != CallControl::State::idle) f[3] |= 0x08;  // CallOriginate
    return f;
}

namespace {

// A length byte followed by the text's characters, in an area of 1 + dataSize bytes.
void putText(std::uint8_t* at, std::size_t dataSize, const std::string& text) {
    const std::size_t n = std::min(text.size(), dataSize);
    at[0] = static_cast<std::uint8_t>(n);
    std::copy_n(text.begin(), n, at + 1);
}

}  // namespace

std::array<std::uint8_t, statusRecordSize> statusRecord(const DeviceStatus& s, int line) {
    std::array<std::uint8_t, statusRecordSize> r{};
    const LineState& l = s.isdn.line(line);
    const bool up = s.isdn.layer1() == Layer1::active;
    if (s.profile.usesSpids()) putText(&r[0], 18, s.profile.spid(line));
    putText(&r[19], 18, s.profile.digits(line == 0 ? 4 : 6));
    const bool callHere = s.call.line() == line;
    if (callHere && s.call.state() != CallControl::State::idle) {
        r[38] = 1;
        r[39] = s.call.callReference();
        r[100] = 0x02;  // the call to the analogue port is a speech call
        r[101] = 0x01;
        r[102] = static_cast<std::uint8_t>(line + 1);
        r[103] = s.call.state() == CallControl::State::connected ? 0x01 : 0x00;
    }
    if (callHere) r[104] = s.call.cause();
    if (l.epidValid) {
        r[94] = 2;
        r[95] = l.epid[0];
        r[96] = l.epid[1];
    }
    const bool ready = up && l.ready;
    r[99] = ready ? 0x01 : 0x00;
    r[105] = l.spidRequested ? 0x01 : 0x00;
    r[106] = ready ? 0x01 : 0x00;
    r[107] = l.layer2 == Layer2::established ? 0x07 : l.tei != 0x7F ? 0x04 : 0x01;
    r[108] = static_cast<std::uint8_t>(l.layer2);
    r[109] = l.tei;
    return r;
}

void writeFrameBuffers(Memory& memory) {
    // Each frame: length byte, then the Q.921 frame as it crossed the D channel.
    auto frames = [&memory](std::uint16_t address,
                            std::initializer_list<std::initializer_list<std::uint8_t>> list) {
        for (auto frame : list) {
            memory.write(address++, 0, static_cast<std::uint8_t>(frame.size()));
            for (std::uint8_t b : frame) memory.write(address++, 0, b);
        }
    };
    // Sent: TEI identity requests (SAPI 63, group TEI, UI), then SABME on TEIs 64 and 65 and a
    // Q.931 INFORMATION carrying the SPID.
    frames(0xA800, {{0xFC, 0xFF, 0x03, 0x0F, 0x1A, 0x2B, 0x01, 0xFF},
                    {0xFC, 0xFF, 0x03, 0x0F, 0x3C, 0x4D, 0x01, 0xFF},
                    {0x00, 0x81, 0x7F},
                    {0x00, 0x83, 0x7F},
                    {0x00, 0x81, 0x00, 0x00, 0x08, 0x00, 0x7B, 0x3A, 0x0B}});
    // Received: identity assigned (TEI 64, 65), UA answers, and the endpoint identifier.
    frames(0xAE00, {{0xFE, 0xFF, 0x03, 0x0F, 0x1A, 0x2B, 0x02, 0x81},
                    {0xFE, 0xFF, 0x03, 0x0F, 0x3C, 0x4D, 0x02, 0x83},
                    {0x00, 0x81, 0x73},
                    {0x00, 0x83, 0x73},
                    {0x02, 0x81, 0x00, 0x02, 0x08, 0x00, 0x7B, 0x3B, 0x02, 0x01, 0x01}});
    // Q stack variables: frame counters and timer values (T200 = 1 s, N200 = 3, T203 = 10 s).
    frames(0x9A00, {{0x0A, 0x03, 0x64, 0x05, 0x05, 0x00, 0x00, 0x01, 0x00, 0x02}});
}

}  // namespace sim
