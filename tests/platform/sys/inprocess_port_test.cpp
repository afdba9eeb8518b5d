/*
 * Checks the serial port that works inside the process against a device registered by name.
 * Opening the port hands the device a DeviceLink; what the port writes arrives in received, and
 * what the device delivers over the link waits in the port until it is read. The fixture's tests
 * run on a virtual clock, so a wait jumps to the next event or to its timeout and the time can be
 * checked to the millisecond. The final test uses real time and delivers from a second thread.
 */
#include "platform/sys/inprocess_port.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/virtual_clock.h"

namespace plat {
namespace {

// Answers every write after a delay on the virtual clock, as the simulator does.
class ReplyingDevice : public SerialDevice {
public:
    // While this is null the device only records what it hears and sends no reply.
    VirtualClock* clock = nullptr;
    std::uint64_t delayMs = 100;
    // Set only while a port is open. Tests also use it to deliver input or hang up without a
    // write.
    DeviceLink* link = nullptr;
    std::string heard;
    std::vector<CommState> settings;
    int closedCount = 0;

    void opened(DeviceLink& l) override { link = &l; }
    void closed() override {
        link = nullptr;
        ++closedCount;
    }
    void lineSettings(const CommState& s) override { settings.push_back(s); }
    // The reply is scheduled, not delivered here, so write returns with nothing to read yet and
    // the reply comes only as the clock moves on.
    void received(const void* data, std::size_t size) override {
        heard.append(static_cast<const char*>(data), size);
        if (clock != nullptr) {
            clock->schedule(clock->monotonicMs() + delayMs, [this] {
                // Checked when the reply is due, not when it is planned, because the port may have
                // been closed during the delay.
                if (link != nullptr) link->deliver("OK\r\n", 4);
            });
        }
    }
};

class InProcessPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        device.clock = &vc;
        registerSerialDevice("VXSIM", device);
    }
    // Runs after the test body, so a port held in a local variable there is already closed.
    void TearDown() override { unregisterSerialDevice("VXSIM"); }

    // Takes only what is waiting at this moment and does not wait for more, so tests call it after
    // a wait or a delivery.
    std::string readAll(SerialPort& port) {
        std::size_t waiting = 0;
        EXPECT_EQ(port.clearErrors(waiting), ERROR_SUCCESS);
        std::string text(waiting, '\0');
        std::size_t got = 0;
        EXPECT_EQ(port.read(text.data(), text.size(), got), ERROR_SUCCESS);
        text.resize(got);
        return text;
    }

    VirtualClock vc;
    // Must come after vc, which it refers to; it is then also undone before the clock goes away.
    ClockScope scope{vc};
    ReplyingDevice device;
};

// The device is registered as "VXSIM" and opened as "vxsim": the name is matched in any case.
// Opening alone already reports the line settings once.
TEST_F(InProcessPortTest, WaitAdvancesVirtualTimeToTheReply) {
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(openSerialPort("vxsim", port), ERROR_SUCCESS);
    ASSERT_NE(device.link, nullptr);
    ASSERT_EQ(device.settings.size(), 1u);

    std::size_t written = 0;
    ASSERT_EQ(port->write("AT\r\n", 4, written), ERROR_SUCCESS);
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(device.heard, "AT\r\n");

    bool ready = false;
    ASSERT_EQ(port->waitForInput(5000, ready), ERROR_SUCCESS);
    EXPECT_TRUE(ready);
    // The write happened at 0 and the reply was due 100 ms later, so the wait ends there and not
    // at its limit of 5000.
    EXPECT_EQ(vc.monotonicMs(), 100u);
    EXPECT_EQ(readAll(*port), "OK\r\n");
}

