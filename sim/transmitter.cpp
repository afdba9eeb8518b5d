/*
 * Models the line by the microsecond at which it next falls free: send() moves that time on and
 * schedules the delivery, and deliver() passes the bytes to whatever wire is connected by then.
 */
#include "sim/transmitter.h"

#include <algorithm>
#include <memory>

#include "sim/faults.h"

namespace sim {

Transmitter::Transmitter(std::uint32_t speed, Scheduler& scheduler, Transcript& transcript)
    : speed_(speed), scheduler_(scheduler), transcript_(transcript) {}

Transmitter::~Transmitter() { discard(); }

void Transmitter::send(std::string bytes, std::uint64_t notBeforeMs) {
    if (bytes.empty()) return;
    // At 9600, 12 bytes take 12 * 10,000,000 / 9600 = 12,500 us, so from time 0 they arrive at 13
    // ms. Rounding up happens only for the schedule; the exact time carries over.
    const std::uint64_t startUs =
        std::max(lineFreeAtUs_, std::max(notBeforeMs, scheduler_.nowMs()) * 1000);
    lineFreeAtUs_ = startUs + bytes.size() * 10'000'000 / speed_;
    const std::uint64_t atMs = (lineFreeAtUs_ + 999) / 1000;
    // The id is known only once scheduled; the action looks itself up by a shared slot.
    auto slot = std::make_shared<Scheduler::Id>(0);
    *slot = scheduler_.schedule(atMs,
                                [this, slot, bytes = std::move(bytes)] { deliver(*slot, bytes); });
    pending_.insert(*slot);
}

void Transmitter::deliver(Scheduler::Id id, const std::string& bytes) {
    pending_.erase(id);
    if (wire_ == nullptr) return;
    transcript_.record(scheduler_.nowMs(), Direction::sent, speed_, bytes);
    if (lineMatches_) {
        wire_->transmit(bytes);
        return;
    }
    const std::uint64_t heard = std::uint64_t{bytes.size()} * hostSpeed_ / speed_;
    wire_->transmit(lineNoise(std::max<std::uint64_t>(heard, 1)));
}

void Transmitter::discard() {
    // The scheduled actions hold this, so the destructor relies on this cancelling to keep them
    // from running on a destroyed object.
    for (Scheduler::Id id : pending_) scheduler_.cancel(id);
    pending_.clear();
    lineFreeAtUs_ = scheduler_.nowMs() * 1000;
}

std::uint64_t Transmitter::idleAtMs() const {
    return std::max(scheduler_.nowMs(), (lineFreeAtUs_ + 999) / 1000);
}

}  // namespace sim
