// Reading BMP files: the module's own picture, small files of each row order, and broken files,
// none of which may be read past its end.
#include "res/bitmaps/bmp_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "res/bitmaps/device_bmp_data.h"
#include "res/resource_ids.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the BMP decoder on the real device picture and on a tiny file built byte by byte. Put and
// Get write and read little-endian numbers at file offsets, so the tests can set or check header
// fields without the decoder. SmallBmp makes a valid file, and the refusal test damages one thing
// in a fresh copy for each case. The device picture is also cut at many lengths, and each cut must
// be refused with a reason.
void Put(Bytes& b, std::size_t at, std::uint32_t value, int size) {
    for (int k = 0; k < size; ++k)
        b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
}

std::uint32_t Get(const Bytes& b, std::size_t at, int size) {
    std::uint32_t v = 0;
    // Starts at the last byte, which is the highest: the bytes 04 01 give 0x0104.
    for (int k = size - 1; k >= 0; --k) v = v << 8 | b[at + static_cast<std::size_t>(k)];
    return v;
}

// A 3 x 2 bitmap with a palette of four colours. The rows as they stand in the file, each padded
// to four bytes with 0xEE, which must not be read as pixels.
constexpr std::uint8_t FIRST_ROW[] = {1, 2, 3};
constexpr std::uint8_t SECOND_ROW[] = {0, 1, 2};
// Colours as 0xRRGGBB. The file stores them as blue, green, red and a zero byte, so 0x112233
// becomes 33 22 11 00.
constexpr std::uint32_t PALETTE[] = {0x000000, 0x112233, 0xA0B0C0, 0xFFFFFF};

Bytes SmallBmp(std::int32_t height) {
    // 14 bytes of file header, 40 of info header, 16 of palette and two rows of 4 make 78. The
    // zeros also fill the fields not set below, among them the compression, where 0 means none.
    Bytes b(14 + 40 + 4 * 4 + 2 * 4, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put(b, 2, static_cast<std::uint32_t>(b.size()), 4);
    // The pixels start at 70, right after the palette.
    Put(b, 10, 14 + 40 + 16, 4);
    Put(b, 14, 40, 4);
    Put(b, 18, 3, 4);
    // A negative height marks rows stored top first. The cast keeps its bits, so -2 is written as
    // 0xFFFFFFFE.
    Put(b, 22, static_cast<std::uint32_t>(height), 4);
    Put(b, 26, 1, 2);
    Put(b, 28, 8, 2);
    Put(b, 46, 4, 4);
    for (std::size_t k = 0; k < 4; ++k) {
        b[54 + 4 * k] = static_cast<std::uint8_t>(PALETTE[k]);
        b[55 + 4 * k] = static_cast<std::uint8_t>(PALETTE[k] >> 8);
        b[56 + 4 * k] = static_cast<std::uint8_t>(PALETTE[k] >> 16);
    }
    std::memcpy(&b[70], FIRST_ROW, 3);
    // Each row holds 3 pixels and one byte of padding. A decoder that took the padding for a pixel
    // would meet 0xEE, far beyond the four colours.
    b[73] = 0xEE;
    std::memcpy(&b[74], SECOND_ROW, 3);
    b[77] = 0xEE;
    return b;
}

Bytes DeviceBmp() {
    const std::span<const std::uint8_t> bytes = DeviceBmpBytes();
    return Bytes(bytes.begin(), bytes.end());
}

TEST(BmpReader, ReadsTheDevicePictureAs258By195With256Colours) {
    const Bytes file = DeviceBmp();
    // The file itself: 8 bits per pixel, uncompressed, a full palette, rows bottom-up.
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(Get(file, 28, 2), 8u);
    EXPECT_EQ(Get(file, 30, 4), 0u);
    EXPECT_EQ(Get(file, 46, 4), 256u);
    EXPECT_EQ(Get(file, 10, 4), 14u + 40 + 1024);
    // A row of 258 pixels is padded to 260 bytes, the next multiple of four.
    EXPECT_EQ(file.size(), 14u + 40 + 1024 + 260 * 195);
    EXPECT_EQ(Get(file, 2, 4), file.size());

    std::string error;
    const std::optional<ui::BitmapResource> bitmap = DecodeBmp(file, IDB_DEVICE, &error);
    ASSERT_TRUE(bitmap.has_value()) << error;
    EXPECT_EQ(bitmap->id, IDB_DEVICE);
    EXPECT_EQ(bitmap->width, 258);
    EXPECT_EQ(bitmap->height, 195);
    // The decoded rows have no padding: 258 bytes each, not 260.
    ASSERT_EQ(bitmap->pixels.size(), 258u * 195u);
    // Bold shapes in a handful of strong colours, for a terminal's coloured cells.
    const std::set<std::uint8_t> used(bitmap->pixels.begin(), bitmap->pixels.end());
    EXPECT_GE(used.size(), 6u);
    EXPECT_LE(used.size(), 24u);
}

TEST(BmpReader, TheModuleRegistersTheDecodedPicture) {
    // The test registers nothing itself, so the picture must already be there under its id.
    const ui::BitmapResource* registered = ui::findBitmap(IDB_DEVICE);
    ASSERT_NE(registered, nullptr);
    const std::optional<ui::BitmapResource> decoded = DecodeBmp(DeviceBmp(), IDB_DEVICE);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(registered->width, 258);
    EXPECT_EQ(registered->height, 195);
    EXPECT_EQ(registered->palette, decoded->palette);
    EXPECT_EQ(registered->pixels, decoded->pixels);
}

TEST(BmpReader, TurnsRowsTopFirstWhicheverWayTheFileStoresThem) {
    const struct {
        const char* order;
        std::int32_t height;
        std::vector<std::uint8_t> pixels;
    } cases[] = {
        {"bottom-up", 2, {0, 1, 2, 1, 2, 3}},
        {"top-down", -2, {1, 2, 3, 0, 1, 2}},
    };
    // Both files have the same rows and differ only in the height field. With 2 the row stored
    // first is the bottom one, so 0 1 2 comes out on top; with -2 the file's order stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        std::string error;
        const std::optional<ui::BitmapResource> bitmap = DecodeBmp(SmallBmp(c.height), 7, &error);
        ASSERT_TRUE(bitmap.has_value()) << error;
        EXPECT_EQ(bitmap->id, 7);
        EXPECT_EQ(bitmap->width, 3);
        EXPECT_EQ(bitmap->height, 2);
        EXPECT_EQ(bitmap->pixels, c.pixels);
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(bitmap->palette[k], PALETTE[k]) << k;
        EXPECT_EQ(bitmap->palette[4], 0u) << "entries past the file's palette stay black";
    }
}

