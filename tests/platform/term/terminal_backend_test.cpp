// The terminal backend on a terminal of the test's own: what the windows look like on it, where
// they are, what clicks and keys reach, the busy mark, paints at once, resizing.
#include "platform/term/terminal_backend.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "platform/sys/virtual_clock.h"
#include "platform/term/glyphs.h"
#include "platform/term/hit_test.h"
#include "platform/ui/afx/property_page.h"
#include "platform/ui/afx/property_sheet.h"
#include "platform/ui/dialog_navigation.h"
#include "platform/ui/end_request.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/resource.h"
#include "tests/support/ui/core_hooks.h"

namespace {

// A terminal whose input is a script; each read first lets the test look at the screen.
class FakeTerminal final : public term::Terminal {
public:
    int cols_ = 80;
    int rows_ = 24;
    std::deque<term::KeyInput> input;
    // Input that comes at a time of the test's virtual clock; a read that waits long enough for
    // it sees the clock at that time.
    struct Later {
        std::uint64_t atMs;
        term::KeyInput key;
    };
    std::deque<Later> later;
    plat::VirtualClock* clock = nullptr;
    std::function<void()> onRead;  // once, when the program waits with the script empty
    int flushes = 0;
    int idleReads = 0;
    // The mouse events each KEY_MOUSE input announces, in order.
    std::deque<std::vector<term::MouseEvent>> reports;
    // Once the script is read, the terminal is gone: every read returns at once with nothing.
    bool hangsUp = false;

    // What the terminal shows: the cells written to it, rows of text ('#' beyond ASCII).
    std::vector<std::string> shown;
    // How long a suspend keeps the program stopped, on the virtual clock.
    std::uint64_t stoppedMs = 60'000;
    int suspends = 0;

    int cols() const override { return cols_; }
    int rows() const override { return rows_; }
    void flush(term::CellBuffer& buffer, int, int, bool) override {
        ++flushes;
        shown.resize(static_cast<std::size_t>(rows_),
                     std::string(static_cast<std::size_t>(cols_), ' '));
        for (const term::Damage& d : buffer.takeDamage())
            for (int c = d.first; c <= d.last; ++c) {
                const char32_t ch = buffer.at(c, d.row).ch;
                if (ch != U'\0')
                    shown[static_cast<std::size_t>(d.row)][static_cast<std::size_t>(c)] =
                        ch < 0x80 ? static_cast<char>(ch) : '#';
            }
    }
    // The terminal clears itself before the next flush.
    void invalidate(term::CellBuffer& buffer) override {
        shown.assign(static_cast<std::size_t>(rows_),
                     std::string(static_cast<std::size_t>(cols_), ' '));
        buffer.damageAll();
    }
    // Another program writes over the screen.
    void scribble() {
        for (std::string& row : shown)
            row.replace(0, std::min<std::size_t>(row.size(), 20), 20, '~');
    }
    // The program stays stopped stoppedMs, while the shell writes over the screen.
    void suspend() override {
        ++suspends;
        clock->advanceTo(clock->monotonicMs() + stoppedMs);
        scribble();
    }
    bool read(term::KeyInput& in, int timeoutMs) override {
        if (input.empty() && timeoutMs != 0 && onRead) {
            auto hook = std::exchange(onRead, nullptr);
            hook();
        }
        if (input.empty() && !later.empty() && timeoutMs != 0 &&
            (timeoutMs < 0 ||
             later.front().atMs <= clock->monotonicMs() + static_cast<std::uint64_t>(timeoutMs))) {
            clock->advanceTo(later.front().atMs);
            input.push_back(later.front().key);
            later.pop_front();
        }
        if (input.empty() && hangsUp) return false;
        if (input.empty()) {
            // A loop that nothing can end any more must not hang the test.
            if (++idleReads > 1000) {
                ADD_FAILURE() << "the loop waited for input that never came";
                ui::abortModalLoops(IDABORT);
            }
            return false;
        }
        idleReads = 0;
        in = input.front();
        input.pop_front();
        return true;
    }
    bool hungUp() const override { return hangsUp && input.empty(); }
    std::vector<term::MouseEvent> mouse() override {
        if (reports.empty()) return {};
        std::vector<term::MouseEvent> events = std::move(reports.front());
        reports.pop_front();
        return events;
    }
    // Mouse events in one report, now or at a time of the virtual clock.
    void report(std::vector<term::MouseEvent> events) {
        reports.push_back(std::move(events));
        input.push_back({true, KEY_MOUSE});
    }
    void reportAt(std::uint64_t atMs, std::vector<term::MouseEvent> events) {
        reports.push_back(std::move(events));
        later.push_back({atMs, {true, KEY_MOUSE}});
    }
    // A press of the left button alone (a terminal that reports no release, or one still to come).
    void press(int col, int row) { report({{term::MouseEvent::Press, col, row}}); }
    void pressAt(std::uint64_t atMs, int col, int row) {
        reportAt(atMs, {{term::MouseEvent::Press, col, row}});
    }
    void type(std::u32string_view keys) {
        for (char32_t c : keys) input.push_back({false, static_cast<std::uint32_t>(c)});
    }
};

std::string rowText(const term::CellBuffer& b, int row) {
    std::string s;
    for (int c = 0; c < b.cols(); ++c) {
        const char32_t ch = b.at(c, row).ch;
        if (ch == U'\0') continue;
        s += ch < 0x80 ? static_cast<char>(ch) : '#';
    }
    return s;
}

std::string screenText(const term::CellBuffer& b) {
    std::string s;
    for (int r = 0; r < b.rows(); ++r) s += rowText(b, r) + "\n";
    return s;
}

// The first cell of the text on the screen; (-1, -1) when it is not there.
std::pair<int, int> find(const term::CellBuffer& b, const std::string& text) {
    for (int r = 0; r < b.rows(); ++r)
        if (auto at = rowText(b, r).find(text); at != std::string::npos)
            return {static_cast<int>(at), r};
    return {-1, -1};
}

ui::ControlTemplate control(int id, const char* cls, const char* text, DWORD style, int x, int y,
                            int cx, int cy) {
    ui::ControlTemplate c;
    c.id = id;
    c.className = cls;
    c.text = text;
    c.style = WS_CHILD | WS_VISIBLE | style;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    return c;
}

constexpr int IDC_LIST = 10, IDC_NAME = 11, IDC_HINT = 12, IDC_GO = 13;

ui::DialogTemplate testDialog() {
    ui::DialogTemplate t;
    t.caption = "Test Dialog";
    t.cx = 180;
    t.cy = 100;
    t.controls = {
        control(IDC_NAME, WC_EDIT, "", WS_TABSTOP, 10, 10, 80, 12),
        control(IDC_HINT, WC_STATIC, "Hidden hint", 0, 100, 12, 70, 8),
        control(IDC_LIST, WC_LISTBOX, "", WS_TABSTOP | LBS_NOTIFY, 10, 30, 100, 40),
        control(IDC_GO, WC_BUTTON, "&Go", WS_TABSTOP | BS_DEFPUSHBUTTON, 120, 80, 50, 14)};
    t.controls[1].style &= ~WS_VISIBLE;
    return t;
}

// A small window owned by owner, not yet shown, with a drop-down list (control 30) of four rows.
HWND comboInFront(HWND owner) {
    ui::DialogTemplate t;
    t.caption = "In Front";
    t.cx = 120;
    t.cy = 30;
    t.controls = {control(30, WC_COMBOBOX, "", WS_TABSTOP | CBS_DROPDOWNLIST, 10, 8, 100, 60)};
    const HWND front = CreateDialogIndirect(t, owner, nullptr);
    for (const char* row : {"one", "two", "three", "four"})
        SendMessage(GetDlgItem(front, 30), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    return front;
}

// Whether the backend's cells are what drawing the whole screen afresh gives; says where not.
::testing::AssertionResult sameAsAFullDrawing(const term::CellBuffer& cells) {
    FakeTerminal other;
    other.cols_ = cells.cols();
    other.rows_ = cells.rows();
    term::TerminalBackend fresh(other, term::asciiGlyphs());
    fresh.busyCursorChanged(ui::busyCursorShown());
    fresh.redraw();
    for (int r = 0; r < cells.rows(); ++r)
        for (int c = 0; c < cells.cols(); ++c)
            if (!(cells.at(c, r) == fresh.cells().at(c, r)))
                return ::testing::AssertionFailure()
                       << "cell " << c << "," << r << " differs; shown:\n"
                       << screenText(cells) << "a full drawing:\n"
                       << screenText(fresh.cells());
    return ::testing::AssertionSuccess();
}

// The commands a window gets.
struct CommandRecorder final : ui::WindowHandler {
    std::vector<WPARAM> commands;
    LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) commands.push_back(wParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
};

class TerminalBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        terminal_.clock = &clock_;
        dialog_ = CreateDialogIndirect(testDialog(), nullptr, nullptr);
        ASSERT_NE(dialog_, nullptr);
        ShowWindow(dialog_, SW_SHOW);
        for (const char* row : {"alpha", "beta", "gamma"})
            SendMessage(GetDlgItem(dialog_, IDC_LIST), LB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(row));
        backend_.redraw();
    }
    void TearDown() override {
        DestroyWindow(dialog_);
        // Input a test left queued (a second Esc after the one that closed its loop) is its own.
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
        }
    }
    // Runs what the backend queued.
    void dispatchQueued() {
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE))
            if (!IsDialogMessage(dialog_, &msg)) DispatchMessage(&msg);
    }
    term::PlacedItem placeOf(int id) {
        for (const auto& w : scene_.arrange(terminal_.cols_, terminal_.rows_))
            for (const auto& item : w.items)
                if (item.hwnd == GetDlgItem(dialog_, id)) return item;
        ADD_FAILURE() << "no control " << id;
        return {};
    }
    // A click on the list's second row, in a report of its own: the row is selected only when
    // the report taken is this one, not an earlier one left in the queue.
    void clickTheListsSecondRow() {
        const term::CellRect list = placeOf(IDC_LIST).cells;
        terminal_.report({{term::MouseEvent::Press, list.col + 1, list.row + 1},
                          {term::MouseEvent::Release, list.col + 1, list.row + 1}});
        backend_.waitForInput(UINT64_MAX);
        dispatchQueued();
        EXPECT_EQ(SendMessage(GetDlgItem(dialog_, IDC_LIST), LB_GETCURSEL), 1);
    }
    const term::CellBuffer& cells() const { return backend_.cells(); }
    // What the loop does between two inputs: the paints, then an idle wait.
    void runUntilIdle() {
        dispatchQueued();
        backend_.waitForInput(clock_.monotonicMs());
    }
    // Makes each change, then lets the loop show it.
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    void expectEachDrawnAsAWhole(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.change();
            runUntilIdle();
            EXPECT_TRUE(sameAsAFullDrawing(cells()));
        }
    }

    plat::VirtualClock clock_;
    plat::ClockScope clockScope_{clock_};
    FakeTerminal terminal_;
    term::TerminalBackend backend_{terminal_, term::asciiGlyphs()};
    ui::BackendScope backendScope_{backend_};
    term::Scene scene_;
    HWND dialog_ = nullptr;
};

