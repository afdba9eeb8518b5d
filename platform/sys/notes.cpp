#include "platform/sys/notes.h"

#include <cstdio>
#include <mutex>
#include <vector>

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
        std::fprintf(stderr, "%s\n", text.c_str());
    }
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
    for (const std::string& note : b.notes)
        std::fprintf(stderr, "%s%s\n", prefix_.c_str(), note.c_str());
    b.notes.clear();
}

}  // namespace plat
