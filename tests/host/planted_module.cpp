// A library someone left in a folder: loading it runs its constructor, which leaves a mark in
// the file $VX_PLANTED_MARK.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void leaveMark() {
    if (const char* mark = std::getenv("VX_PLANTED_MARK"); mark != nullptr) {
        if (std::FILE* f = std::fopen(mark, "w"); f != nullptr) std::fclose(f);
    }
}

}  // namespace
