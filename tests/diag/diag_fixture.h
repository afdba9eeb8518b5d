// The fixture of the diagnostics tests: virtual time and the scripted user (linktest), the
// simulated modem on port "VXDIAG" opened by a fresh theLink with its echo off (as the session
// leaves it), the application object for the busy cursor, local time in UTC, and an empty
// temporary folder as the Windows directory (VELTRIX_WINDIR), removed at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/afx/win_app.h"
#include "sim/in_process_modem.h"
#include "tests/session/link_fixture.h"

namespace diagtest {

class DiagTest : public linktest::VirtualTimeTest {
protected:
    explicit DiagTest(sim::DeviceConfig config = {});
    void SetUp() override;
    void TearDown() override;

    // The command lines the device received since SetUp or the previous call, continuation CRs
    // as empty lines; the space that ended a memory display, seen in front of the next line, is
    // left out.
    std::vector<std::string> takeCommandsSent();
    // The reply chunks the device sent since SetUp, in order.
    std::vector<std::string> chunksSent();
    // When each received line ended (its CR), in virtual milliseconds, since SetUp.
    std::vector<std::uint64_t> lineTimes();
    sim::InProcessModem modem;
    std::optional<CWinApp> app;  // unless the module brings its own
    std::filesystem::path windowsDir;

private:
    std::size_t linesTaken_ = 0;
    std::size_t entriesAtStart_ = 0;
    std::size_t linesAtStart_ = 0;
};

// The content of a file, or nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& text);

// The command and its continuation CRs, as takeCommandsSent gives them.
std::vector<std::string> Exchange(const std::string& command, std::size_t continuations = 0);
// Concatenates lists of lines.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts);

}  // namespace diagtest