TEST_F(InProcessPortTest, WaitWithoutReplyEndsAtTheTimeout) {
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(openSerialPort("VXSIM", port), ERROR_SUCCESS);
    // Starts as true, so the false below must have been set by the call.
    bool ready = true;
    ASSERT_EQ(port->waitForInput(250, ready), ERROR_SUCCESS);
    EXPECT_FALSE(ready);
    EXPECT_EQ(vc.monotonicMs(), 250u);
    // Odd starting values for the count and the byte: a read with nothing waiting succeeds at
    // once, sets the count to 0 and leaves the buffer alone.
    std::size_t got = 7;
    char byte = 'x';
    ASSERT_EQ(port->read(&byte, 1, got), ERROR_SUCCESS);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(byte, 'x');
}

// A loop that looks again and again at a silent device when its time is up: the process ends at
// once, naming the look, not this port's own wait on the clock.
TEST_F(InProcessPortTest, LookingWithoutEndAtASilentDeviceIsASpinNamedAtTheLook) {
    // Runs the test afresh in a new process for the death check instead of only forking this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(openSerialPort("VXSIM", port), ERROR_SUCCESS);
    const auto look = [&] {
        bool ready = false;
        // A timeout of 0 does not move the clock, so these looks all fall in the same millisecond,
        // as many as the clock allows.
        for (std::uint32_t i = 0; i < VirtualClock::kSpinWaits; ++i) port->waitForInput(0, ready);
    };
    // The pattern wants this test's own file name, so the place of the call has to be passed
    // through the port to the clock.
    EXPECT_DEATH(look(),
                 "virtual clock: a spin: .*the last one from .*inprocess_port_test\\.cpp:[0-9]+");
}

