/*
 * Opens the simulated modem for a test and reports the command lines it received. The constructor
 * attaches the port, SetUp opens it and switches the echo off, and commandsTaken_ marks how far
 * the transcript has been handed out.
 */
#include "tests/support/modem_fixture.h"

#include "link/at_exchange.h"
#include "link/modem_link.h"

namespace vxtest {

sim::DeviceConfig ColdStartDevice() {
    sim::DeviceConfig config;
    config.coldStart = true;
    return config;
}

std::vector<std::string> WithoutDisplayEnds(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        if (line.starts_with(' ')) line.erase(0, 1);
    }
    return lines;
}

ModemTest::ModemTest(const char* portName, sim::DeviceConfig config)
    : modem(clock, std::move(config)), portName_(portName) {
    modem.attach(portName_);
    if (AfxGetApp() == nullptr) app.emplace("tavorin.dll");
}

void ModemTest::SetUp() {
    ASSERT_EQ(CreateLink().OpenPort(portName_), 0u);
    std::string reply;
    ASSERT_EQ(SendAtCommand("ATE0Q0V1", "OK", reply, 0, false), 1);
    // Counts the setup command as taken, so that takeCommandsSent leaves it out.
    commandsTaken_ = modem.transcript().receivedLines().size();
}

std::vector<std::string> ModemTest::takeCommandsSent() {
    const std::vector<std::string> all = modem.transcript().receivedLines();
    // With 1 line taken and 4 received, the last 3 are returned and the mark moves to 4.
    std::vector<std::string> lines(all.begin() + static_cast<std::ptrdiff_t>(commandsTaken_),
                                   all.end());
    commandsTaken_ = all.size();
    return WithoutDisplayEnds(std::move(lines));
}

}  // namespace vxtest
