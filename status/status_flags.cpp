#include "status/status_flags.h"

#include <cassert>

#include "status/dump_field.h"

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

void DecodeStatusFlags(std::string_view reply, const ShownLineSink& sink) {
    DumpCursor cursor = MEMORY_DISPLAY_START;
    for (int n = 0; n < STATUS_FLAG_COUNT; ++n) {
        sink("Flag " + std::to_string(n) + ":\t" + ReadDumpField(reply, cursor, 1, false));
    }
}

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
