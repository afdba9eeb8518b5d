// AnswerRecorder: a serial port that passes everything through to the port it wraps and keeps,
// for error messages, the last command line written and what the modem sent since.
//
// A write that ends a line (holds an LF) starts a new command: the answer is cleared. The
// continuation CRs and the closing space of a memory display belong to the command before them.
#pragma once

#include <memory>
#include <string>

#include "platform/sys/serial.h"

namespace vxctl {

class AnswerRecorder final : public plat::SerialPort {
public:
    explicit AnswerRecorder(std::unique_ptr<plat::SerialPort> port) : port_(std::move(port)) {}

    const std::string& command() const { return command_; }
    const std::string& answer() const { return answer_; }

    plat::Error getState(plat::CommState& state) override { return port_->getState(state); }
    plat::Error setState(const plat::CommState& state) override { return port_->setState(state); }
    plat::Error write(const void* data, std::size_t size, std::size_t& written) override;
    plat::Error clearErrors(std::size_t& inQueue) override { return port_->clearErrors(inQueue); }
    plat::Error read(void* data, std::size_t size, std::size_t& got) override;
    plat::Error waitForInput(std::uint32_t timeoutMs, bool& ready,
                             plat::CallSite caller = plat::CallSite::current()) override {
        return port_->waitForInput(timeoutMs, ready, caller);
    }

private:
    // Only the start of a long answer is kept.
    static constexpr std::size_t kKeptAnswer = 4096;

    std::unique_ptr<plat::SerialPort> port_;
    std::string command_;
    std::string answer_;
};

}  // namespace vxctl
