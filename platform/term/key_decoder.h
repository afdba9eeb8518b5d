// Terminal input to the keys the windowing layer takes.
//
// feed() takes what wget_wch gave (a character, or a key code when isKeyCode) and returns what
// to post, in order: nothing while an Esc may still be the prefix of Alt+key, which the next
// input (or, after ESCDELAY with nothing, escapeTimedOut()) settles. Keys the terminal defines only by
// terminfo name (Ctrl+PgUp is kPRV5 in xterm) get their codes at run time through bind().
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/messages.h"

namespace term {

struct KeyInput {
    bool isKeyCode = false;
    std::uint32_t code = 0;
};

struct KeyAction {
    enum Kind { Key, Char, AltChar, Resize, Mouse } kind = Key;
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
    bool pending() const { return escape_; }

private:
    struct Binding {
        std::uint32_t code;
        UINT virtualKey;
        LPARAM modifiers;
    };
    std::vector<Binding> bindings_;
    bool escape_ = false;

    std::vector<KeyAction> decode(KeyInput in, bool alt) const;
};

}  // namespace term
