#include "tools/veltrix-modem/modem_installer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace veltrix {
namespace {

std::string value(const plat::HiveFile& hive, const std::string& key, const std::string& name) {
    const plat::HiveKey* k = hive.root.find(key);
    const plat::RegValue* v = k != nullptr ? k->value(name) : nullptr;
    return v == nullptr ? "<none>" : std::string(v->data.begin(), v->data.end() - 1);
}

const std::string kModem0 = std::string(kModemClassKey) + "\\0000";

class ModemInstallerTest : public ::testing::Test {
protected:
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    // After a failure the test goes on with whatever m holds.
    InstalledModem add(const std::string& model, const std::string& port,
                       bool allowSameModel = false) {
        InstalledModem m;
        std::string error;
        EXPECT_TRUE(installer.add(model, port, allowSameModel, m, error)) << error;
        return m;
    }

    plat::HiveFile hive;
    // Declared after hive, because members are built in the order of their declaration and this
    // one is given the hive.
    ModemInstaller installer{hive};
};

TEST_F(ModemInstallerTest, ComNameIsStoredAsGiven) {
    const InstalledModem m = add("Veltrix Server Modem", "com3");
    EXPECT_EQ(m.key, "0000");
    EXPECT_EQ(value(hive, kModem0, "Model"), "Veltrix Server Modem");
    EXPECT_EQ(value(hive, kModem0, "AttachedTo"), "com3");
    EXPECT_EQ(hive.root.find(kSerialCommKey), nullptr);
    // The longest the system reads, 11 characters.
    EXPECT_EQ(value(hive, std::string(kModemClassKey) + "\\" + add("Longest", "COM12345678").key,
                    "AttachedTo"),
              "COM12345678");
}

TEST_F(ModemInstallerTest, DevicePathsGetFreeComNamesAndReuseTheirs) {
    // COM1 is now taken by a modem although SERIALCOMM does not mention it, so the first device
    // path below gets COM2.
    add("Uses COM1", "COM1");
    struct Case {
        const char* port;
        const char* com;
        const char* device;
    } cases[] = {
        {"/dev/ttyUSB0", "COM2", "/dev/ttyUSB0"},
        {"ttyACM0", "COM3", "/dev/ttyACM0"},
        {"/dev/serial/by-id/usb-Veltrix-if00", "COM4", "/dev/serial/by-id/usb-Veltrix-if00"},
        {"/dev/ttyUSB0", "COM2", "/dev/ttyUSB0"},  // already there: same name
        {"/dev/./ttyUSB1", "COM5", "/dev/ttyUSB1"},
    };
    // The rows build on each other in one hive, so their order matters. The second /dev/ttyUSB0
    // takes COM2 again and uses up no name, which leaves COM5 for the last row; ttyACM0 gains its
    // /dev/ and /dev/./ttyUSB1 loses the dot before they are stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        const InstalledModem m = add("Modem", c.port, true);
        EXPECT_EQ(m.attachedTo, c.com);
        EXPECT_EQ(m.device, c.device);
        EXPECT_EQ(value(hive, kSerialCommKey, c.device), c.com);
        EXPECT_EQ(value(hive, std::string(kModemClassKey) + "\\" + m.key, "AttachedTo"), c.com);
    }
    // The modem on COM1 and five rows: a device given twice shares its COM name but still makes a
    // second modem.
    EXPECT_EQ(installer.list().size(), 6u);
}

TEST_F(ModemInstallerTest, FirstFreeSubkeyNumberIsUsed) {
    add("a", "COM1");
    add("b", "COM2");
    add("c", "COM3");
    std::string error;
    // This leaves 0000 and 0002, so the next modem fills the gap at 0001 and the one after it goes
    // past 0002 to 0003.
    ASSERT_TRUE(installer.remove("0001", error));
    EXPECT_EQ(add("d", "COM4").key, "0001");
    EXPECT_EQ(add("e", "COM5").key, "0003");
}

