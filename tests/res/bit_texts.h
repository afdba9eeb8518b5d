// The texts of the Bit Definition dialog, one per flag byte, written out in full.
#pragma once

// Keeps the expected text for each of four flag bytes, indexed by byte, as eight lines from Bit0
// to Bit7 without a final line break. Adjacent literals join, so the comma after each entry
// matters: without it two entries would merge.
inline constexpr const char* BIT_TEXTS[4] = {
    "Bit0: RingPOTS\nBit1: PotsUsingSecLine\nBit2: SamplingType\nBit3: ISDNNetworkDetected\n"
    "Bit4: NetworkDeActivated\nBit5: NetworkActivated\nBit6: HookOffToOn\nBit7: HookOnToOff",
    "Bit0: AMD_WaitForEndFrame\nBit1: AMD_BadFrame\nBit2: ASMWAFLAG\n"
    "Bit3: AutoRedialRequested\nBit4: RingFreqFlag\nBit5: GPflag\nBit6: RingActive\n"
    "Bit7: RingModem",
    "Bit0: F7_DebounceFlag\nBit1: F7_ChangeofState\nBit2: F3_DebounceFlag\n"
    "Bit3: F3_ChangeofState\nBit4: HSW_DebounceFlag\nBit5: HSW_ChangeofState\n"
    "Bit6: NoSecondaryLine\nBit7: NoPrimaryLine",
    "Bit0: unused\nBit1: unused\nBit2: LogQstakFrames\nBit3: CallOriginate\n"
    "Bit4: SwapCallRef\nBit5: SecLineTxing_frame\nBit6: PriLineTxing_frame\n"
    "Bit7: RxFrameReady",
};
