// Reading of a Windows bitmap file into a bitmap resource.
//
// DecodeBmp takes the bytes of a file in the form the module's bitmaps have: a BITMAPFILEHEADER,
// a BITMAPINFOHEADER (a larger info header is accepted, its extra fields ignored), a palette of at
// most 256 entries and uncompressed rows of 8-bit palette indexes, bottom-up (positive height) or
// top-down (negative height), each row padded to a multiple of four bytes.
//
// It returns the bitmap with the given id, its rows from the top and its palette as 0xRRGGBB
// (entries past the file's palette are 0). For anything else, a file that is cut short, another
// depth or compression, offsets or sizes that point outside the file, a pixel naming a colour the
// palette lacks, it returns nothing and, when `error` is given, puts there what is wrong. It never
// reads outside `bytes`.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/ui/resource.h"

// The largest width and height accepted; the module's bitmaps are far smaller.
inline constexpr std::int32_t BMP_MAX_SIDE = 4096;

std::optional<ui::BitmapResource> DecodeBmp(std::span<const std::uint8_t> bytes, int id,
                                            std::string* error = nullptr);
