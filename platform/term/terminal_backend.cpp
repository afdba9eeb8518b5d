#include "platform/term/terminal_backend.h"

#include <algorithm>
#include <csignal>

#include "platform/sys/clock.h"
#include "platform/term/hit_test.h"
#include "platform/ui/end_request.h"

namespace term {

namespace {

// How long an Esc waits for the key it may prefix (Alt+key).
constexpr int kEscapeWaitMs = 30;
// How long the program must have taken no input before Ctrl+C ends it instead of being Esc.
constexpr std::uint64_t kBusyBeforeInterruptMs = 1000;
constexpr std::uint32_t kCtrlC = 0x03;
// The longest time between the two presses of a double click, as the desktop's default.
constexpr std::uint64_t kDoubleClickMs = 500;

}  // namespace

TerminalBackend::TerminalBackend(Terminal& terminal, const Glyphs& glyphs)
    : terminal_(terminal),
      glyphs_(glyphs),
      buffer_(terminal.cols(), terminal.rows()),
      painter_(buffer_, glyphs) {}

void TerminalBackend::draw(
    const std::function<CellRect(const std::vector<PlacedWindow>&)>& areaOf) {
    if (terminal_.cols() != buffer_.cols() || terminal_.rows() != buffer_.rows()) {
        buffer_.resize(terminal_.cols(), terminal_.rows());
        terminal_.invalidate(buffer_);
        stale_ = true;
    }
    std::vector<PlacedWindow> windows = scene_.arrange(buffer_.cols(), buffer_.rows());
    const CellRect screen{0, 0, buffer_.cols(), buffer_.rows()};
    const CellRect area = stale_ || windows != drawn_ ? screen : areaOf(windows);
    const std::u32string note = borderNote();
    cursor_ = painter_.paint(windows, note, area);
    const CellRect markLine = busyMarkLine(windows, buffer_.cols(), buffer_.rows());
    if (intersect(area, markLine) == markLine) noteDrawn_ = note;
    drawn_ = std::move(windows);
    stale_ = false;
    terminal_.flush(buffer_, cursor_.col, cursor_.row, cursor_.shown);
}

void TerminalBackend::redraw() {
    stale_ = true;
    draw(nullptr);
}

void TerminalBackend::windowDestroyed(HWND hwnd) {
    scene_.forget(hwnd);
    stale_ = true;
}

void TerminalBackend::windowChanged(HWND hwnd) {
    (void)hwnd;  // what it uncovers or moves is anywhere
    stale_ = true;
}

void TerminalBackend::paint(HWND hwnd) {
    // A repaint asked for while nothing changed (a page invalidated on every poll) would draw
    // the cells it holds again.
    const bool sameSize = terminal_.cols() == buffer_.cols() && terminal_.rows() == buffer_.rows();
    if (!stale_ && sameSize && !ui::changedSincePainted(hwnd)) return;
    draw([&](const std::vector<PlacedWindow>& windows) {
        const CellRect screen{0, 0, buffer_.cols(), buffer_.rows()};
        for (const PlacedWindow& w : windows) {
            if (w.hwnd == hwnd) return w.frame;
            for (const PlacedItem& item : w.items)
                // A combo box's list drops over anything.
                if (item.hwnd == hwnd) return item.kind == ItemKind::Combo ? screen : item.cells;
        }
        return screen;
    });
}

void TerminalBackend::busyCursorChanged(bool shown) {
    busy_ = shown;
    updateBusyMark();
}

std::u32string TerminalBackend::borderNote() const {
    if (busyMarkShown()) return busyMark(glyphs_);
    return pasteCutTo_ != 0 ? pasteCutNote(pasteCutTo_) : std::u32string();
}

void TerminalBackend::pasteCut(std::size_t limit) { pasteCutTo_ = limit; }

void TerminalBackend::updateBusyMark() {
    if (borderNote() == noteDrawn_) return;
    if (busyMarkShown() != markDrawn()) {
        // What the terminal holds was typed before the change: before the mark showed it is
        // taken (an Esc alone settled), while the mark showed it acts on nothing.
        dropping_ = markDrawn();
        KeyInput in;
        while (terminal_.read(in, 0)) take(in);
        for (const KeyAction& a : decoder_.escapeTimedOut()) post(a);
        dropping_ = false;
    }
    draw([&](const std::vector<PlacedWindow>& windows) {
        return busyMarkLine(windows, buffer_.cols(), buffer_.rows());
    });
}

void TerminalBackend::waitForInput(std::uint64_t deadlineMs) {
    // Waiting for the user is no work: the mark goes while the wait lasts (a box opened while
    // the busy cursor is on waits for the user).
    deviceWait_ = false;
    waitingInput_ = true;
    updateBusyMark();
    if (stale_) draw(nullptr);
    KeyInput in;
    if (readBefore(in, deadlineMs)) {
        // What came in one burst (a key's sequence, Alt+key as Esc and the key, a paste) is
        // taken together; an Esc that ends it waits a moment for the key it may prefix.
        for (;;) {
            take(in);
            if (terminal_.read(in, 0)) continue;
            if (!decoder_.pending()) break;
            if (readBefore(in, plat::clock().monotonicMs() + kEscapeWaitMs)) continue;
            for (const KeyAction& a : decoder_.escapeTimedOut()) post(a);
            break;
        }
    } else {
        for (const KeyAction& a : decoder_.escapeTimedOut()) post(a);
    }
    // Work that goes on under the busy cursor shows its mark again, once what the wait read is
    // posted.
    waitingInput_ = false;
    updateBusyMark();
    lastInputWaitMs_ = plat::clock().monotonicMs();
}

void TerminalBackend::checkInputWhileBusy() {
    if (plat::clock().monotonicMs() - lastInputWaitMs_ < kBusyBeforeInterruptMs) return;
    KeyInput in;
    while (terminal_.read(in, 0)) {
        if (!in.isKeyCode && in.code == kCtrlC) {
            ui::requestEnd(SIGINT);
            return;
        }
        take(in);
    }
    if (!deviceWait_) {
        deviceWait_ = true;
        updateBusyMark();
    }
    if (terminal_.hungUp()) ui::requestEnd(SIGHUP);
}

void TerminalBackend::discardTypeAhead() {
    KeyInput in;
    while (terminal_.read(in, 0))
        for (const KeyAction& a : decoder_.feed(in)) {
            if (a.kind == KeyAction::Resize) redraw();
            if (a.kind == KeyAction::Mouse) terminal_.mouse();  // the click goes too
        }
    decoder_.escapeTimedOut();  // an Esc left pending was typed before the box too
    held_ = nullptr;            // and the press whose release is still to come
}

int TerminalBackend::listRows(HWND list, int byHeight) {
    for (const PlacedWindow& w : scene_.arrange(buffer_.cols(), buffer_.rows()))
        for (const PlacedItem& item : w.items)
            if (item.hwnd == list) return item.cells.rows;
    return byHeight;
}

bool TerminalBackend::readBefore(KeyInput& in, std::uint64_t dueMs) {
    plat::Clock& clock = plat::clock();
    for (;;) {
        const std::uint64_t now = clock.monotonicMs();
        const int timeout = dueMs == UINT64_MAX ? -1
                            : dueMs <= now
                                ? 0
                                : static_cast<int>(std::min<std::uint64_t>(dueMs - now, 60'000));
        if (terminal_.read(in, timeout)) return true;
        // A terminal that went away without a SIGHUP to us (a parent that ignores it) ends the
        // program as the signal would; waiting on it again would only spin.
        if (terminal_.hungUp()) {
            ui::requestEnd(SIGHUP);
            return false;
        }
        if (timeout <= 0) return false;
        // The read has waited in real time; a clock that keeps time of its own (a virtual one,
        // which moves only when the program waits) moves on now, up to its next event or dueMs.
        clock.waitForInput(dueMs, [](std::uint64_t) {});
        // A read cut short (a signal) or time that stopped at an event: read again for the rest.
        if (clock.monotonicMs() >= dueMs) return false;
    }
}

bool TerminalBackend::tooSmall() const {
    return std::any_of(drawn_.begin(), drawn_.end(), [](const PlacedWindow& w) { return !w.fits; });
}

bool TerminalBackend::markDrawn() const { return noteDrawn_ == busyMark(glyphs_); }

bool TerminalBackend::actsOnNothing() const { return dropping_ || markDrawn() || tooSmall(); }

void TerminalBackend::take(const KeyInput& in) {
    // Esc would act on what is not shown or not settled: Ctrl+C asks the program to end instead.
    if (!in.isKeyCode && in.code == kCtrlC && actsOnNothing()) {
        ui::requestEnd(SIGINT);
        return;
    }
    for (const KeyAction& a : decoder_.feed(in)) post(a);
}

void TerminalBackend::repaintAll() {
    terminal_.invalidate(buffer_);
    redraw();
}

void TerminalBackend::suspend() {
    terminal_.suspend();
    lastClick_ = {};
    // Whatever was written meanwhile (a shell, its programs) is drawn over.
    repaintAll();
}

void TerminalBackend::post(const KeyAction& action) {
    switch (action.kind) {
        case KeyAction::Resize:
            redraw();
            return;
        case KeyAction::Repaint:
            repaintAll();
            return;
        default:
            break;
    }
    // What a key or a click would act on is not on the screen, or may change under the work
    // the busy mark shows: it acts on nothing. Ctrl+Z waits for no work.
    const bool suspendAllowed = action.kind == KeyAction::Suspend && !dropping_ && !markDrawn();
    if (actsOnNothing() && !suspendAllowed) {
        if (action.kind == KeyAction::Mouse) terminal_.mouse();  // the click goes too
        return;
    }
    // The note of a paste cut short stays until the user does something else.
    if (action.kind != KeyAction::Pasted) pasteCutTo_ = 0;
    switch (action.kind) {
        case KeyAction::Key:
            ui::postKey(action.virtualKey, action.modifiers);
            break;
        case KeyAction::Char:
        case KeyAction::AltChar:
        case KeyAction::Pasted:
            // The windows take bytes: a character beyond Latin-1 cannot be typed into them.
            if (action.ch > 0xFF) break;
            if (action.kind == KeyAction::Char)
                ui::postChar(static_cast<char>(action.ch));
            else if (action.kind == KeyAction::Pasted)
                ui::postPastedChar(static_cast<char>(action.ch));
            else
                ui::postAltChar(static_cast<char>(action.ch));
            break;
        case KeyAction::Mouse:
            mouse();
            break;
        case KeyAction::Suspend:
            suspend();
            break;
        default:
            break;
    }
}

void TerminalBackend::mouse() {
    for (const MouseEvent& e : terminal_.mouse()) {
        const Hit hit =
            hitTest(scene_.arrange(buffer_.cols(), buffer_.rows()), e.col, e.row, buffer_.rows());
        switch (e.kind) {
            case MouseEvent::Press:
                press(e, hit);
                break;
            case MouseEvent::Release:
                // The control pressed hears of it wherever it was: a button acts only over itself.
                if (held_)
                    ui::postRelease(held_, hit.hwnd == held_ ? hit.item : RELEASED_ELSEWHERE);
                held_ = nullptr;
                break;
            case MouseEvent::WheelUp:
            case MouseEvent::WheelDown:
                if (hit.hwnd)
                    ui::postWheel(hit.hwnd, hit.item, e.kind == MouseEvent::WheelUp ? 1 : -1);
                break;
        }
    }
}

void TerminalBackend::press(const MouseEvent& e, const Hit& hit) {
    const std::uint64_t now = plat::clock().monotonicMs();
    // A second press on the same cell soon after the first makes a double click; a third starts
    // again. Each press is acted on at once; a release that never comes holds nothing up.
    const bool second = lastClick_.pending && lastClick_.col == e.col && lastClick_.row == e.row &&
                        now - lastClick_.atMs <= kDoubleClickMs;
    lastClick_ = {!second, e.col, e.row, now};
    held_ = hit.hwnd && ui::postPress(hit.hwnd, hit.item, second) ? hit.hwnd : nullptr;
}

}  // namespace term
