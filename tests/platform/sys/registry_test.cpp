/*
 * Exercises registry calls that take their keys and values from a text hive, and the port-name
 * look-up that reads the same hive. Each test writes a small hive into its own temporary folder,
 * opens keys below HKEY_LOCAL_MACHINE and checks the error codes, sizes and contents that come
 * back. The VELTRIX_REGISTRY variable links the two sides, so a hive has to be named and written
 * before the open that should see it. Handles keep the contents they were opened with, even when
 * the file changes afterwards.
 */
#include "platform/sys/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sys/inprocess_port.h"
#include "tests/support/temp_dir.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

constexpr const char* kClass = "SYSTEM\\CurrentControlSet\\Services\\Class\\Modem";

// Each test gets its own hive file, named by VELTRIX_REGISTRY.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The earlier value is copied before use() overwrites the variable, because getenv's
        // pointer may not survive a setenv.
        const char* old = std::getenv("VELTRIX_REGISTRY");
        if (old != nullptr) saved_ = old;
        use("system.reg");
    }
    void TearDown() override {
        // A variable that was not set before is removed again, not left behind as an empty string.
        if (saved_.empty())
            unsetenv("VELTRIX_REGISTRY");
        else
            setenv("VELTRIX_REGISTRY", saved_.c_str(), 1);
    }
    // Only names the hive; no file is created, so a test can also point at one that does not
    // exist.
    void use(const std::string& name) {
        path_ = dir_ + "/" + name;
        setenv("VELTRIX_REGISTRY", path_.c_str(), 1);
    }
    void write(const std::string& body) { std::ofstream(path_) << "REGEDIT4\n" << body; }
    // A failed open is recorded but does not end the test, since ASSERT cannot be used in a
    // function that returns a value; the caller then gets 0. Callers close the handle themselves.
    HKey open(const std::string& sub) {
        HKey key = 0;
        EXPECT_EQ(regOpenKey(HKEY_LOCAL_MACHINE, sub, key), ERROR_SUCCESS) << sub;
        return key;
    }
    static std::string model(HKey key) {
        char buf[256];
        std::uint32_t size = sizeof buf;
        if (regQueryValue(key, "Model", nullptr, reinterpret_cast<std::uint8_t*>(buf), size) !=
            ERROR_SUCCESS)
            return "<none>";
        return std::string(buf, size - 1);
    }

    vxtest::TempDir temp_;
    // Refers into temp_, which therefore has to be declared, and so constructed, before it.
    const std::string& dir_ = temp_.path();
    std::string path_;
    std::string saved_;
};

