#include "link/modem_link.h"

#include <algorithm>
#include <string>

#include "platform/sys/clock.h"
#include "platform/ui/end_request.h"

std::unique_ptr<ModemLink> theLink = std::make_unique<ModemLink>();

namespace {

std::function<void()>& InputWaitCheck() {
    static std::function<void()> check;
    return check;
}

}  // namespace

void SetInputWaitCheck(std::function<void()> check) { InputWaitCheck() = std::move(check); }

ModemLink& CreateLink() {
    theLink = std::make_unique<ModemLink>();
    return *theLink;
}

plat::Error ModemLink::OpenPort(std::string_view portName) {
    std::unique_ptr<plat::SerialPort> port;
    if (const plat::Error error = plat::openSerialPort(portName, port); error != 0) {
        return error;
    }
    portHandle = std::move(port);
    return ApplyLineSettings();
}

plat::Error ModemLink::ApplyLineSettings() {
    if (!IsOpen()) {
        return plat::ERROR_INVALID_HANDLE;
    }
    plat::CommState state;
    if (const plat::Error error = portHandle->getState(state); error != 0) {
        return error;
    }
    state.baudRate = baudRate;
    state.byteSize = byteSize;
    state.parity = parity;
    state.stopBits = stopBits;
    return portHandle->setState(state);
}

plat::Error ModemLink::WriteCommand(std::string_view command, std::uint32_t continuationCount) {
    if (!IsOpen()) {
        return plat::ERROR_INVALID_HANDLE;
    }
    // The line, its CR LF and a terminator must fit the working area; refuse rather than cut.
    if (command.size() + 3 > LINK_BUFFER_SIZE) {
        return plat::ERROR_INVALID_PARAMETER;
    }
    std::string line(command);
    line += "\r\n";
    if (const plat::Error error = WriteAll(line.data(), line.size()); error != 0) {
        return error;
    }
    if (continuationCount == 0) {
        return 0;
    }
    for (std::uint32_t i = 0; i < continuationCount; ++i) {
        // Asked to end: the display ends now, so that the modem reads the next line as a command.
        if (ui::endDue()) {
            WriteAll(" ", 1);
            ui::throwIfEndDue();
        }
        if (const plat::Error error = WritePaced('\r'); error != 0) {
            return error;
        }
    }
    // The space ends a memory display; every row was asked for already.
    WritePaced(' ');
    return 0;
}

plat::Error ModemLink::ReadAvailable(std::size_t& count) {
    count = 0;
    if (!IsOpen()) {
        return plat::ERROR_INVALID_HANDLE;
    }
    // Line errors (framing, overrun, parity) are cleared and ignored; only the queue size counts.
    std::size_t waiting = 0;
    portHandle->clearErrors(waiting);
    waiting = std::min(waiting, LINK_BUFFER_SIZE);
    if (waiting == 0) {
        return 0;
    }
    std::size_t got = 0;
    if (const plat::Error error = portHandle->read(rxBuffer.data(), waiting, got); error != 0) {
        return error;
    }
    got = std::min(got, waiting);
    rxBuffer[got] = '\0';
    count = got;
    return 0;
}

plat::Error ModemLink::WaitForInput(std::uint32_t timeoutMs, bool& ready) {
    if (!IsOpen()) {
        return plat::ERROR_INVALID_HANDLE;
    }
    // In slices, so that a request to end the program is taken while the modem keeps silent.
    constexpr std::uint32_t kSliceMs = 200;
    for (;;) {
        if (InputWaitCheck()) {
            InputWaitCheck()();
        }
        ui::throwIfEndDue();
        const std::uint32_t slice = std::min(timeoutMs, kSliceMs);
        if (const plat::Error error = portHandle->waitForInput(slice, ready); error != 0 || ready) {
            return error;
        }
        timeoutMs -= slice;
        if (timeoutMs == 0) {
            return 0;
        }
    }
}

void ModemLink::SendBeforeClosing(std::string_view command) {
    constexpr std::uint32_t kAbortWaitMs = 250;
    constexpr std::uint32_t kAnswerWaitMs = 500;
    if (!IsOpen()) {
        return;
    }
    // Left unread, the interrupted exchange's answer would pass for the answer awaited below.
    if (DropWaitingInput() != 0) {
        return;
    }
    // A call being dialled takes the first character as its end, not as part of a command: a
    // CR alone ends it (its "NO CARRIER" awaited briefly) and is an empty line to a modem in
    // command mode.
    bool ready = false;
    if (WriteAll("\r", 1) != 0 || portHandle->waitForInput(kAbortWaitMs, ready) != 0 ||
        DropWaitingInput() != 0 || WriteCommand(command, 0) != 0) {
        return;
    }
    // The whole answer is read: a final line left in the port would be the next program's
    // first reply, and shift every reply after it.
    DropInputUntil(kAnswerWaitMs, {"OK\r\n", "ERROR\r\n"});
}

plat::Error ModemLink::DropWaitingInput() {
    for (;;) {
        std::size_t count = 0;
        if (const plat::Error error = ReadAvailable(count); error != 0 || count == 0) {
            return error;
        }
    }
}

bool ModemLink::DropInputUntil(std::uint32_t timeoutMs,
                               std::initializer_list<std::string_view> finals) {
    const std::uint64_t deadline = plat::clock().monotonicMs() + timeoutMs;
    std::string tail;
    for (;;) {
        std::size_t count = 0;
        do {
            if (ReadAvailable(count) != 0) {
                return false;
            }
            tail.append(rxBuffer.data(), count);
        } while (count != 0);
        for (const std::string_view end : finals) {
            if (tail.ends_with(end)) {
                return true;
            }
        }
        // Only the end of what came is looked at; the longest final line fits in 16 bytes.
        if (tail.size() > 16) {
            tail.erase(0, tail.size() - 16);
        }
        const std::uint64_t now = plat::clock().monotonicMs();
        bool ready = false;
        if (now >= deadline ||
            portHandle->waitForInput(static_cast<std::uint32_t>(deadline - now), ready) != 0 ||
            !ready) {
            return false;
        }
    }
}

plat::Error ModemLink::WriteAll(const void* data, std::size_t size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        std::size_t written = 0;
        if (const plat::Error error = portHandle->write(next, size, written); error != 0) {
            return error;
        }
        // A driver that takes nothing and reports no error would loop for ever.
        if (written == 0 || written > size) {
            return plat::ERROR_WRITE_FAULT;
        }
        next += written;
        size -= written;
    }
    return 0;
}

plat::Error ModemLink::WritePaced(char byte) {
    if (paceDelay != 0) {
        plat::clock().sleepMs(paceDelay);
    }
    return WriteAll(&byte, 1);
}
