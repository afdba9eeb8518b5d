// Records every position given to a progress bar (PBM_SETPOS), in order, and the position each
// paint of the bar showed, and lets the bar's own procedure, or the handler that was there
// before, carry the message out.
#pragma once

#include <vector>

#include "platform/ui/window.h"

namespace diagtest {

class ProgressRecorder final : public ui::WindowHandler {
public:
    explicit ProgressRecorder(HWND progressBar)
        : bar_(progressBar), previous_(ui::setWindowHandler(progressBar, this)) {}
    ~ProgressRecorder() override {
        if (ui::windowHandler(bar_) == this) ui::setWindowHandler(bar_, previous_);
    }
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == PBM_SETPOS) positions.push_back(static_cast<int>(wParam));
        if (message == WM_PAINT) painted.push_back(positions.empty() ? 0 : positions.back());
        return previous_ != nullptr ? previous_->windowProc(hwnd, message, wParam, lParam)
                                    : DefWindowProc(hwnd, message, wParam, lParam);
    }

    std::vector<int> positions;
    std::vector<int> painted;

private:
    HWND bar_;
    ui::WindowHandler* previous_;
};

}  // namespace diagtest
