// The window timers. A tick is made by the message queue when a timer is due and nothing else
// waits; taking it moves the timer's next due time one period from now, so a timer never has
// two ticks waiting and a late tick is not made up.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/win_types.h"

namespace ui::detail {

class TimerList {
public:
    UINT_PTR set(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, std::uint64_t nowMs);
    bool kill(HWND hwnd, UINT_PTR id);
    void killAll(HWND hwnd);
    bool exists(HWND hwnd, UINT_PTR id) const;
    // The tick of the earliest due timer (msg.wParam id, msg.lParam the TIMERPROC); with take,
    // the timer's next due time moves on.
    std::optional<MSG> due(std::uint64_t nowMs, bool take);
    // When the next timer is due, UINT64_MAX when none runs.
    std::uint64_t nextDueMs() const;

private:
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        UINT periodMs;
        TIMERPROC proc;
        std::uint64_t dueMs;
    };
    std::vector<Timer> timers_;
    UINT_PTR nextThreadTimerId_ = 0x7F00;
};

}  // namespace ui::detail
