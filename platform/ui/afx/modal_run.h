// One modal run of a framework window (a dialog or a property sheet), shared by their DoModal.
//
// An exception that a message handler throws during a run passes out of the core's loop, which
// leaves nothing of itself behind; the run destroys its window on the way, so DoModal lets the
// caller (or the handler around an outer run) see the exception as it was thrown. The framework
// turns std::bad_alloc into its CMemoryException where a handler returns (CWnd::windowProc).
#pragma once

#include "platform/ui/window.h"

class CWnd;

namespace afx {

class ModalRun {
public:
    explicit ModalRun(CWnd& window) : m_window(window) {}
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    // Runs the core's modal loop on dialog (the window of this run, just created; null when that
    // failed) and returns the end code, -1 without a window. The run's end destroys the window.
    INT_PTR run(HWND dialog);

private:
    CWnd& m_window;
};

}  // namespace afx
