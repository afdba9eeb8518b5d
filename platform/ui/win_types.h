// Basic types of the windowing core, in the shapes the system's code expects.
//
// HWND is an opaque handle: a number that names a window while it exists and is never reused, so
// a stale handle is recognised (IsWindow) instead of reaching freed memory.
#pragma once

#include <cstdint>

struct HWND__;
using HWND = HWND__*;

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    return static_cast<WPARAM>(lo) | (static_cast<WPARAM>(hi) << 16);
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}

// A rectangle; window geometry is kept in dialog units (4 per average character width, 8 per
// character height), the units of the templates.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct POINT {
    int x = 0;
    int y = 0;
};

// One message of the thread's queue.
struct MSG {
    HWND hwnd = nullptr;  // null for a thread message
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;  // tick time (plat::clock().tickMs()) when it was posted or made
};

// The header of a WM_NOTIFY message (the tab strip's notifications).
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

// A tab strip item, for TCM_INSERTITEM (pszText read) and TCM_GETITEM (pszText filled, at most
// cchTextMax bytes with the terminator).
struct TCITEM {
    UINT mask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
};

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
