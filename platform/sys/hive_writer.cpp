#include <cstdio>

#include "platform/sys/hive_file.h"
#include "platform/sys/text.h"

namespace plat {

namespace {

// regedit breaks hex data after this many characters per line.
constexpr std::size_t kHexLineWidth = 76;

std::string escaped(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Text that goes as "..." on one line: one terminating zero and no line break or zero inside.
// Text that is not UTF-8 stays quoted as long as it has no line feed (which would end the line),
// since the UTF-16 of version 5 hex data could not carry its bytes back.
bool plainString(const RegValue& v, bool version5) {
    if (v.type != REG_SZ || v.data.empty() || v.data.back() != 0) return false;
    const std::string_view text(reinterpret_cast<const char*>(v.data.data()), v.data.size() - 1);
    if (text.find('\n') != std::string_view::npos) return false;
    return text.find_first_of(std::string_view("\r\0", 2)) == std::string_view::npos ||
           (version5 && !isUtf8(text));
}

class Writer {
public:
    explicit Writer(const HiveFile& hive) : hive_(hive), eol_(hive.crlf ? "\r\n" : "\n") {}

    std::string run() {
        out_ = std::string(hive_.version5 ? "Windows Registry Editor Version 5.00" : "REGEDIT4") +
               eol_;
        for (const auto& [name, key] : hive_.root.subkeys()) keyAt(name, *key);
        return out_;
    }

private:
    void keyAt(const std::string& path, const HiveKey& key) {
        // Keys that only lead to others need no section: their subkeys' sections create them.
        if (!key.values().empty() || key.subkeys().empty()) {
            out_ += eol_ + "[" + path + "]" + eol_;
            for (const RegValue& v : key.values()) value(v);
        }
        for (const auto& [name, sub] : key.subkeys()) keyAt(path + "\\" + name, *sub);
    }

    void value(const RegValue& v) {
        std::string line = v.name.empty() ? "@=" : escaped(v.name) + "=";
        if (plainString(v, hive_.version5)) {
            out_ += line +
                    escaped(std::string_view(reinterpret_cast<const char*>(v.data.data()),
                                             v.data.size() - 1)) +
                    eol_;
            return;
        }
        if (v.type == REG_DWORD && v.data.size() == 4) {
            char digits[16];
            std::snprintf(
                digits, sizeof digits, "dword:%08x",
                unsigned(v.data[0] | v.data[1] << 8 | v.data[2] << 16 | unsigned(v.data[3]) << 24));
            out_ += line + digits + eol_;
            return;
        }
        if (v.type == REG_BINARY) {
            line += "hex:";
        } else {
            char prefix[24];
            std::snprintf(prefix, sizeof prefix, "hex(%x):", unsigned(v.type));
            line += prefix;
        }
        const bool wide = hive_.version5 &&
                          (v.type == REG_SZ || v.type == REG_EXPAND_SZ || v.type == REG_MULTI_SZ);
        const std::vector<std::uint8_t> bytes =
            wide ? utf8ToUtf16le(std::string_view(reinterpret_cast<const char*>(v.data.data()),
                                                  v.data.size()))
                 : v.data;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
            line += hex;
            if (i + 1 < bytes.size()) {
                line += ',';
                if (line.size() >= kHexLineWidth) {
                    out_ += line + "\\" + eol_;
                    line = "  ";
                }
            }
        }
        out_ += line + eol_;
    }

    const HiveFile& hive_;
    const std::string eol_;
    std::string out_;
};

}  // namespace

std::string formatHive(const HiveFile& hive) { return Writer(hive).run(); }

}  // namespace plat
