/*
 * Checks the decoder that turns terminal input, either characters or curses key codes, into key,
 * character and paste actions. Inputs go through feed() one at a time, and a call may return no
 * action while an Esc, a bracket sequence or a paste is still incomplete. pending() tells whether
 * a prefix is being held, and escapeTimedOut() settles that prefix when nothing more arrives.
 * Since this state lives in the decoder, the order of calls matters, and several tests go on
 * feeding the same object to show that it has returned to plain input.
 */
#include "platform/term/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace {

using term::KeyAction;
using term::KeyDecoder;
using term::KeyInput;

// The flag tells a character (false) from a curses key code (true). The two share one number
// field, so the flag is needed to tell a key code from the character with the same value.
KeyInput ch(char32_t c) { return {false, c}; }
KeyInput code(int c) { return {true, static_cast<std::uint32_t>(c)}; }
KeyAction key(UINT vk, LPARAM mods = 0) { return {KeyAction::Key, vk, mods, 0}; }
KeyAction chr(char32_t c) { return {KeyAction::Char, 0, 0, c}; }
KeyAction alt(char32_t c) { return {KeyAction::AltChar, 0, 0, c}; }

TEST(KeyDecoder, TranslatesSingleInputs) {
    // One key can arrive in several forms, such as CR, LF and KEY_ENTER for Return, or 0x7F, 0x08
    // and KEY_BACKSPACE for Back, and the rows pin them to one virtual key. Control bytes without
    // a use here, such as 0x02, give an empty list and not a character.
    struct Case {
        const char* name;
        KeyInput in;
        std::vector<KeyAction> out;
    } cases[] = {
        {"letter", ch(U'a'), {chr(U'a')}},
        {"non-ASCII", ch(U'\u00E9'), {chr(U'\u00E9')}},
        {"tab", ch(U'\t'), {key(VK_TAB)}},
        {"shift tab", code(KEY_BTAB), {key(VK_TAB, KEYMOD_SHIFT)}},
        {"return", ch(U'\r'), {key(VK_RETURN)}},
        {"line feed", ch(U'\n'), {key(VK_RETURN)}},
        {"keypad enter", code(KEY_ENTER), {key(VK_RETURN)}},
        {"space", ch(U' '), {chr(U' ')}},
        {"DEL byte", ch(0x7F), {key(VK_BACK)}},
        {"BS byte", ch(0x08), {key(VK_BACK)}},
        {"Ctrl+C", ch(0x03), {key(VK_ESCAPE)}},
        {"Ctrl+Z", ch(0x1A), {{KeyAction::Suspend, 0, 0, 0}}},
        {"Ctrl+L", ch(0x0C), {{KeyAction::Repaint, 0, 0, 0}}},
        {"backspace key", code(KEY_BACKSPACE), {key(VK_BACK)}},
        {"delete", code(KEY_DC), {key(VK_DELETE)}},
        {"left", code(KEY_LEFT), {key(VK_LEFT)}},
        {"right", code(KEY_RIGHT), {key(VK_RIGHT)}},
        {"up", code(KEY_UP), {key(VK_UP)}},
        {"down", code(KEY_DOWN), {key(VK_DOWN)}},
        {"home", code(KEY_HOME), {key(VK_HOME)}},
        {"end", code(KEY_END), {key(VK_END)}},
        {"page up", code(KEY_PPAGE), {key(VK_PRIOR)}},
        {"page down", code(KEY_NPAGE), {key(VK_NEXT)}},
        {"resize", code(KEY_RESIZE), {{KeyAction::Resize, 0, 0, 0}}},
        {"mouse", code(KEY_MOUSE), {{KeyAction::Mouse, 0, 0, 0}}},
        {"Ctrl+A", ch(0x01), {key('A', KEYMOD_CTRL)}},
        {"shift left", code(KEY_SLEFT), {key(VK_LEFT, KEYMOD_SHIFT)}},
        {"shift end", code(KEY_SEND), {key(VK_END, KEYMOD_SHIFT)}},
        {"other control character", ch(0x02), {}},
        {"Ctrl+backslash", ch(0x1C), {}},
        {"Ctrl+underscore", ch(0x1F), {}},
        {"F1", code(KEY_F(1)), {key(VK_F1)}},
        {"F4", code(KEY_F(4)), {key(VK_F4)}},
        {"unknown key code", code(KEY_F(9)), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyDecoder d;
        EXPECT_EQ(d.feed(c.in), c.out);
        // None of these inputs starts a longer sequence, so nothing may be held back waiting for a
        // timeout.
        EXPECT_FALSE(d.pending());
    }
}

TEST(KeyDecoder, EscapeThenACharacterIsAltCharacter) {
    KeyDecoder d;
    // Esc may be the key itself or the start of Alt or of a sequence, so it is held without an
    // action until the next input or the timeout decides.
    EXPECT_TRUE(d.feed(ch(0x1B)).empty());
    EXPECT_TRUE(d.pending());
    EXPECT_EQ(d.feed(ch(U'd')), (std::vector<KeyAction>{alt(U'd')}));
    EXPECT_FALSE(d.pending());
    // Later letters are plain again.
    EXPECT_EQ(d.feed(ch(U'd')), (std::vector<KeyAction>{chr(U'd')}));
}

TEST(KeyDecoder, EscapeAloneIsEscapeOnTimeout) {
    KeyDecoder d;
    // A timeout with nothing held must not invent an Escape; the last check shows the same after
    // the held Esc was delivered once.
    EXPECT_TRUE(d.escapeTimedOut().empty());
    d.feed(ch(0x1B));
    EXPECT_EQ(d.escapeTimedOut(), (std::vector<KeyAction>{key(VK_ESCAPE)}));
    EXPECT_TRUE(d.escapeTimedOut().empty());
}

TEST(KeyDecoder, TwoEscapesGiveOneEscapeAndAPendingPrefix) {
    KeyDecoder d;
    d.feed(ch(0x1B));
    // The second Esc proves that the first was a key of its own, so the first is delivered and the
    // second takes its place as the held prefix.
    EXPECT_EQ(d.feed(ch(0x1B)), (std::vector<KeyAction>{key(VK_ESCAPE)}));
    EXPECT_TRUE(d.pending());
    EXPECT_EQ(d.escapeTimedOut(), (std::vector<KeyAction>{key(VK_ESCAPE)}));
}

TEST(KeyDecoder, EscapeThenAnArrowIsAltArrow) {
    KeyDecoder d;
    d.feed(ch(0x1B));
    // A key code after Esc stays a Key action and gains KEYMOD_ALT, where a character would become
    // AltChar.
    EXPECT_EQ(d.feed(code(KEY_LEFT)), (std::vector<KeyAction>{key(VK_LEFT, KEYMOD_ALT)}));
}

TEST(KeyDecoder, BoundExtendedKeysTranslate) {
    KeyDecoder d;
    // Curses numbers extended keys above KEY_MAX while the program runs, so such a code has no
    // fixed meaning: it gives nothing until bind() ties it to a key and modifiers.
    const std::uint32_t ctrlPgDn = KEY_MAX + 7;
    EXPECT_TRUE(d.feed(code(static_cast<int>(ctrlPgDn))).empty());
    d.bind(ctrlPgDn, VK_NEXT, KEYMOD_CTRL);
    EXPECT_EQ(d.feed(code(static_cast<int>(ctrlPgDn))),
              (std::vector<KeyAction>{key(VK_NEXT, KEYMOD_CTRL)}));
}

TEST(KeyDecoder, NamedKeysCoverTheSheetsPageKeys) {
    // The flags gather matches over the whole list, so neither its order nor further entries
    // matter. The name, key and modifiers must agree in the same entry.
    bool prev = false, next = false;
    for (const auto& k : term::namedKeys()) {
        prev = prev || (std::string_view(k.name) == "kPRV5" && k.virtualKey == VK_PRIOR &&
                        k.modifiers == KEYMOD_CTRL);
        next = next || (std::string_view(k.name) == "kNXT5" && k.virtualKey == VK_NEXT &&
                        k.modifiers == KEYMOD_CTRL);
    }
    EXPECT_TRUE(prev);
    EXPECT_TRUE(next);
}

// Under a TERM whose database lacks the modified keys (screen), their xterm-style sequences arrive
// as characters.
TEST(KeyDecoder, XtermModifiedKeySequencesAsCharacters) {
    // The number after the semicolon is one more than a sum of Shift 1, Alt 2, Ctrl 4 and Meta 8.
    // So 5 is Ctrl, 7 is 6 + 1 and means Ctrl with Alt, and 10 is 9 + 1, Shift with Meta, of which
    // Shift remains.
    struct Case {
        const char* sequence;  // after ESC
        std::vector<KeyAction> out;
    } cases[] = {
        {"[5;5~", {key(VK_PRIOR, KEYMOD_CTRL)}},
        {"[6;5~", {key(VK_NEXT, KEYMOD_CTRL)}},
        {"[6;3~", {key(VK_NEXT, KEYMOD_ALT)}},
        {"[5;2~", {key(VK_PRIOR, KEYMOD_SHIFT)}},
        {"[6;7~", {key(VK_NEXT, KEYMOD_CTRL | KEYMOD_ALT)}},
        {"[5~", {key(VK_PRIOR)}},
        {"[3;5~", {key(VK_DELETE, KEYMOD_CTRL)}},
        {"[1;5H", {key(VK_HOME, KEYMOD_CTRL)}},
        {"[8;5~", {key(VK_END, KEYMOD_CTRL)}},
        {"[1;5D", {key(VK_LEFT, KEYMOD_CTRL)}},
        {"[1;2A", {key(VK_UP, KEYMOD_SHIFT)}},
        {"[B", {key(VK_DOWN)}},
        {"[7~", {key(VK_HOME)}},
        {"[4~", {key(VK_END)}},
        // Meta (8) is no modifier of ours; Shift with it still is.
        {"[5;10~", {key(VK_PRIOR, KEYMOD_SHIFT)}},
        // A character that cannot end a sequence: there was none, the character is typed.
        {"[\xe9", {chr(U'\u00E9')}},
        // Unknown or malformed sequences are dropped whole, never typed.
        {"[24;5~", {}},
        {"[5;5;5~", {}},
        {"[2;5H", {}},
        {"[5;999~", {}},
        {"[5;5x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence);
        KeyDecoder d;
        // The output of the Esc itself is kept too, so an Escape sent too early would show up in
        // the comparison.
        std::vector<KeyAction> out = d.feed(ch(0x1B));
        for (const char* p = c.sequence; *p != '\0'; ++p) {
            // Where char is signed, 0xE9 would widen to a huge value without this cast and not to
            // U+00E9.
            const std::vector<KeyAction> got = d.feed(ch(static_cast<unsigned char>(*p)));
            out.insert(out.end(), got.begin(), got.end());
            // The decoder must hold on until the last byte and let go right there, also for
            // sequences it does not know; otherwise the next typed key would be swallowed.
            EXPECT_EQ(d.pending(), p[1] != '\0') << "after '" << *p << "'";
        }
        EXPECT_EQ(out, c.out);
        // What follows is plain again.
        EXPECT_EQ(d.feed(ch(U'x')), (std::vector<KeyAction>{chr(U'x')}));
    }
}

TEST(KeyDecoder, EscapeBracketAloneIsAltBracketAndAnInterruptedSequenceIsNotTyped) {
    KeyDecoder d;
    d.feed(ch(0x1B));
    d.feed(ch(U'['));
    // At this point the input could be Alt+[ or a sequence barely begun; with no parameter seen,
    // the timeout settles it as Alt+[.
    EXPECT_EQ(d.escapeTimedOut(), (std::vector<KeyAction>{alt(U'[')}));
    EXPECT_FALSE(d.pending());

    // A sequence with parameters that stops is no Alt+[: nothing of it is typed.
    d.feed(ch(0x1B));
    d.feed(ch(U'['));
    d.feed(ch(U'5'));
    EXPECT_EQ(d.escapeTimedOut(), std::vector<KeyAction>{});
    EXPECT_FALSE(d.pending());

    // Parameters without end (line noise) are not collected for ever: the sequence is given up.
    d.feed(ch(0x1B));
    d.feed(ch(U'['));
    // Forty digits are more than the decoder will collect, so it has given up before the loop
    // ends. The exact limit is not pinned here.
    for (int i = 0; i < 40; ++i) d.feed(ch(U'1'));
    EXPECT_FALSE(d.pending());

    // A sequence cut by a key code: the sequence goes, the key stays.
    d.feed(ch(0x1B));
    d.feed(ch(U'['));
    d.feed(ch(U'5'));
    // The arrow comes out without KEYMOD_ALT, unlike an arrow straight after Esc: the Esc belonged
    // to the dropped sequence.
    EXPECT_EQ(d.feed(code(KEY_LEFT)), (std::vector<KeyAction>{key(VK_LEFT)}));
    EXPECT_FALSE(d.pending());
}

// A bracketed paste is text: its printable characters, nothing else, and none of them a key.
TEST(KeyDecoder, BracketedPasteIsTextWithoutLineBreaksControlsOrKeys) {
    // The cases pick from these by index: 0 is "5", 1 a space, 2 "[", 3 "2" and 4 "x". The kind is
    // Pasted and not Char, so a pasted space or letter can be told from a typed one.
    const KeyAction pasted[] = {{KeyAction::Pasted, 0, 0, U'5'},
                                {KeyAction::Pasted, 0, 0, U' '},
                                {KeyAction::Pasted, 0, 0, U'['},
                                {KeyAction::Pasted, 0, 0, U'2'},
                                {KeyAction::Pasted, 0, 0, U'x'}};
    struct Case {
        const char* what;
        std::vector<KeyInput> in;
        std::vector<KeyAction> out;
    };
    const auto text = [](std::u32string_view s) {
        std::vector<KeyInput> in;
        for (char32_t c : s) in.push_back(ch(c));
        return in;
    };
    // Lets a case put key codes between stretches of text, which a string alone cannot hold.
    const auto join = [](std::vector<std::vector<KeyInput>> parts) {
        std::vector<KeyInput> in;
        for (const auto& p : parts) in.insert(in.end(), p.begin(), p.end());
        return in;
    };
    // Inside a paste, an Esc may begin the end mark ESC[201~, so what follows is matched against
    // it. With ESC[2x the match fails at "x": "[", "2" and "x" come out as text and the Esc is
    // dropped as a control. When another Esc breaks the match, the text so far comes out and
    // matching starts again from that Esc, so ESC[2 followed by a full end mark gives "[" and "2"
    // and still ends the paste.
    const Case cases[] = {
        {"a line and its break",
         text(U"\x1b[200~5 5\r\n\x1b[201~"),
         {pasted[0], pasted[1], pasted[0]}},
        {"tabs, Esc, DEL, Ctrl+C, Ctrl+Z and Ctrl+L dropped",
         text(U"\x1b[200~\t5\x1b\x7f\x03\x1a\x0c \x1b[201~"),
         {pasted[0], pasted[1]}},
        {"an Esc that starts no end: the rest is text",
         text(U"\x1b[200~\x1b[2x\x1b[201~"),
         {pasted[2], pasted[3], pasted[4]}},
        {"key codes dropped",
         join({text(U"\x1b[200~"), {code(KEY_UP), code(KEY_ENTER)}, text(U"5\x1b[201~")}),
         {pasted[0]}},
        {"keys after the paste are keys again",
         text(U"\x1b[200~5\x1b[201~\r"),
         {pasted[0], key(VK_RETURN)}},
        {"a second paste, and keys between and after",
         text(U"\x1b[200~5\x1b[201~\t\x1b[200~x\x1b[201~\r"),
         {pasted[0], key(VK_TAB), pasted[4], key(VK_RETURN)}},
        {"a second paste right after the first",
         text(U"\x1b[200~5\x1b[201~\x1b[200~ [\x1b[201~"),
         {pasted[0], pasted[1], pasted[2]}},
        {"a paste that ends in Esc",
         text(U"\x1b[200~5\x1b\x1b[201~\r"),
         {pasted[0], key(VK_RETURN)}},
        {"a paste that is only Esc", text(U"\x1b[200~\x1b\x1b[201~"), {}},
        {"an end cut short by an Esc: its start is text, the Esc starts the end",
         text(U"\x1b[200~\x1b[2\x1b[201~x"),
         {pasted[2], pasted[3], chr(U'x')}},
        {"an end cut short by a key code",
         join({text(U"\x1b[200~\x1b[2"), {code(KEY_UP)}, text(U"5\x1b[201~")}),
         {pasted[2], pasted[3], pasted[0]}},
        {"Esc and a bracket in the text, then the end",
         text(U"\x1b[200~\x1b[\x1b[201~5"),
         {pasted[2], chr(U'5')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyDecoder d;
        std::vector<KeyAction> out;
        for (const KeyInput& in : c.in)
            for (const KeyAction& a : d.feed(in)) out.push_back(a);
        EXPECT_EQ(out, c.out);
        // Even when the paste ended right after a broken end mark, no part of it may stay held.
        EXPECT_FALSE(d.pending());
        // The paste has ended: a key is a key again, and the next paste is text once more.
        EXPECT_EQ(d.feed(ch(U'\r')), (std::vector<KeyAction>{key(VK_RETURN)}));
        // The same decoder is used on purpose, with only the collected output emptied, so that
        // state left over from the first paste would spoil the second.
        out.clear();
        for (const KeyInput& in : text(U"\x1b[200~5\x1b[201~"))
            for (const KeyAction& a : d.feed(in)) out.push_back(a);
        EXPECT_EQ(out, (std::vector<KeyAction>{pasted[0]}));
    }
}

}  // namespace
