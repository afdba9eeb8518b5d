/*
 * Checks which serial ports are detected and how device files are told from other files. Detection
 * gets a temporary folder as its root, laid out like /dev and /sys, so the result does not depend
 * on the machine. Inspection instead looks at real paths, among them a pseudo-terminal opened for
 * the test.
 */
#include "platform/sys/serial_ports.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace plat {

// GoogleTest finds this through the argument's namespace, so it has to stand in plat beside
// DetectedPort, outside the unnamed namespace.
void PrintTo(const DetectedPort& p, std::ostream* out) { *out << p.name << " -> " << p.device; }

namespace {

namespace fs = std::filesystem;

// A machine in a folder: udev's by-id links and the kernel's tty class with port types.
TEST(DetectSerialPorts, ByIdLinksThenTtySPortsThatArePresent) {
    vxtest::TempDir root;
    fs::create_directories(root / "dev/serial/by-id");
    // The relative target is resolved from the link's own folder, and the result is expected as
    // /dev/ttyUSB0, without the test root in front.
    fs::create_symlink("../../ttyUSB0",
                       root / "dev/serial/by-id/usb-Veltrix_Server_Modem-if00-port0");
    fs::create_symlink("/dev/ttyACM0", root / "dev/serial/by-id/usb-Other-if00");
    // Type 0 drops ttyS1; ttyUSB0 and ttySX drop out for not being ttyS and a number. A newline
    // after the type does no harm, and ttyS10 comes after ttyS2 because the numbers are compared,
    // not the text.
    const struct {
        const char* name;
        const char* type;
    } ttys[] = {{"ttyS0", "4"},   {"ttyS1", "0"},   {"ttyS10", "4"},
                {"ttyS2", "4\n"}, {"ttyUSB0", "4"}, {"ttySX", "4"}};
    for (const auto& t : ttys) {
        fs::create_directories(root / ("sys/class/tty/" + std::string(t.name)));
        std::ofstream(root / ("sys/class/tty/" + std::string(t.name) + "/type")) << t.type;
    }
    fs::create_directories(root / "sys/class/tty/ttyS3");  // no type: not a port we can tell

    const std::vector<DetectedPort> expected = {
        {"/dev/serial/by-id/usb-Other-if00", "/dev/ttyACM0"},
        {"/dev/serial/by-id/usb-Veltrix_Server_Modem-if00-port0", "/dev/ttyUSB0"},
        {"/dev/ttyS0", "/dev/ttyS0"},
        {"/dev/ttyS2", "/dev/ttyS2"},
        {"/dev/ttyS10", "/dev/ttyS10"},
    };
    EXPECT_EQ(detectSerialPorts(root.path()), expected);
}

TEST(DetectSerialPorts, MachineWithoutPortsHasNone) {
    vxtest::TempDir root;
    EXPECT_TRUE(detectSerialPorts(root.path()).empty());
}

TEST(InspectSerialDevice, TellsTerminalsFromOtherFiles) {
    int master = -1;
    int slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    vxtest::TempDir temp;
    std::ofstream(temp / "plain") << "x";
    const struct {
        std::string path;
        Error expected;
    } cases[] = {
        {name, ERROR_SUCCESS},
        {"/dev/tty", ERROR_SUCCESS},
        {"/dev/null", ERROR_INVALID_FUNCTION},
        {temp / "plain", ERROR_INVALID_FUNCTION},
        {temp.path(), ERROR_INVALID_FUNCTION},
        {temp / "missing", ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(inspectSerialDevice(c.path), c.expected);
    }
    ::close(master);
    ::close(slave);
}

}  // namespace
}  // namespace plat
