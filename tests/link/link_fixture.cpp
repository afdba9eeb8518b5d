#include "tests/link/link_fixture.h"

#include "link/modem_link.h"

namespace linktest {

void LinkTest::SetUp() {
    ModemLink& link = CreateLink();
    ASSERT_EQ(link.OpenPort(kPortName), 0u);
    openedAtMs = clock.monotonicMs();
}

}  // namespace linktest
