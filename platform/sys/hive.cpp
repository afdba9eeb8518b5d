#include "platform/sys/hive.h"

#include <algorithm>

#include "platform/sys/text.h"

namespace plat {

RegValue RegValue::string(std::string name, std::string_view text) {
    RegValue v{std::move(name), REG_SZ, std::vector<std::uint8_t>(text.begin(), text.end())};
    v.data.push_back(0);
    return v;
}

RegValue RegValue::dword(std::string name, std::uint32_t value) {
    return RegValue{
        std::move(name),
        REG_DWORD,
        {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
         static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)}};
}

bool HiveKey::NameLess::operator()(const std::string& a, const std::string& b) const {
    return lessNoCase(a, b);
}

HiveKey::HiveKey(const HiveKey& other) : values_(other.values_) {
    for (const auto& [name, key] : other.subkeys_)
        subkeys_.emplace(name, std::make_unique<HiveKey>(*key));
}

std::vector<std::string_view> splitKeyPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto cut = path.find('\\');
        const std::string_view part = path.substr(0, cut);
        if (!part.empty()) parts.push_back(part);
        if (cut == std::string_view::npos) break;
        path.remove_prefix(cut + 1);
    }
    return parts;
}

const HiveKey* HiveKey::find(std::string_view path) const {
    const HiveKey* key = this;
    for (std::string_view part : splitKeyPath(path)) {
        auto it = key->subkeys_.find(std::string(part));
        if (it == key->subkeys_.end()) return nullptr;
        key = it->second.get();
    }
    return key;
}

HiveKey* HiveKey::find(std::string_view path) {
    return const_cast<HiveKey*>(static_cast<const HiveKey*>(this)->find(path));
}

HiveKey& HiveKey::create(std::string_view path) {
    HiveKey* key = this;
    for (std::string_view part : splitKeyPath(path)) {
        auto& slot = key->subkeys_[std::string(part)];
        if (!slot) slot = std::make_unique<HiveKey>();
        key = slot.get();
    }
    return *key;
}

bool HiveKey::remove(std::string_view path) {
    std::vector<std::string_view> parts = splitKeyPath(path);
    if (parts.empty()) return false;
    const std::string last(parts.back());
    parts.pop_back();
    HiveKey* parent = this;
    for (std::string_view part : parts) {
        auto it = parent->subkeys_.find(std::string(part));
        if (it == parent->subkeys_.end()) return false;
        parent = it->second.get();
    }
    return parent->subkeys_.erase(last) != 0;
}

const RegValue* HiveKey::value(std::string_view name) const {
    auto it = std::find_if(values_.begin(), values_.end(),
                           [&](const RegValue& v) { return equalsNoCase(v.name, name); });
    return it == values_.end() ? nullptr : &*it;
}

void HiveKey::setValue(RegValue value) {
    auto it = std::find_if(values_.begin(), values_.end(),
                           [&](const RegValue& v) { return equalsNoCase(v.name, value.name); });
    if (it == values_.end()) {
        values_.push_back(std::move(value));
    } else {
        *it = std::move(value);
    }
}

bool HiveKey::removeValue(std::string_view name) {
    auto it = std::find_if(values_.begin(), values_.end(),
                           [&](const RegValue& v) { return equalsNoCase(v.name, name); });
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
}

}  // namespace plat