TEST_F(RegistryTest, SubkeysEnumerateAlphabeticallyIgnoringCase) {
    // The keys are written in the reverse of the expected order, so file order cannot pass for
    // sorted order.
    write(std::string("[HKEY_LOCAL_MACHINE\\") + kClass + "\\zeta]\n[HKEY_LOCAL_MACHINE\\" +
          kClass + "\\Beta]\n[HKEY_LOCAL_MACHINE\\" + kClass + "\\alpha]\n[HKEY_LOCAL_MACHINE\\" +
          kClass + "\\0001]\n");
    // The path is spelled in other cases than in the file: key names match whatever their case.
    const HKey cls = open("system\\currentcontrolset\\SERVICES\\class\\MODEM");
    std::vector<std::string> names;
    for (std::uint32_t i = 0;; ++i) {
        char name[256];
        // Set anew in each round, because the call replaces the room offered with the length of
        // the name, not counting the zero.
        std::uint32_t size = sizeof name;
        const Error e = regEnumKey(cls, i, name, size);
        if (e == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(e, ERROR_SUCCESS);
        EXPECT_EQ(size, std::strlen(name));
        names.emplace_back(name);
    }
    // Sorting by plain bytes would put "Beta" before "alpha", as 'B' (0x42) is less than 'a'
    // (0x61).
    EXPECT_EQ(names, (std::vector<std::string>{"0001", "alpha", "Beta", "zeta"}));
    EXPECT_EQ(regCloseKey(cls), ERROR_SUCCESS);
}

// Enumeration walks on from where it stopped; any other order of indexes, a second handle on the
// same key and a name that did not fit must still give the subkey of that index.
TEST_F(RegistryTest, SubkeyIndexesInAnyOrderGiveTheirSubkey) {
    std::string hive;
    for (const char* k : {"a", "b", "c", "d", "e"})
        hive += std::string("[HKEY_LOCAL_MACHINE\\K\\") + k + "]\n";
    write(hive);
    const HKey first = open("K");
    const HKey second = open("K");
    // A room below 16 makes the call believe the buffer is smaller than it is, which brings about
    // ERROR_MORE_DATA without a long name.
    const auto nameAt = [](HKey key, std::uint32_t index, std::uint32_t room = 16) {
        char name[16] = "";
        std::uint32_t size = room;
        const Error e = regEnumKey(key, index, name, size);
        return e == ERROR_SUCCESS     ? std::string(name)
               : e == ERROR_MORE_DATA ? "(more data)"
                                      : "(none)";
    };
    struct Step {
        HKey key;
        std::uint32_t index;
        std::uint32_t room;
        const char* expected;
    };
    // The steps mix going on, jumping ahead, repeating, running past the end and going back, on
    // two handles in turn. With room 1 the name "e" does not fit, as it needs 2 bytes with its
    // zero; the same index asked again with 16 must still give "e", not the end.
    const Step steps[] = {
        {first, 0, 16, "a"},           {first, 1, 16, "b"},  {second, 3, 16, "d"},
        {first, 2, 16, "c"},           {first, 2, 16, "c"},  {first, 4, 16, "e"},
        {first, 5, 16, "(none)"},      {first, 1, 16, "b"},  {second, 0, 16, "a"},
        {second, 4, 1, "(more data)"}, {second, 4, 16, "e"}, {second, 1, 16, "b"},
        {first, 3, 16, "d"},           {first, 0, 16, "a"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.index);
        EXPECT_EQ(nameAt(step.key, step.index, step.room), step.expected);
    }
    regCloseKey(first);
    regCloseKey(second);
}

// A subkey opened right after an enumeration gives the subkey of that name, whichever the
// enumeration gave last.
TEST_F(RegistryTest, SubkeyOpenedAfterAnEnumerationIsTheOneNamed) {
    // Every key and its Inner subkey hold a Model that spells out which key it is, so the value
    // read shows which one was really opened.
    std::string hive;
    for (const char* k : {"a", "b", "c"})
        hive += std::string("[HKEY_LOCAL_MACHINE\\K\\") + k + "]\n\"Model\"=\"" + k + "\"\n" +
                "[HKEY_LOCAL_MACHINE\\K\\" + k + "\\Inner]\n\"Model\"=\"" + k + " inner\"\n";
    write(hive);
    const HKey parent = open("K");
    struct Step {
        std::uint32_t enumerated;
        const char* opened;
        const char* model;
    } steps[] = {
        {0, "a", "a"},
        {0, "b", "b"},
        {1, "B", "b"},
        {1, "c", "c"},
        {2, "C", "c"},
        {2, "a", "a"},
        {0, "a\\Inner", "a inner"},
        {1, "", "<none>"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.enumerated) + " then " + s.opened);
        char name[16];
        std::uint32_t size = sizeof name;
        ASSERT_EQ(regEnumKey(parent, s.enumerated, name, size), ERROR_SUCCESS);
        HKey sub = 0;
        ASSERT_EQ(regOpenKey(parent, s.opened, sub), ERROR_SUCCESS);
        EXPECT_EQ(model(sub), s.model);
        regCloseKey(sub);
    }
    HKey missing = 0;
    EXPECT_EQ(regOpenKey(parent, "d", missing), ERROR_FILE_NOT_FOUND);
    regCloseKey(parent);
}

