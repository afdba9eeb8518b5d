// Notes for the person who ran the program, on its standard error: what they need to know after
// the screen is gone (a port refused, problems in the registry hive, where a file went).
//
// leaveNote(text) prints text on stderr at once, or, while a HeldNotes lives, keeps it. A
// terminal front end holds the notes while it draws (stderr then goes under the screen, where
// nobody sees it); the HeldNotes prints what it kept, in order and each once, when it goes,
// after the terminal is given back. The system's own message boxes stay as they are: a note
// is said in addition, never instead. Every note is written terminalSafe (text.h): it may quote
// a file's or a device's bytes.
#pragma once

#include <functional>
#include <string>

namespace plat {

void leaveNote(std::string text);

class HeldNotes {
public:
    // Each kept note is printed after prefix on stderr, or handed to say.
    explicit HeldNotes(std::string prefix);
    explicit HeldNotes(std::function<void(const std::string& note)> say);
    ~HeldNotes();
    HeldNotes(const HeldNotes&) = delete;
    HeldNotes& operator=(const HeldNotes&) = delete;

private:
    std::function<void(const std::string& note)> say_;
};

}  // namespace plat
