// The fixture of the diagnostics tests: the simulated modem on port "VXDIAG" opened by a fresh
// theLink with its echo off (ModemTest), local time in UTC, and an empty temporary folder as the
// Windows directory (VELTRIX_WINDIR), removed at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/modem_fixture.h"
#include "tests/support/windows_dir.h"

namespace diagtest {

using vxtest::ShownBox;

class DiagTest : public vxtest::ModemTest {
protected:
    explicit DiagTest(sim::DeviceConfig config = {});
    void SetUp() override;

    // The reply chunks the device sent since SetUp, in order.
    std::vector<std::string> chunksSent();
    // When each received line ended (its CR), in virtual milliseconds, since SetUp.
    std::vector<std::uint64_t> lineTimes();

    vxtest::WindowsDirScope windowsDirScope{"vx-diag"};
    const std::filesystem::path& windowsDir = windowsDirScope.path();

private:
    std::size_t entriesAtStart_ = 0;
    std::size_t linesAtStart_ = 0;
};

void WriteWholeFile(const std::filesystem::path& path, const std::string& text);

// The command and its continuation CRs, as takeCommandsSent gives them.
std::vector<std::string> Exchange(const std::string& command, std::size_t continuations = 0);
// Concatenates lists of lines.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts);

}  // namespace diagtest