TEST_F(ModemInstallerTest, RemoveDropsTheComNameOnlyWhenUnused) {
    const InstalledModem first = add("first", "/dev/ttyUSB0");
    // Both modems are attached to COM1, so the mapping must outlive the first removal or the
    // second modem would lose its device.
    const InstalledModem second = add("second", "/dev/ttyUSB0");
    std::string error;
    ASSERT_TRUE(installer.remove(first.key, error));
    EXPECT_EQ(value(hive, kSerialCommKey, "/dev/ttyUSB0"), "COM1");
    ASSERT_TRUE(installer.remove(second.key, error));
    EXPECT_EQ(value(hive, kSerialCommKey, "/dev/ttyUSB0"), "<none>");
    EXPECT_TRUE(installer.list().empty());
}

// The utility finds a modem by its name and takes the last match: a second modem of a name
// already installed would hide the first, so it needs to be asked for.
TEST_F(ModemInstallerTest, ModelNameAlreadyInstalledIsRefusedUnlessAllowed) {
    add("Veltrix Server Modem", "COM1");
    const std::string before = plat::formatHive(hive);
    InstalledModem m;
    std::string error;
    // The port is a device path with no COM name yet, so a mapping stored before the name check
    // would show up in the comparison below.
    EXPECT_FALSE(installer.add("Veltrix Server Modem", "/dev/ttyUSB0", false, m, error));
    EXPECT_NE(error.find("already installed (0000)"), std::string::npos) << error;
    EXPECT_EQ(plat::formatHive(hive), before);

    EXPECT_EQ(add("veltrix server modem", "COM2").key, "0001");  // the selection compares exactly
    EXPECT_EQ(add("Veltrix Server Modem", "COM3", true).key, "0002");
}

// A COM name that SERIALCOMM maps tells the device it stands for.
TEST_F(ModemInstallerTest, ComNameGivenTellsItsMappedDevice) {
    add("by path", "/dev/ttyUSB0");
    EXPECT_EQ(add("by name", "com1").device, "/dev/ttyUSB0");
    EXPECT_EQ(add("unmapped", "COM9").device, "");
}

// Each modem's device is the last SERIALCOMM value for its COM name, in any case.
TEST_F(ModemInstallerTest, ListTellsEveryModemTheDeviceOfItsComName) {
    // Filled by hand instead of through add, so that SERIALCOMM can map two devices to one COM
    // name: COM2 for ttyB and com2 for ttyC. The later value wins, and both modems on that name
    // are listed with /dev/ttyC.
    plat::HiveKey& serialComm = hive.root.create(kSerialCommKey);
    struct Case {
        std::string device, com, attachedTo, listed;
    };
    std::vector<Case> cases{
        {"/dev/ttyA", "COM1", "COM1", "/dev/ttyA"},
        {"/dev/ttyB", "COM2", "cOm2", "/dev/ttyC"},
        {"/dev/ttyC", "com2", "COM2", "/dev/ttyC"},
        {"", "", "COM3", ""},
    };
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        cases.push_back({"/dev/ttyVX" + n, "com" + std::to_string(i + 10),
                         "COM" + std::to_string(i + 10), "/dev/ttyVX" + n});
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The row without a device stores no mapping, so its COM3 must be listed with an empty
        // device.
        if (!c.device.empty()) serialComm.setValue(plat::RegValue::string(c.device, c.com));
        char key[24];
        std::snprintf(key, sizeof key, "%04zu", i);
        plat::HiveKey& modem = hive.root.create(std::string(kModemClassKey) + "\\" + key);
        modem.setValue(plat::RegValue::string("Model", "m" + std::to_string(i)));
        modem.setValue(plat::RegValue::string("AttachedTo", c.attachedTo));
    }
    const std::vector<InstalledModem> listed = installer.list();
    ASSERT_EQ(listed.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].attachedTo);
        EXPECT_EQ(listed[i].model, "m" + std::to_string(i));
        EXPECT_EQ(listed[i].attachedTo, cases[i].attachedTo);
        EXPECT_EQ(listed[i].device, cases[i].listed);
    }
}

