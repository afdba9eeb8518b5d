// The device's memory as its display command shows it: a 64 KiB address space in which the window
// DE00..DFFF is banked, with banks 0 and 1.
//
// An address outside the window reads the main space whatever the bank; inside it, the bank given
// (0 or 1) is read. displayRow() gives one row of the display: CR LF, the address as four
// upper-case hexadecimal digits, ": ", then eight bytes each as two digits and a space (32
// characters); addresses wrap from FFFF to 0000.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sim {

class Memory {
public:
    static constexpr std::uint16_t bankBase = 0xDE00;
    static constexpr std::size_t bankSize = 0x200;
    static constexpr std::size_t rowBytes = 8;

    Memory();

    std::uint8_t read(std::uint16_t address, int bank) const;
    void write(std::uint16_t address, int bank, std::uint8_t value);
    // Writes bytes from address on (bank as for write()).
    void write(std::uint16_t address, int bank, std::span<const std::uint8_t> bytes);
    std::string displayRow(std::uint16_t address, int bank) const;

private:
    static bool banked(std::uint16_t address) {
        return address >= bankBase && address < bankBase + bankSize;
    }

    std::vector<std::uint8_t> main_;
    std::array<std::vector<std::uint8_t>, 2> banks_;
};

}  // namespace sim
