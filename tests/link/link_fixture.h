// Fixtures of the link's tests.
//
// VirtualTimeTest (tests/support): virtual time and the scripted user.
// LinkTest: in addition a scripted modem on port "VXMODEM", opened by a fresh theLink with the
// session's settings.
#pragma once

#include <gtest/gtest.h>

#include "tests/link/scripted_modem.h"
#include "tests/support/virtual_time_test.h"

namespace linktest {

inline constexpr const char* kPortName = "VXMODEM";

using vxtest::ShownBox;
using vxtest::VirtualTimeTest;

class LinkTest : public VirtualTimeTest {
protected:
    void SetUp() override;

    ScriptedModem modem{clock, kPortName};
    // When the opening, its quiet wait included, was done: the first command goes out then.
    std::uint64_t openedAtMs = 0;
};

}  // namespace linktest
