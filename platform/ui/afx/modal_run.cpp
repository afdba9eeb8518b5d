#include "platform/ui/afx/modal_run.h"

#include "platform/ui/afx/wnd.h"
#include "platform/ui/modal_loop.h"

namespace afx {

// Also on the way out of an exception.
ModalRun::~ModalRun() { m_window.DestroyWindow(); }

INT_PTR ModalRun::run(HWND dialog) { return dialog != nullptr ? ::RunModalLoop(dialog) : -1; }

}  // namespace afx
