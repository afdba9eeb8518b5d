/*
 * Loads the type's terminfo entry just long enough to look up one capability.
 */
#include "platform/term/terminal_type.h"

#include <curses.h>
#include <term.h>

namespace terminfo {

TypeCheck checkType(const char* type, int fd) {
    int found = 0;
    if (setupterm(type, fd, &found) != OK) return TypeCheck::Unknown;
    const char* cup = tigetstr("cup");
    // tigetstr returns null for an absent capability and -1 for a non-string one.
    const bool placesCursor = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
    del_curterm(cur_term);
    return placesCursor ? TypeCheck::Usable : TypeCheck::CannotPlaceCursor;
}

}  // namespace terminfo