TEST(BmpReader, RefusesBrokenFilesWithAReason) {
    const struct {
        const char* what;
        // Breaks one thing in a file that is otherwise good, so the reason can only come from
        // that. For example, 53 bytes is one short of the two headers, and 60 bytes leaves 6 of
        // the palette's 16.
        std::function<void(Bytes&)> damage;
        // Some reasons rest on rules of the format: 0 colours used means a full palette of 256,
        // which cannot fit in 78 bytes. The height 0x80000000 is refused because its positive
        // value does not fit in 32 signed bits.
        const char* reason;  // a part of the error
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "too short"},
        {"cut inside the info header", [](Bytes& b) { b.resize(53); }, "too short"},
        {"cut inside the last row", [](Bytes& b) { b.pop_back(); }, "past the end"},
        {"cut inside the palette", [](Bytes& b) { b.resize(60); }, "palette"},
        {"no signature", [](Bytes& b) { b[1] = 'A'; }, "BM"},
        {"24 bits per pixel", [](Bytes& b) { Put(b, 28, 24, 2); }, "24 bits per pixel"},
        {"4 bits per pixel", [](Bytes& b) { Put(b, 28, 4, 2); }, "4 bits per pixel"},
        {"run-length compressed", [](Bytes& b) { Put(b, 30, 1, 4); }, "compress"},
        {"no colour plane", [](Bytes& b) { Put(b, 26, 0, 2); }, "planes"},
        {"no width", [](Bytes& b) { Put(b, 18, 0, 4); }, "out of range"},
        {"negative width", [](Bytes& b) { Put(b, 18, 0xFFFFFFFD, 4); }, "out of range"},
        {"no height", [](Bytes& b) { Put(b, 22, 0, 4); }, "out of range"},
        {"smallest height", [](Bytes& b) { Put(b, 22, 0x80000000, 4); }, "out of range"},
        {"huge width", [](Bytes& b) { Put(b, 18, 100000, 4); }, "out of range"},
        {"palette of 257 colours", [](Bytes& b) { Put(b, 46, 257, 4); }, "more than 256"},
        {"full palette that is not there", [](Bytes& b) { Put(b, 46, 0, 4); }, "palette"},
        {"pixel offset past the end", [](Bytes& b) { Put(b, 10, 0xFFFFFFF0, 4); }, "past the end"},
        {"pixel offset inside the palette", [](Bytes& b) { Put(b, 10, 60, 4); },
         "inside the headers"},
        {"info header larger than the file", [](Bytes& b) { Put(b, 14, 0xFFFFFFFF, 4); },
         "info header"},
        {"old core header", [](Bytes& b) { Put(b, 14, 12, 4); }, "info header"},
        {"pixel beyond the palette", [](Bytes& b) { b[75] = 4; }, "beyond the palette"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case damages its own new copy, so no damage adds up.
        Bytes file = SmallBmp(2);
        c.damage(file);
        // Exactly the file's bytes, so that the sanitizers catch any read beyond them.
        const std::vector<std::uint8_t> exact(file.begin(), file.end());
        std::string error;
        EXPECT_FALSE(DecodeBmp(exact, 1, &error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(DecodeBmp(exact, 1).has_value()) << "without a place for the error";
    }
}

TEST(BmpReader, RefusesEveryCutOfTheDevicePicture) {
    const Bytes file = DeviceBmp();
    // Tries every length below 1100, which covers the headers and the palette that end at 1078,
    // then goes on in strides of 997 to stay quick. As 997 is no multiple of the 260-byte row, the
    // cuts fall at different places in a row. The full length is never tried, since it would
    // decode.
    for (std::size_t size = 0; size < file.size(); size += size < 1100 ? 1 : 997) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> cut(file.begin(),
                                            file.begin() + static_cast<std::ptrdiff_t>(size));
        std::string error;
        EXPECT_FALSE(DecodeBmp(cut, IDB_DEVICE, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
