/*
 * Connects ports opened under a registered name to device objects in the same process. Opening
 * builds a port from the table's entry, which points back at it until the port is destroyed or its
 * device unregistered. Host writes go straight to the device's received(); replies come through
 * deliver() into a queue that read() drains and waitForInput() watches. The port's mutex guards
 * that queue, the settings and the hang-up flag, and it is released before each call into the
 * device.
 */
#include "platform/sys/inprocess_port.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/sys/text.h"
#include "platform/sys/virtual_clock.h"

namespace plat {

namespace {

struct Registration {
    SerialDevice* device;
    // Not owned: the caller of openPort holds the port, whose destructor sets this back to null.
    // Non-null means the name is in use.
    InProcessPort* open = nullptr;
    // What the port opened before left unread.
    std::deque<unsigned char> kept;
};

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const { return lessNoCase(a, b); }
};

// The speed a freshly opened port has, before the system sets its own.
constexpr CommState kDriverDefault{9600, 8, 0, 0};

// The registered devices, by name; registered and opened from the user-interface thread only.
// The ports' stand-in from the first registration on.
class DeviceTable final : public PortStandIn {
public:
    DeviceTable() { setPortStandIn(this); }
    ~DeviceTable() override { setPortStandIn(nullptr); }
    DeviceTable(const DeviceTable&) = delete;
    DeviceTable& operator=(const DeviceTable&) = delete;

    std::map<std::string, Registration, CaseInsensitiveLess> devices;

    bool hasPort(std::string_view name) override { return devices.count(std::string(name)) != 0; }

    // ERROR_FILE_NOT_FOUND when no device is registered under the name (port stays empty),
    // ERROR_ACCESS_DENIED when its port is already open.
    Error openPort(std::string_view name, std::unique_ptr<SerialPort>& port) override {
        auto it = devices.find(std::string(name));
        if (it == devices.end()) return ERROR_FILE_NOT_FOUND;
        Registration& reg = it->second;
        if (reg.open != nullptr) return ERROR_ACCESS_DENIED;
        auto opened = std::make_unique<InProcessPort>(*reg.device, std::move(reg.kept));
        // A moved-from deque has no specified contents, so it is emptied explicitly.
        reg.kept.clear();
        reg.open = opened.get();
        // The port already holds the kept bytes, so anything the device delivers from inside
        // opened() queues behind them.
        reg.device->opened(opened->link());
        reg.device->lineSettings(kDriverDefault);
        port = std::move(opened);
        return ERROR_SUCCESS;
    }
};

DeviceTable& table() {
    static DeviceTable instance;
    return instance;
}

std::map<std::string, Registration, CaseInsensitiveLess>& registrations() {
    return table().devices;
}

}  // namespace

InProcessPort::InProcessPort(SerialDevice& device, std::deque<unsigned char> kept)
    : device_(&device), state_(kDriverDefault), input_(std::move(kept)) {}

InProcessPort::~InProcessPort() {
    // The port does not know its name, so its entry is found by pointer. A detached port matches
    // none, because unregisterSerialDevice erased the entry first; a newer registration of the
    // same name is left alone.
    for (auto& [name, reg] : registrations()) {
        if (reg.open != this) continue;
        reg.open = nullptr;
        reg.kept = takeUnread();
    }
    if (device_ != nullptr) device_->closed();
}

void InProcessPort::detach() {
    SerialDevice* device = device_;
    // Cleared so that the destructor does not call closed() a second time. From hangUp() on, the
    // hungUp_ test makes write() and setState() return before they would use the null pointer.
    device_ = nullptr;
    hangUp();
    if (device != nullptr) device->closed();
}

std::deque<unsigned char> InProcessPort::takeUnread() {
    std::lock_guard lock(mutex_);
    std::deque<unsigned char> unread;
    unread.swap(input_);
    return unread;
}

Error InProcessPort::getState(CommState& state) {
    std::lock_guard lock(mutex_);
    if (hungUp_) return ERROR_DEVICE_NOT_CONNECTED;
    state = state_;
    return ERROR_SUCCESS;
}

Error InProcessPort::setState(const CommState& state) {
    // Rejected settings change neither state_ nor the device.
    if (state.baudRate == 0 || state.byteSize < 5 || state.byteSize > 8 || state.parity > 4 ||
        state.stopBits > 2) {
        return ERROR_INVALID_PARAMETER;
    }
    {
        std::lock_guard lock(mutex_);
        if (hungUp_) return ERROR_DEVICE_NOT_CONNECTED;
        state_ = state;
    }
    // Called after the lock is released, since a device that answers with deliver() takes the same
    // non-recursive mutex.
    device_->lineSettings(state);
    return ERROR_SUCCESS;
}