TEST_F(TerminalBackendTest, DialogIsCentredWithItsCaptionAndControls) {
    const auto [col, row] = find(cells(), " Test Dialog ");
    ASSERT_GE(row, 0) << screenText(cells());
    const auto window = scene_.arrange(80, 24).front().frame;
    EXPECT_NEAR(window.col + window.cols / 2, 40, 1);
    EXPECT_NEAR(window.row + window.rows / 2, 12, 1);
    EXPECT_EQ(row, window.row);
    EXPECT_GE(find(cells(), "< Go >").first, 0) << screenText(cells());
    EXPECT_GE(find(cells(), "alpha").first, 0);
}

TEST_F(TerminalBackendTest, HiddenControlKeepsItsPlaceAndIsNotDrawn) {
    const term::CellRect before = placeOf(IDC_NAME).cells;
    const term::CellRect hint = placeOf(IDC_HINT).cells;
    EXPECT_EQ(find(cells(), "Hidden hint").first, -1);
    ShowWindow(GetDlgItem(dialog_, IDC_HINT), SW_SHOW);
    backend_.redraw();
    EXPECT_EQ(placeOf(IDC_NAME).cells, before);
    EXPECT_EQ(placeOf(IDC_HINT).cells, hint);
    EXPECT_EQ(find(cells(), "Hidden hint"), std::make_pair(hint.col, hint.row))
        << screenText(cells());
}

TEST_F(TerminalBackendTest, DrawingChangesNoState) {
    const HWND list = GetDlgItem(dialog_, IDC_LIST);
    SendMessage(list, LB_SETCURSEL, 2);
    SetFocus(GetDlgItem(dialog_, IDC_NAME));
    MSG msg;
    while (PeekMessage(&msg, PM_REMOVE)) DispatchMessage(&msg);  // the paints
    backend_.redraw();
    EXPECT_FALSE(PeekMessage(&msg, PM_NOREMOVE)) << "drawing queued a message";
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 2);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, IDC_NAME));
}

TEST_F(TerminalBackendTest, ClicksReachTheControlAndRowUnderThePointer) {
    const term::CellRect list = placeOf(IDC_LIST).cells;
    const term::CellRect go = placeOf(IDC_GO).cells;
    struct Case {
        const char* what;
        int col, row;
        bool doubleClick;
        HWND expectFocus;
        LRESULT expectSelection;
    };
    const Case cases[] = {
        {"second row", list.col + 1, list.row + 1, false, GetDlgItem(dialog_, IDC_LIST), 1},
        {"third row, double", list.col + 1, list.row + 2, true, GetDlgItem(dialog_, IDC_LIST), 2},
        {"below the rows", list.col + 1, list.row + 3, false, GetDlgItem(dialog_, IDC_LIST), 2},
        {"the button", go.col + go.cols / 2, go.row, false, GetDlgItem(dialog_, IDC_GO), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        terminal_.press(c.col, c.row);
        if (c.doubleClick) terminal_.press(c.col, c.row);
        backend_.waitForInput(UINT64_MAX);
        dispatchQueued();
        EXPECT_EQ(GetFocus(), c.expectFocus);
        EXPECT_EQ(SendMessage(GetDlgItem(dialog_, IDC_LIST), LB_GETCURSEL), c.expectSelection);
    }
}

// Each press is acted on as it comes; a second press on the same cell within half a second makes
// a double click, and a third starts again.
TEST_F(TerminalBackendTest, APressIsAClickAtOnceAndTheTimeToTheNextOnTellsADoubleClick) {
    struct Notifications final : ui::WindowHandler {
        std::vector<WORD> codes;
        LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_COMMAND && LOWORD(wParam) == IDC_LIST)
                codes.push_back(HIWORD(wParam));
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
    } notifications;
    ui::WindowHandler* previous = ui::setWindowHandler(dialog_, &notifications);
    const term::CellRect list = placeOf(IDC_LIST).cells;
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint64_t, int>> presses;  // after ms, on row
        std::vector<WORD> codes;
    };
    const Case cases[] = {
        {"one press", {{0, 0}}, {LBN_SELCHANGE}},
        {"two within 300 ms", {{0, 1}, {300, 1}}, {LBN_SELCHANGE, LBN_SELCHANGE, LBN_DBLCLK}},
        {"two 500 ms apart, the limit",
         {{0, 1}, {500, 1}},
         {LBN_SELCHANGE, LBN_SELCHANGE, LBN_DBLCLK}},
        {"two 501 ms apart", {{0, 1}, {501, 1}}, {LBN_SELCHANGE, LBN_SELCHANGE}},
        {"two 600 ms apart", {{0, 1}, {600, 1}}, {LBN_SELCHANGE, LBN_SELCHANGE}},
        {"two on other rows", {{0, 1}, {100, 2}}, {LBN_SELCHANGE, LBN_SELCHANGE}},
        {"three quick ones",
         {{0, 2}, {100, 2}, {200, 2}},
         {LBN_SELCHANGE, LBN_SELCHANGE, LBN_DBLCLK, LBN_SELCHANGE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notifications.codes.clear();
        clock_.advanceTo(clock_.monotonicMs() + 10000);  // far from the case before
        const std::uint64_t start = clock_.monotonicMs();
        for (const auto& [afterMs, row] : c.presses) {
            terminal_.pressAt(start + afterMs, list.col + 1, list.row + row);
            backend_.waitForInput(UINT64_MAX);
            // The press was taken when it came, not held back for a second one.
            EXPECT_EQ(clock_.monotonicMs(), start + afterMs);
            dispatchQueued();
            EXPECT_EQ(SendMessage(GetDlgItem(dialog_, IDC_LIST), LB_GETCURSEL), row);
        }
        EXPECT_EQ(notifications.codes, c.codes);
    }
    ui::setWindowHandler(dialog_, previous);
}

// A button and a check box act on a release over themselves, as a hand makes it (the release
// 100 ms after the press, or in the same report); a press that slides off before its release, or
// a release of a press elsewhere, does nothing; a release that never comes holds nothing up.
TEST_F(TerminalBackendTest, ButtonsAndCheckBoxesActOnAReleaseOverThemselves) {
    constexpr int IDC_TICK = 14;
    const HWND tick = CreateWindow(WC_BUTTON, "&Tick", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 120,
                                   30, 50, 10, dialog_, IDC_TICK);
    runUntilIdle();
    CommandRecorder recorder;
    ui::setWindowHandler(dialog_, &recorder);
    const term::CellRect list = placeOf(IDC_LIST).cells;
    enum Where { On, Edge, List };
    struct Event {
        term::MouseEvent::Kind kind;
        Where where;
    };
    struct Report {
        std::uint64_t afterMs;
        std::vector<Event> events;
        int clicksThen;  // the clicks once the report is dispatched
    };
    struct Case {
        const char* what;
        std::vector<Report> steps;
    };
    constexpr auto P = term::MouseEvent::Press, R = term::MouseEvent::Release;
    const Case cases[] = {
        {"press and release in one report", {{0, {{P, On}, {R, On}}, 1}}},
        {"released 100 ms later", {{0, {{P, On}}, 0}, {100, {{R, On}}, 1}}},
        {"slid off onto the list", {{0, {{P, On}}, 0}, {100, {{R, List}}, 0}}},
        {"slid off by one cell", {{0, {{P, On}}, 0}, {100, {{R, Edge}}, 0}}},
        {"pressed on the list, released on it", {{0, {{P, List}}, 0}, {100, {{R, On}}, 0}}},
        {"no release came, then a click", {{0, {{P, On}}, 0}, {900, {{P, On}, {R, On}}, 1}}},
        {"a double click", {{0, {{P, On}, {R, On}}, 1}, {100, {{P, On}, {R, On}}, 2}}},
    };
    for (const int id : {IDC_GO, IDC_TICK}) {
        const term::CellRect r = placeOf(id).cells;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(id == IDC_GO ? "button: " : "check box: ") + c.what);
            SendMessage(tick, BM_SETCHECK, BST_UNCHECKED);
            recorder.commands.clear();
            clock_.advanceTo(clock_.monotonicMs() + 10000);  // far from the case before
            const std::uint64_t start = clock_.monotonicMs();
            for (const Report& step : c.steps) {
                std::vector<term::MouseEvent> report;
                for (const Event& e : step.events) {
                    const auto [col, row] = e.where == On     ? std::pair(r.col + 1, r.row)
                                            : e.where == Edge ? std::pair(r.right(), r.row)
                                                              : std::pair(list.col + 1, list.row);
                    report.push_back({e.kind, col, row});
                }
                terminal_.reportAt(start + step.afterMs, report);
                backend_.waitForInput(UINT64_MAX);
                dispatchQueued();
                EXPECT_EQ(std::count(recorder.commands.begin(), recorder.commands.end(),
                                     MAKEWPARAM(id, BN_CLICKED)),
                          step.clicksThen)
                    << "after " << step.afterMs << " ms";
            }
            if (id == IDC_TICK) {
                EXPECT_EQ(SendMessage(tick, BM_GETCHECK), c.steps.back().clicksThen % 2);
            }
        }
    }
    ui::setWindowHandler(dialog_, nullptr);
}

