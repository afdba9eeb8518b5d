/*
 * Owns the Window objects, hands out their handles and keeps the record of which windows wait to
 * be painted. find turns a handle into its object, and the rest of the core relies on its null
 * result to notice stale handles. invalidate and requestPaint mark damage and count it, and
 * damagedWindow uses that count to avoid needless searches.
 */
#include "platform/ui/window_table.h"

#include "platform/ui/control_proc.h"

namespace ui::detail {

Window& WindowTable::add(std::unique_ptr<Window> window) {
    // The counter only goes up, so a removed window's number is not handed out again.
    const std::uintptr_t key = nextHandle_++;
    window->handle = reinterpret_cast<HWND>(key);
    // Taken before the move, which leaves the pointer empty. The object itself stays where it is,
    // so the reference holds until remove.
    Window& w = *window;
    windows_.emplace(key, std::move(window));
    return w;
}

Window* WindowTable::find(HWND hwnd) const {
    const auto it = windows_.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return it == windows_.end() ? nullptr : it->second.get();
}

void WindowTable::remove(HWND hwnd) { windows_.erase(reinterpret_cast<std::uintptr_t>(hwnd)); }

// Returns a snapshot of handles, so a caller can destroy windows while going through it.
std::vector<HWND> WindowTable::all() const {
    std::vector<HWND> result;
    result.reserve(windows_.size());
    for (const auto& [key, w] : windows_) result.push_back(w->handle);
    return result;
}

HWND WindowTable::firstDamaged() const {
    for (const auto& [key, w] : windows_)
        if (w->damaged) return w->handle;
    return nullptr;
}

std::vector<HWND> WindowTable::topLevel() const {
    std::vector<HWND> result;
    for (const auto& [key, w] : windows_)
        if (!w->isChild()) result.push_back(w->handle);
    return result;
}

WindowTable& windows() {
    // Never destroyed: objects destroyed at exit (the application object, its wrappers) still
    // look their windows up.
    static auto* table = new WindowTable;
    return *table;
}

// Null is answered without a lookup, so callers can pass on a missing parent or focus as it is.
Window* find(HWND hwnd) { return hwnd ? windows().find(hwnd) : nullptr; }

HWND topLevelOf(HWND hwnd) {
    const Window* w = find(hwnd);
    while (w && w->isChild()) w = find(w->parent);
    return w ? w->handle : nullptr;
}

void notifyParent(const Window& w, WORD code) {
    // The id shares wParam with the code and keeps only its low 16 bits: id 5 with code 1 gives
    // 0x10005.
    SendMessage(w.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w.id), code),
                reinterpret_cast<LPARAM>(w.handle));
}

namespace {

// Damage only comes through invalidate(): while its count stays where a look found no damaged
// window, there is none.
std::uint64_t damageCount = 0;
// Starts unequal to the damage count, so the first call really searches.
std::uint64_t cleanAtCount = UINT64_MAX;

}  // namespace

void invalidate(HWND hwnd) {
    if (Window* w = find(hwnd)) {
        // Marks a change of state as well as damage; requestPaint alone asks for a repaint of
        // something that looks the same.
        w->changed = true;
        requestPaint(hwnd);
    }
}

void requestPaint(HWND hwnd) {
    if (Window* w = find(hwnd)) {
        w->damaged = true;
        // Every new mark must be counted: damage set without this would go unseen after a search
        // that found none.
        ++damageCount;
    }
}

HWND damagedWindow() {
    // If a search at count 7 finds nothing, later calls return at once until a new mark makes it
    // 8. A search that finds a window stores nothing, so the next call searches again.
    if (cleanAtCount == damageCount) return nullptr;
    if (HWND h = windows().firstDamaged()) return h;
    cleanAtCount = damageCount;
    return nullptr;
}

LRESULT copyText(const std::string& text, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return 0;
    // One byte is kept for the terminator: "hello" into 4 bytes gives "hel" and returns 3.
    const std::size_t n = std::min(text.size(), size - 1);
    text.copy(buffer, n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

}  // namespace ui::detail