Error InProcessPort::write(const void* data, std::size_t size, std::size_t& written) {
    {
        std::lock_guard lock(mutex_);
        if (hungUp_) return ERROR_DEVICE_NOT_CONNECTED;
    }
    // Not under the lock: the device may answer at once through deliver().
    device_->received(data, size);
    written = size;
    return ERROR_SUCCESS;
}

Error InProcessPort::clearErrors(std::size_t& inQueue) {
    std::lock_guard lock(mutex_);
    if (hungUp_) return ERROR_DEVICE_NOT_CONNECTED;
    inQueue = input_.size();
    return ERROR_SUCCESS;
}

Error InProcessPort::read(void* data, std::size_t size, std::size_t& got) {
    std::lock_guard lock(mutex_);
    if (hungUp_) return ERROR_DEVICE_NOT_CONNECTED;
    // With 5 bytes queued and size 3, the first 3 are taken and 2 stay for the next read; an empty
    // queue gives 0 and success.
    const std::size_t n = std::min(size, input_.size());
    std::copy_n(input_.begin(), n, static_cast<unsigned char*>(data));
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(n));
    got = n;
    // Input taken: the looks for it before were a loop at work, not a spin.
    VirtualClock* virtualClock = installedVirtualClock();
    if (n != 0 && virtualClock != nullptr) virtualClock->inputArrived();
    return ERROR_SUCCESS;
}

Error InProcessPort::waitForInput(std::uint32_t timeoutMs, bool& ready, CallSite caller) {
    Clock& c = clock();
    // A fixed end time, so that further rounds of the loop do not lengthen the wait.
    const std::uint64_t deadline = c.monotonicMs() + timeoutMs;
    // The lock is not held while the clock waits: a virtual clock's events deliver into this port.
    const auto arrived = [this] {
        std::lock_guard lock(mutex_);
        return readyLocked();
    };
    while (!arrived()) {
        // The clock may return before the deadline with nothing queued, hence the loop. The
        // function passed in sleeps for up to ms, cut short when deliver() or hangUp() signals.
        c.waitForInput(
            deadline,
            [this](std::uint64_t ms) {
                std::unique_lock lock(mutex_);
                arrived_.wait_for(lock, std::chrono::milliseconds(ms),
                                  [this] { return readyLocked(); });
            },
            caller);
        // Tested after the wait, so a timeout of 0 still gives the clock one turn.
        if (c.monotonicMs() >= deadline) break;
    }
    std::lock_guard lock(mutex_);
    // A hang-up also ends the wait, so it is told apart from input here. A plain timeout is a
    // success with ready false.
    if (hungUp_) return ERROR_DEVICE_NOT_CONNECTED;
    ready = !input_.empty();
    return ERROR_SUCCESS;
}

void InProcessPort::deliver(const void* data, std::size_t size) {
    {
        std::lock_guard lock(mutex_);
        // Bytes that come after a hang-up are dropped.
        if (hungUp_) return;
        const auto* bytes = static_cast<const unsigned char*>(data);
        input_.insert(input_.end(), bytes, bytes + size);
    }
    arrived_.notify_all();
}

void InProcessPort::hangUp() {
    {
        std::lock_guard lock(mutex_);
        hungUp_ = true;
        // Unread input goes too, which leaves the destructor nothing to keep for the next port.
        input_.clear();
    }
    arrived_.notify_all();
}

void registerSerialDevice(std::string name, SerialDevice& device) {
    auto& devices = registrations();
    auto it = devices.find(name);
    // emplace would leave an existing entry as it is, so the old one is removed first; that also
    // detaches its open port and drops its kept bytes.
    if (it != devices.end()) unregisterSerialDevice(name);
    devices.emplace(std::move(name), Registration{&device, nullptr, {}});
}

void unregisterSerialDevice(const std::string& name) {
    auto& devices = registrations();
    auto it = devices.find(name);
    if (it == devices.end()) return;
    // Copied out because erasing destroys the entry. The name is gone before detach() calls the
    // device's closed().
    InProcessPort* open = it->second.open;
    devices.erase(it);
    if (open != nullptr) open->detach();
}

}  // namespace plat
