/*
 * Builds, searches and edits the in-memory registry tree. Each key owns its subkeys in a sorted
 * map and its values in a vector that keeps the order of setting. Path operations start at the key
 * they are called on and take one part at a time, ignoring leading, trailing and doubled
 * backslashes. Value operations go through place(), which scans short lists and uses a name index
 * for long ones; setValue() and removeValue() must keep that index in step with the vector.
 */
#include "platform/sys/hive.h"

#include "platform/sys/text.h"

namespace plat {

RegValue RegValue::string(std::string name, std::string_view text) {
    RegValue v{std::move(name), REG_SZ, {}};
    v.data.reserve(text.size() + 1);
    v.data.assign(text.begin(), text.end());
    // The terminating zero is part of the data, so "COM" is stored as four bytes and "" as one.
    v.data.push_back(0);
    return v;
}

RegValue RegValue::dword(std::string name, std::uint32_t value) {
    // Lowest byte first, whatever the machine's own order: 0x12345678 is stored as 78 56 34 12.
    return RegValue{
        std::move(name),
        REG_DWORD,
        {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
         static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)}};
}

bool HiveKey::NameLess::operator()(std::string_view a, std::string_view b) const {
    return lessNoCase(a, b);
}

HiveKey::HiveKey(const HiveKey& other)
    : values_(other.values_),
      valueIndex_(other.valueIndex_ ? std::make_unique<ValueIndex>(*other.valueIndex_) : nullptr) {
    // Subkeys are held by unique_ptr, so each is copied in turn, down the whole tree. The index
    // can be copied as it stands because it holds positions, not pointers.
    for (const auto& [name, key] : other.subkeys_)
        subkeys_.emplace(name, std::make_unique<HiveKey>(*key));
}

namespace {

// Takes the next part of a backslash-separated path off its front, skipping empty parts; ""
// when none is left.
std::string_view nextPart(std::string_view& path) {
    while (!path.empty()) {
        const auto cut = path.find('\\');
        const std::string_view part = path.substr(0, cut);
        path.remove_prefix(cut == std::string_view::npos ? path.size() : cut + 1);
        if (!part.empty()) return part;
    }
    return {};
}

}  // namespace

std::vector<std::string_view> splitKeyPath(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::string_view part = nextPart(path); !part.empty(); part = nextPart(path))
        parts.push_back(part);
    return parts;
}

const HiveKey* HiveKey::find(std::string_view path) const {
    // An empty path, or one of backslashes only, finds this key itself.
    const HiveKey* key = this;
    for (std::string_view part = nextPart(path); !part.empty(); part = nextPart(path)) {
        auto it = key->subkeys_.find(part);
        if (it == key->subkeys_.end()) return nullptr;
        key = it->second.get();
    }
    return key;
}

HiveKey* HiveKey::find(std::string_view path) {
    // Casting const away is sound because this overload is only called on a key that is not const.
    return const_cast<HiveKey*>(static_cast<const HiveKey*>(this)->find(path));
}

HiveKey& HiveKey::create(std::string_view path) {
    HiveKey* key = this;
    for (std::string_view part = nextPart(path); !part.empty(); part = nextPart(path)) {
        Subkeys& subkeys = key->subkeys_;
        // Files list keys in order: a key after the last one goes at the end without a search.
        auto it = subkeys.end();
        if (subkeys.empty() || NameLess()(subkeys.rbegin()->first, part)) {
            it = subkeys.emplace_hint(it, std::string(part), std::make_unique<HiveKey>());
        } else if (it = subkeys.lower_bound(part);
                   it == subkeys.end() || NameLess()(part, it->first)) {
            // Reached only when no key of that name exists in any case; otherwise lower_bound has
            // found it, and it keeps its first spelling.
            it = subkeys.emplace_hint(it, std::string(part), std::make_unique<HiveKey>());
        }
        key = it->second.get();
    }
    return *key;
}

bool HiveKey::remove(std::string_view path) {
    HiveKey* parent = nullptr;
    std::string_view last;
    HiveKey* key = this;
    for (std::string_view part = nextPart(path); !part.empty(); part = nextPart(path)) {
        // An earlier part was missing but the path goes on, so there is nothing to remove.
        if (key == nullptr) return false;
        auto it = key->subkeys_.find(part);
        parent = key;
        last = part;
        key = it == key->subkeys_.end() ? nullptr : it->second.get();
    }
    // parent is still null for an empty path: a key cannot remove itself.
    if (parent == nullptr || key == nullptr) return false;
    parent->subkeys_.erase(parent->subkeys_.find(last));
    return true;
}

std::size_t HiveKey::place(std::string_view name) const {
    if (!valueIndex_) {
        for (std::size_t i = 0; i < values_.size(); ++i)
            if (equalsNoCase(values_[i].name, name)) return i;
        return values_.size();
    }
    // Must agree with equalsNoCase above on which names are the same, or a lookup would change its
    // answer once the index exists.
    auto it = valueIndex_->find(foldCase(name));
    return it == valueIndex_->end() ? values_.size() : it->second;
}

const RegValue* HiveKey::value(std::string_view name) const {
    const std::size_t at = place(name);
    // The pointer goes into the vector, so it holds only until values are next added or removed.
    return at == values_.size() ? nullptr : &values_[at];
}

void HiveKey::setValue(RegValue value) {
    if (!valueIndex_) {
        if (const std::size_t at = place(value.name); at < values_.size()) {
            values_[at] = std::move(value);
            return;
        }
        // The first 15 values are stored without an index; adding the 16th builds one over those
        // already there. It then stays, even if removals bring the count back down.
        if (values_.size() + 1 < kIndexFrom) {
            values_.push_back(std::move(value));
            return;
        }
        valueIndex_ = std::make_unique<ValueIndex>();
        for (std::size_t i = 0; i < values_.size(); ++i)
            valueIndex_->emplace(foldCase(values_[i].name), i);
    }
    // One search of the index finds the value to replace or takes the new one's place.
    const auto [it, added] = valueIndex_->try_emplace(foldCase(value.name), values_.size());
    if (added) {
        values_.push_back(std::move(value));
    } else {
        values_[it->second] = std::move(value);
    }
}

bool HiveKey::removeValue(std::string_view name) {
    const std::size_t at = place(name);
    if (at == values_.size()) return false;
    if (valueIndex_) {
        valueIndex_->erase(foldCase(name));
        // The values behind it move up one place.
        for (auto& [folded, index] : *valueIndex_)
            if (index > at) --index;
    }
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

}  // namespace plat
