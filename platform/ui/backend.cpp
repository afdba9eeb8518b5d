// Selection of the backend, and the input the backends feed.
#include "platform/ui/backend.h"

#include <utility>

#include "platform/ui/control_proc.h"
#include "platform/ui/core_state.h"
#include "platform/ui/headless_backend.h"
#include "platform/ui/window_table.h"

namespace ui {

namespace {

// Null stands for the headless backend. The pointer does not own its object: whoever installs a
// backend keeps it alive until another takes its place.
Backend* installed = nullptr;

}  // namespace

Backend& backend() { return installed ? *installed : headless(); }

// Hands back the raw previous pointer, null included, so that BackendScope can restore exactly
// what it found; nested scopes must therefore end in reverse order.
Backend* setBackend(Backend* b) { return std::exchange(installed, b); }

bool acceptsInput(HWND hwnd) {
    if (!IsWindowVisible(hwnd)) return false;
    // Climbs from the window itself through its containers and stops after the first that is not a
    // child. An enabled button on a disabled page is refused, while a disabled parent of a
    // top-level window does not count here.
    for (const detail::Window* w = detail::find(hwnd); w;
         w = w->isChild() ? detail::find(w->parent) : nullptr)
        if (w->style & WS_DISABLED) return false;
    return true;
}

void postKey(UINT virtualKey, LPARAM modifiers) {
    detail::postInput(nullptr, WM_KEYDOWN, virtualKey, modifiers);
}

// The cast keeps codes above 127 positive: where char is signed, byte 0xE9 would otherwise widen
// to a huge WPARAM instead of 233.
void postChar(char ch) { detail::postInput(nullptr, WM_CHAR, static_cast<unsigned char>(ch), 0); }

void postPastedChar(char ch) {
    detail::postInput(nullptr, WM_CHAR, static_cast<unsigned char>(ch), CHAR_PASTED);
}

void postAltChar(char ch) {
    detail::postInput(nullptr, WM_SYSCHAR, static_cast<unsigned char>(ch), KEYMOD_ALT);
}

bool postPress(HWND hwnd, LPARAM item, bool second) {
    if (!acceptsInput(hwnd)) return false;
    const std::string kind = windowClass(hwnd);
    const bool takesDoubleClicks = detail::sameClassName(kind, WC_BUTTON) ||
                                   detail::sameClassName(kind, WC_EDIT) ||
                                   detail::sameClassName(kind, WC_LISTBOX);
    detail::postInput(hwnd, second && takesDoubleClicks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, 0,
                      item);
    return true;
}

void postRelease(HWND hwnd, LPARAM item) { detail::postInput(hwnd, WM_LBUTTONUP, 0, item); }

bool postWheel(HWND hwnd, LPARAM item, int notches) {
    if (!acceptsInput(hwnd)) return false;
    detail::postInput(hwnd, WM_MOUSEWHEEL, static_cast<WPARAM>(notches), item);
    return true;
}

namespace {

bool postWholeClick(HWND hwnd, LPARAM item, bool second) {
    if (!postPress(hwnd, item, second)) return false;
    postRelease(hwnd, item);
    return true;
}

}  // namespace

bool postClick(HWND hwnd, LPARAM item) { return postWholeClick(hwnd, item, false); }

bool postDoubleClick(HWND hwnd, LPARAM item) {
    return postWholeClick(hwnd, item, false) && postWholeClick(hwnd, item, true);
}

}  // namespace ui