// The wheel scrolls a list box three rows a notch and leaves its selection; a click after it
// reaches the row under the pointer.
TEST_F(TerminalBackendTest, TheWheelScrollsAListBox) {
    const HWND listBox = GetDlgItem(dialog_, IDC_LIST);
    for (int i = 0; i < 20; ++i)
        SendMessage(listBox, LB_ADDSTRING, 0,
                    reinterpret_cast<LPARAM>(("row " + std::to_string(i)).c_str()));
    SendMessage(listBox, LB_SETCURSEL, 1);
    runUntilIdle();
    const term::CellRect list = placeOf(IDC_LIST).cells;
    const int last = 23 - list.rows;  // 23 rows, the last screenful
    ASSERT_GT(last, 9);
    constexpr auto Up = term::MouseEvent::WheelUp, Down = term::MouseEvent::WheelDown;
    struct Case {
        const char* what;
        std::vector<term::MouseEvent::Kind> turns;
        LRESULT top;
    };
    const Case cases[] = {
        {"a notch down", {Down}, 3},
        {"two in one report", {Down, Down}, 9},
        {"one up", {Up}, 6},
        {"down past the end", {Down, Down, Down, Down, Down, Down}, last},
        {"up past the start", {Up, Up, Up, Up, Up, Up, Up, Up}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<term::MouseEvent> report;
        for (auto kind : c.turns) report.push_back({kind, list.col + 1, list.row + 1});
        terminal_.report(report);
        backend_.waitForInput(UINT64_MAX);
        dispatchQueued();
        EXPECT_EQ(SendMessage(listBox, LB_GETTOPINDEX), c.top);
        EXPECT_EQ(SendMessage(listBox, LB_GETCURSEL), 1);
    }
    terminal_.report({{term::MouseEvent::WheelDown, list.col + 1, list.row}});
    backend_.waitForInput(UINT64_MAX);
    dispatchQueued();
    terminal_.press(list.col + 1, list.row + 1);
    backend_.waitForInput(UINT64_MAX);
    dispatchQueued();
    EXPECT_EQ(SendMessage(listBox, LB_GETCURSEL), 4);
}

// The wheel over a dropped list moves its selection a row a notch, as the arrows do there; over a
// closed one it does nothing.
TEST_F(TerminalBackendTest, TheWheelMovesThroughADroppedList) {
    const HWND front = comboInFront(dialog_);
    ASSERT_NE(front, nullptr);
    ShowWindow(front, SW_SHOW);
    const HWND combo = GetDlgItem(front, 30);
    SendMessage(combo, CB_SETCURSEL, 0);
    runUntilIdle();
    term::CellRect cells;
    for (const auto& w : scene_.arrange(terminal_.cols_, terminal_.rows_))
        for (const auto& item : w.items)
            if (item.hwnd == combo) cells = item.cells;
    const term::CellRect drop = term::dropListRect(cells, 4, terminal_.rows_);
    constexpr auto Up = term::MouseEvent::WheelUp, Down = term::MouseEvent::WheelDown;
    struct Case {
        const char* what;
        bool dropped;
        std::vector<term::MouseEvent::Kind> turns;
        LRESULT selection;
    };
    const Case cases[] = {
        {"closed: nothing", false, {Down}, 0},
        {"a notch down", true, {Down}, 1},
        {"two more", true, {Down, Down}, 3},
        {"past the end", true, {Down}, 3},
        {"up past the start", true, {Up, Up, Up, Up, Up}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SendMessage(combo, CB_SHOWDROPDOWN, c.dropped);
        runUntilIdle();
        std::vector<term::MouseEvent> report;
        for (auto kind : c.turns)
            report.push_back({kind, drop.col + 2, c.dropped ? drop.row + 1 : cells.row});
        terminal_.report(report);
        backend_.waitForInput(UINT64_MAX);
        dispatchQueued();
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), c.selection);
        EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE), c.dropped ? TRUE : FALSE);
    }
    DestroyWindow(front);
}

// A click in an edit puts the caret before the character under the pointer, as the edit is drawn
// (scrolled to its caret); past the text at its end. A double click selects the word there.
TEST_F(TerminalBackendTest, AClickInAnEditPutsTheCaretThereAndADoubleClickSelectsTheWord) {
    const HWND name = GetDlgItem(dialog_, IDC_NAME);
    const term::CellRect r = placeOf(IDC_NAME).cells;
    const std::string longText(static_cast<std::size_t>(r.cols) + 10, 'x');
    struct Case {
        const char* what;
        std::string text;
        int cell;  // from the edit's first cell
        bool doubleClick;
        std::size_t selStart, selEnd;  // the caret at selEnd
    };
    const Case cases[] = {
        {"on a character", "555 0100 ext", 5, false, 5, 5},
        {"on the first", "555 0100 ext", 0, false, 0, 0},
        {"past the text", "555 0100 ext", 14, false, 12, 12},
        {"double on a word", "555 0100 ext", 6, true, 4, 8},
        {"double on the first word", "555 0100 ext", 1, true, 0, 3},
        {"double on the blank", "555  0100", 3, true, 3, 5},
        {"double past the text", "555 0100 ext", 14, true, 9, 12},
        {"scrolled to its end", longText, 2, false, longText.size() - r.cols + 3,
         longText.size() - r.cols + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(GetDlgItem(dialog_, IDC_LIST));
        SetWindowText(name, c.text.c_str());
        SendMessage(name, EM_SETSEL, c.text.size(), c.text.size());
        runUntilIdle();
        clock_.advanceTo(clock_.monotonicMs() + 10000);
        const term::MouseEvent press{term::MouseEvent::Press, r.col + c.cell, r.row};
        const term::MouseEvent release{term::MouseEvent::Release, r.col + c.cell, r.row};
        terminal_.report({press, release});
        if (c.doubleClick) terminal_.reportAt(clock_.monotonicMs() + 200, {press, release});
        backend_.waitForInput(UINT64_MAX);
        if (c.doubleClick) backend_.waitForInput(UINT64_MAX);
        dispatchQueued();
        EXPECT_EQ(GetFocus(), name);
        const auto sel = static_cast<std::uintptr_t>(SendMessage(name, EM_GETSEL));
        EXPECT_EQ(LOWORD(sel), c.selStart);
        EXPECT_EQ(HIWORD(sel), c.selEnd);
        EXPECT_EQ(static_cast<std::size_t>(SendMessage(name, EM_GETCARET)), c.selEnd);
    }
}

// A click into an edit and keys typed right after it, in one burst (a quick typist, a paste):
// the keys land in the edit the click focused, none is lost.
TEST_F(TerminalBackendTest, KeysRightAfterAClickGoToTheControlItFocused) {
    SetFocus(GetDlgItem(dialog_, IDC_LIST));
    const term::CellRect name = placeOf(IDC_NAME).cells;
    terminal_.press(name.col + 1, name.row);
    terminal_.type(U"5551000");
    backend_.waitForInput(UINT64_MAX);
    dispatchQueued();
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog_, IDC_NAME)), "5551000");
}

