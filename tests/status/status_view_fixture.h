// The fixture of the status views' tests: the simulated modem on port "VXSTATUS" opened by a
// fresh theLink with its echo off (ModemTest), a list box, and the device's status memory set
// by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/modem_fixture.h"

namespace statustest {

using vxtest::ShownBox;

class StatusViewTest : public vxtest::ModemTest {
protected:
    explicit StatusViewTest(sim::DeviceConfig config = {});
    void SetUp() override;
    void TearDown() override;

    // Freezes the device's status memory and puts bytes at address of the bank.
    void writeMemory(std::uint16_t address, int bank, const std::vector<std::uint8_t>& bytes);
    // The device stops answering; the next exchange fails and the user closes its message box.
    void failNextExchange();
    std::vector<std::string> listRows() const;
    // A list fill whose exchange failed (failNextExchange) after the list held one row "kept":
    // the row alone, the tab stop set, the exchange's one message shown under the wait cursor,
    // and the cursor gone again.
    void expectFailedListFill();
    std::vector<int> listTabStops() const;

    HWND listBox = nullptr;
};

}  // namespace statustest
