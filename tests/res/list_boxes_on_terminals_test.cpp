// Every list box of the module's dialogs on the terminals people use: scrolled to its end by the
// keyboard, the last row and the selected one are on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/virtual_clock.h"
#include "platform/term/glyphs.h"
#include "platform/term/terminal_backend.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/resource.h"
#include "res/resource_ids.h"

namespace {

// A terminal of a given size that is only looked at.
class StillTerminal final : public term::Terminal {
public:
    StillTerminal(int cols, int rows) : cols_(cols), rows_(rows) {}
    int cols() const override { return cols_; }
    int rows() const override { return rows_; }
    // Takes the damage and drops it, so nothing is drawn anywhere; the test reads the backend's
    // cells instead.
    void flush(term::CellBuffer& buffer, int, int, bool) override { buffer.takeDamage(); }
    void invalidate(term::CellBuffer& buffer) override { buffer.damageAll(); }
    // No key ever comes from here: the test posts its keys straight to the message queue.
    bool read(term::KeyInput&, int) override { return false; }
    void suspend() override {}
    bool hungUp() const override { return false; }
    std::vector<term::MouseEvent> mouse() override { return {}; }

private:
    int cols_, rows_;
};

// The screen row holding the text in the selection's look, -1 when none does.
int selectedRowWith(const term::CellBuffer& b, const std::string& text) {
    for (int r = 0; r < b.rows(); ++r) {
        std::string line;
        std::vector<term::Role> roles;
        for (int c = 0; c < b.cols(); ++c) {
            const term::Cell& cell = b.at(c, r);
            // A skipped cell adds neither a character nor a role, which keeps the two in step.
            if (cell.ch == U'\0') continue;
            // One byte for each cell kept, whatever the glyph, so that an offset found in the line
            // is also the index of its role.
            line += cell.ch < 0x80 ? static_cast<char>(cell.ch) : '#';
            roles.push_back(cell.role);
        }
        const auto at = line.find(text);
        // Only the first match in a row counts, and only the role of its first character.
        if (at != std::string::npos && roles[at] == term::Role::ListFocus) return r;
    }
    return -1;
}

TEST(ListBoxesOnTerminals, EveryListScrolledToItsEndShowsItsLastRowSelected) {
    plat::VirtualClock clock;
    plat::ClockScope clockScope(clock);
    const struct Size { int cols, rows; } sizes[] = {{80, 24}, {80, 30}, {80, 40}};
    const struct Key {
        const char* name;
        UINT key;
        // From row 0 the last row is 23 steps down, so 30 presses of Down also check that the
        // selection stops at the end.
        int presses;
    } keys[] = {{"End", VK_END, 1}, {"Page Down", VK_NEXT, 20}, {"Down", VK_DOWN, 30}};
    constexpr int kRows = 24;
    for (int dialog : {IDD_SELMODEM, IDD_DBGINFO, IDD_BITDEF}) {
        const ui::DialogTemplate* t = ui::findDialog(dialog);
        ASSERT_NE(t, nullptr);
        for (const ui::ControlTemplate& c : t->controls) {
            if (c.className != WC_LISTBOX) continue;
            for (const Size& size : sizes) {
                for (const Key& key : keys) {
                    SCOPED_TRACE(t->caption + " list " + std::to_string(c.id) + " at " +
                                 std::to_string(size.cols) + "x" + std::to_string(size.rows) +
                                 " by " + key.name);
                    StillTerminal terminal(size.cols, size.rows);
                    term::TerminalBackend backend(terminal, term::asciiGlyphs());
                    // Declared after the backend and the terminal, so it ends before them.
                    ui::BackendScope scope(backend);
                    const HWND window = CreateDialog(dialog, nullptr, nullptr);
                    ShowWindow(window, SW_SHOW);
                    const HWND list = GetDlgItem(window, c.id);
                    SendMessage(list, LB_RESETCONTENT);
                    for (int i = 0; i < kRows; ++i) {
                        // Three digits in every label, "Row 100" to "Row 123", so that none is the
                        // beginning of another and a search finds just its own row. The text
                        // looked for below depends on kRows being 24.
                        const std::string row = "Row " + std::to_string(100 + i);
                        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
                    }
                    SendMessage(list, LB_SETCURSEL, 0);
                    // The posted keys go to the window with the focus, and the look searched for
                    // is that of a focused list.
                    SetFocus(list);
                    backend.redraw();
                    for (int i = 0; i < key.presses; ++i) ui::postKey(key.key);
                    MSG msg;
                    while (PeekMessage(&msg, PM_REMOVE)) DispatchMessage(&msg);
                    backend.redraw();
                    EXPECT_EQ(SendMessage(list, LB_GETCURSEL), kRows - 1);
                    // The index alone would be right even with the row scrolled out of view, so
                    // the drawn cells are searched as well.
                    EXPECT_GE(selectedRowWith(backend.cells(), "Row 123"), 0)
                        << "the last row, selected, is not on the screen";
                    // Destroyed while its backend is still in place; the next combination starts
                    // with a new window and terminal.
                    DestroyWindow(window);
                }
            }
        }
    }
}

}  // namespace
