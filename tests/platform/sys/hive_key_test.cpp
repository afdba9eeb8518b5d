#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/hive.h"

namespace plat {
namespace {

// A key's values as "name=text" in their order, but for the fillers.
std::vector<std::string> listed(const HiveKey& key) {
    std::vector<std::string> out;
    for (const RegValue& v : key.values())
        if (!v.name.starts_with("Filler"))
            out.push_back(v.name + "=" + std::string(v.data.begin(), v.data.end() - 1));
    return out;
}

// What a lookup of name finds, as "name=text", or "" for nothing.
std::string found(const HiveKey& key, std::string_view name) {
    const RegValue* v = key.value(name);
    return v == nullptr ? "" : v->name + "=" + std::string(v->data.begin(), v->data.end() - 1);
}

// One step on a key: set name to text, or remove name (text "-"), with the values it leaves in
// order.
struct Step {
    std::string name, text;
    std::vector<std::string> after;
};

TEST(HiveKeyValues, SetReplaceAndRemoveKeepTheOrderOfSetting) {
    const Step steps[] = {
        {"Model", "A", {"Model=A"}},
        {"AttachedTo", "COM1", {"Model=A", "AttachedTo=COM1"}},
        {"Port", "x", {"Model=A", "AttachedTo=COM1", "Port=x"}},
        // Replaced in its place, under the name it was set with now.
        {"MODEL", "B", {"MODEL=B", "AttachedTo=COM1", "Port=x"}},
        {"attachedto", "-", {"MODEL=B", "Port=x"}},
        {"Nothing", "-", {"MODEL=B", "Port=x"}},
        {"AttachedTo", "COM2", {"MODEL=B", "Port=x", "AttachedTo=COM2"}},
        {"model", "-", {"Port=x", "AttachedTo=COM2"}},
        {"PORT", "y", {"PORT=y", "AttachedTo=COM2"}},
    };
    // Keys with few values and keys with many are searched differently; 14 fillers cross from
    // one to the other on the way.
    for (const int fillers : {0, 14, 20}) {
        HiveKey key;
        for (int i = 0; i < fillers; ++i)
            key.setValue(RegValue::string("Filler" + std::to_string(i), "f"));
        for (const Step& s : steps) {
            SCOPED_TRACE(std::to_string(fillers) + " fillers, " + s.name + " " + s.text);
            if (s.text == "-") {
                const bool had = key.value(s.name) != nullptr;
                EXPECT_EQ(key.removeValue(s.name), had);
            } else {
                key.setValue(RegValue::string(s.name, s.text));
            }
            EXPECT_EQ(listed(key), s.after);
            // Every value is found by its name in any case, after whatever moved.
            for (const std::string& v : s.after) {
                const std::string name = v.substr(0, v.find('='));
                std::string lower = name;
                for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
                EXPECT_EQ(found(key, lower), v);
            }
        }
        EXPECT_EQ(found(key, "Model"), "");
        for (int i = 0; i < fillers; ++i)
            EXPECT_EQ(found(key, "FILLER" + std::to_string(i)),
                      "Filler" + std::to_string(i) + "=f");
    }
}

TEST(HiveKeyValues, ManyValuesAreFoundAfterRemovalsAndInACopy) {
    HiveKey key;
    for (int i = 0; i < 1000; ++i)
        key.setValue(RegValue::string("/dev/ttyVX" + std::to_string(i), "COM" + std::to_string(i)));
    for (int i = 0; i < 1000; i += 3)
        ASSERT_TRUE(key.removeValue("/DEV/TTYVX" + std::to_string(i)));
    const HiveKey copy(key);
    for (const HiveKey* k : {static_cast<const HiveKey*>(&key), &copy}) {
        ASSERT_EQ(k->values().size(), 666u);
        for (int i = 0; i < 1000; ++i) {
            const std::string name = "/dev/ttyVX" + std::to_string(i);
            EXPECT_EQ(found(*k, name), i % 3 == 0 ? "" : name + "=COM" + std::to_string(i));
        }
    }
    // The copy is a key of its own.
    key.setValue(RegValue::string("/dev/ttyVX1", "COM9"));
    EXPECT_EQ(found(copy, "/dev/ttyVX1"), "/dev/ttyVX1=COM1");
}

// Keys created in order, out of order and again in another case: one key per name, listed in
// order, each found again whatever the case.
TEST(HiveKeySubkeys, CreatedInAnyOrderEachNameIsOneKey) {
    HiveKey root;
    for (const char* path : {"K\\b", "K\\d", "K\\a", "k\\B\\x", "K\\c", "K\\D", "K\\e", "\\K\\e\\"})
        root.create(path).setValue(RegValue::dword("made", 1));
    const HiveKey* k = root.find("K");
    ASSERT_NE(k, nullptr);
    std::vector<std::string> names;
    for (const auto& [name, key] : k->subkeys()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(root.find("K\\B\\X"), &root.create("k\\b\\x"));
    EXPECT_EQ(root.subkeys().size(), 1u);
    EXPECT_TRUE(root.remove("K\\b"));
    EXPECT_EQ(root.find("K\\b\\x"), nullptr);
    EXPECT_FALSE(root.remove("K\\b"));
    EXPECT_FALSE(root.remove("K\\nothing\\a"));
}

}  // namespace
}  // namespace plat