TEST_F(RegistryTest, NameBufferSizesCountTheTerminator) {
    write(std::string("[HKEY_LOCAL_MACHINE\\K\\Name12345]\n"));
    const HKey k = open("K");
    char name[16];
    std::memset(name, '#', sizeof name);
    std::uint32_t size = 9;  // one short for "Name12345" and its zero
    EXPECT_EQ(regEnumKey(k, 0, name, size), ERROR_MORE_DATA);
    // Nine is both the room offered and the length of the name without its zero. The buffer must
    // stay untouched, with no cut-off name in it.
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(name[0], '#');
    // Nine characters and the zero fit exactly; the size handed back is 9 again, without the zero.
    size = 10;
    ASSERT_EQ(regEnumKey(k, 0, name, size), ERROR_SUCCESS);
    EXPECT_EQ(size, 9u);
    EXPECT_STREQ(name, "Name12345");
    EXPECT_EQ(regEnumKey(k, 1, name, size), ERROR_NO_MORE_ITEMS);
    regCloseKey(k);
}

TEST_F(RegistryTest, ValueSizesAndMoreData) {
    // With its zero this fills the 256 bytes in model() to the last one; one character more needs
    // 257 and is refused.
    const std::string fits(255, 'm');
    const std::string tooLong(256, 'm');
    write("[HKEY_LOCAL_MACHINE\\M\\0000]\n\"Model\"=\"" + fits +
          "\"\n[HKEY_LOCAL_MACHINE\\M\\0001]\n\"Model\"=\"" + tooLong +
          "\"\n\"Speed\"=dword:1c200\n@=\"dflt\"\n");
    const HKey a = open("M\\0000");
    const HKey b = open("M\\0001");
    EXPECT_EQ(model(a), fits);
    EXPECT_EQ(model(b), "<none>");

    std::uint8_t buf[256];
    std::memset(buf, '#', sizeof buf);
    std::uint32_t size = sizeof buf;
    EXPECT_EQ(regQueryValue(b, "model", nullptr, buf, size), ERROR_MORE_DATA);
    // For values the size comes back as the full need, 256 characters and the zero, so a caller
    // can tell how much room to get.
    EXPECT_EQ(size, 257u);
    EXPECT_EQ(buf[0], '#');

    // Asked with a null buffer, the call succeeds and only reports type and size. The empty name
    // means the value written as @, whose "dflt" takes 5 bytes with its zero.
    struct Case {
        const char* name;
        std::uint32_t type;
        std::uint32_t size;
    } cases[] = {{"Model", REG_SZ, 257}, {"Speed", REG_DWORD, 4}, {"", REG_SZ, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t type = 0;
        std::uint32_t need = 0;
        ASSERT_EQ(regQueryValue(b, c.name, &type, nullptr, need), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(need, c.size);
    }
    std::uint32_t speed = 0;
    size = sizeof speed;
    ASSERT_EQ(regQueryValue(b, "Speed", nullptr, reinterpret_cast<std::uint8_t*>(&speed), size),
              ERROR_SUCCESS);
    // The digits after dword: are hexadecimal, and fewer than eight will do: 1c200 is 115200.
    EXPECT_EQ(speed, 115200u);
    regCloseKey(a);
    regCloseKey(b);
}

TEST_F(RegistryTest, MissingKeysValuesAndHandles) {
    write("[HKEY_LOCAL_MACHINE\\K]\n\"v\"=\"1\"\n");
    // A marker no open has given out: a failed open must leave it as it was.
    HKey out = 77;
    EXPECT_EQ(regOpenKey(HKEY_LOCAL_MACHINE, "K\\Nope", out), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(out, 77u);
    const HKey k = open("K");
    std::uint32_t size = 0;
    EXPECT_EQ(regQueryValue(k, "w", nullptr, nullptr, size), ERROR_FILE_NOT_FOUND);
    // An empty subkey name gives a further handle to the same key; closing that one leaves k open,
    // as the next close shows.
    EXPECT_EQ(regOpenKey(k, "", out), ERROR_SUCCESS);
    EXPECT_EQ(regCloseKey(out), ERROR_SUCCESS);
    EXPECT_EQ(regCloseKey(k), ERROR_SUCCESS);
    EXPECT_EQ(regCloseKey(k), ERROR_INVALID_HANDLE);
    EXPECT_EQ(regQueryValue(k, "v", nullptr, nullptr, size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(regOpenKey(k, "x", out), ERROR_INVALID_HANDLE);
    // The predefined root was never opened, yet closing it succeeds.
    EXPECT_EQ(regCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryTest, MissingFileIsAnEmptyHive) {
    // Nothing is written after this, so the file does not exist; that must look like a hive
    // without keys, not like a failure to read.
    use("absent.reg");
    HKey out = 0;
    EXPECT_EQ(regOpenKey(HKEY_LOCAL_MACHINE, kClass, out), ERROR_FILE_NOT_FOUND);
    char name[8];
    std::uint32_t size = sizeof name;
    EXPECT_EQ(regEnumKey(HKEY_LOCAL_MACHINE, 0, name, size), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, ChangedFileIsReadAgainAndOpenKeysKeepTheirContents) {
    write("[HKEY_LOCAL_MACHINE\\M]\n\"Model\"=\"first\"\n");
    const HKey before = open("M");
    // The new text is longer too, so the file differs in size even if both writes get the same
    // timestamp.
    write("[HKEY_LOCAL_MACHINE\\M]\n\"Model\"=\"second, longer\"\n");
    const HKey after = open("M");
    EXPECT_EQ(model(before), "first");
    EXPECT_EQ(model(after), "second, longer");

    // The variable has to be looked at again on a later open, not just once per process.
    use("other.reg");
    write("[HKEY_LOCAL_MACHINE\\M]\n\"Model\"=\"other file\"\n");
    const HKey other = open("M");
    EXPECT_EQ(model(other), "other file");
    for (HKey k : {before, after, other}) regCloseKey(k);
}

TEST_F(RegistryTest, MalformedLineIsReportedOncePerLoad) {
    write("[HKEY_LOCAL_MACHINE\\M]\nnonsense\n\"Model\"=\"kept\"\n");
    testing::internal::CaptureStderr();
    const HKey a = open("M");
    const HKey b = open("M");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find(path_ + ":3: "), 0u) << err;
    // Searching from position 1 skips the first message; a second one would mean that the second
    // open had read the file again.
    EXPECT_EQ(err.find(path_, 1), std::string::npos) << err;
    // A bad line costs only itself; the value after it still lands in the key.
    EXPECT_EQ(model(a), "kept");
    regCloseKey(a);
    regCloseKey(b);
}

// Ignores whatever it is told: it is registered only so that the look-up finds its name.
class NoDevice : public SerialDevice {
    void opened(DeviceLink&) override {}
    void closed() override {}
    void lineSettings(const CommState&) override {}
    void received(const void*, std::size_t) override {}
};

TEST_F(RegistryTest, PortNamesResolve) {
    // Names too long for the look-up's buffer come first; the look-up goes on past them.
    write(
        "[HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM]\n"
        "\"/dev/" +
        std::string(1024, 'L') + "\"=\"COM7\"\n\"/dev/" + std::string(4000, 'L') +
        "\"=\"COM8\"\n"
        "\"/dev/ttyUSB0\"=\"COM5\"\n\"/dev/serial/by-id/usb-x\"=\"COM12\"\n\"/dev/odd\"=dword:3\n");
    NoDevice device;
    registerSerialDevice("SIMPORT", device);
    // An entry in the hive wins, in any case. Without a usable one COMn becomes /dev/ttyS(n-1), so
    // COM7, whose entry is too long, gives ttyS6. COM0 and COM3x do not fit that pattern and are
    // taken as names under /dev, while a full path stays as it is. A registered device gives the
    // empty string.
    struct Case {
        const char* name;
        const char* device;
    } cases[] = {
        {"COM5", "/dev/ttyUSB0"},    {"com5", "/dev/ttyUSB0"}, {"COM12", "/dev/serial/by-id/usb-x"},
        {"COM7", "/dev/ttyS6"},      {"COM1", "/dev/ttyS0"},   {"Com3", "/dev/ttyS2"},
        {"COM0", "/dev/COM0"},       {"COM3x", "/dev/COM3x"},  {"/tmp/link", "/tmp/link"},
        {"ttyACM0", "/dev/ttyACM0"}, {"SIMPORT", ""},          {"simport", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolvePortName(c.name), c.device);
    }
    // The loop uses only EXPECT, so a failed case still gets here before device goes out of scope.
    unregisterSerialDevice("SIMPORT");
    // This asks the hive alone: COM9 has no entry, and no ttyS name is made up for it.
    EXPECT_EQ(serialCommDevice("COM9"), "");
}

}  // namespace
}  // namespace plat