// Ctrl+C is Esc while the program waits for input and for its first second of being busy; once
// it has been busy longer (a long wait on the modem), Ctrl+C asks it to end. Keys typed before
// it are kept.
TEST_F(TerminalBackendTest, CtrlCIsEscUnlessTheProgramHasBeenBusyForASecond) {
    SetFocus(GetDlgItem(dialog_, IDC_NAME));
    struct Case {
        const char* what;
        std::uint64_t busyMs;
        int endRequested;
    };
    const Case cases[] = {
        {"busy for half a second", 500, 0},
        {"busy for two seconds", 2000, SIGINT},
        {"busy for half a second, later on", 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend_.waitForInput(clock_.monotonicMs());  // the program took input just now
        dispatchQueued();
        clock_.advanceTo(clock_.monotonicMs() + c.busyMs);
        terminal_.type(U"7\x03");
        backend_.checkInputWhileBusy();
        EXPECT_EQ(ui::endRequested(), c.endRequested);
        ui::clearEndRequest();
        // Whatever the busy time left in the terminal comes at the next wait.
        backend_.waitForInput(clock_.monotonicMs());
        std::vector<WPARAM> keys;
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
            if (msg.message == WM_KEYDOWN) keys.push_back(msg.wParam);
            if (msg.message == WM_CHAR) keys.push_back(msg.wParam);
        }
        const std::vector<WPARAM> typed{'7'}, typedThenEsc{'7', VK_ESCAPE};
        EXPECT_EQ(keys, c.endRequested != 0 ? typed : typedThenEsc);
    }
}

// Esc typed while the program was busy on the modem, before the busy mark showed, is Esc at the
// next wait for input, settled when the mark showed: a letter typed seconds later is that
// letter, no Alt+key.
TEST_F(TerminalBackendTest, EscTypedWhileBusyIsEscAtTheNextWait) {
    backend_.waitForInput(clock_.monotonicMs());
    clock_.advanceTo(clock_.monotonicMs() + 2000);
    terminal_.type(U"\x1b");
    backend_.checkInputWhileBusy();
    terminal_.later.push_back({clock_.monotonicMs() + 5000, {false, U'x'}});
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (int wait = 0; wait < 2; ++wait) {
        backend_.waitForInput(UINT64_MAX);
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE))
            if (msg.message == WM_KEYDOWN || msg.message == WM_CHAR || msg.message == WM_SYSCHAR)
                seen.push_back({msg.message, msg.wParam});
            else
                DispatchMessage(&msg);  // paints: a window left damaged would be offered again
    }
    const std::vector<std::pair<UINT, WPARAM>> expected{{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 'x'}};
    EXPECT_EQ(seen, expected);
}

// A terminal that goes away without a SIGHUP reaching the program (a parent that ignores it)
// ends it as the signal would: in the wait for input, and in a long wait on the modem; the keys
// typed before it arrive first.
TEST_F(TerminalBackendTest, ATerminalThatHangsUpAsksTheProgramToEndAsSighupWould) {
    SetFocus(GetDlgItem(dialog_, IDC_NAME));
    terminal_.type(U"42");
    terminal_.hangsUp = true;
    backend_.waitForInput(UINT64_MAX);  // the keys
    EXPECT_EQ(ui::endRequested(), 0);
    const struct {
        const char* what;
        std::function<void()> wait;
    } waits[] = {
        {"waiting for input", [&] { backend_.waitForInput(UINT64_MAX); }},
        {"busy on the modem",
         [&] {
             clock_.advanceTo(clock_.monotonicMs() + 2000);
             backend_.checkInputWhileBusy();
         }},
    };
    for (const auto& w : waits) {
        SCOPED_TRACE(w.what);
        w.wait();
        EXPECT_EQ(ui::endRequested(), SIGHUP);
        ui::clearEndRequest();
    }
    dispatchQueued();
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog_, IDC_NAME)), "42");
}

TEST_F(TerminalBackendTest, SpaceTypesABlankIntoAnEditAndPressesTheFocusedButton) {
    CommandRecorder recorder;
    ui::setWindowHandler(dialog_, &recorder);
    SetFocus(GetDlgItem(dialog_, IDC_NAME));
    terminal_.type(U"a b");
    backend_.waitForInput(UINT64_MAX);
    dispatchQueued();
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog_, IDC_NAME)), "a b");
    SetFocus(GetDlgItem(dialog_, IDC_GO));
    recorder.commands.clear();
    terminal_.type(U" ");
    backend_.waitForInput(UINT64_MAX);
    dispatchQueued();
    EXPECT_EQ(recorder.commands, std::vector<WPARAM>{MAKEWPARAM(IDC_GO, BN_CLICKED)});
    ui::setWindowHandler(dialog_, nullptr);
}

// The windows hold bytes: a Latin-1 letter is typed as one, a character beyond it is dropped.
TEST_F(TerminalBackendTest, LatinOneLettersAreTypedAndOthersDropped) {
    SetFocus(GetDlgItem(dialog_, IDC_NAME));
    terminal_.type(U"a\u00e9\u20acb");
    backend_.waitForInput(UINT64_MAX);
    dispatchQueued();
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog_, IDC_NAME)),
              "a\xe9"
              "b");
}

