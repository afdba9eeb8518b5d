#include "platform/term/screen.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/term/glyphs.h"
#include "platform/term/look.h"
#include "platform/term/painter.h"
#include "platform/term/terminal_type.h"
#include "platform/term/text.h"
#include "platform/term/xterm_colour.h"

namespace term {

namespace {

Screen* openScreen = nullptr;
SCREEN* cursesScreen = nullptr;
FILE* ttyIn = nullptr;
FILE* ttyOut = nullptr;
std::map<std::pair<short, short>, short> pairTable;

// Pasted text comes between ESC [ 200 ~ and ESC [ 201 ~ while this is on, so that it is not
// taken for keys (its line break for Enter). A plain write: it is also done in a signal handler.
void bracketedPaste(bool on) {
    constexpr std::string_view kOn = "\x1b[?2004h", kOff = "\x1b[?2004l";
    const std::string_view s = on ? kOn : kOff;
    if (ttyOut != nullptr && ::write(fileno(ttyOut), s.data(), s.size()) < 0) {
        // Nothing to do: a terminal that takes no writes has nothing to paste either.
    }
}

// The terminal goes back to its own state before the signal's default action.
void restoreAndRaise(int sig) {
    if (openScreen != nullptr) {
        bracketedPaste(false);
        endwin();
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void restoreAtExit() {
    if (openScreen != nullptr) openScreen->close();
}

// The nearest of the eight basic colours to an xterm-256 index.
short basicColour(int index) {
    if (index < 8) return static_cast<short>(index);
    if (index < 16) return static_cast<short>(index - 8);
    if (index >= 232) return index < 244 ? COLOR_BLACK : COLOR_WHITE;
    const int c = index - 16;
    const int r = c / 36 >= 3, g = (c / 6) % 6 >= 3, b = c % 6 >= 3;
    return static_cast<short>(r | (g << 1) | (b << 2));
}

attr_t cursesAttrs(unsigned look, std::uint8_t flags) {
    attr_t a = A_NORMAL;
    if (look & LookBold || flags & CellBold) a |= A_BOLD;
    if (look & LookUnderline || flags & CellUnderline) a |= A_UNDERLINE;
    if (look & LookReverse) a |= A_REVERSE;
    if (look & LookDim) a |= A_DIM;
    return a;
}

}  // namespace

Screen::~Screen() { close(); }

bool Screen::open(std::string& reason) {
    if (open_) return true;
    std::setlocale(LC_ALL, "");
    const auto giveUp = [&](std::string why) {
        reason = std::move(why);
        if (cursesScreen != nullptr) {
            endwin();
            delscreen(cursesScreen);
            cursesScreen = nullptr;
        }
        if (ttyIn) std::fclose(ttyIn);
        if (ttyOut) std::fclose(ttyOut);
        ttyIn = ttyOut = nullptr;
        return false;
    };
    ttyIn = std::fopen("/dev/tty", "re");  // close-on-exec: no program we start keeps it
    ttyOut = ttyIn != nullptr ? std::fopen("/dev/tty", "we") : nullptr;
    if (ttyIn == nullptr || ttyOut == nullptr) {
        return giveUp(std::string("no terminal to draw on: /dev/tty: ") + std::strerror(errno));
    }
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') {
        return giveUp(
            "TERM is not set: the terminal's type is needed to draw on it (e.g. "
            "TERM=xterm-256color)");
    }
    const std::string term = std::string("the terminal type TERM=") + type;
    // A terminal that cannot place the cursor (dumb, a printing terminal) cannot show a window.
    switch (terminfo::checkType(type, fileno(ttyOut))) {
        case terminfo::TypeCheck::Unknown:
            return giveUp(term + " is not in the terminal database (terminfo)");
        case terminfo::TypeCheck::CannotPlaceCursor:
            return giveUp(term + " cannot place the cursor; a full-screen terminal is needed");
        case terminfo::TypeCheck::Usable:
            break;
    }
    cursesScreen = newterm(nullptr, ttyOut, ttyIn);
    if (cursesScreen == nullptr) return giveUp(term + " cannot be opened");
    set_term(cursesScreen);
    open_ = true;
    openScreen = this;
    unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    // Each press as it comes: ncurses holding clicks back to tell a double click would keep the
    // keys typed meanwhile from us. The backend tells double clicks by their times. Every press
    // and release the terminal reports is asked for (other buttons, the wheel): after an event
    // outside the mask ncurses waits in a blocking read for the next, whatever the time-out. No
    // clicks: ncurses would merge a press with its release into one.
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON2_PRESSED | BUTTON2_RELEASED |
                  BUTTON3_PRESSED | BUTTON3_RELEASED | BUTTON4_PRESSED | BUTTON4_RELEASED |
                  BUTTON5_PRESSED | BUTTON5_RELEASED | BUTTON_SHIFT | BUTTON_CTRL | BUTTON_ALT,
              nullptr);
    mouseinterval(0);
    bracketedPaste(true);
    colour_ = has_colors() && std::getenv("NO_COLOR") == nullptr;
    if (colour_) {
        start_color();
        use_default_colors();
        extended_ = COLORS >= 256;
        pairs_ = 1;
        pairTable.clear();
    }
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        std::atexit(restoreAtExit);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, restoreAndRaise);
    }
    return true;
}

