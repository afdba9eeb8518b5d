#include "platform/term/text.h"

#include <cwchar>

namespace term {

std::u32string decodeText(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const int extra = b0 >= 0xF0 && b0 <= 0xF4  ? 3
                          : b0 >= 0xE0 && b0 < 0xF0 ? 2
                          : b0 >= 0xC2 && b0 < 0xE0 ? 1
                                                    : 0;
        // ASCII, a stray byte, or a sequence cut by the end of the text: one character per byte.
        if (extra == 0 || i + static_cast<std::size_t>(extra) >= bytes.size()) {
            out.push_back(b0);
            ++i;
            continue;
        }
        char32_t c = b0 & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (!valid || c < least[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            out.push_back(b0);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

int charCells(char32_t c) {
    // Printable ASCII, nearly every cell drawn, without the locale's tables.
    if (c >= U' ' && c < 0x7F) return 1;
    const int w = ::wcwidth(static_cast<wchar_t>(c));
    if (w < 0) return 1;
    return w;
}

int textCells(std::u32string_view line) {
    int n = 0;
    for (char32_t c : line) n += charCells(c);
    return n;
}

std::u32string narrowBlankRuns(std::u32string_view line) {
    std::u32string out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] != U' ') {
            out.push_back(line[i++]);
            continue;
        }
        std::size_t run = 0;
        while (i < line.size() && line[i] == U' ') {
            ++run;
            ++i;
        }
        out.append(run >= 2 ? (run + 1) / 2 : run, U' ');
    }
    return out;
}

namespace {

// Appends the lines of one paragraph (no line feed in it).
void wrapParagraph(std::u32string_view para, int cols, std::vector<std::u32string>& lines) {
    const std::u32string narrowed = narrowBlankRuns(para);
    std::u32string_view rest = narrowed;
    if (rest.empty()) {
        lines.emplace_back();
        return;
    }
    while (!rest.empty()) {
        // The longest prefix that fits.
        std::size_t fit = 0;
        int used = 0;
        while (fit < rest.size() && used + charCells(rest[fit]) <= cols)
            used += charCells(rest[fit++]);
        if (fit == rest.size()) {
            lines.emplace_back(rest);
            return;
        }
        // Break at the last blank inside it, unless the line would start empty (indentation).
        std::size_t cut = fit;
        const std::size_t blank = rest.substr(0, fit + 1).find_last_of(U' ');
        const std::size_t firstWord = rest.find_first_not_of(U' ');
        if (blank != std::u32string_view::npos && blank > firstWord && blank > 0) cut = blank;
        if (cut == 0) cut = 1;  // a line narrower than one wide character
        std::u32string_view line = rest.substr(0, cut);
        while (line.size() > 1 && line.back() == U' ') line.remove_suffix(1);
        lines.emplace_back(line);
        rest.remove_prefix(cut);
        // The blanks at a break are not carried to the next line.
        while (!rest.empty() && rest.front() == U' ') rest.remove_prefix(1);
    }
}

}  // namespace

std::vector<std::u32string> wrapText(std::u32string_view text, int cols) {
    if (cols < 1) cols = 1;
    std::vector<std::u32string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t lf = text.find(U'\n', start);
        std::u32string_view para = text.substr(
            start, lf == std::u32string_view::npos ? std::u32string_view::npos : lf - start);
        if (!para.empty() && para.back() == U'\r') para.remove_suffix(1);
        wrapParagraph(para, cols, lines);
        if (lf == std::u32string_view::npos) break;
        start = lf + 1;
    }
    return lines;
}

std::u32string expandTabs(std::u32string_view row, const std::vector<int>& stops) {
    std::u32string out;
    int col = 0;
    for (char32_t c : row) {
        if (c != U'\t') {
            out.push_back(c);
            col += charCells(c);
            continue;
        }
        int target = col + 1;
        for (int stop : stops) {
            if (stop > col) {
                target = stop;
                break;
            }
        }
        out.append(static_cast<std::size_t>(target - col), U' ');
        col = target;
    }
    return out;
}

}  // namespace term
