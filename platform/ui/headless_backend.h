// The headless backend: draws nothing, counts paints per window, and lets an idle agent (the
// scripted user) act whenever the thread waits for input.
//
// waitForInput: the agent acts first; when it did nothing, time moves on: a VirtualClock jumps
// to the deadline or its next scheduled event, whichever comes first; a real clock sleeps until
// the deadline, at most 10 ms at a time. Without an agent, a virtual-time loop in which nothing
// can ever happen (no timer, no clock event) is ended after a bound, with a line on stderr: the
// running modal loops return IDABORT, and a dialog opened after they have returned runs as usual.
#pragma once

#include <cstdint>
#include <map>

#include "platform/ui/backend.h"

namespace ui {

class IdleAgent {
public:
    virtual ~IdleAgent() = default;
    // The thread waits for input until deadlineMs; returns true when it acted (posted input or
    // ended loops), false to let time move on.
    virtual bool onIdle(std::uint64_t deadlineMs) = 0;
};

class HeadlessBackend final : public Backend {
public:
    // How often the window was painted since it was created (or the counts were reset).
    int paintCount(HWND hwnd) const;
    void resetPaintCounts();
    bool busyCursor() const { return busy_; }
    // Sets the agent (null: none); returns the previous one.
    IdleAgent* setAgent(IdleAgent* agent);

    void windowDestroyed(HWND hwnd) override;
    void paint(HWND hwnd) override;
    void busyCursorChanged(bool shown) override { busy_ = shown; }
    void waitForInput(std::uint64_t deadlineMs) override;

private:
    std::map<HWND, int> paints_;
    bool busy_ = false;
    IdleAgent* agent_ = nullptr;
    int stuckPasses_ = 0;
};

// The process's headless backend (the default backend).
HeadlessBackend& headless();

}  // namespace ui
