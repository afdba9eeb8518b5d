// Feeds arbitrary terminal input to the terminal backend in front of a dialog: characters, key
// codes, pastes, mouse reports (presses, releases, wheel turns anywhere), pauses on the virtual
// clock, resizes and busy times, taken in bursts as a terminal gives them. Besides the
// sanitizers' checks: the edit holds no more than its limit and no control character; the list's
// and the drop-down's selection and first row are rows they have; the button is clicked no more
// often than a release, Space, Enter or its mnemonic came.
//
// Layout: a sequence of operations, each a byte and its operands: 0 a character (1 byte), 1 a key
// code (1 byte, of sixteen), 2 a mouse report (a count 1-3, then per event a kind 0-3 for press,
// release, wheel up, wheel down, a column and a row), 3 a pause (1 byte, 10 ms steps), 4 a paste
// (a length, that many bytes), 5 the program reads what came, 6 a resize (columns, rows), 7 a
// busy time of 1.5 s that reads what came (operation byte mod 8).
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/sys/virtual_clock.h"
#include "platform/term/glyphs.h"
#include "platform/term/terminal_backend.h"
#include "platform/ui/dialog_navigation.h"
#include "platform/ui/end_request.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/resource.h"
// After the windowing layer's types, whose TRUE and FALSE curses would redefine.
#include <curses.h>

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

constexpr int IDC_NAME = 10, IDC_LIST = 11, IDC_GO = 12, IDC_TICK = 13, IDC_TYPE = 14;
constexpr std::size_t kLimit = 8;

constexpr int kKeyCodes[16] = {KEY_UP,    KEY_DOWN,      KEY_LEFT,  KEY_RIGHT, KEY_HOME, KEY_END,
                               KEY_BTAB,  KEY_DC,        KEY_ENTER, KEY_F(1),  KEY_F(4), KEY_NPAGE,
                               KEY_PPAGE, KEY_BACKSPACE, KEY_SLEFT, KEY_MOUSE};

class ScriptTerminal final : public term::Terminal {
public:
    int cols_ = 80, rows_ = 24;
    std::deque<term::KeyInput> input;
    std::deque<std::vector<term::MouseEvent>> reports;

    int cols() const override { return cols_; }
    int rows() const override { return rows_; }
    void flush(term::CellBuffer& buffer, int, int, bool) override { buffer.takeDamage(); }
    void invalidate(term::CellBuffer& buffer) override { buffer.damageAll(); }
    bool read(term::KeyInput& in, int timeoutMs) override {
        // A box (F1's) that waits for input when the script has none left ends.
        if (input.empty() && timeoutMs != 0 && ui::modalDepth() > 0) ui::abortModalLoops(IDABORT);
        if (input.empty()) return false;
        in = input.front();
        input.pop_front();
        return true;
    }
    void suspend() override {}  // Ctrl+Z: stopped and continued at once
    bool hungUp() const override { return false; }
    std::vector<term::MouseEvent> mouse() override {
        if (reports.empty()) return {};
        std::vector<term::MouseEvent> events = std::move(reports.front());
        reports.pop_front();
        return events;
    }
};

