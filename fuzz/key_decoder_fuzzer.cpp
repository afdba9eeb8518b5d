// Feeds arbitrary terminal input to the key decoder: characters, key codes and Esc pauses in any
// order. Besides the sanitizers' checks: no control character is ever typed or pasted, pasted text
// comes only after a paste's start, and whatever came before, a paste's end and an Esc pause bring
// the decoder back to keys: a paste after them is its text exactly and a key a key.
//
// Layout: each byte one input. Below 0xE0 the character of that code; 0xE0-0xEE a character
// beyond Latin-1 (U+0100 + the byte); 0xEF the Esc pause running out; 0xF0-0xFF a key code.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/term/key_decoder.h"
// After the windowing layer's types, whose TRUE and FALSE curses would redefine.
#include <curses.h>

namespace {

using term::KeyAction;
using term::KeyDecoder;
using term::KeyInput;

void Require(bool holds) {
    if (!holds) std::abort();
}

constexpr std::uint32_t kBoundCode = KEY_MAX + 3;
constexpr int kKeyCodes[16] = {KEY_UP,    KEY_DOWN,  KEY_LEFT, KEY_RIGHT,
                               KEY_HOME,  KEY_END,   KEY_BTAB, KEY_DC,
                               KEY_ENTER, KEY_F(1),  KEY_F(4), KEY_RESIZE,
                               KEY_MOUSE, KEY_SLEFT, KEY_F(9), static_cast<int>(kBoundCode)};

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// Feeds the text as characters; checks and collects what comes out.
struct Run {
    KeyDecoder decoder;
    std::vector<KeyAction> out;
    bool pasteStarted = false;  // the input so far held a paste's start
    std::u32string recent;      // the last few characters, to see a paste's start

    void take(const std::vector<KeyAction>& actions) {
        for (const KeyAction& a : actions) {
            switch (a.kind) {
                case KeyAction::Key:
                    Require(a.virtualKey != 0);
                    break;
                case KeyAction::Char:
                case KeyAction::AltChar:
                    Require(!IsControl(a.ch));
                    break;
                case KeyAction::Pasted:
                    Require(!IsControl(a.ch));
                    Require(pasteStarted);
                    break;
                case KeyAction::Resize:
                case KeyAction::Mouse:
                case KeyAction::Repaint:
                case KeyAction::Suspend:
                    break;
            }
            out.push_back(a);
        }
    }
    void feed(KeyInput in) {
        if (in.isKeyCode) {
            recent.clear();
        } else {
            recent += static_cast<char32_t>(in.code);
            if (recent.size() > 6) recent.erase(0, recent.size() - 6);
            pasteStarted = pasteStarted || recent == U"\x1b[200~";
        }
        take(decoder.feed(in));
    }
    void feed(std::u32string_view text) {
        for (char32_t c : text) feed(KeyInput{false, c});
    }
    void pause() {
        take(decoder.escapeTimedOut());
        Require(!decoder.pending());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run run;
    run.decoder.bind(kBoundCode, VK_NEXT, KEYMOD_CTRL);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b < 0xE0)
            run.feed(KeyInput{false, b});
        else if (b < 0xEF)
            run.feed(KeyInput{false, 0x100u + b});
        else if (b == 0xEF)
            run.pause();
        else
            run.feed(KeyInput{true, static_cast<std::uint32_t>(kKeyCodes[b - 0xF0])});
    }
    // Whatever state that left: an Esc pause and a paste's end end it.
    run.pause();
    run.feed(U"\x1b[201~");
    run.pause();
    run.out.clear();
    run.feed(U"\x1b[200~a \x1b[201~\r");
    run.feed(U"c");
    Require(run.out == (std::vector<KeyAction>{{KeyAction::Pasted, 0, 0, U'a'},
                                               {KeyAction::Pasted, 0, 0, U' '},
                                               {KeyAction::Key, VK_RETURN, 0, 0},
                                               {KeyAction::Char, 0, 0, U'c'}}));
    Require(!run.decoder.pending());
    return 0;
}
