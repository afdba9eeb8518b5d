// A registry hive in memory: a tree of keys with named, typed values, as the text files that
// regedit exports hold it (see hive_file.h for reading and writing them).
//
// Key and value names compare case-insensitively and keep the case they were created with;
// subkeys list in Windows' order (case-insensitive alphabetical), values in the order they were
// set. String data is kept as the narrow API returns it: the bytes with their terminating zero.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;
inline constexpr std::uint32_t REG_DWORD_BIG_ENDIAN = 5;
inline constexpr std::uint32_t REG_LINK = 6;
inline constexpr std::uint32_t REG_MULTI_SZ = 7;
inline constexpr std::uint32_t REG_QWORD = 11;

struct RegValue {
    std::string name;  // "" is the key's default value
    std::uint32_t type = REG_NONE;
    std::vector<std::uint8_t> data;

    // A REG_SZ value holding text and its terminating zero.
    static RegValue string(std::string name, std::string_view text);
    static RegValue dword(std::string name, std::uint32_t value);
};

class HiveKey {
public:
    struct NameLess {
        using is_transparent = void;  // finds by a string_view, without a copy
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using Subkeys = std::map<std::string, std::unique_ptr<HiveKey>, NameLess>;

    HiveKey() = default;
    HiveKey(const HiveKey& other);
    HiveKey& operator=(const HiveKey&) = delete;
    HiveKey(HiveKey&&) noexcept = default;
    HiveKey& operator=(HiveKey&&) noexcept = default;

    const Subkeys& subkeys() const { return subkeys_; }
    const std::vector<RegValue>& values() const { return values_; }

    // The subkey at a backslash-separated path, or nullptr.
    const HiveKey* find(std::string_view path) const;
    HiveKey* find(std::string_view path);
    // The subkey at path, created with its parents where missing.
    HiveKey& create(std::string_view path);
    // Removes the subkey at path with everything below it; false when there was none.
    bool remove(std::string_view path);

    const RegValue* value(std::string_view name) const;
    // Adds the value, or replaces the one of that name in its place.
    void setValue(RegValue value);
    bool removeValue(std::string_view name);

private:
    // Keys with fewer values are searched value by value: most keys hold two or three.
    static constexpr std::size_t kIndexFrom = 16;

    Subkeys subkeys_;
    std::vector<RegValue> values_;
    // Where each value is in values_, by its name folded to upper case, once the key holds
    // kIndexFrom values (null before): a key with many (SERIALCOMM, one per device) is read and
    // looked up in linear time.
    using ValueIndex = std::unordered_map<std::string, std::size_t>;
    std::unique_ptr<ValueIndex> valueIndex_;

    // The index of the value of that name in values_, values_.size() for none.
    std::size_t place(std::string_view name) const;
};

// Splits a key path at its backslashes, dropping empty parts.
std::vector<std::string_view> splitKeyPath(std::string_view path);

}  // namespace plat
