// Fixture of the session's tests: virtual time, the scripted user, a host window, a registry hive
// listing the modems the test installs, and the simulated modem on port "VXSIM".
//
// The script is written before the session runs, in the order things appear on screen:
// pickModem() for the selection dialog, expectMessageBoxes(n) for boxes, onSheet(action) for a
// step on the property sheet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/in_process_modem.h"
#include "tests/link/link_fixture.h"
#include "tests/session/modem_registry.h"
#include "tests/support/modem_fixture.h"
#include "tests/support/session_flags_scope.h"
#include "tests/support/ui/dialog_view.h"

namespace sessiontest {

inline constexpr const char* kSimPort = "VXSIM";
inline constexpr const char* kSheetCaption = "Veltrix Server Modem Properties";

class SessionTest : public linktest::VirtualTimeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The device on kSimPort, installed in the registry as the one modem.
    void startModem(sim::DeviceConfig config = vxtest::ColdStartDevice());
    // The selection dialog: OK on the preselected line.
    void pickModem();
    void onSheet(ui::ScriptedUser::Action action);
    // A sheet step: the user closes the sheet with OK or Cancel.
    void closeSheet(int button);
    // The command lines the device heard, without the continuation CRs and the space that ends a
    // memory display.
    std::vector<std::string> commandsSent() const;
    int count(const std::string& command) const;

    ModemRegistry registry;
    std::unique_ptr<sim::InProcessModem> modem;
    HWND host = nullptr;

private:
    vxtest::SessionFlagsScope sessionFlags_;
};

}  // namespace sessiontest
