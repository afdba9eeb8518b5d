/*
 * Compiles VX_VERSION into one function, so callers never need the macro.
 */
#include "platform/sys/version.h"

namespace plat {

const char* productVersion() { return VX_VERSION; }

}  // namespace plat
