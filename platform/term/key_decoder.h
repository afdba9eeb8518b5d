// Terminal input to the keys the windowing layer takes.
//
// feed() takes what wget_wch gave (a character, or a key code when isKeyCode) and returns what
// to post, in order: nothing while an Esc may still be the prefix of Alt+key, which the next
// input (or, after ESCDELAY with nothing, escapeTimedOut()) settles. Keys the terminal defines only
// by terminfo name (Ctrl+PgUp is kPRV5 in xterm) get their codes at run time through bind(). Where
// the terminal database lacks them (TERM=screen), the xterm-style sequences of modified keys come
// through as characters and are decoded here: ESC [ n ; m ~ (5 PgUp, 6 PgDn, 3 Delete, 1 and 7
// Home, 4 and 8 End) and ESC [ 1 ; m A..D, H, F (arrows, Home, End), m - 1 being the modifiers (1
// Shift, 2 Alt, 4 Ctrl); an unknown sequence is dropped whole. A bracketed paste (ESC [ 200 ~
// ... ESC [ 201 ~, once the terminal was asked for it) is text: each printable character of it
// Pasted, line breaks, other control characters and keys dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/messages.h"

namespace term {

struct KeyInput {
    bool isKeyCode = false;
    std::uint32_t code = 0;
};

struct KeyAction {
    // Suspend: Ctrl+Z, the terminal's stop key, which a raw terminal sends as a character;
    // Repaint: Ctrl+L.
    enum Kind { Key, Char, AltChar, Pasted, Resize, Mouse, Suspend, Repaint } kind = Key;
    UINT virtualKey = 0;
    LPARAM modifiers = 0;
    char32_t ch = 0;
    friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// A key known by its terminfo name, and what it means.
struct NamedKey {
    const char* name;
    UINT virtualKey;
    LPARAM modifiers;
};
// The extended keys looked up at start: Ctrl+PgUp/PgDn, Ctrl+Home/End and the like.
const std::vector<NamedKey>& namedKeys();

class KeyDecoder {
public:
    void bind(std::uint32_t keyCode, UINT virtualKey, LPARAM modifiers);
    std::vector<KeyAction> feed(KeyInput in);
    std::vector<KeyAction> escapeTimedOut();
    bool pending() const { return prefix_ != Prefix::None; }

private:
    struct Binding {
        std::uint32_t code;
        UINT virtualKey;
        LPARAM modifiers;
    };
    std::vector<Binding> bindings_;
    enum class Prefix { None, Escape, Csi } prefix_ = Prefix::None;
    std::string csi_;  // the parameters of a control sequence so far
    bool pasting_ = false;
    std::size_t pasteEnd_ = 0;  // how much of the paste's closing sequence came so far

    std::vector<KeyAction> decode(KeyInput in, bool alt) const;
    std::vector<KeyAction> feedCsi(KeyInput in);
    std::vector<KeyAction> feedPaste(KeyInput in);
};

}  // namespace term