// Input that comes and is read between the looks makes a loop at work, however long it goes on.
TEST_F(InProcessPortTest, LookingWhileInputComesAndIsReadGoesOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(openSerialPort("VXSIM", port), ERROR_SUCCESS);
    EXPECT_EXIT(
        {
            std::string taken;
            for (std::uint32_t i = 0; i < 3 * VirtualClock::kSpinWaits; ++i) {
                bool ready = true;
                // One look in each round finds nothing. Added up over the loop these would exceed
                // the limit three times, so the input read in between must start the count again.
                port->waitForInput(0, ready);  // nothing there yet
                device.link->deliver("x", 1);
                port->waitForInput(0, ready);
                if (ready) taken += readAll(*port);
            }
            std::exit(taken.size() == 3 * VirtualClock::kSpinWaits ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(InProcessPortTest, PartialReadsKeepTheRestQueued) {
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(openSerialPort("VXSIM", port), ERROR_SUCCESS);
    device.link->deliver("abcdef", 6);
    // Room for four of the six bytes: the first read takes "abcd", and "ef" must still be there in
    // its order.
    char buf[4] = {};
    std::size_t got = 0;
    ASSERT_EQ(port->read(buf, 4, got), ERROR_SUCCESS);
    EXPECT_EQ(std::string(buf, got), "abcd");
    EXPECT_EQ(readAll(*port), "ef");
}

TEST_F(InProcessPortTest, MoreThanOneReceiveAreaReadsInTwoParts) {
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(openSerialPort("VXSIM", port), ERROR_SUCCESS);
    std::string sent(10000, '\0');
    // The letters repeat every 26 bytes, which does not divide 8192. A part read twice, lost or
    // put in the wrong order would break the pattern.
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>('a' + i % 26);
    device.link->deliver(sent.data(), sent.size());
    std::size_t waiting = 0;
    ASSERT_EQ(port->clearErrors(waiting), ERROR_SUCCESS);
    EXPECT_EQ(waiting, 10000u);
    std::string first(8192, '\0');
    std::size_t got = 0;
    ASSERT_EQ(port->read(first.data(), first.size(), got), ERROR_SUCCESS);
    ASSERT_EQ(got, 8192u);
    EXPECT_EQ(first + readAll(*port), sent);
}

TEST_F(InProcessPortTest, SecondOpenIsDeniedUntilTheFirstCloses) {
    std::unique_ptr<SerialPort> first;
    ASSERT_EQ(openSerialPort("VXSIM", first), ERROR_SUCCESS);
    std::unique_ptr<SerialPort> second;
    EXPECT_EQ(openSerialPort("VXSIM", second), ERROR_ACCESS_DENIED);
    EXPECT_EQ(second, nullptr);
    // Destroying the port closes the device, which frees the name for the next open.
    first.reset();
    EXPECT_EQ(device.closedCount, 1);
    EXPECT_EQ(openSerialPort("VXSIM", second), ERROR_SUCCESS);
}

TEST_F(InProcessPortTest, LineSettingsReachTheDevice) {
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(openSerialPort("VXSIM", port), ERROR_SUCCESS);
    const CommState wanted{57600, 8, 0, 0};
    ASSERT_EQ(port->setState(wanted), ERROR_SUCCESS);
    // One report from opening and one from setState.
    ASSERT_EQ(device.settings.size(), 2u);
    EXPECT_EQ(device.settings.back().baudRate, 57600u);
    CommState now;
    ASSERT_EQ(port->getState(now), ERROR_SUCCESS);
    EXPECT_EQ(now.baudRate, 57600u);
    // A rate of 0 is refused before the device hears of it, so the count of reports stays at 2.
    EXPECT_EQ(port->setState(CommState{0, 8, 0, 0}), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(device.settings.size(), 2u);
}

TEST_F(InProcessPortTest, HangUpFailsEveryOperation) {
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(openSerialPort("VXSIM", port), ERROR_SUCCESS);
    // Input that waits when the line drops is not handed out afterwards: the read below fails
    // although this byte was delivered.
    device.link->deliver("x", 1);
    device.link->hangUp();
    std::size_t n = 0;
    bool ready = false;
    char byte = 0;
    CommState state;
    EXPECT_NE(port->clearErrors(n), ERROR_SUCCESS);
    EXPECT_NE(port->read(&byte, 1, n), ERROR_SUCCESS);
    EXPECT_NE(port->write("A", 1, n), ERROR_SUCCESS);
    EXPECT_NE(port->waitForInput(1000, ready), ERROR_SUCCESS);
    EXPECT_NE(port->getState(state), ERROR_SUCCESS);
    EXPECT_EQ(device.heard, "");
}

TEST_F(InProcessPortTest, UnregisterWhileOpenClosesTheDeviceOnce) {
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(openSerialPort("VXSIM", port), ERROR_SUCCESS);
    // Closes the device although the port object still exists. That object then fails its
    // operations, and destroying it must not close the device a second time.
    unregisterSerialDevice("VXSIM");
    EXPECT_EQ(device.closedCount, 1);
    std::size_t n = 0;
    EXPECT_NE(port->write("A", 1, n), ERROR_SUCCESS);
    port.reset();
    EXPECT_EQ(device.closedCount, 1);
    std::unique_ptr<SerialPort> again;
    EXPECT_NE(openSerialPort("VXSIM", again), ERROR_SUCCESS);
    registerSerialDevice("VXSIM", device);  // for TearDown
}

TEST(InProcessPortRealClock, DeliveryFromAnotherThreadEndsTheWait) {
    // Has no clock set, so it answers nothing by itself; the only input is what the thread
    // delivers.
    ReplyingDevice device;
    registerSerialDevice("VXTHREAD", device);
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(openSerialPort("VXTHREAD", port), ERROR_SUCCESS);
    // Copied before the thread starts, so the thread does not read the device's member while this
    // one works with the port.
    DeviceLink* link = device.link;
    std::thread sender([link] { link->deliver("RING", 4); });
    bool ready = false;
    // Bounded: fails rather than hangs if the wake-up is lost.
    ASSERT_EQ(port->waitForInput(10000, ready), ERROR_SUCCESS);
    // Joined before the port is closed, as the link is good only while the port is open.
    sender.join();
    EXPECT_TRUE(ready);
    port.reset();
    unregisterSerialDevice("VXTHREAD");
}

}  // namespace
}  // namespace plat
