/*
 * Turns terminal input into actions through a small state machine that is fed one input at a time.
 * An Esc opens a prefix, an opening bracket after it starts a control sequence, and one such
 * sequence switches to paste mode, where text is passed on until the closing sequence has been
 * matched. Input outside these states goes to decode(), which changes nothing and consults the
 * bindings added by bind(). The caller has to report a pause through escapeTimedOut(), or a lone
 * Esc stays pending until the next input.
 */
#include "platform/term/key_decoder.h"

#include <curses.h>

namespace term {

namespace {

constexpr char32_t kEsc = 0x1B;
// The sequences around a bracketed paste: ESC [ 200 ~ opens it, this one closes it.
constexpr std::string_view kPasteStart = "200";
constexpr std::u32string_view kPasteEnd = U"\x1b[201~";

KeyAction key(UINT vk, LPARAM mods = 0) { return {KeyAction::Key, vk, mods, 0}; }

// The modifiers of an xterm-style sequence's second parameter ("5": Ctrl).
LPARAM sequenceModifiers(std::string_view param) {
    if (param.empty()) return 0;
    int m = 0;
    // The caller passes at most two digits and no semicolon, so plain decimal reading is enough
    // here.
    for (char c : param) m = m * 10 + (c - '0');
    // A parameter of "6" becomes 5, which is Shift (1) plus Ctrl (4).
    m -= 1;
    return (m & 1 ? KEYMOD_SHIFT : 0) | (m & 2 ? KEYMOD_ALT : 0) | (m & 4 ? KEYMOD_CTRL : 0);
}

// The key of a complete control sequence: its parameters and its final character; 0 if unknown.
UINT sequenceKey(std::string_view first, char32_t final) {
    // In the form ending in a tilde the number names the key; in the forms below the final letter
    // does.
    if (final == U'~') {
        if (first == "5") return VK_PRIOR;
        if (first == "6") return VK_NEXT;
        if (first == "3") return VK_DELETE;
        if (first == "1" || first == "7") return VK_HOME;
        if (first == "4" || first == "8") return VK_END;
        return 0;
    }
    // ESC [ A has no parameter and ESC [ 1 ; 5 A has a first one of 1; another number before a
    // letter is not a key known here.
    if (!first.empty() && first != "1") return 0;
    switch (final) {
        case U'A':
            return VK_UP;
        case U'B':
            return VK_DOWN;
        case U'C':
            return VK_RIGHT;
        case U'D':
            return VK_LEFT;
        case U'H':
            return VK_HOME;
        case U'F':
            return VK_END;
        default:
            return 0;
    }
}

}  // namespace

const std::vector<NamedKey>& namedKeys() {
    static const std::vector<NamedKey> keys = {
        {"kPRV5", VK_PRIOR, KEYMOD_CTRL}, {"kNXT5", VK_NEXT, KEYMOD_CTRL},
        {"kHOM5", VK_HOME, KEYMOD_CTRL},  {"kEND5", VK_END, KEYMOD_CTRL},
        {"kLFT5", VK_LEFT, KEYMOD_CTRL},  {"kRIT5", VK_RIGHT, KEYMOD_CTRL},
        {"kUP5", VK_UP, KEYMOD_CTRL},     {"kDN5", VK_DOWN, KEYMOD_CTRL},
        {"kPRV3", VK_PRIOR, KEYMOD_ALT},  {"kNXT3", VK_NEXT, KEYMOD_ALT},
        {"kUP3", VK_UP, KEYMOD_ALT},      {"kDN3", VK_DOWN, KEYMOD_ALT},
    };
    return keys;
}

// Duplicates are kept, and decode() takes the first entry that matches. A code with a case of its
// own in decode() does not reach the bindings.
void KeyDecoder::bind(std::uint32_t keyCode, UINT virtualKey, LPARAM modifiers) {
    bindings_.push_back({keyCode, virtualKey, modifiers});
}

std::vector<KeyAction> KeyDecoder::decode(KeyInput in, bool alt) const {
    // Alt is added to the four plain arrows; the other key codes give the same action with or
    // without a preceding Esc.
    const LPARAM altMod = alt ? KEYMOD_ALT : 0;
    if (in.isKeyCode) {
        switch (in.code) {
            case KEY_BTAB:
                return {key(VK_TAB, KEYMOD_SHIFT)};
            case KEY_LEFT:
                return {key(VK_LEFT, altMod)};
            case KEY_RIGHT:
                return {key(VK_RIGHT, altMod)};
            case KEY_UP:
                return {key(VK_UP, altMod)};
            case KEY_DOWN:
                return {key(VK_DOWN, altMod)};
            case KEY_HOME:
                return {key(VK_HOME)};
            case KEY_END:
                return {key(VK_END)};
            case KEY_SLEFT:
                return {key(VK_LEFT, KEYMOD_SHIFT)};
            case KEY_SRIGHT:
                return {key(VK_RIGHT, KEYMOD_SHIFT)};
            case KEY_SHOME:
                return {key(VK_HOME, KEYMOD_SHIFT)};
            case KEY_SEND:
                return {key(VK_END, KEYMOD_SHIFT)};
            case KEY_PPAGE:
                return {key(VK_PRIOR)};
            case KEY_NPAGE:
                return {key(VK_NEXT)};
            case KEY_BACKSPACE:
                return {key(VK_BACK)};
            case KEY_DC:
                return {key(VK_DELETE)};
            case KEY_ENTER:
                return {key(VK_RETURN)};
            case KEY_F(1):
                return {key(VK_F1)};
            case KEY_F(4):
                return {key(VK_F4)};
            case KEY_RESIZE:
                return {{KeyAction::Resize, 0, 0, 0}};
            case KEY_MOUSE:
                return {{KeyAction::Mouse, 0, 0, 0}};
            default:
                // Bound keys carry their own modifiers, so a preceding Esc adds nothing to them.
                for (const auto& b : bindings_)
                    if (b.code == in.code) return {key(b.virtualKey, b.modifiers)};
                return {};
        }
    }
    switch (in.code) {
        case U'\t':
            return {key(VK_TAB)};
        case U'\r':
        case U'\n':
            return {key(VK_RETURN)};
        case 0x7F:
        case 0x08:
            return {key(VK_BACK)};
        case 0x01:
            return {key('A', KEYMOD_CTRL)};  // select all
        case 0x03:
            return {key(VK_ESCAPE)};  // Ctrl+C: as Esc, since the terminal sends no signal for it
        case 0x1A:
            return {{KeyAction::Suspend, 0, 0, 0}};
        case 0x0C:
            return {{KeyAction::Repaint, 0, 0, 0}};
        default:
            break;  // Space is a character: it types a blank into an edit and presses a button
    }
    // This has to follow the switch, because Tab, Enter and the Ctrl letters handled there are
    // below 0x20 too.
    if (in.code < 0x20) return {};  // other control characters mean nothing here
    if (alt) return {{KeyAction::AltChar, 0, 0, in.code}};
    return {{KeyAction::Char, 0, 0, in.code}};
}

std::vector<KeyAction> KeyDecoder::feed(KeyInput in) {
    // Paste mode comes before the prefix states: an Esc inside a paste may begin the closing
    // sequence and must not open an Alt prefix.
    if (pasting_) return feedPaste(in);
    const bool isEscape = !in.isKeyCode && in.code == kEsc;
    switch (prefix_) {
        case Prefix::None:
            if (isEscape) {
                prefix_ = Prefix::Escape;
                return {};
            }
            return decode(in, false);
        case Prefix::Escape:
            // The prefix is cleared first, so the path that ends in decode() leaves no state
            // behind; the other two set the state they need.
            prefix_ = Prefix::None;
            if (isEscape) {  // Esc Esc: the first was a plain Esc, the second may start a prefix
                prefix_ = Prefix::Escape;
                return {key(VK_ESCAPE)};
            }
            if (!in.isKeyCode && in.code == U'[') {
                prefix_ = Prefix::Csi;
                csi_.clear();
                return {};
            }
            // Alt+letter, and on some terminals Alt+arrow, come as ESC then the key.
            return decode(in, true);
        case Prefix::Csi:
            return feedCsi(in);
    }
    return {};
}

std::vector<KeyAction> KeyDecoder::feedCsi(KeyInput in) {
    const bool parameter =
        !in.isKeyCode && ((in.code >= U'0' && in.code <= U'9') || in.code == U';');
    if (parameter && csi_.size() < 16) {
        csi_ += static_cast<char>(in.code);
        return {};
    }
    prefix_ = Prefix::None;
    // A sequence ends with a character from 0x40 to 0x7E. Other input abandons it: the collected
    // parameters are dropped and the input is decoded as if it stood alone.
    if (in.isKeyCode || in.code < 0x40 || in.code > 0x7E)
        return decode(in, false);  // not a sequence after all
    const std::string_view params = csi_;
    // The prefix is already cleared here, so pending() is false during a paste and a pause in it
    // does not end paste mode.
    if (in.code == U'~' && params == kPasteStart) {
        pasting_ = true;
        pasteEnd_ = 0;
        return {};
    }
    // For ESC [ 5 ; 5 ~ this gives "5" and "5", hence Ctrl+PgUp. Without a semicolon the whole
    // string is the first part and the modifiers are empty.
    const std::size_t semicolon = params.find(';');
    const std::string_view first = params.substr(0, semicolon);
    const std::string_view rest =
        semicolon == std::string_view::npos ? "" : params.substr(semicolon + 1);
    // A longer second parameter or a third one makes the sequence unknown. The check also
    // guarantees that sequenceModifiers() sees nothing but digits.
    const UINT vk = rest.size() <= 2 && rest.find(';') == std::string_view::npos
                        ? sequenceKey(first, in.code)
                        : 0;
    if (vk == 0) return {};
    return {key(vk, sequenceModifiers(rest))};
}

std::vector<KeyAction> KeyDecoder::feedPaste(KeyInput in) {
    // pasteEnd_ is the index of the next character expected from the closing sequence; matched
    // characters are held back until it completes or breaks off.
    if (!in.isKeyCode && in.code == kPasteEnd[pasteEnd_]) {
        if (++pasteEnd_ == kPasteEnd.size()) pasting_ = false;
        return {};
    }
    // What looked like the start of the end was text after all (its Esc a control character).
    std::vector<KeyAction> out;
    // If ESC [ 2 is followed by x, three characters had matched: the Esc is dropped, then "[", "2"
    // and x are passed on as pasted text.
    for (std::size_t i = 1; i < pasteEnd_; ++i)
        out.push_back({KeyAction::Pasted, 0, 0, kPasteEnd[i]});
    pasteEnd_ = 0;
    if (in.isKeyCode || in.code < 0x20 || in.code == 0x7F) {
        // The Esc that broke the match may itself open the real closing sequence, so it counts as
        // its first character.
        if (!in.isKeyCode && in.code == kEsc) pasteEnd_ = 1;
        return out;
    }
    out.push_back({KeyAction::Pasted, 0, 0, in.code});
    return out;
}

std::vector<KeyAction> KeyDecoder::escapeTimedOut() {
    const Prefix was = prefix_;
    prefix_ = Prefix::None;
    if (was == Prefix::Escape) return {key(VK_ESCAPE)};
    // csi_ is cleared on entering this state, so an empty one means that nothing followed the
    // bracket. A sequence cut off after some parameters yields no action.
    if (was == Prefix::Csi && csi_.empty())
        return {{KeyAction::AltChar, 0, 0, U'['}};  // Alt+[ typed
    return {};
}

}  // namespace term