// A paste (bracketed, as the terminal sends it once asked) is text for the focused box: its line
// break is no Enter, its blank presses no button.
TEST_F(TerminalBackendTest, APasteIsTextAndPressesNoButton) {
    CommandRecorder recorder;
    ui::setWindowHandler(dialog_, &recorder);
    struct Case {
        int focus;
        std::u32string paste;
        std::string nameAfter;
    };
    const Case cases[] = {
        {IDC_NAME, U"\x1b[200~555-0100\r\n\x1b[201~", "555-0100"},
        {IDC_GO, U"\x1b[200~ \r\x1b[201~", "555-0100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        SetFocus(GetDlgItem(dialog_, c.focus));
        terminal_.type(c.paste);
        backend_.waitForInput(UINT64_MAX);
        dispatchQueued();
        EXPECT_EQ(GetWindowText(GetDlgItem(dialog_, IDC_NAME)), c.nameAfter);
        EXPECT_EQ(std::count_if(recorder.commands.begin(), recorder.commands.end(),
                                [](WPARAM w) { return HIWORD(w) == BN_CLICKED; }),
                  0)
            << "a button was pressed";
    }
    ui::setWindowHandler(dialog_, nullptr);
}

// A paste longer than the box keeps what fits, and the window's bottom border says so until the
// next key or click; a paste that fits, or keys typed past the limit, say nothing there.
TEST_F(TerminalBackendTest, APasteLongerThanABoxKeepsWhatFitsAndSaysSoOnTheBorder) {
    const HWND name = GetDlgItem(dialog_, IDC_NAME);
    SendMessage(name, EM_LIMITTEXT, 16);
    const int border = scene_.arrange(80, 24).back().frame.bottom() - 1;
    const std::string note = "Pasted text cut to the box's 16 characters";
    const auto pasted = [](std::u32string_view text) {
        return U"\x1b[200~" + std::u32string(text) + U"\x1b[201~";
    };
    struct Case {
        const char* what;
        std::string before;
        std::u32string input;
        std::string after;
        bool noted;
        std::u32string more = U"";  // what comes at the next read (the rest of a long paste)
        bool readOnly = false;      // nothing can be pasted there, so nothing was cut
    };
    const Case cases[] = {
        {"a paste longer than the box", "", pasted(U"+1 (312) 555-0100 ext 42"), "+1 (312) 555-010",
         true},
        {"onto text already there", "+1 (312)", pasted(U" 555-0100"), "+1 (312) 555-010", true},
        {"a paste that comes in two reads", "", U"\x1b[200~+1 (312) 555-0100", "+1 (312) 555-010",
         true, U" ext 42\x1b[201~"},
        {"a paste that fits exactly", "", pasted(U"+1 (312) 555-010"), "+1 (312) 555-010", false},
        {"over the whole text selected", "5551234567890123", U"\x01" + pasted(U"5550100"),
         "5550100", false},
        {"typed past the limit", "", U"+1 (312) 555-0100", "+1 (312) 555-010", false},
        {"into a full read-only box", "+1 (312) 555-010", pasted(U" ext 42"), "+1 (312) 555-010",
         false, U"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SendMessage(name, EM_SETREADONLY, c.readOnly);
        SetWindowText(name, c.before.c_str());
        SetFocus(name);
        SendMessage(name, EM_SETSEL, c.before.size(), c.before.size());
        runUntilIdle();
        terminal_.type(c.input);
        backend_.waitForInput(UINT64_MAX);
        runUntilIdle();
        if (!c.more.empty()) {
            terminal_.type(c.more);
            backend_.waitForInput(UINT64_MAX);
            runUntilIdle();
        }
        EXPECT_EQ(GetWindowText(name), c.after);
        EXPECT_EQ(find(cells(), note).second, c.noted ? border : -1) << screenText(cells());
        // The next key takes the note away.
        terminal_.input.push_back({true, KEY_LEFT});
        backend_.waitForInput(UINT64_MAX);
        runUntilIdle();
        EXPECT_EQ(find(cells(), note).second, -1) << screenText(cells());
    }
    // Work that starts meanwhile shows its mark there instead, and the note comes back after it.
    SendMessage(name, EM_SETREADONLY, FALSE);
    SetWindowText(name, "");
    terminal_.type(pasted(U"+1 (312) 555-0100 ext 42"));
    backend_.waitForInput(UINT64_MAX);
    runUntilIdle();
    backend_.busyCursorChanged(true);
    EXPECT_EQ(find(cells(), note).second, -1) << screenText(cells());
    EXPECT_EQ(find(cells(), "Working").second, border) << screenText(cells());
    backend_.busyCursorChanged(false);
    EXPECT_EQ(find(cells(), note).second, border) << screenText(cells());
}

TEST_F(TerminalBackendTest, ClickOnALabelOrOutsideReachesNothing) {
    ShowWindow(GetDlgItem(dialog_, IDC_HINT), SW_SHOW);
    const auto windows = scene_.arrange(80, 24);
    const term::CellRect hint = placeOf(IDC_HINT).cells;
    EXPECT_EQ(term::hitTest(windows, hint.col, hint.row, 24).hwnd, nullptr);
    EXPECT_EQ(term::hitTest(windows, 0, 0, 24).hwnd, nullptr);
}

// The terminal's cursor stands on the focused control, where whoever follows it (a screen
// reader, a braille display, a magnifier) looks; it shows only where typing goes.
TEST_F(TerminalBackendTest, TheCursorStandsOnTheFocusedControl) {
    constexpr int IDC_BOX = 14, IDC_PICK = 15;
    ShowWindow(dialog_, SW_HIDE);
    ui::DialogTemplate t = testDialog();
    t.controls.push_back(
        control(IDC_BOX, WC_BUTTON, "&Enable", WS_TABSTOP | BS_AUTOCHECKBOX, 120, 30, 55, 10));
    t.controls.push_back(
        control(IDC_PICK, WC_COMBOBOX, "", WS_TABSTOP | CBS_DROPDOWNLIST, 120, 45, 55, 60));
    const HWND d = CreateDialogIndirect(t, nullptr, nullptr);
    ShowWindow(d, SW_SHOW);
    const HWND name = GetDlgItem(d, IDC_NAME), list = GetDlgItem(d, IDC_LIST);
    const HWND pick = GetDlgItem(d, IDC_PICK);
    for (const char* row : {"alpha", "beta", "gamma"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    for (const char* row : {"one", "two", "three"})
        SendMessage(pick, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    SendMessage(pick, CB_SETCURSEL, 1);
    SetWindowText(name, "abc");
    SendMessage(name, EM_SETSEL, 2, 2);
    struct Case {
        const char* what;
        HWND focus;
        std::function<void()> set;
        std::string from;  // the screen's text from the cursor on
        bool shown;
        bool onTheControl;  // within its cells (a dropped list lies outside them)
    };
    const Case cases[] = {
        {"an edit: its caret", name, [] {}, "c", true, true},
        {"a button: its first letter", GetDlgItem(d, IDC_GO), [] {}, "Go", false, true},
        {"a list: its selected row", list, [&] { SendMessage(list, LB_SETCURSEL, 2); }, "gamma",
         false, true},
        {"a list without a selection: its top row", list,
         [&] { SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1)); }, "alpha", false, true},
        {"a check box: its box", GetDlgItem(d, IDC_BOX), [] {}, " ] Enable", false, true},
        {"a drop-down list: its text", pick, [] {}, "two", false, true},
        {"a dropped list: its selected row", pick,
         [&] { SendMessage(pick, CB_SHOWDROPDOWN, TRUE); }, "two", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(c.focus);
        c.set();
        backend_.redraw();
        const term::Cursor at = backend_.cursor();
        ASSERT_GE(at.col, 0) << "no cursor";
        EXPECT_EQ(rowText(cells(), at.row).substr(static_cast<std::size_t>(at.col), c.from.size()),
                  c.from)
            << "cursor at " << at.col << "," << at.row << "\n"
            << screenText(cells());
        EXPECT_EQ(at.shown, c.shown);
        term::CellRect control;
        for (const auto& w : scene_.arrange(80, 24))
            for (const auto& item : w.items)
                if (item.hwnd == c.focus) control = item.cells;
        EXPECT_EQ(at.row >= control.row && at.row < control.bottom() && at.col >= control.col &&
                      at.col < control.right(),
                  c.onTheControl);
    }
    DestroyWindow(d);
}

TEST_F(TerminalBackendTest, UpdateWindowPutsTheTextOnTheTerminalAtOnce) {
    const HWND hint = GetDlgItem(dialog_, IDC_HINT);
    ShowWindow(hint, SW_SHOW);
    SetWindowText(hint, "Dial in progress");
    const int flushes = terminal_.flushes;
    UpdateWindow(hint);  // no loop runs: the handler goes on with a long exchange
    EXPECT_GT(terminal_.flushes, flushes);
    EXPECT_GE(find(cells(), "Dial in progress").first, 0) << screenText(cells());
}

// The busy mark is the sign of work: once the program has waited on a device for a second, and
// while the busy cursor is on, but never while the program waits for the user (a box opened
// during the work).
TEST_F(TerminalBackendTest, BusyMarkShowsDuringWorkAndNeverWhileTheUserIsWaitedFor) {
    const auto marked = [&] { return find(cells(), "Working").first >= 0; };
    backend_.waitForInput(clock_.monotonicMs());
    clock_.advanceTo(clock_.monotonicMs() + 500);
    backend_.checkInputWhileBusy();
    EXPECT_FALSE(marked()) << "half a second on the modem";
    clock_.advanceTo(clock_.monotonicMs() + 1000);
    backend_.checkInputWhileBusy();
    EXPECT_TRUE(marked()) << "a second and a half on the modem\n" << screenText(cells());
    bool markedWhileWaiting = true;
    terminal_.onRead = [&] {
        markedWhileWaiting = marked();
        terminal_.type(U"x");
    };
    ui::pushBusyCursor();
    backend_.waitForInput(UINT64_MAX);
    EXPECT_FALSE(markedWhileWaiting) << "the mark stayed while the user was waited for";
    EXPECT_TRUE(marked()) << "the box was answered and the work goes on under the busy cursor\n"
                          << screenText(cells());
    ui::popBusyCursor();
    EXPECT_FALSE(marked());
}

// While the busy mark shows, what the person types or clicks acts on nothing, now or after the
// work: read during a wait on the device, or left in the terminal until the mark goes; Ctrl+Z
// stops nothing, and a click dropped so is never replayed. Ctrl+C asks the program to end. What is
// typed into a box that waits for the user under the busy cursor, while the mark is away, answers
// it.
TEST_F(TerminalBackendTest, WhileTheBusyMarkShowsKeysAndClicksActOnNothingAndCtrlCEnds) {
    CommandRecorder recorder;
    ui::setWindowHandler(dialog_, &recorder);
    const HWND name = GetDlgItem(dialog_, IDC_NAME);
    const term::CellRect go = placeOf(IDC_GO).cells;
    // A resize among them draws the screen meanwhile.
    const auto typeAndClick = [&] {
        terminal_.type(U"7");
        terminal_.input.push_back({true, KEY_RESIZE});
        terminal_.type(U"8\r \x1a\x1b");
        terminal_.press(go.col + 2, go.row);
    };
    const struct {
        const char* what;
        std::function<void()> work;
    } works[] = {
        {"under the busy cursor",
         [&] {
             ui::pushBusyCursor();
             typeAndClick();
             ui::popBusyCursor();
         }},
        {"a long wait on the device",
         [&] {
             backend_.waitForInput(clock_.monotonicMs());
             clock_.advanceTo(clock_.monotonicMs() + 1500);
             backend_.checkInputWhileBusy();
             typeAndClick();
             backend_.checkInputWhileBusy();
             typeAndClick();
         }},
    };
    for (const auto& w : works) {
        SCOPED_TRACE(w.what);
        SetFocus(name);
        w.work();
        backend_.waitForInput(clock_.monotonicMs() + 100);
        dispatchQueued();
        EXPECT_EQ(GetWindowText(name), "");
        EXPECT_TRUE(recorder.commands.empty());
        EXPECT_EQ(terminal_.suspends, 0);
        EXPECT_EQ(ui::endRequested(), 0);
        ui::pushBusyCursor();
        terminal_.type(U"\x03");
        ui::popBusyCursor();
        EXPECT_EQ(ui::endRequested(), SIGINT);
        ui::clearEndRequest();
    }
    ui::pushBusyCursor();
    terminal_.onRead = [&] { terminal_.type(U"5"); };
    backend_.waitForInput(UINT64_MAX);
    ui::popBusyCursor();
    dispatchQueued();
    EXPECT_EQ(GetWindowText(name), "5");
    // The next report is of a click on the list's second row, and only that.
    clickTheListsSecondRow();
    EXPECT_EQ(std::count(recorder.commands.begin(), recorder.commands.end(),
                         MAKEWPARAM(IDC_GO, BN_CLICKED)),
              0);
    ui::setWindowHandler(dialog_, nullptr);
}

// Keys typed while the program was busy, still unread when a box opens, do not answer it.
TEST_F(TerminalBackendTest, KeysTypedBeforeABoxOpensDoNotAnswerIt) {
    terminal_.type(U"\r ");
    ui::postKey(VK_RETURN);
    std::string screen;
    terminal_.onRead = [&] {
        screen = screenText(cells());
        terminal_.type(U"\r");
    };
    EXPECT_EQ(MessageBox(dialog_, "The modem does not answer.", "app.dll", MB_OK), IDOK);
    EXPECT_NE(screen.find("The modem does not answer."), std::string::npos)
        << "the box was gone before anyone saw it\n"
        << screen;
}

// An Esc typed while the program was busy, before the busy mark showed, was typed before the box
// that opens then: it answers nothing, and the box waits for its own key.
TEST_F(TerminalBackendTest, AnEscPendingFromBusyTimeAnswersNoBox) {
    backend_.waitForInput(clock_.monotonicMs());
    clock_.advanceTo(clock_.monotonicMs() + 2000);
    terminal_.type(U"\x1b");
    backend_.checkInputWhileBusy();
    // Enter a second after the box opened.
    terminal_.later.push_back({clock_.monotonicMs() + 1000, {false, U'\r'}});
    EXPECT_EQ(MessageBox(dialog_, "The modem does not answer.", "app.dll", MB_OKCANCEL), IDOK);
}

// A click made before a box opened is dropped with the keys: it reaches neither the box (its OK
// lay under the click) nor, replayed, whatever the next report of the mouse is about.
TEST_F(TerminalBackendTest, AClickMadeBeforeABoxReachesNeitherTheBoxNorLaterReports) {
    // Where the box's OK will be: the same box, opened once before.
    std::pair<int, int> ok{-1, -1};
    terminal_.onRead = [&] {
        ok = find(cells(), "OK");
        terminal_.type(U"\r");
    };
    MessageBox(dialog_, "The modem does not answer.", "app.dll", MB_OKCANCEL);
    ASSERT_GE(ok.first, 0);
    const term::MouseEvent press{term::MouseEvent::Press, ok.first + 1, ok.second};
    const term::MouseEvent release{term::MouseEvent::Release, ok.first + 1, ok.second};
    terminal_.report({press, release});
    // Esc a second after the box opened.
    terminal_.later.push_back({clock_.monotonicMs() + 1000, {false, 0x1B}});
    EXPECT_EQ(MessageBox(dialog_, "The modem does not answer.", "app.dll", MB_OKCANCEL), IDCANCEL);
    // The next report is of a click on the list's second row, and only that.
    clickTheListsSecondRow();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, IDC_LIST));
}

// A press made before a box opened and released after it closed is no click: the box took the
// mouse in between.
TEST_F(TerminalBackendTest, APressBeforeABoxReleasedAfterItIsNoClick) {
    CommandRecorder recorder;
    ui::setWindowHandler(dialog_, &recorder);
    const term::CellRect go = placeOf(IDC_GO).cells;
    terminal_.press(go.col + 1, go.row);
    backend_.waitForInput(UINT64_MAX);
    dispatchQueued();
    terminal_.later.push_back({clock_.monotonicMs() + 1000, {false, U'\r'}});
    EXPECT_EQ(MessageBox(dialog_, "The modem does not answer.", "app.dll", MB_OK), IDOK);
    terminal_.report({{term::MouseEvent::Release, go.col + 1, go.row}});
    backend_.waitForInput(UINT64_MAX);
    dispatchQueued();
    EXPECT_EQ(std::count(recorder.commands.begin(), recorder.commands.end(),
                         MAKEWPARAM(IDC_GO, BN_CLICKED)),
              0);
    ui::setWindowHandler(dialog_, nullptr);
}

TEST_F(TerminalBackendTest, BusyMarkShowsWhileTheBusyCursorIsOn) {
    ui::pushBusyCursor();
    const auto frame = scene_.arrange(80, 24).front().frame;
    const auto [col, row] = find(cells(), "Working");
    EXPECT_EQ(row, frame.bottom() - 1) << screenText(cells());
    ui::popBusyCursor();
    EXPECT_EQ(find(cells(), "Working").first, -1);
}

TEST_F(TerminalBackendTest, TooSmallATerminalSaysSoAndAResizeDrawsAgain) {
    terminal_.cols_ = 30;
    terminal_.rows_ = 6;
    terminal_.input.push_back({true, KEY_RESIZE});
    backend_.waitForInput(UINT64_MAX);
    EXPECT_EQ(cells().cols(), 30);
    EXPECT_EQ(find(cells(), " Test Dialog ").first, -1);
    EXPECT_NE(screenText(cells()).find("too small"), std::string::npos) << screenText(cells());
    terminal_.cols_ = 80;
    terminal_.rows_ = 24;
    terminal_.input.push_back({true, KEY_RESIZE});
    backend_.waitForInput(UINT64_MAX);
    EXPECT_GE(find(cells(), " Test Dialog ").first, 0) << screenText(cells());
}

// While the screen says it is too small, no key and no click acts on the dialog it hides;
// Ctrl+C, which would be Esc, asks the program to end. Once it fits again, keys act.
TEST_F(TerminalBackendTest, WhileTheTerminalIsTooSmallKeysAndClicksActOnNothing) {
    CommandRecorder recorder;
    ui::setWindowHandler(dialog_, &recorder);
    const HWND list = GetDlgItem(dialog_, IDC_LIST);
    SendMessage(list, LB_SETCURSEL, 0);
    SetFocus(list);
    terminal_.cols_ = 40;
    terminal_.rows_ = 12;
    terminal_.input.push_back({true, KEY_RESIZE});
    backend_.waitForInput(UINT64_MAX);
    ASSERT_NE(screenText(cells()).find("too small"), std::string::npos) << screenText(cells());
    const term::CellRect go = placeOf(IDC_GO).cells;
    const term::CellRect name = placeOf(IDC_NAME).cells;
    const struct {
        const char* what;
        std::function<void()> input;
    } inputs[] = {
        {"Down",
         [&] {
             terminal_.input.push_back({true, KEY_DOWN});
         }},
        {"a letter", [&] { terminal_.type(U"g"); }},
        {"Enter", [&] { terminal_.type(U"\r"); }},
        {"Esc", [&] { terminal_.type(U"\x1b"); }},
        {"Alt+G", [&] { terminal_.type(U"\x1bg"); }},
        {"a click on Go", [&] { terminal_.press(go.col + 2, go.row); }},
        {"a click on the name", [&] { terminal_.press(name.col, name.row); }},
    };
    for (const auto& in : inputs) {
        SCOPED_TRACE(in.what);
        in.input();
        backend_.waitForInput(clock_.monotonicMs() + 100);
        dispatchQueued();
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 0);
        EXPECT_EQ(GetFocus(), list);
        EXPECT_TRUE(recorder.commands.empty());
        EXPECT_EQ(ui::endRequested(), 0);
    }
    terminal_.type(U"\x03");
    backend_.waitForInput(UINT64_MAX);
    EXPECT_EQ(ui::endRequested(), SIGINT);
    ui::clearEndRequest();
    terminal_.cols_ = 80;
    terminal_.rows_ = 24;
    terminal_.input.push_back({true, KEY_RESIZE});
    terminal_.input.push_back({true, KEY_DOWN});
    backend_.waitForInput(UINT64_MAX);
    dispatchQueued();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 1) << "the key after the screen fits again";
    ui::setWindowHandler(dialog_, nullptr);
}

