// What the device keeps in memory about itself, in the places its display command shows:
//
//   00E2..00E5  status flag bytes Flag 0 to Flag 3
//   DE00        bank 0: line 1's status record; bank 1: line 2's (110 bytes, layout below)
//   9A00..9CFF  Q stack variables; A800..ADFF transmitted frames; AE00..B3FF received frames
//
// Status record: 0 SPID (length byte + 18 ASCII digit bytes), 19 directory number (the same),
// 38 call reference (length + 15), 54 caller identification (40), 94 EPID (length + 4: USID,
// TID), 99 layer 3 (01 ready, 00 not), 100 call type (00 data 64K, 01 data 56K, 02 speech),
// 101 originate, 102 B channel, 103 saw channel ID, 104 cause (Q.850), 105 SPID requested,
// 106 line ready, 107 Q.921 link state (01 TEI unassigned, 04 TEI assigned, 07 multiple frame
// established), 108 layer 2 (the ATI14 code), 109 TEI.
#pragma once

#include <array>
#include <cstdint>

#include "sim/call_control.h"
#include "sim/isdn_interface.h"
#include "sim/memory.h"
#include "sim/profile.h"

namespace sim {

inline constexpr std::uint16_t flagsAddress = 0x00E2;
inline constexpr std::size_t statusRecordSize = 110;

struct DeviceStatus {
    const DeviceConfig& config;
    const Profile& profile;
    const IsdnInterface& isdn;
    const CallControl& call;
    bool linkDiagnostics;
};

// Flag 0 to Flag 3 as the state gives them.
std::array<std::uint8_t, 4> statusFlags(const DeviceStatus& status);
// Line index's status record.
std::array<std::uint8_t, statusRecordSize> statusRecord(const DeviceStatus& status, int line);
// The frame buffers and Q stack variables of a device that has brought its lines up.
void writeFrameBuffers(Memory& memory);

}  // namespace sim
