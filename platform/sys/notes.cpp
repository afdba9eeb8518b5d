/*
 * Prints messages on standard error, or queues them in one process-wide list while a holder object
 * lives. The holder's constructor raises the flag; its destructor lowers it, prints the queue and
 * empties it, under the mutex that leaveNote also takes.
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

// Built on first use, so a note left during another file's static initialisation finds it ready.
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

HeldNotes::HeldNotes(std::string prefix, std::ostream& out) : HeldNotes(std::move(prefix)) {
    out_ = &out;
}

HeldNotes::HeldNotes(std::string prefix) : prefix_(std::move(prefix)) {
    NoteBook& b = book();
    std::lock_guard lock(b.mutex);
    b.held = true;
}

HeldNotes::~HeldNotes() {
    NoteBook& b = book();
    std::lock_guard lock(b.mutex);
    b.held = false;
    for (const std::string& note : b.notes) {
        const std::string line = prefix_ + terminalSafe(note);
        if (out_ != nullptr) {
            *out_ << line << "\n";
        } else {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    }
    b.notes.clear();
}

}  // namespace plat
