/*
 * Decodes a palettised BMP held in memory, in two stages. The first reads the header fields and
 * checks each size and offset against the byte count; the second copies palette and pixels and
 * relies on those checks, so its indexing has no bounds tests of its own. A new field or offset
 * therefore needs its check before the copying starts. Failures leave through one helper that
 * fills in the message and yields the empty result.
 */
#include "res/bitmaps/bmp_reader.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr std::size_t FILE_HEADER_SIZE = 14;
constexpr std::uint32_t INFO_HEADER_SIZE = 40;
constexpr std::uint32_t BI_RGB = 0;

// Little-endian fields at offsets the caller has checked to lie inside the bytes.
std::uint32_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    // Widened before the shift and returned as 32 bits, so that u32 can shift the upper half by 16
    // without touching a sign bit.
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return u16(b, at) | u16(b, at + 2) << 16;
}

// Reinterprets the bits as two's complement: 0xFFFFFF3D gives -195, the height of a top-down file
// with 195 rows.
std::int32_t i32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(u32(b, at));
}

std::optional<ui::BitmapResource> fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return std::nullopt;
}

}  // namespace

std::optional<ui::BitmapResource> DecodeBmp(std::span<const std::uint8_t> bytes, int id,
                                            std::string* error) {
    // These 54 bytes cover every fixed field read below; the last, the colour count, ends at byte
    // 50.
    if (bytes.size() < FILE_HEADER_SIZE + INFO_HEADER_SIZE)
        return fail(error, "file too short for its headers");
    if (bytes[0] != 'B' || bytes[1] != 'M')
        return fail(error, "not a bitmap file (no \"BM\" signature)");
    // Offsets and sizes are held in 64 bits so that the sums below cannot wrap: an infoSize of
    // 0xFFFFFFFF plus 14 stays large and is rejected.
    const std::uint64_t offBits = u32(bytes, 10);
    const std::uint64_t infoSize = u32(bytes, 14);
    if (infoSize < INFO_HEADER_SIZE || FILE_HEADER_SIZE + infoSize > bytes.size())
        return fail(error,
                    "info header size " + std::to_string(infoSize) + " does not fit the file");

    const std::int32_t width = i32(bytes, 18);
    const std::int32_t height = i32(bytes, 22);
    const std::uint32_t planes = u16(bytes, 26);
    const std::uint32_t bitCount = u16(bytes, 28);
    const std::uint32_t compression = u32(bytes, 30);
    std::uint64_t colours = u32(bytes, 46);
    if (planes != 1) return fail(error, std::to_string(planes) + " colour planes, not 1");
    if (bitCount != 8) return fail(error, std::to_string(bitCount) + " bits per pixel, not 8");
    if (compression != BI_RGB)
        return fail(error, "compressed pixels (compression " + std::to_string(compression) + ")");
    // Compared as 64-bit values: the negative of the smallest 32-bit height does not fit 32 bits.
    const std::int64_t rows = std::llabs(static_cast<std::int64_t>(height));
    if (width <= 0 || width > BMP_MAX_SIDE || rows == 0 || rows > BMP_MAX_SIDE)
        return fail(error, "size " + std::to_string(width) + " x " + std::to_string(height) +
                               " out of range");
    // In an 8-bit BMP a count of zero stands for the full 256 entries.
    if (colours == 0) colours = 256;
    if (colours > 256)
        return fail(error, std::to_string(colours) + " palette entries, more than 256");

    const std::uint64_t paletteAt = FILE_HEADER_SIZE + infoSize;
    const std::uint64_t paletteEnd = paletteAt + colours * 4;
    if (paletteEnd > bytes.size()) return fail(error, "palette runs past the end of the file");
    // A gap between palette and pixels is accepted; only an overlap is refused.
    if (offBits < paletteEnd)
        return fail(error, "pixel offset " + std::to_string(offBits) + " lies inside the headers");
    // Rounds up to a multiple of four: width 258 gives 261, then 260.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) + 3) & ~std::uint64_t{3};
    if (offBits + stride * static_cast<std::uint64_t>(rows) > bytes.size())
        return fail(error, "pixel rows run past the end of the file");

    ui::BitmapResource bitmap;
    bitmap.id = id;
    bitmap.width = width;
    bitmap.height = static_cast<int>(rows);
    // Entries are stored blue, green, red, unused: bytes 8C 3C 1C 00 become 0x1C3C8C.
    for (std::size_t k = 0; k < colours; ++k) {
        const std::size_t at = static_cast<std::size_t>(paletteAt) + 4 * k;
        bitmap.palette[k] = static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
                            static_cast<std::uint32_t>(bytes[at + 1]) << 8 | bytes[at];
    }
    bitmap.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
    for (std::int64_t y = 0; y < rows; ++y) {
        // With 195 bottom-up rows, y = 0 reads file row 194, the top of the picture.
        const std::int64_t fileRow = height > 0 ? rows - 1 - y : y;
        const std::size_t at =
            static_cast<std::size_t>(offBits + stride * static_cast<std::uint64_t>(fileRow));
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const std::uint8_t index = bytes[at + x];
            // Can only fail for a palette shorter than 256; the partly filled bitmap is then
            // dropped.
            if (index >= colours)
                return fail(error, "pixel colour " + std::to_string(index) +
                                       " beyond the palette of " + std::to_string(colours));
            bitmap.pixels.push_back(index);
        }
    }
    return bitmap;
}
