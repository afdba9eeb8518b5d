// A modem for the link's tests: an in-process serial device that hears command lines, answers
// them through a rule, in chunks at chosen virtual times, and records every write on the line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sys/inprocess_port.h"
#include "platform/sys/virtual_clock.h"

namespace linktest {

// Bytes the modem sends afterMs after the line that caused them arrived.
struct Chunk {
    std::uint64_t afterMs;
    std::string text;
};

// One write of the host, as the device received it.
struct LineWrite {
    std::uint64_t atMs;
    std::uint32_t speed;
    std::string bytes;
};

// A command line heard (without its CR LF and any continuation characters before it).
struct HeardLine {
    std::uint64_t atMs;
    std::uint32_t speed;
    std::string line;
};

class ScriptedModem final : public plat::SerialDevice {
public:
    using Rule = std::function<std::vector<Chunk>(const std::string& line, std::uint32_t speed)>;

    // Registers itself under portName until destroyed; answers nothing until a rule is set.
    ScriptedModem(plat::VirtualClock& clock, std::string portName);
    ~ScriptedModem() override;
    ScriptedModem(const ScriptedModem&) = delete;
    ScriptedModem& operator=(const ScriptedModem&) = delete;

    void setRule(Rule rule) { rule_ = std::move(rule); }
    // Unsolicited bytes at a virtual time; a hang-up of the device at a virtual time.
    void sendAt(std::uint64_t atMs, std::string text);
    void hangUpAt(std::uint64_t atMs);

    const std::vector<LineWrite>& writes() const { return writes_; }
    const std::vector<HeardLine>& heard() const { return heard_; }
    // Everything written, in order, as one text.
    std::string transcript() const;
    bool isOpen() const { return link_ != nullptr; }
    std::uint32_t speed() const { return state_.baudRate; }
    const plat::CommState& lineState() const { return state_; }

    void opened(plat::DeviceLink& link) override { link_ = &link; }
    void closed() override { link_ = nullptr; }
    void lineSettings(const plat::CommState& state) override { state_ = state; }
    void received(const void* data, std::size_t size) override;

private:
    void deliver(const std::string& text);

    plat::VirtualClock& clock_;
    std::string portName_;
    Rule rule_;
    plat::DeviceLink* link_ = nullptr;
    plat::CommState state_;
    std::string pending_;
    std::vector<LineWrite> writes_;
    std::vector<HeardLine> heard_;
};

// A rule that answers every line with the same chunks, at any speed.
ScriptedModem::Rule AnswerAlways(std::vector<Chunk> chunks);
// A rule that answers "\r\nOK\r\n" after 2 ms, but only at that speed.
ScriptedModem::Rule AnswerOkAt(std::uint32_t speed);

}  // namespace linktest
