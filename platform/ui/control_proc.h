// The built-in behaviour of a window class: each control kind is one ControlProc that keeps the
// control's state and answers its messages; what it does not handle goes to defaultProc.
#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/window_table.h"

namespace ui::detail {

class ControlProc {
public:
    virtual ~ControlProc() = default;
    virtual LRESULT handle(Window& w, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// What every window does: text, paint, close, and nothing for the rest.
LRESULT defaultProc(Window& w, UINT message, WPARAM wParam, LPARAM lParam);
// The procedure of a class name, null for a plain window.
std::unique_ptr<ControlProc> makeControlProc(std::string_view className, DWORD style);
// Class names compare without regard to case.
bool sameClassName(std::string_view a, std::string_view b);
// Copies text into a caller's buffer of size bytes (terminated); returns the bytes copied.
LRESULT copyText(const std::string& text, char* buffer, std::size_t size);

}  // namespace ui::detail
