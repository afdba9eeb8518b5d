// CWaitCursor: the busy cursor for the lifetime of a scope, on every way out of it (returns and
// exceptions alike). Needs the application object (AfxGetApp()).
#pragma once

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
