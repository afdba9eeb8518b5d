#include "host/front_end.h"

#include <optional>

#include "platform/sys/notes.h"
#include "platform/term/glyphs.h"
#include "platform/term/screen.h"
#include "platform/term/terminal_backend.h"

namespace {

// The terminal, drawn by the terminal backend while this object lives; the terminal is given
// back as it was when it goes (and on every other way out, by the screen itself). Notes left
// meanwhile are printed on stderr after that, where they can be read.
class TerminalFrontEnd final : public FrontEnd {
public:
    // False, with the reason, when there is no terminal to draw on.
    bool Open(std::string& reason) {
        if (!screen_.open(reason)) return false;
        backend_.emplace(screen_, screen_.unicode() ? term::unicodeGlyphs() : term::asciiGlyphs());
        screen_.bindNamedKeys(backend_->keys());
        scope_.emplace(*backend_);
        return true;
    }

private:
    plat::HeldNotes notes_{"veltrix-panel: "};  // first in, last out: after the screen
    term::Screen screen_;
    std::optional<term::TerminalBackend> backend_;
    std::optional<ui::BackendScope> scope_;
};

}  // namespace

std::unique_ptr<FrontEnd> OpenFrontEnd(std::string& reason) {
    auto frontEnd = std::make_unique<TerminalFrontEnd>();
    if (!frontEnd->Open(reason)) return nullptr;
    return frontEnd;
}