// What another program wrote over the screen stays until Ctrl+L draws the whole screen again.
TEST_F(TerminalBackendTest, CtrlLDrawsTheWholeScreenOverWhatAnotherProgramWrote) {
    const auto shownAsDrawn = [&] {
        for (int r = 0; r < cells().rows(); ++r)
            if (terminal_.shown.at(static_cast<std::size_t>(r)) != rowText(cells(), r))
                return false;
        return true;
    };
    terminal_.scribble();
    backend_.waitForInput(clock_.monotonicMs() + 100);
    EXPECT_FALSE(shownAsDrawn()) << "a wait drew over it by itself";
    terminal_.type(U"\x0c");
    backend_.waitForInput(UINT64_MAX);
    EXPECT_TRUE(shownAsDrawn());
}

// A press before Ctrl+Z and one after it on the same row are two clicks, however short the stop.
TEST_F(TerminalBackendTest, APressBeforeAStopAndOneAfterItMakeNoDoubleClick) {
    CommandRecorder recorder;
    ui::setWindowHandler(dialog_, &recorder);
    terminal_.stoppedMs = 100;
    const term::CellRect list = placeOf(IDC_LIST).cells;
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped between" : "not stopped");
        recorder.commands.clear();
        clock_.advanceTo(clock_.monotonicMs() + 10000);  // far from the case before
        const std::uint64_t start = clock_.monotonicMs();
        terminal_.pressAt(start, list.col + 1, list.row + 1);
        backend_.waitForInput(UINT64_MAX);
        if (stopped) {
            terminal_.type(U"\x1a");
            backend_.waitForInput(UINT64_MAX);
        }
        terminal_.pressAt(start + 300, list.col + 1, list.row + 1);
        backend_.waitForInput(UINT64_MAX);
        dispatchQueued();
        EXPECT_EQ(std::count(recorder.commands.begin(), recorder.commands.end(),
                             MAKEWPARAM(IDC_LIST, LBN_DBLCLK)),
                  stopped ? 0 : 1);
    }
    EXPECT_EQ(terminal_.suspends, 1);
    ui::setWindowHandler(dialog_, nullptr);
}

