/*
 * Plays a queue of steps against the program's windows. The builder calls append steps, and onIdle
 * runs the front one once its pause is over and the active window matches, handing the action a
 * DialogView. A failure, from a view or from onIdle itself, is recorded with the screen and ends
 * the modal loops. Steps run strictly in order, so a window that does not come holds up the rest
 * until the time limit or the stuck check fails the script.
 */
#include "tests/support/ui/scripted_user.h"

#include "platform/sys/clock.h"
#include "platform/sys/virtual_clock.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/modal_loop.h"
#include "tests/support/ui/core_hooks.h"
#include "tests/support/ui/screen_text.h"

namespace ui {

ScriptedUser::ScriptedUser() : ScriptedUser(Options{}) {}

ScriptedUser::ScriptedUser(Options options)
    : options_(std::move(options)),
      backend_(headless()),
      previousAgent_(headless().setAgent(this)) {}

// Puts back the agent found at construction, so users that nest have to be destroyed in reverse
// order.
ScriptedUser::~ScriptedUser() { headless().setAgent(previousAgent_); }

ScriptedUser& ScriptedUser::on(std::string caption, Action action) {
    return add(
        "the window \"" + caption + "\"", [caption](HWND h) { return GetWindowText(h) == caption; },
        std::move(action));
}

ScriptedUser& ScriptedUser::onDialog(int templateId, Action action) {
    return add(
        "the dialog of template " + std::to_string(templateId),
        [templateId](HWND h) { return dialogTemplateId(h) == templateId; }, std::move(action));
}

ScriptedUser& ScriptedUser::onMessageBox(Action action) {
    return add(
        "a message box", [](HWND h) { return isMessageBox(h); }, std::move(action));
}

ScriptedUser& ScriptedUser::pause(std::uint64_t ms) {
    // Any active window matches and there is no action, so the step just ends when the time has
    // passed.
    steps_.push_back(
        Step{"a pause of " + std::to_string(ms) + " ms", [](HWND) { return true; }, nullptr, ms});
    return *this;
}

ScriptedUser& ScriptedUser::typeAtPace(const std::string& caption, int id, std::string_view text,
                                       std::uint64_t intervalMs) {
    // For "ab" this makes five steps: the click, a pause, 'a', a pause, 'b'. Each character waits
    // for the window with that caption to be active.
    on(caption, [id](DialogView& v) { v.click(id); });
    for (const char ch : text) {
        pause(intervalMs);
        on(caption, [ch](DialogView& v) { v.typeHere(std::string(1, ch)); });
    }
    return *this;
}

ScriptedUser& ScriptedUser::add(std::string description, std::function<bool(HWND)> matches,
                                Action action) {
    steps_.push_back(Step{std::move(description), std::move(matches), std::move(action)});
    return *this;
}

std::string ScriptedUser::screen() { return describeScreen(); }

void ScriptedUser::fail(const std::string& what) {
    const std::string message = what + "\nOn screen:\n" + screen();
    failures_.push_back(message);
    if (options_.onFailure) options_.onFailure(message);
    // Set before the loops are ended, so that idle calls from then on take the failed path.
    failed_ = true;
    abortModalLoops(IDABORT);
}

std::uint64_t ScriptedUser::stepTimeoutMs() const {
    return plat::installedVirtualClock() != nullptr ? options_.timeoutMs : options_.realTimeoutMs;
}

bool ScriptedUser::stuck(std::uint64_t now) {
    // Counts idle passes in a row at the same clock time. With a limit of 3, the fifth pass at one
    // time is the first to count as stuck.
    stuckPasses_ = now == lastIdleMs_ ? stuckPasses_ + 1 : 0;
    lastIdleMs_ = now;
    return stuckPasses_ > options_.maxStuckPasses;
}

bool ScriptedUser::onIdle(std::uint64_t) {
    const std::uint64_t now = plat::clock().monotonicMs();
    if (failed_) {
        // Keep ending loops that start after the failure; a plain loop gets its quit.
        abortModalLoops(IDABORT);
        if (modalDepth() == 0) PostQuitMessage(1);
        return true;
    }
    if (steps_.empty()) {
        if (modalDepth() > 0) {
            fail("The script ended while \"" + GetWindowText(GetActiveWindow()) +
                 "\" is still open.");
            return true;
        }
        // A plain message loop: time or the program may still end it, unless nothing can change.
        if (!stuck(now)) return false;
        fail(
            "The script ended while a message loop waits; nothing can change any more (no input, "
            "no timer).");
        return true;
    }
    if (!stepStarted_) {
        stepStarted_ = true;
        // The wait is timed from the first idle pass that finds this step in front, not from when
        // it was added.
        stepStartMs_ = now;
        stuckPasses_ = 0;
    }
    const HWND active = GetActiveWindow();
    const bool paused = now - stepStartMs_ < steps_.front().pauseMs;
    if (!paused && active && steps_.front().matches(active)) {
        // The step leaves the queue before its action runs, so an idle call made from inside the
        // action would meet the next step and not this one again.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        stepStarted_ = false;
        stuckPasses_ = 0;
        if (!step.action) return true;
        DialogView view(active, *this);
        step.action(view);
        return true;
    }
    // A running pause returns before the time limit is checked, so it may last longer than the
    // limit without failing.
    if (paused) return false;
    const std::string waited = "Waited for " + steps_.front().description;
    if (now - stepStartMs_ >= stepTimeoutMs()) {
        fail(waited + " for " + std::to_string(now - stepStartMs_) + " ms; it did not appear.");
        return true;
    }
    if (stuck(now)) {
        fail(waited + "; it did not appear, and nothing can change any more (no input, no timer).");
        return true;
    }
    return false;
}

}  // namespace ui
