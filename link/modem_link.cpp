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
    if (const plat::Error error = ApplyLineSettings(); error != 0) {
        return error;
    }
    // What the line still carries from its previous user (a late answer, a closing's echo) must
    // not open the first reply.
    return DropUntilQuiet();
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
    if (!IsOpen()) {
        return;
    }
    // A call being dialled takes the first character as its end, not as part of a command: a
    // CR alone ends it and is an empty line to a modem in command mode. Every answer is read
    // until the line is quiet, not up to the first final line: the interrupted exchange may still
    // have one to come, and a final line left in the port would be the next program's first
    // reply.
    if (WriteAll("\r", 1) != 0 || DropUntilQuiet() != 0 || WriteCommand(command, 0) != 0) {
        return;
    }
    DropUntilQuiet();
}

plat::Error ModemLink::DropWaitingInput() {
    for (;;) {
        std::size_t count = 0;
        if (const plat::Error error = ReadAvailable(count); error != 0 || count == 0) {
            return error;
        }
    }
}

plat::Error ModemLink::DropUntilQuiet() {
    const std::uint64_t limit = plat::clock().monotonicMs() + LINE_QUIET_LIMIT_MS;
    for (;;) {
        if (const plat::Error error = DropWaitingInput(); error != 0) {
            return error;
        }
        const std::uint64_t now = plat::clock().monotonicMs();
        if (now >= limit) {
            return 0;
        }
        bool ready = false;
        const auto wait =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(LINE_QUIET_MS, limit - now));
        if (const plat::Error error = portHandle->waitForInput(wait, ready); error != 0 || !ready) {
            return error;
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
