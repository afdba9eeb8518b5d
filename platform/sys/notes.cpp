/*
 * Prints notes on stderr at once, or collects them in one process-wide book while they are held. A
 * single mutex covers the flag and the list, so notes from several threads keep one order.
 */
#include "platform/sys/notes.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/sys/text.h"

namespace plat {

namespace {

struct NoteBook {
    std::mutex mutex;
    bool held = false;
    std::vector<std::string> notes;
};

NoteBook& book() {
    static NoteBook b;
    return b;
}

}  // namespace

void leaveNote(std::string text) {
    NoteBook& b = book();
    std::lock_guard lock(b.mutex);
    if (b.held) {
        b.notes.push_back(std::move(text));
    } else {
        std::fprintf(stderr, "%s\n", terminalSafe(text).c_str());
    }
}

HeldNotes::HeldNotes(std::string prefix)
    : HeldNotes([prefix = std::move(prefix)](const std::string& note) {
          std::fprintf(stderr, "%s\n", (prefix + terminalSafe(note)).c_str());
      }) {}

HeldNotes::HeldNotes(std::function<void(const std::string& note)> say) : say_(std::move(say)) {
    NoteBook& b = book();
    std::lock_guard lock(b.mutex);
    b.held = true;
}

HeldNotes::~HeldNotes() {
    NoteBook& b = book();
    std::lock_guard lock(b.mutex);
    b.held = false;
    // say_ runs with the book locked, so it must not call leaveNote, which would lock the same
    // mutex again. It receives the text as left, not yet terminalSafe.
    for (const std::string& note : b.notes) say_(note);
    b.notes.clear();
}

}  // namespace plat
