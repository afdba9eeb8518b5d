// The framework's exceptions.
//
// They are thrown as pointers, and whoever catches one calls Delete() on it:
//     try { ... } catch (CException* e) { e->Delete(); return 0; }
// AfxThrowMemoryException throws one preallocated CMemoryException (memory is what is missing),
// whose Delete() therefore frees nothing. AfxThrowUserException throws a CUserException: the
// user has been told already (a failed data exchange) and the operation is abandoned.
//
// The framework translates std::bad_alloc into a CMemoryException where control comes back from
// a message handler, so that the exported functions' guards see the framework's exception.
#pragma once

class CException {
public:
    CException(const CException&) = delete;
    CException& operator=(const CException&) = delete;
    virtual ~CException() = default;

    // Frees the exception unless it is a preallocated one.
    void Delete();

protected:
    explicit CException(bool autoDelete) : m_bAutoDelete(autoDelete) {}

private:
    bool m_bAutoDelete;
};

class CMemoryException final : public CException {
public:
    CMemoryException() : CException(false) {}
};

class CUserException final : public CException {
public:
    CUserException() : CException(true) {}
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowUserException();
