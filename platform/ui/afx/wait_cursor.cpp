/*
 * Pairs BeginWaitCursor with EndWaitCursor on the application object, so nested scopes add up.
 */
#include "platform/ui/afx/wait_cursor.h"

#include <cassert>

#include "platform/ui/afx/win_app.h"

CWaitCursor::CWaitCursor() {
    assert(AfxGetApp() != nullptr);
    AfxGetApp()->BeginWaitCursor();
}

CWaitCursor::~CWaitCursor() { AfxGetApp()->EndWaitCursor(); }
