// Feeds arbitrary text to the registry hive parser and checks the round trip: whatever the parser
// made of the text, written out and parsed again, is the same hive, without a single problem, and
// writing that again gives the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/sys/hive_file.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

bool SameValue(const plat::RegValue& a, const plat::RegValue& b) {
    return a.name == b.name && a.type == b.type && a.data == b.data;
}

bool SameKey(const plat::HiveKey& a, const plat::HiveKey& b) {
    if (a.values().size() != b.values().size() || a.subkeys().size() != b.subkeys().size())
        return false;
    for (std::size_t i = 0; i < a.values().size(); ++i) {
        if (!SameValue(a.values()[i], b.values()[i])) return false;
    }
    auto other = b.subkeys().begin();
    for (const auto& [name, key] : a.subkeys()) {
        if (name != other->first || !SameKey(*key, *other->second)) return false;
        ++other;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const plat::HiveFile first = plat::parseHive(text, "fuzz.reg");
    const std::string written = plat::formatHive(first);
    const plat::HiveFile second = plat::parseHive(written, "written.reg");
    Require(second.problems.empty());
    Require(second.version5 == first.version5 && second.crlf == first.crlf);
    Require(SameKey(first.root, second.root));
    Require(plat::formatHive(second) == written);
    return 0;
}
