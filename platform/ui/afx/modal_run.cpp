#include "platform/ui/afx/modal_run.h"

#include <utility>

#include "platform/ui/afx/wnd.h"

namespace afx {

namespace {

ModalRun* innermost = nullptr;

}  // namespace

ModalRun::ModalRun(CWnd& window) : m_window(window), m_outer(innermost) { innermost = this; }

ModalRun::~ModalRun() {
    m_window.DestroyWindow();
    innermost = m_outer;
}

INT_PTR ModalRun::run(HWND dialog) {
    INT_PTR result = -1;
    if (dialog != nullptr && !m_exception) result = ::RunModalLoop(dialog);
    m_window.DestroyWindow();
    if (m_exception) std::rethrow_exception(std::exchange(m_exception, nullptr));
    return result;
}

bool ModalRun::holdException(std::exception_ptr exception) {
    if (innermost == nullptr) return false;
    if (!innermost->m_exception) innermost->m_exception = std::move(exception);
    ::EndDialog(innermost->m_window.m_hWnd, -1);
    return true;
}

}  // namespace afx
