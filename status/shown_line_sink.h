// Where a decoder hands each line it shows: a text block or a list box row, as the caller needs.
#pragma once

#include <functional>
#include <string>

using ShownLineSink = std::function<void(const std::string& line)>;
