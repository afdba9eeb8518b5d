// Case-insensitive comparison of ASCII names (port names, registry key and value names), as
// Windows compares them; bytes outside ASCII compare as they are.
#pragma once

#include <string_view>

namespace plat {

bool equalsNoCase(std::string_view a, std::string_view b);
// Orders as Windows lists registry subkeys: by the upper-cased bytes.
bool lessNoCase(std::string_view a, std::string_view b);

}  // namespace plat