ui::ControlTemplate control(int id, const char* cls, DWORD style, int x, int y, int cx, int cy,
                            const char* text = "") {
    ui::ControlTemplate c;
    c.id = id;
    c.className = cls;
    c.text = text;
    c.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    return c;
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    bool more() const { return at < size; }
    std::uint8_t next() { return at < size ? data[at++] : 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    plat::VirtualClock clock;
    plat::ClockScope clockScope(clock);
    ScriptTerminal terminal;
    term::TerminalBackend backend(terminal, term::asciiGlyphs());
    ui::BackendScope backendScope(backend);

    ui::DialogTemplate t;
    t.caption = "Fuzz";
    t.cx = 180;
    t.cy = 100;
    t.controls = {control(IDC_NAME, WC_EDIT, 0, 10, 10, 60, 12),
                  control(IDC_LIST, WC_LISTBOX, LBS_NOTIFY, 10, 30, 100, 40),
                  control(IDC_GO, WC_BUTTON, BS_DEFPUSHBUTTON, 120, 80, 50, 14, "&Go"),
                  control(IDC_TICK, WC_BUTTON, BS_AUTOCHECKBOX, 120, 30, 50, 10, "&Tick"),
                  control(IDC_TYPE, WC_COMBOBOX, CBS_DROPDOWNLIST, 120, 10, 50, 60)};
    int clicks = 0;
    struct Clicks final : ui::WindowHandler {
        int* count;
        explicit Clicks(int* c) : count(c) {}
        LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_COMMAND && wParam == MAKEWPARAM(IDC_GO, BN_CLICKED)) ++*count;
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
    } handler(&clicks);
    const HWND dialog = CreateDialogIndirect(t, nullptr, &handler);
    Require(dialog != nullptr);
    ShowWindow(dialog, SW_SHOW);
    const HWND edit = GetDlgItem(dialog, IDC_NAME), list = GetDlgItem(dialog, IDC_LIST),
               combo = GetDlgItem(dialog, IDC_TYPE);
    SendMessage(edit, EM_LIMITTEXT, kLimit);
    for (int i = 0; i < 20; ++i) {
        const std::string row = "row " + std::to_string(i);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    }
    for (const char* row : {"one", "two", "three", "four"})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    backend.redraw();

    // What may press the button: releases, blanks, line ends and mnemonics that came.
    int mayPress = 0;
    const auto type = [&](char32_t c) {
        terminal.input.push_back({false, static_cast<std::uint32_t>(c)});
        // Esc: Alt's prefix; the button's mnemonic pressed alone on a button.
        mayPress += c == U' ' || c == U'\r' || c == U'\n' || c == 0x1B || c == U'g' || c == U'G';
    };
    const auto check = [&] {
        const std::string text = GetWindowText(edit);
        Require(text.size() <= kLimit);
        for (const char ch : text) {
            const auto b = static_cast<unsigned char>(ch);
            Require((b >= 0x20 && b < 0x7F) || b >= 0x80);
        }
        const LRESULT count = SendMessage(list, LB_GETCOUNT);
        const LRESULT selection = SendMessage(list, LB_GETCURSEL);
        Require(selection == LB_ERR || (selection >= 0 && selection < count));
        const LRESULT top = SendMessage(list, LB_GETTOPINDEX);
        Require(top >= 0 && top < count);
        const LRESULT picked = SendMessage(combo, CB_GETCURSEL);
        Require(picked == CB_ERR || (picked >= 0 && picked < 4));
        Require(clicks <= mayPress);
    };
    const auto take = [&] {
        backend.waitForInput(clock.monotonicMs());
        // Ctrl+C after a busy second asks the program to end: the box it reaches unwinds, as in
        // the program, and the fuzzing goes on.
        try {
            MSG msg;
            for (int i = 0; i < 10000 && PeekMessage(&msg, PM_REMOVE); ++i)
                if (!IsDialogMessage(dialog, &msg)) DispatchMessage(&msg);
        } catch (const ui::EndRequested&) {
        }
        ui::clearEndRequest();
        check();
    };

    Reader in{data, size};
    while (in.more()) {
        switch (in.next() % 8) {
            case 0:
                type(in.next());
                break;
            case 1: {
                const int code = kKeyCodes[in.next() % 16];
                if (code == KEY_MOUSE) terminal.reports.push_back({});
                terminal.input.push_back({true, static_cast<std::uint32_t>(code)});
                mayPress += code == KEY_ENTER;
                break;
            }
            case 2: {
                std::vector<term::MouseEvent> report;
                for (int n = 1 + in.next() % 3; n > 0; --n) {
                    const auto kind = static_cast<term::MouseEvent::Kind>(in.next() % 4);
                    mayPress += kind == term::MouseEvent::Release;
                    report.push_back(
                        {kind, in.next() % terminal.cols_, in.next() % terminal.rows_});
                }
                terminal.reports.push_back(std::move(report));
                terminal.input.push_back({true, KEY_MOUSE});
                break;
            }
            case 3:
                clock.advanceTo(clock.monotonicMs() + 10u * in.next());
                break;
            case 4: {
                for (char32_t c : std::u32string_view(U"\x1b[200~")) type(c);
                for (int n = in.next(); n > 0; --n) type(in.next());
                for (char32_t c : std::u32string_view(U"\x1b[201~")) type(c);
                break;
            }
            case 5:
                take();
                break;
            case 6:
                terminal.cols_ = 20 + in.next() % 100;
                terminal.rows_ = 5 + in.next() % 40;
                terminal.input.push_back({true, KEY_RESIZE});
                break;
            case 7:
                clock.advanceTo(clock.monotonicMs() + 1500);
                backend.checkInputWhileBusy();
                ui::clearEndRequest();
                break;
        }
    }
    take();
    DestroyWindow(dialog);
    MSG msg;
    while (PeekMessage(&msg, PM_REMOVE)) {
    }
    return 0;
}