void Screen::close() {
    if (!open_) return;
    open_ = false;
    openScreen = nullptr;
    bracketedPaste(false);
    endwin();
    delscreen(cursesScreen);
    cursesScreen = nullptr;
    std::fclose(ttyIn);
    std::fclose(ttyOut);
    ttyIn = ttyOut = nullptr;
}

int Screen::cols() const { return open_ ? COLS : 0; }
int Screen::rows() const { return open_ ? LINES : 0; }

short Screen::pairFor(short fg, short bg) {
    const auto key = std::make_pair(fg, bg);
    if (auto it = pairTable.find(key); it != pairTable.end()) return it->second;
    if (pairs_ >= COLOR_PAIRS || pairs_ > 32767) return 0;  // out of pairs: the terminal's default
    const short pair = static_cast<short>(pairs_++);
    init_pair(pair, fg, bg);
    pairTable[key] = pair;
    return pair;
}

void Screen::flush(CellBuffer& buffer, int cursorCol, int cursorRow, bool cursorShown) {
    if (!open_) return;
    for (const Damage& d : buffer.takeDamage()) {
        for (int col = d.first; col <= d.last; ++col) {
            const Cell& cell = buffer.at(col, d.row);
            if (cell.ch == U'\0') continue;  // the right half of a wide character
            const Look look = lookOf(cell.role, colour_);
            short fg = look.fg, bg = look.bg;
            if (cell.fg >= 0) fg = extended_ ? cell.fg : basicColour(cell.fg);
            if (cell.bg >= 0) bg = extended_ ? cell.bg : basicColour(cell.bg);
            const short pair = colour_ ? pairFor(fg, bg) : 0;
            // Without colour a picture's half blocks would all look alike: its shades instead.
            const char32_t ch =
                !colour_ && cell.role == Role::Picture
                    ? pictureShade(unicode_ ? unicodeGlyphs() : asciiGlyphs(), cell.fg, cell.bg)
                    : cell.ch;
            wchar_t wc[2] = {static_cast<wchar_t>(ch), L'\0'};
            cchar_t cc;
            setcchar(&cc, wc, cursesAttrs(look.attrs, cell.flags), pair, nullptr);
            mvadd_wch(d.row, col, &cc);
        }
    }
    // Hidden, the cursor still stands there: what follows it finds the focus.
    curs_set(cursorCol >= 0 && cursorShown ? 1 : 0);
    if (cursorCol >= 0) move(cursorRow, cursorCol);
    refresh();
}

void Screen::invalidate(CellBuffer& buffer) {
    if (!open_) return;
    clearok(stdscr, TRUE);
    buffer.damageAll();
}

void Screen::suspend() {
    if (!open_) return;
    bracketedPaste(false);
    endwin();
    // The default action, whatever handler the library put there: it would draw its own idea of
    // the screen on the way back.
    struct sigaction stop {
    }, previous{};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    ::sigaction(SIGTSTP, &stop, &previous);
    ::kill(0, SIGTSTP);  // returns once continued
    ::sigaction(SIGTSTP, &previous, nullptr);
    // The next refresh takes the terminal's program modes back.
    bracketedPaste(true);
}

bool Screen::read(KeyInput& in, int timeoutMs) {
    if (!open_) return false;
    wtimeout(stdscr, timeoutMs);
    wint_t c = 0;
    const int r = wget_wch(stdscr, &c);
    if (r == ERR) {
        // ncurses says ERR for the end of its input too: a closed terminal reports a hang-up.
        pollfd p{fileno(ttyIn), POLLIN, 0};
        if (::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) hungUp_ = true;
        return false;
    }
    in.isKeyCode = r == KEY_CODE_YES;
    in.code = static_cast<std::uint32_t>(c);
    return true;
}

std::vector<MouseEvent> Screen::mouse() {
    std::vector<MouseEvent> events;
    if (!open_) return events;
    // A press and its release in one read are two events behind one KEY_MOUSE; getmouse gives
    // the newest first.
    for (MEVENT ev; getmouse(&ev) == OK;) {
        MouseEvent e{MouseEvent::Press, ev.x, ev.y};
        if (ev.bstate & BUTTON1_PRESSED)
            e.kind = MouseEvent::Press;
        else if (ev.bstate & BUTTON1_RELEASED)
            e.kind = MouseEvent::Release;
        else if (ev.bstate & BUTTON4_PRESSED)
            e.kind = MouseEvent::WheelUp;
        else if (ev.bstate & BUTTON5_PRESSED)
            e.kind = MouseEvent::WheelDown;
        else
            continue;
        events.insert(events.begin(), e);
    }
    return events;
}

void Screen::bindNamedKeys(KeyDecoder& decoder) {
    if (!open_) return;
    for (const NamedKey& k : namedKeys()) {
        const char* seq = tigetstr(k.name);
        if (seq == nullptr || seq == reinterpret_cast<char*>(-1)) continue;
        const int code = key_defined(seq);
        if (code > 0) decoder.bind(static_cast<std::uint32_t>(code), k.virtualKey, k.modifiers);
    }
}

}  // namespace term
