/*
 * Holds the bit names as a constant table and formats one row of it as text.
 */
#include "res/flag_bit_names.h"

#include <cassert>

// A name's position is its bit number, so the "unused" entries must stay: without them
// "LogQstakFrames" would move from bit 2 to bit 0.
const std::array<std::array<std::string_view, 8>, STATUS_FLAG_COUNT> FlagBitNames{{
    {"RingPOTS", "PotsUsingSecLine", "SamplingType", "ISDNNetworkDetected", "NetworkDeActivated",
     "NetworkActivated", "HookOffToOn", "HookOnToOff"},
    {"AMD_WaitForEndFrame", "AMD_BadFrame", "ASMWAFLAG", "AutoRedialRequested", "RingFreqFlag",
     "GPflag", "RingActive", "RingModem"},
    {"F7_DebounceFlag", "F7_ChangeofState", "F3_DebounceFlag", "F3_ChangeofState",
     "HSW_DebounceFlag", "HSW_ChangeofState", "NoSecondaryLine", "NoPrimaryLine"},
    {"unused", "unused", "LogQstakFrames", "CallOriginate", "SwapCallRef", "SecLineTxing_frame",
     "PriLineTxing_frame", "RxFrameReady"},
}};

// The line feed goes before each line but the first, so none trails: flag 3 gives "Bit0:
// unused\nBit1: unused\nBit2: LogQstakFrames" and so on.
std::string BitDefinitionText(int flag) {
    assert(flag >= 0 && flag < STATUS_FLAG_COUNT);
    std::string text;
    for (std::size_t bit = 0; bit < 8; ++bit) {
        if (bit > 0) text += '\n';
        text += "Bit" + std::to_string(bit) + ": ";
        text += FlagBitNames[static_cast<std::size_t>(flag)][bit];
    }
    return text;
}
