/*
 * Queues script steps that record and dismiss message boxes, and at the end of a test closes the
 * session before checking that the script was used up without failures.
 */
#include "tests/support/virtual_time_test.h"

#include "link/link_error.h"
#include "link/modem_link.h"
#include "platform/ui/messages.h"

namespace vxtest {

void VirtualTimeTest::TearDown() {
    CloseSession();
    EXPECT_TRUE(user.done()) << user.pendingSteps() << " expected message boxes were not shown";
    EXPECT_TRUE(user.failures().empty());
}

void VirtualTimeTest::expectMessageBoxes(int n) {
    for (int i = 0; i < n; ++i) {
        user.onMessageBox([this](ui::DialogView& box) {
            boxes.push_back({box.messageText(), box.messageIcon(), box.busyCursor()});
            box.click(IDOK);
        });
    }
}

}  // namespace vxtest
