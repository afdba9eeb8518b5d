// What the terminal database says of a terminal type, before the screen is opened on it:
// checkType(type, fd) tells whether terminfo knows the type and whether such a terminal can
// place the cursor, and keeps nothing (newterm on a type it does not know leaves memory behind).
//
// Its own namespace, in a file of its own: <term.h>, which it needs, declares a struct named like
// the backend's namespace.
#pragma once

namespace terminfo {

enum class TypeCheck { Usable, Unknown, CannotPlaceCursor };

TypeCheck checkType(const char* type, int fd);

}  // namespace terminfo
