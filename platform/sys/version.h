// The product's version, one string for every program's --version.
#pragma once

namespace plat {

const char* productVersion();

}  // namespace plat
