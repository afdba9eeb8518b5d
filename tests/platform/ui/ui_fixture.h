// A test of the windowing core: virtual time, a host window, and nothing left behind.
#pragma once

#include <gtest/gtest.h>

#include "platform/sys/virtual_clock.h"
#include "platform/ui/headless_backend.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/resource.h"
#include "platform/ui/window.h"
#include "tests/support/ui/core_hooks.h"

namespace ui::test {

class UiTest : public ::testing::Test {
protected:
    UiTest() : scope_(clock_) {
        host_ = CreateWindow("VxHost", "Host", WS_VISIBLE, 0, 0, 400, 300, nullptr, 0);
        flush();
    }
    // Dispatches what is queued or due now (paints included), without letting time pass.
    static void flush() {
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) DispatchMessage(&msg);
    }
    ~UiTest() override {
        // A test's handlers are gone by now: the windows it left go without them.
        for (HWND h : topLevelWindows()) {
            setWindowHandler(h, nullptr);
            DestroyWindow(h);
        }
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
        }
        headless().resetPaintCounts();
        setMessageFilter(nullptr);
        setIdleHandler(nullptr);
    }

    plat::VirtualClock clock_;
    plat::ClockScope scope_;
    HWND host_ = nullptr;
};

// A control of a test template.
inline ControlTemplate control(int id, const char* className, const char* text, DWORD style,
                               int x = 0, int y = 0, int cx = 40, int cy = 14) {
    ControlTemplate c;
    c.id = id;
    c.className = className;
    c.text = text;
    c.style = style;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    return c;
}

inline DialogTemplate dialogTemplate(int id, const char* caption,
                                     std::vector<ControlTemplate> controls) {
    DialogTemplate d;
    d.id = id;
    d.caption = caption;
    d.cx = 180;
    d.cy = 120;
    d.controls = std::move(controls);
    return d;
}

// A handler that forwards to a lambda and to the built-in procedure for the rest.
class LambdaHandler final : public WindowHandler {
public:
    using Fn = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
    explicit LambdaHandler(Fn fn) : fn_(std::move(fn)) {}
    LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        LRESULT result = 0;
        if (fn_(hwnd, message, wParam, lParam, result)) return result;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

private:
    Fn fn_;
};

}  // namespace ui::test