// Ctrl+Z gives the terminal back and stops the program; once continued it draws the whole
// screen over what was written meanwhile, and a timer goes on from then: one tick for the time
// stopped, then one a period.
TEST_F(TerminalBackendTest, CtrlZStopsTheProgramAndItGoesOnFromItsReturn) {
    SetTimer(dialog_, 7, 1000, nullptr);
    terminal_.type(U"\x1a");
    backend_.waitForInput(UINT64_MAX);
    EXPECT_EQ(terminal_.suspends, 1);
    for (int r = 0; r < cells().rows(); ++r)
        EXPECT_EQ(terminal_.shown.at(static_cast<std::size_t>(r)), rowText(cells(), r))
            << "row " << r;
    const std::uint64_t resumed = clock_.monotonicMs();
    std::vector<std::uint64_t> ticks;
    while (clock_.monotonicMs() < resumed + 2500) {
        MSG msg;
        if (PeekMessage(&msg, PM_REMOVE)) {
            if (msg.message == WM_TIMER) ticks.push_back(clock_.monotonicMs() - resumed);
            DispatchMessage(&msg);
            continue;
        }
        backend_.waitForInput(clock_.monotonicMs() + 100);
    }
    KillTimer(dialog_, 7);
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{0, 1000, 2000}));
}

TEST_F(TerminalBackendTest, KeysOfOneBurstArePostedInOrderAndEscAloneIsEscape) {
    terminal_.type(
        U"x\x1b"
        U"g\t\x1b");
    backend_.waitForInput(UINT64_MAX);
    std::vector<std::pair<UINT, WPARAM>> seen;
    MSG msg;
    for (int i = 0; i < 100 && PeekMessage(&msg, PM_REMOVE); ++i) {
        if (msg.message != WM_PAINT) seen.push_back({msg.message, msg.wParam});
        DispatchMessage(&msg);
    }
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_CHAR, 'x'}, {WM_SYSCHAR, 'g'}, {WM_KEYDOWN, VK_TAB}, {WM_KEYDOWN, VK_ESCAPE}};
    EXPECT_EQ(seen, expected);
}

