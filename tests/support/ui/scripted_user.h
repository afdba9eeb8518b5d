// The scripted user: plays a person in front of the screen, for tests.
//
// A script is a queue of steps. Each step waits until its window is the active one (found by
// caption, by dialog template id, or any message box), then runs its action with a DialogView
// of that window: the action reads what is shown (into test variables through the lambda's
// captures) and acts as a person would. The user acts whenever the thread waits for input,
// inside whatever modal loop runs; meanwhile time moves on (a VirtualClock jumps to the next
// timer), so timers tick while the user waits.
//
// Failures are recorded (failures()) and passed to the onFailure callback, never thrown; a small
// test helper turns them into test failures (tests/platform/ui/scripted_user_check.h). After a
// failure every modal loop is ended (each returns IDABORT), loops that start later end when they
// first wait for input, and a plain message loop gets WM_QUIT, so the code under test returns. A
// failure is:
// - a window that does not appear within the time bound (10 minutes of virtual time, or
//   realTimeoutMs with a real clock), or after maxStuckPasses idle passes in which neither the
//   user nor time could move (a loop without timers), with what was on screen;
// - an action a person could not do (see dialog_view.h);
// - the script running out while a modal loop still waits (a dialog left open), or while a plain
//   message loop waits for maxStuckPasses idle passes in which time could not move.
//
// Installs the headless backend and itself as its agent for its lifetime.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/headless_backend.h"
#include "tests/support/ui/dialog_view.h"

namespace ui {

class ScriptedUser final : public IdleAgent {
public:
    using Action = std::function<void(DialogView&)>;

    struct Options {
        std::uint64_t timeoutMs = 10 * 60 * 1000;  // per step, in virtual time
        std::uint64_t realTimeoutMs = 5000;        // per step, when the clock is real
        int maxStuckPasses = 100;
        std::function<void(const std::string&)> onFailure;
    };

    ScriptedUser();
    explicit ScriptedUser(Options options);
    ~ScriptedUser() override;
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // Steps, run in the order they were added.
    ScriptedUser& on(std::string caption, Action action);   // the active window has this caption
    ScriptedUser& onDialog(int templateId, Action action);  // made from this template
    ScriptedUser& onMessageBox(Action action);              // a message box
    // Lets ms of time pass, whatever is on screen, before the next step (timers tick meanwhile).
    ScriptedUser& pause(std::uint64_t ms);
    // A person typing into control id of the window with that caption: a click into it, then
    // one character every intervalMs, the timers ticking between the keys.
    ScriptedUser& typeAtPace(const std::string& caption, int id, std::string_view text,
                             std::uint64_t intervalMs);

    bool done() const { return steps_.empty(); }
    int pendingSteps() const { return static_cast<int>(steps_.size()); }
    const std::vector<std::string>& failures() const { return failures_; }
    // Records a failure with the screen, ends the loops (what DialogView does on a bad action).
    void fail(const std::string& what);
    // Every top-level window with its controls, as text.
    static std::string screen();

    bool onIdle(std::uint64_t deadlineMs) override;

private:
    struct Step {
        std::string description;
        std::function<bool(HWND)> matches;
        Action action;
        std::uint64_t pauseMs = 0;
    };

    ScriptedUser& add(std::string description, std::function<bool(HWND)> matches, Action action);
    std::uint64_t stepTimeoutMs() const;
    // Counts an idle pass in which time did not move; true after maxStuckPasses in a row.
    bool stuck(std::uint64_t now);

    Options options_;
    BackendScope backend_;
    IdleAgent* previousAgent_;
    std::deque<Step> steps_;
    std::vector<std::string> failures_;
    bool stepStarted_ = false;
    std::uint64_t stepStartMs_ = 0;
    std::uint64_t lastIdleMs_ = 0;
    int stuckPasses_ = 0;
    bool failed_ = false;
};

}  // namespace ui
