/*
 * Plays the modem's side of the line. The port calls received with the host's bytes; these are
 * recorded, cut into lines at LF and passed to the rule, whose chunks go through sendAt onto the
 * virtual clock and come back through deliver. The state shared by these steps is link_, set only
 * while the port is open, and pending_, which keeps an unfinished line between writes.
 */
#include "tests/link/scripted_modem.h"

namespace linktest {

ScriptedModem::ScriptedModem(plat::VirtualClock& clock, std::string portName)
    : clock_(clock), portName_(std::move(portName)) {
    plat::registerSerialDevice(portName_, *this);
}

ScriptedModem::~ScriptedModem() { plat::unregisterSerialDevice(portName_); }

void ScriptedModem::sendAt(std::uint64_t atMs, std::string text) {
    // The event keeps a pointer to this modem, so it must not run after the modem is destroyed.
    clock_.schedule(atMs, [this, text = std::move(text)] { deliver(text); });
}

void ScriptedModem::hangUpAt(std::uint64_t atMs) {
    clock_.schedule(atMs, [this] {
        // Tested when the event runs, since the port may have closed after the scheduling.
        if (link_ != nullptr) link_->hangUp();
    });
}

std::string ScriptedModem::transcript() const {
    std::string all;
    for (const LineWrite& w : writes_) all += w.bytes;
    return all;
}

void ScriptedModem::received(const void* data, std::size_t size) {
    const std::string bytes(static_cast<const char*>(data), size);
    const std::uint64_t now = clock_.monotonicMs();
    writes_.push_back({now, state_.baudRate, bytes});
    for (const char c : bytes) {
        if (c != '\n') {
            pending_ += c;
            continue;
        }
        // Continuation CRs and the closing space of an earlier command lead the next line.
        std::string line = pending_;
        pending_.clear();
        // "\r\r ATE1\r" becomes "ATE1\r" here and "ATE1" below. If nothing but CRs and spaces
        // came, npos erases the whole line.
        line.erase(0, line.find_first_not_of("\r "));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        heard_.push_back({now, state_.baudRate, line});
        if (!rule_) continue;
        for (Chunk& chunk : rule_(line, state_.baudRate)) {
            sendAt(now + chunk.afterMs, std::move(chunk.text));
        }
    }
}

void ScriptedModem::deliver(const std::string& text) {
    if (link_ != nullptr) link_->deliver(text.data(), text.size());
}

ScriptedModem::Rule AnswerAlways(std::vector<Chunk> chunks) {
    return [chunks = std::move(chunks)](const std::string&, std::uint32_t) { return chunks; };
}

ScriptedModem::Rule AnswerOkAt(std::uint32_t speed) {
    return [speed](const std::string&, std::uint32_t at) {
        // At another speed the empty list means silence, as from a modem that cannot make out the
        // command.
        return at == speed ? std::vector<Chunk>{{2, "\r\nOK\r\n"}} : std::vector<Chunk>{};
    };
}

}  // namespace linktest
