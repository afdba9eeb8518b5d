/*
 * Throws exceptions by pointer, with Delete freeing only those made with new.
 */
#include "platform/ui/afx/exception.h"

void CException::Delete() {
    if (m_bAutoDelete) delete this;
}

void AfxThrowMemoryException() {
    static CMemoryException outOfMemory;
    throw &outOfMemory;
}

void AfxThrowUserException() { throw new CUserException; }