// A COM name SERIALCOMM does not map lists no device, whatever the count of its values: at 16, 32
// and 64 values (where the lookup's table doubles) too. A listing that never ends fails at the
// bound of the child that runs it.
TEST_F(ModemInstallerTest, AnAbsentComNameListsNoDeviceAtEveryTableSize) {
    for (const int count : {1, 15, 16, 17, 32, 64}) {
        SCOPED_TRACE(count);
        plat::HiveFile h;
        plat::HiveKey& serialComm = h.root.create(kSerialCommKey);
        for (int i = 1; i <= count; ++i)
            serialComm.setValue(plat::RegValue::string("/dev/ttyVX" + std::to_string(i),
                                                       "COM" + std::to_string(i)));
        for (const char* com : {"COM1", "COM999"}) {
            plat::HiveKey& modem = h.root.create(std::string(kModemClassKey) + "\\" +
                                                 (com[3] == '1' ? "0000" : "0001"));
            modem.setValue(plat::RegValue::string("Model", com));
            modem.setValue(plat::RegValue::string("AttachedTo", com));
        }
        EXPECT_EXIT(
            {
                alarm(5);
                const std::vector<InstalledModem> listed = ModemInstaller(h).list();
                const bool right = listed.size() == 2 && listed[0].device == "/dev/ttyVX1" &&
                                   listed[1].device.empty();
                std::_Exit(right ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// Past 0000 to 9999 the numbers go on with more digits.
TEST_F(ModemInstallerTest, TenThousandModemsLeaveRoomForMore) {
    for (int i = 0; i < 10000; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "%04d", i);
        // Bare keys with no Model or AttachedTo are enough to take a number.
        hive.root.create(std::string(kModemClassKey) + "\\" + key);
    }
    EXPECT_EQ(add("one more", "COM1").key, "10000");
    EXPECT_EQ(add("and another", "COM2").key, "10001");
}

TEST_F(ModemInstallerTest, BadInputIsRefusedAndChangesNothing) {
    add("kept", "COM1");
    const std::string before = plat::formatHive(hive);
    struct Case {
        std::string model;
        std::string port;
    } cases[] = {
        {"", "COM1"},
        {std::string(256, 'm'), "COM1"},
        {"two\nlines", "COM1"},
        {"ok", ""},
        {"ok", "COM1\r"},
        {"ok", "COM123456789"},  // longer than the system's 11 characters
        // Names that show as another name, or not at all: not UTF-8, C1, direction overrides.
        {"B\xFCro", "COM1"},
        {"csi\xC2\x9B"
         "2J",
         "COM1"},
        {"\xC0\xAF", "COM1"},
        {"Modem\xE2\x80\xAEtxt", "COM1"},
        {"\xE2\x81\xA6"
         "Modem",
         "COM1"},
        {"A\xE2\x80\xAA", "COM1"},
        {"A\xE2\x81\xA9", "COM1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port + " / " + c.model.substr(0, 10));
        InstalledModem m;
        std::string error;
        EXPECT_FALSE(installer.add(c.model, c.port, false, m, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(plat::formatHive(hive), before);
    }
    add(std::string(255, 'm'), "COM2");             // the longest model the system reads
    add("B\xC3\xBCro-Modem \xE2\x80\x8F", "COM3");  // UTF-8, a right-to-left mark included

    std::string error;
    // A free number, an empty key and two that step out by a path: none is the number of an
    // installed modem.
    for (const char* key : {"0009", "", "0000\\..", "..\\Modem"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(installer.remove(key, error));
    }
    EXPECT_EQ(installer.list().size(), 3u);

    // A key below a modem's (a hand-edited hive) is not a modem: remove leaves it and the modem.
    hive.root.create(std::string(kModemClassKey) + "\\0000\\Init");
    EXPECT_FALSE(installer.remove("0000\\Init", error));
    EXPECT_NE(hive.root.find(std::string(kModemClassKey) + "\\0000\\Init"), nullptr);
    EXPECT_EQ(installer.list().size(), 3u);
}

}  // namespace
}  // namespace veltrix