// An Esc is Alt's prefix for what comes within its pause, and Escape once the pause has passed on
// the process's clock, however slowly the terminal is read.
TEST_F(TerminalBackendTest, EscWaitsItsPauseOnTheClockForTheKeyItMayPrefix) {
    struct Case {
        const char* what;
        std::uint64_t keyAfterMs;  // 'g' after the Esc
        std::vector<std::pair<UINT, WPARAM>> first;
    };
    const Case cases[] = {
        {"key within the pause", 10, {{WM_SYSCHAR, 'g'}}},
        {"key long after", 1000, {{WM_KEYDOWN, VK_ESCAPE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t start = clock_.monotonicMs();
        terminal_.type(U"\x1b");
        terminal_.later.push_back({start + c.keyAfterMs, {false, 'g'}});
        backend_.waitForInput(UINT64_MAX);
        std::vector<std::pair<UINT, WPARAM>> seen;
        MSG msg;
        for (int i = 0; i < 100 && PeekMessage(&msg, PM_REMOVE); ++i) {
            if (msg.message == WM_PAINT) {
                DispatchMessage(&msg);
                continue;
            }
            seen.push_back({msg.message, msg.wParam});
            EXPECT_GT(msg.time, start) << "posted before the pause had passed";
            EXPECT_LT(msg.time, start + 1000) << "the pause was longer than a key's sequence takes";
        }
        EXPECT_EQ(seen, c.first);
        terminal_.later.clear();
        clock_.advanceTo(start + 2000);
    }
}

// The terminal waits in real time: under a virtual clock a wait that sees nothing moves the clock
// to its end, so the timer the loop waits for comes due instead of being asked for again and again.
TEST_F(TerminalBackendTest, WaitWithoutInputBringsTheVirtualClockToTheDeadline) {
    dispatchQueued();
    ASSERT_EQ(SetTimer(dialog_, 7, 500, nullptr), 7u);
    const std::uint64_t due = clock_.monotonicMs() + 500;
    backend_.waitForInput(due);
    EXPECT_EQ(clock_.monotonicMs(), due);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, 7u);
    KillTimer(dialog_, 7);
}

TEST_F(TerminalBackendTest, MessageBoxIsCentredOverItsOwnerWithCaptionIconAndOk) {
    std::vector<term::PlacedWindow> shown;
    std::string screen;
    terminal_.onRead = [&] {
        shown = scene_.arrange(80, 24);
        screen = screenText(cells());
        terminal_.type(U"\r");
    };
    // A message's "&" is text, not a mnemonic mark.
    EXPECT_EQ(MessageBox(dialog_, "The modem does not answer.\nSet the System Date & Time.",
                         "app.dll", MB_OK | MB_ICONEXCLAMATION),
              IDOK);
    ASSERT_EQ(shown.size(), 2u);
    const term::CellRect owner = shown[0].frame, box = shown[1].frame;
    EXPECT_NEAR(box.col + box.cols / 2, owner.col + owner.cols / 2, 1);
    EXPECT_NEAR(box.row + box.rows / 2, owner.row + owner.rows / 2, 1);
    for (const char* text :
         {" app.dll ", "The modem does not answer.", "Set the System Date & Time.", "< OK >", "!"})
        EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
}

// The screen follows every change as a person sees it happen, drawing only what changed: after
// each step it is what a drawing of the whole screen gives.
TEST_F(TerminalBackendTest, EveryChangeShowsAsAFullDrawingWouldShowIt) {
    const HWND hint = GetDlgItem(dialog_, IDC_HINT), go = GetDlgItem(dialog_, IDC_GO);
    const HWND name = GetDlgItem(dialog_, IDC_NAME), list = GetDlgItem(dialog_, IDC_LIST);
    const std::vector<Step> steps = {
        {"a hidden control shown", [&] { ShowWindow(hint, SW_SHOW); }},
        {"its text set", [&] { SetWindowText(hint, "Dialling 5551234"); }},
        {"a shorter text", [&] { SetWindowText(hint, "Idle"); }},
        {"the same text again", [&] { SetWindowText(hint, "Idle"); }},
        {"a control moved", [&] { MoveWindow(hint, 100, 40, 70, 8); }},
        {"a control hidden", [&] { ShowWindow(hint, SW_HIDE); }},
        {"a button disabled", [&] { EnableWindow(go, FALSE); }},
        {"the button enabled", [&] { EnableWindow(go, TRUE); }},
        {"text in the focused edit",
         [&] {
             SetFocus(name);
             SetWindowText(name, "abc");
         }},
        {"a row selected", [&] { SendMessage(list, LB_SETCURSEL, 1); }},
        {"the focus on the list", [&] { SetFocus(list); }},
        {"the busy mark on", [] { ui::pushBusyCursor(); }},
        {"a text changed under it", [&] { SetWindowText(name, "abcdef"); }},
        {"the busy mark off", [] { ui::popBusyCursor(); }},
        {"the caption changed", [&] { SetWindowText(dialog_, "Another Caption"); }},
        {"a control destroyed", [&] { DestroyWindow(list); }},
    };
    expectEachDrawnAsAWhole(steps);
}

// A window in front: what changes behind it stays behind, its dropped list covers everything,
// and closing either leaves what was under it.
TEST_F(TerminalBackendTest, WindowsInFrontStayInFrontOfWhatChangesBehindThem) {
    const HWND front = comboInFront(dialog_);
    ASSERT_NE(front, nullptr);
    const HWND combo = GetDlgItem(front, 30);
    const HWND hint = GetDlgItem(dialog_, IDC_HINT);
    ShowWindow(hint, SW_SHOW);
    // A wide text that reaches under the window in front, and a small one beside it.
    CreateWindow(WC_STATIC, std::string(60, 'W'), WS_CHILD | WS_VISIBLE, 5, 44, 170, 8, dialog_,
                 40);
    const HWND beside =
        CreateWindow(WC_STATIC, "side", WS_CHILD | WS_VISIBLE, 5, 44, 12, 8, dialog_, 41);
    runUntilIdle();
    const std::vector<Step> steps = {
        {"the window shown in front", [&] { ShowWindow(front, SW_SHOW); }},
        {"a text changed behind it", [&] { SetWindowText(hint, "A much longer hint text"); }},
        {"a text changed beside it", [&] { SetWindowText(beside, "edge"); }},
        {"a row picked in front", [&] { SendMessage(combo, CB_SETCURSEL, 2); }},
        {"the list dropped", [&] { SendMessage(combo, CB_SHOWDROPDOWN, TRUE); }},
        {"a text changed under the list",
         [&] { SetWindowText(GetDlgItem(dialog_, IDC_NAME), "under the list"); }},
        {"the list closed", [&] { SendMessage(combo, CB_SHOWDROPDOWN, FALSE); }},
        {"the window in front gone", [&] { DestroyWindow(front); }},
    };
    expectEachDrawnAsAWhole(steps);
}

// Looking at a screen that nothing changes costs nothing: idle waits draw and write nothing
// until something changes, and then once.
TEST_F(TerminalBackendTest, IdleWaitsDrawNothingUntilSomethingChanges) {
    runUntilIdle();
    const int flushes = terminal_.flushes;
    for (int i = 0; i < 5; ++i) backend_.waitForInput(clock_.monotonicMs() + 500);
    EXPECT_EQ(terminal_.flushes, flushes) << "an idle wait drew the screen";
    SetWindowText(GetDlgItem(dialog_, IDC_NAME), "");  // the text it has
    runUntilIdle();
    EXPECT_EQ(terminal_.flushes, flushes) << "setting the same text drew";
    ShowWindow(GetDlgItem(dialog_, IDC_HINT), SW_SHOW);  // no damage: a change of style
    runUntilIdle();
    EXPECT_EQ(terminal_.flushes, flushes + 1);
    EXPECT_GE(find(cells(), "Hidden hint").first, 0) << screenText(cells());
    backend_.waitForInput(clock_.monotonicMs() + 500);
    EXPECT_EQ(terminal_.flushes, flushes + 1);
}

// A page that asks for its repaint on every poll costs nothing while nothing on it changed; a
// change is drawn by the repaint asked for, at once where it is asked for at once.
TEST_F(TerminalBackendTest, RepaintAskedForDrawsOnlyWhatChanged) {
    const HWND hint = GetDlgItem(dialog_, IDC_HINT), name = GetDlgItem(dialog_, IDC_NAME);
    runUntilIdle();
    const int flushes = terminal_.flushes;
    const auto repaintNow = [&] {
        RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* shown;  // what the screen shows at once, before the loop runs
        int drawn;          // the drawings by then, the loop's included
    } cases[] = {
        {"the dialog and its controls invalidated",
         [&] { RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN); },
         nullptr, 0},
        {"an edit invalidated and updated",
         [&] {
             InvalidateRect(name, nullptr, TRUE);
             UpdateWindow(name);
         },
         nullptr, 0},
        {"a control's text, then the dialog repainted at once",
         [&] {
             SetWindowText(name, "changed");
             repaintNow();
         },
         "changed", 1},
        {"a control shown, then the dialog repainted at once",
         [&] {
             ModifyStyle(hint, 0, WS_VISIBLE);
             repaintNow();
         },
         "Hidden hint", 2},
        {"the same text again, then the dialog repainted at once",
         [&] {
             SetWindowText(name, "changed");
             repaintNow();
         },
         nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        if (c.shown) {
            EXPECT_GE(find(cells(), c.shown).first, 0) << screenText(cells());
        }
        runUntilIdle();
        EXPECT_EQ(terminal_.flushes, flushes + c.drawn);
        EXPECT_TRUE(sameAsAFullDrawing(cells()));
    }
}

// A sheet with two pages of the size of the utility's pages (217 x 158 units).
class TestPage final : public CPropertyPage {
public:
    explicit TestPage(UINT id) : CPropertyPage(id) {}
};

ui::DialogTemplate pageTemplate(int id, const char* caption, const char* group) {
    ui::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.style = WS_CHILD | DS_CONTROL;
    t.cx = 217;
    t.cy = 158;
    t.controls = {control(IDC_STATIC, WC_BUTTON, group, BS_GROUPBOX, 7, 7, 205, 65),
                  control(20, WC_COMBOBOX, "", WS_TABSTOP | CBS_DROPDOWNLIST, 58, 42, 147, 59),
                  control(IDC_STATIC, WC_BUTTON, "Numbers", BS_GROUPBOX, 7, 78, 205, 75),
                  control(21, WC_EDIT, "", WS_TABSTOP, 69, 102, 52, 14),
                  control(22, WC_EDIT, "", WS_TABSTOP, 69, 122, 52, 14)};
    return t;
}

// A sheet of the pages "First Page" (a group "Protocol") and "Second Page" ("Other").
struct TwoPageSheet {
    TwoPageSheet() {
        ui::registerDialog(pageTemplate(9101, "First Page", "Protocol"));
        ui::registerDialog(pageTemplate(9102, "Second Page", "Other"));
        sheet.AddPage(&first);
        sheet.AddPage(&second);
    }
    TestPage first{9101}, second{9102};
    CPropertySheet sheet{"Test Properties"};
};

TEST_F(TerminalBackendTest, PropertySheetShowsItsTabsThePageAndItsButtonsOnEightyByTwentyFour) {
    TwoPageSheet two;
    CPropertySheet& sheet = two.sheet;
    std::string onFirst, onSecond;
    terminal_.onRead = [&] {
        onFirst = screenText(cells());
        const auto windows = scene_.arrange(80, 24);
        const HWND tabs = GetDlgItem(windows.back().hwnd, IDC_SHEET_TABS);
        for (const auto& item : windows.back().items)
            if (item.hwnd == tabs) {
                const auto [col, row] = find(cells(), "Second Page");
                terminal_.press(col, row);
            }
        terminal_.onRead = [&] {
            onSecond = screenText(cells());
            terminal_.type(U"\x1b\x1b");  // Esc, Esc: Cancel
        };
    };
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(onFirst.find("too small"), std::string::npos) << onFirst;
    EXPECT_NE(onFirst.find("[First Page]"), std::string::npos) << onFirst;
    EXPECT_NE(onFirst.find("Protocol"), std::string::npos) << onFirst;
    EXPECT_NE(onFirst.find("< OK >"), std::string::npos) << onFirst;
    EXPECT_NE(onFirst.find("[ Cancel ]"), std::string::npos) << onFirst;
    EXPECT_NE(onFirst.find("Apply"), std::string::npos) << onFirst;
    EXPECT_NE(onSecond.find("[Second Page]"), std::string::npos) << onSecond;
    EXPECT_NE(onSecond.find("Other"), std::string::npos) << onSecond;
    EXPECT_EQ(onSecond.find("Protocol"), std::string::npos) << "the hidden page is drawn\n"
                                                            << onSecond;
}

// A terminal user cannot hover to learn the keys: the sheet's bottom border shows them while the
// program is idle, the busy mark instead while it works; a plain dialog's border stays plain.
// What a timer of the sheet does when it fires: work done between two waits for input.
std::function<void()> onSheetTimer;
void sheetTimer(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    std::exchange(onSheetTimer, nullptr)();
}

TEST_F(TerminalBackendTest, TheSheetsBottomBorderShowsItsKeysUntilTheProgramWorks) {
    ui::registerDialog(pageTemplate(9101, "First Page", "Protocol"));
    TestPage first(9101);
    CPropertySheet sheet("Test Properties");
    sheet.AddPage(&first);
    const std::string hint = "Tab next  Ctrl+PgDn page  Alt+letter  Enter OK  Esc Cancel  F1 keys";
    std::string idle, busy, dialogBorder;
    terminal_.onRead = [&] {
        const auto windows = scene_.arrange(80, 24);
        const int border = windows.back().frame.bottom() - 1;
        idle = rowText(cells(), border);
        onSheetTimer = [&, border] {
            ui::pushBusyCursor();
            busy = rowText(cells(), border);
            ui::popBusyCursor();
            terminal_.type(U"\x1b\x1b");  // Esc, Esc: Cancel
        };
        SetTimer(windows.back().hwnd, 1, 100, sheetTimer);
    };
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    const term::CellRect dialogFrame = scene_.arrange(80, 24).front().frame;
    dialogBorder = rowText(cells(), dialogFrame.bottom() - 1);
    EXPECT_NE(idle.find(hint), std::string::npos) << idle;
    EXPECT_EQ(busy.find(hint), std::string::npos) << busy;
    EXPECT_NE(busy.find("Working"), std::string::npos) << busy;
    EXPECT_EQ(dialogBorder.find("F1 keys"), std::string::npos) << dialogBorder;
}

// A click picks a tab only on the tab itself: past the last tab in the row of tabs, or on the page
// under a tab, it picks none.
TEST_F(TerminalBackendTest, AClickInTheTabStripOffItsTabsPicksNoTab) {
    TwoPageSheet two;
    CPropertySheet& sheet = two.sheet;
    std::vector<std::string> onScreen;
    terminal_.onRead = [&] {
        const auto windows = scene_.arrange(80, 24);
        const HWND tabs = GetDlgItem(windows.back().hwnd, IDC_SHEET_TABS);
        const int secondCol = find(cells(), "Second Page").first;
        for (const auto& item : windows.back().items) {
            if (item.hwnd != tabs) continue;
            terminal_.press(item.cells.right() - 2, item.cells.row);  // past the last tab
            terminal_.press(secondCol, item.cells.row + 1);           // under the second tab
        }
        terminal_.onRead = [&] {
            onScreen.push_back(screenText(cells()));
            terminal_.type(U"\x1b\x1b");
        };
    };
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    ASSERT_EQ(onScreen.size(), 1u);
    EXPECT_NE(onScreen[0].find("[First Page]"), std::string::npos) << onScreen[0];
}

}  // namespace
