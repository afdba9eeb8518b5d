// One modal run of a framework window (a dialog or a property sheet), shared by their DoModal.
//
// The core's loops are not made for exceptions passing through them, so an exception that a
// message handler throws during a run is held by the innermost run, which ends its loop; the
// run then destroys its window and throws the exception again from DoModal, where the caller
// (or the handler around the outer run) sees it. Outside any run an exception goes straight
// out of the handler. std::bad_alloc is turned into the framework's CMemoryException.
#pragma once

#include <exception>

#include "platform/ui/window.h"

class CWnd;

namespace afx {

class ModalRun {
public:
    explicit ModalRun(CWnd& window);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    // Runs the core's modal loop on dialog (the window of this run, just created; null when that
    // failed), destroys it and returns the end code, -1 without a window. Throws the exception
    // a handler threw meanwhile.
    INT_PTR run(HWND dialog);

    // Called by a handler's caller with the exception in flight; false outside any run.
    static bool holdException(std::exception_ptr exception);

private:
    CWnd& m_window;
    ModalRun* m_outer;
    std::exception_ptr m_exception;
};

}  // namespace afx
