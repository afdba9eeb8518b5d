#include "platform/term/key_decoder.h"

#include <curses.h>

namespace term {

namespace {

constexpr char32_t kEsc = 0x1B;

KeyAction key(UINT vk, LPARAM mods = 0) { return {KeyAction::Key, vk, mods, 0}; }

}  // namespace

const std::vector<NamedKey>& namedKeys() {
    static const std::vector<NamedKey> keys = {
        {"kPRV5", VK_PRIOR, KEYMOD_CTRL}, {"kNXT5", VK_NEXT, KEYMOD_CTRL},
        {"kHOM5", VK_HOME, KEYMOD_CTRL},  {"kEND5", VK_END, KEYMOD_CTRL},
        {"kLFT5", VK_LEFT, KEYMOD_CTRL},  {"kRIT5", VK_RIGHT, KEYMOD_CTRL},
        {"kUP5", VK_UP, KEYMOD_CTRL},     {"kDN5", VK_DOWN, KEYMOD_CTRL},
        {"kPRV3", VK_PRIOR, KEYMOD_ALT},  {"kNXT3", VK_NEXT, KEYMOD_ALT},
    };
    return keys;
}

void KeyDecoder::bind(std::uint32_t keyCode, UINT virtualKey, LPARAM modifiers) {
    bindings_.push_back({keyCode, virtualKey, modifiers});
}

std::vector<KeyAction> KeyDecoder::decode(KeyInput in, bool alt) const {
    const LPARAM altMod = alt ? KEYMOD_ALT : 0;
    if (in.isKeyCode) {
        switch (in.code) {
        case KEY_BTAB: return {key(VK_TAB, KEYMOD_SHIFT)};
        case KEY_LEFT: return {key(VK_LEFT, altMod)};
        case KEY_RIGHT: return {key(VK_RIGHT, altMod)};
        case KEY_UP: return {key(VK_UP, altMod)};
        case KEY_DOWN: return {key(VK_DOWN, altMod)};
        case KEY_HOME: return {key(VK_HOME)};
        case KEY_END: return {key(VK_END)};
        case KEY_PPAGE: return {key(VK_PRIOR)};
        case KEY_NPAGE: return {key(VK_NEXT)};
        case KEY_BACKSPACE: return {key(VK_BACK)};
        case KEY_DC: return {key(VK_DELETE)};
        case KEY_ENTER: return {key(VK_RETURN)};
        case KEY_RESIZE: return {{KeyAction::Resize, 0, 0, 0}};
        case KEY_MOUSE: return {{KeyAction::Mouse, 0, 0, 0}};
        default:
            for (const auto& b : bindings_)
                if (b.code == in.code) return {key(b.virtualKey, b.modifiers)};
            return {};
        }
    }
    switch (in.code) {
    case U'\t': return {key(VK_TAB)};
    case U'\r':
    case U'\n': return {key(VK_RETURN)};
    case 0x7F:
    case 0x08: return {key(VK_BACK)};
    default: break;  // Space is a character: it types a blank into an edit and presses a button
    }
    if (in.code < 0x20) return {};  // other control characters mean nothing here
    if (alt) return {{KeyAction::AltChar, 0, 0, in.code}};
    return {{KeyAction::Char, 0, 0, in.code}};
}

std::vector<KeyAction> KeyDecoder::feed(KeyInput in) {
    const bool isEscape = !in.isKeyCode && in.code == kEsc;
    if (!escape_) {
        if (isEscape) {
            escape_ = true;
            return {};
        }
        return decode(in, false);
    }
    escape_ = false;
    if (isEscape) {  // Esc Esc: the first was a plain Esc, the second may start a prefix
        escape_ = true;
        return {key(VK_ESCAPE)};
    }
    // Alt+letter, and on some terminals Alt+arrow, come as ESC then the key.
    return decode(in, true);
}

std::vector<KeyAction> KeyDecoder::escapeTimedOut() {
    if (!escape_) return {};
    escape_ = false;
    return {key(VK_ESCAPE)};
}

}  // namespace term
