/*
 * Holds the simulated address space as one main array plus two banks laid over a window of it, and
 * formats rows of it for display.
 */
#include "sim/memory.h"

#include <cstdio>

namespace sim {

Memory::Memory()
    : main_(0x10000, 0),
      banks_{std::vector<std::uint8_t>(bankSize, 0), std::vector<std::uint8_t>(bankSize, 0)} {}

std::uint8_t Memory::read(std::uint16_t address, int bank) const {
    // Any bank other than 1 selects bank 0. The index is relative to the window: DE05 is byte 5 of
    // its bank.
    if (banked(address)) return banks_[bank == 1 ? 1 : 0][address - bankBase];
    return main_[address];
}

void Memory::write(std::uint16_t address, int bank, std::uint8_t value) {
    if (banked(address))
        banks_[bank == 1 ? 1 : 0][address - bankBase] = value;
    else
        main_[address] = value;
}

void Memory::write(std::uint16_t address, int bank, std::span<const std::uint8_t> bytes) {
    // The 16-bit address wraps from FFFF to 0000, and each byte picks its own space, so a run
    // crossing DFFF goes on in main memory.
    for (std::uint8_t b : bytes) write(address++, bank, b);
}

std::string Memory::displayRow(std::uint16_t address, int bank) const {
    // A row needs 8 + 8 * 3 = 32 characters and the terminating NUL, so 40 is enough; a larger
    // rowBytes needs a larger buffer.
    char text[40];
    int n = std::snprintf(text, sizeof text, "\r\n%04X: ", address);
    for (std::size_t i = 0; i < rowBytes; ++i) {
        n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "%02X ",
                           read(static_cast<std::uint16_t>(address + i), bank));
    }
    return std::string(text, static_cast<std::size_t>(n));
}

}  // namespace sim
