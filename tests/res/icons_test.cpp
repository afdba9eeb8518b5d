// The module's icons: each registered, one cell wide in both forms, the two lights unmistakable.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/resource.h"
#include "res/resource_ids.h"

namespace {

// The code points of a UTF-8 text, or nothing when it is not well formed.
std::optional<std::u32string> DecodeUtf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        // Where char is signed, a byte from 0x80 up would be negative and pass the one-byte test
        // below.
        const auto lead = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as the continuation byte 0x97.
        const std::size_t n = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        // Refuses a sequence cut off by the end of the text, so the loop below stays within it.
        if (n == 0 || i + n > s.size()) return std::nullopt;
        // The mask strips the length bits from the lead byte: E2 97 8F has n = 3 and mask 0x0F, so
        // cp goes 0x2, 0x97, 0x25CF.
        char32_t cp = n == 1 ? lead : lead & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = cp << 6 | (next & 0x3F);
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Code points that terminals draw two cells wide: the East Asian wide blocks and the emoji planes.
bool Wide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x1F000;
}

TEST(Icons, EachIsRegisteredWithAOneCellGlyphAnAsciiFallbackAndAColour) {
    const struct {
        int id;
        const char* name;
    } cases[] = {
        {IDI_MODEM, "modem"},           {IDI_CLOCK, "clock"},           {IDI_CALENDAR, "calendar"},
        {IDI_TELEPHONE, "telephone"},   {IDI_SWITCH, "network switch"}, {IDI_DEBUG, "magnifier"},
        {IDI_GREEN_BALL, "green ball"}, {IDI_RED_BALL, "red ball"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const ui::IconResource* icon = ui::findIcon(c.id);
        // Fatal, because the lines after it dereference the pointer; the icons later in the table
        // then go unchecked.
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->id, c.id);
        EXPECT_EQ(icon->name, c.name);
        const std::optional<std::u32string> glyph = DecodeUtf8(icon->glyph);
        ASSERT_TRUE(glyph.has_value()) << "not UTF-8";
        // One code point, not one byte: a three-byte glyph passes. With the width check below,
        // this keeps the icon to one cell.
        ASSERT_EQ(glyph->size(), 1u);
        EXPECT_GE((*glyph)[0], U' ');
        EXPECT_FALSE(Wide((*glyph)[0]));
        ASSERT_EQ(icon->asciiGlyph.size(), 1u);
        // Both bounds are exclusive, so the fallback is a visible character: neither a space nor
        // DEL passes.
        EXPECT_TRUE(icon->asciiGlyph[0] > ' ' && icon->asciiGlyph[0] < 0x7F);
        EXPECT_NE(icon->colour, ui::Colour::Default);
    }
}

TEST(Icons, TheTwoLightsDifferInGlyphAndColour) {
    const ui::IconResource* green = ui::findIcon(IDI_GREEN_BALL);
    const ui::IconResource* red = ui::findIcon(IDI_RED_BALL);
    ASSERT_NE(green, nullptr);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(green->colour, ui::Colour::Green);
    EXPECT_EQ(red->colour, ui::Colour::Red);
    // Without colour, the glyph alone tells them apart.
    EXPECT_NE(green->glyph, red->glyph);
    EXPECT_NE(green->asciiGlyph, red->asciiGlyph);
}

}  // namespace
