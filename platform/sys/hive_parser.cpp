#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/sys/hive_file.h"
#include "platform/sys/text.h"

namespace plat {

namespace {

constexpr std::string_view kHeader4 = "REGEDIT4";
// As deep as a Windows registry goes; deeper trees would also exhaust the stack of the recursive
// copy, write and teardown of keys.
constexpr std::size_t kMaxKeyDepth = 512;
constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kRoots[] = {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER",
                                       "HKEY_CLASSES_ROOT", "HKEY_USERS", "HKEY_CURRENT_CONFIG"};

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool isString(std::uint32_t type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Appends the quoted text at the start of s to out (a string or bytes), with \\ and \" undone;
// rest receives what follows it. False when s holds no closed quoted text.
template <typename Out>
bool unquote(std::string_view s, std::string_view& rest, Out& out) {
    if (s.empty() || s.front() != '"') return false;
    s.remove_prefix(1);
    for (;;) {
        const auto stop =
            std::find_if(s.begin(), s.end(), [](char c) { return c == '"' || c == '\\'; });
        out.insert(out.end(), s.begin(), stop);
        if (stop == s.end()) return false;
        const auto at = static_cast<std::size_t>(stop - s.begin());
        if (*stop == '"') {
            rest = s.substr(at + 1);
            return true;
        }
        // A backslash escapes only a backslash or a quote; any other stays as it is.
        const bool escapes = at + 1 < s.size() && (s[at + 1] == '\\' || s[at + 1] == '"');
        out.push_back(static_cast<typename Out::value_type>(s[escapes ? at + 1 : at]));
        s.remove_prefix(escapes ? at + 2 : at + 1);
    }
}

std::optional<std::vector<std::uint8_t>> hexBytes(std::string_view s) {
    std::vector<std::uint8_t> bytes;
    s = trim(s);
    while (!s.empty()) {
        const auto comma = s.find(',');
        const std::string_view item = trim(s.substr(0, comma));
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value, 16);
        if (item.empty() || item.size() > 2 || ec != std::errc() ||
            end != item.data() + item.size()) {
            // A trailing comma before the end is what regedit leaves at a line break.
            if (item.empty() && comma == std::string_view::npos && !bytes.empty()) break;
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    return bytes;
}

class Parser {
public:
    Parser(HiveFile& hive, const std::string& fileName) : hive_(hive), fileName_(fileName) {}

    void line(std::size_t number, std::string_view text) {
        number_ = number;
        text = trim(text);
        if (text.empty() || text.front() == ';') return;
        if (!sawHeader_) {
            sawHeader_ = true;
            if (text == kHeader4 || text == kHeader5) {
                hive_.version5 = text == kHeader5;
                return;
            }
            problem("no \"REGEDIT4\" or \"" + std::string(kHeader5) + "\" header");
        }
        if (text.front() == '[') {
            section(text);
        } else {
            value(text);
        }
    }

private:
    void problem(const std::string& what) {
        hive_.problems.push_back(fileName_ + ":" + std::to_string(number_) + ": " + what);
    }

    void section(std::string_view text) {
        current_ = nullptr;
        if (text.back() != ']') return problem("unterminated key name");
        text = text.substr(1, text.size() - 2);
        const bool deletion = !text.empty() && text.front() == '-';
        if (deletion) text.remove_prefix(1);
        const auto slash = text.rfind('\\');
        const std::string_view parentPath = text.substr(0, slash == text.npos ? 0 : slash);
        const std::string_view name = slash == text.npos ? text : text.substr(slash + 1);
        // Sections mostly follow one another under the same parent: that parent, once checked,
        // is taken again without a walk from the root.
        if (!deletion && parent_ != nullptr && parentPath == parentPath_) {
            if (parentDepth_ + (name.empty() ? 0 : 1) > kMaxKeyDepth) return tooDeep();
            current_ = &parent_->create(name);
            return;
        }
        const std::vector<std::string_view> parts = splitKeyPath(text);
        if (parts.size() > kMaxKeyDepth) return tooDeep();
        bool knownRoot = false;
        for (std::string_view root : kRoots)
            knownRoot = knownRoot || (!parts.empty() && equalsNoCase(parts[0], root));
        if (!knownRoot)
            return problem("key \"" + std::string(text) + "\" is not under a known root key");
        if (deletion) {
            // The parent taken again may be what goes.
            parent_ = nullptr;
            hive_.root.remove(text);
            return;
        }
        current_ = &hive_.root.create(text);
        parentDepth_ = parts.size() - (name.empty() ? 0 : 1);
        // Below a root key only: a root key's name is checked each time.
        parent_ = parentDepth_ == 0 ? nullptr : hive_.root.find(parentPath);
        parentPath_ = parentPath;
    }

    void tooDeep() {
        problem("key nested deeper than " + std::to_string(kMaxKeyDepth) + " levels");
    }

    void value(std::string_view text) {
        std::string name;
        std::string_view rest;
        if (text.front() == '@') {
            rest = text.substr(1);
        } else if (!unquote(text, rest, name)) {
            return problem("expected a key in [brackets], a \"name\"= or @=");
        }
        rest = trim(rest);
        if (rest.empty() || rest.front() != '=') return problem("expected = after the value name");
        rest = trim(rest.substr(1));
        if (current_ == nullptr) {
            // Values of a deleted key belong nowhere; values of a rejected key were reported there.
            return;
        }
        if (rest == "-") {
            current_->removeValue(name);
            return;
        }
        if (auto v = data(rest, name)) current_->setValue(std::move(*v));
    }

    std::optional<RegValue> data(std::string_view rest, std::string& name) {
        if (!rest.empty() && rest.front() == '"') {
            RegValue v{std::move(name), REG_SZ, {}};
            // Room for the text and its terminating zero in one allocation.
            v.data.reserve(rest.size());
            std::string_view after;
            if (!unquote(rest, after, v.data) || !trim(after).empty()) {
                problem("string data must be one quoted text");
                return std::nullopt;
            }
            v.data.push_back(0);
            return v;
        }
        if (rest.substr(0, 6) == "dword:") {
            const std::string_view digits = trim(rest.substr(6));
            std::uint32_t v = 0;
            const auto [end, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
            if (digits.empty() || digits.size() > 8 || ec != std::errc() ||
                end != digits.data() + digits.size()) {
                problem("dword data must be 1 to 8 hexadecimal digits");
                return std::nullopt;
            }
            return RegValue::dword(std::move(name), v);
        }
        std::uint32_t type = REG_BINARY;
        std::string_view bytesText;
        if (rest.substr(0, 4) == "hex:") {
            bytesText = rest.substr(4);
        } else if (rest.substr(0, 4) == "hex(") {
            const auto close = rest.find("):");
            const std::string_view digits =
                rest.substr(4, close == std::string_view::npos ? 0 : close - 4);
            const auto [end, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), type, 16);
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
                problem("bad hex(type): prefix");
                return std::nullopt;
            }
            bytesText = rest.substr(close + 2);
        } else {
            problem("unknown data \"" + std::string(rest.substr(0, 20)) + "\"");
            return std::nullopt;
        }
        auto bytes = hexBytes(bytesText);
        if (!bytes) {
            problem("hex data must be comma-separated bytes");
            return std::nullopt;
        }
        if (hive_.version5 && isString(type)) {
            std::string narrow;
            if (!utf16leToUtf8(bytes->data(), bytes->size(), narrow)) {
                problem("string data is not UTF-16");
                return std::nullopt;
            }
            bytes->assign(narrow.begin(), narrow.end());
        }
        return RegValue{std::move(name), type, std::move(*bytes)};
    }

    HiveFile& hive_;
    const std::string& fileName_;
    HiveKey* current_ = nullptr;
    // The parent of the last section created, its path as written and its depth.
    HiveKey* parent_ = nullptr;
    std::string parentPath_;
    std::size_t parentDepth_ = 0;
    std::size_t number_ = 0;
    bool sawHeader_ = false;
};

// The text as UTF-8: a UTF-16LE file (regedit's own) is converted into converted, a UTF-8 BOM
// dropped.
std::string_view asUtf8(std::string_view text, std::string& converted) {
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF &&
        static_cast<unsigned char>(text[1]) == 0xFE) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data()) + 2;
        if (utf16leToUtf8(bytes, (text.size() - 2) & ~std::size_t{1}, converted)) return converted;
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

}  // namespace

HiveFile parseHive(std::string_view input, const std::string& fileName) {
    HiveFile hive;
    std::string converted;
    const std::string_view text = asUtf8(input, converted);
    hive.crlf = text.find("\r\n") != std::string::npos || text.find('\n') == std::string::npos;
    Parser parser(hive, fileName);
    // A line continued over several, joined; most lines stand alone and are parsed where they are.
    std::string logical;
    std::size_t first = 0;
    std::size_t number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto end = text.find('\n', pos);
        std::string_view physical = text.substr(pos, end == std::string::npos ? end : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        ++number;
        if (logical.empty()) first = number;
        physical = trim(physical);
        const bool continues =
            !physical.empty() && physical.back() == '\\' && physical.front() != ';';
        if (continues) physical.remove_suffix(1);
        if (logical.empty() && !(continues && pos < text.size())) {
            parser.line(first, physical);
            continue;
        }
        logical += physical;
        if (continues && pos < text.size()) continue;
        parser.line(first, logical);
        logical.clear();
    }
    return hive;
}

}  // namespace plat
