// The process's windows: one Window per handle, with what every window has in common. The
// behaviour of a class (a control's state and messages) lives in its ControlProc.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace ui::detail {

class ControlProc;

struct Window {
    HWND handle = nullptr;
    std::string className;
    std::string text;
    DWORD style = 0;
    int id = 0;
    HWND parent = nullptr;  // the container of a child, the owner of a top-level window
    RECT rect;
    WindowHandler* handler = nullptr;
    std::unique_ptr<ControlProc> proc;
    std::vector<HWND> children;  // creation order
    bool damaged = false;
    bool changed = false;  // its state changed since it was last painted
    int templateId = 0;
    bool messageBox = false;
    bool dialogEnded = false;
    INT_PTR dialogResult = 0;
    HWND lastFocus = nullptr;  // of a top-level window: where its focus was last, to return there

    bool isChild() const { return (style & WS_CHILD) != 0; }
};

class WindowTable {
public:
    // Takes the window, gives it a new handle; returns it.
    Window& add(std::unique_ptr<Window> window);
    Window* find(HWND hwnd) const;
    void remove(HWND hwnd);
    // Every window in creation order (parents come before their children).
    std::vector<HWND> all() const;
    std::vector<HWND> topLevel() const;
    // The first damaged window in creation order, null for none.
    HWND firstDamaged() const;

private:
    std::map<std::uintptr_t, std::unique_ptr<Window>> windows_;
    std::uintptr_t nextHandle_ = 0x100;
};

WindowTable& windows();
Window* find(HWND hwnd);

// The top-level window that contains hwnd (hwnd itself when it is one); null for a stale handle.
HWND topLevelOf(HWND hwnd);

// Sends WM_COMMAND (code, the window's id, its handle) to the window's parent.
void notifyParent(const Window& w, WORD code);
// Marks the window damaged, to be painted when the loop goes idle: its state changed.
void invalidate(HWND hwnd);
// Marks the window damaged without a change of its own: a repaint asked for.
void requestPaint(HWND hwnd);
// The first damaged window, parents before children (a parent's paint covers its children), null
// when none is. Cheap while nothing was damaged since a look found none: idle loops ask often.
HWND damagedWindow();

}  // namespace ui::detail
