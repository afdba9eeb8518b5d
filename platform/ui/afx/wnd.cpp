#include "platform/ui/afx/wnd.h"

#include <new>

#include "platform/ui/afx/data_exchange.h"
#include "platform/ui/afx/exception.h"
#include "platform/ui/afx/temporary_wrappers.h"
#include "platform/ui/dialog_navigation.h"

namespace {

bool isKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR ||
           message == WM_SYSCHAR;
}

}  // namespace

// Walks from the most derived map to its bases, so a class's entry wins over a base entry with the
// same code and id. A null pfn ends a table, and a null map or pfnGetBaseMap ends the chain.
const AFX_MSGMAP_ENTRY* afx::findMessageEntry(const AFX_MSGMAP* map, UINT code, UINT id) {
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn != nullptr; ++e) {
            if (e->nCode == code && e->nID == id) return e;
        }
    }
    return nullptr;
}

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    // The lone entry is the terminator: CWnd itself maps no commands and has no base map.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::~CWnd() { Detach(); }

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    if (!::IsWindow(hwnd)) return nullptr;
    // The cast also gives null for a window whose handler is not a CWnd.
    return dynamic_cast<CWnd*>(ui::windowHandler(hwnd));
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    if (CWnd* permanent = FromHandlePermanent(hwnd)) return permanent;
    auto& wrapper = afx_detail::temporaryWrappers()[hwnd];
    if (!wrapper) {
        wrapper = std::make_unique<CWnd>();
        wrapper->m_hWnd = hwnd;
    }
    return wrapper.get();
}

std::map<HWND, std::unique_ptr<CWnd>>& afx_detail::temporaryWrappers() {
    static auto* map = new std::map<HWND, std::unique_ptr<CWnd>>;
    return *map;
}

void CWnd::deleteTemporaries() { afx_detail::temporaryWrappers().clear(); }

CWnd* CWnd::GetDlgItem(int id) const {
    HWND child = ::GetDlgItem(m_hWnd, id);
    if (child == nullptr) return nullptr;
    if (CWnd* permanent = FromHandlePermanent(child)) return permanent;
    auto& wrapper = m_childWrappers[child];
    if (!wrapper) {
        wrapper = std::make_unique<CWnd>();
        wrapper->m_hWnd = child;
    }
    return wrapper.get();
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

BOOL CWnd::Attach(HWND hwnd) {
    if (m_hWnd != nullptr || !::IsWindow(hwnd) || ui::windowHandler(hwnd) != nullptr) return FALSE;
    m_hWnd = hwnd;
    ui::setWindowHandler(hwnd, this);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    // The comparison matters for wrappers: their Detach must leave the handler of another object
    // in place.
    if (hwnd != nullptr && ui::windowHandler(hwnd) == this) ui::setWindowHandler(hwnd, nullptr);
    m_hWnd = nullptr;
    m_childWrappers.clear();
    return hwnd;
}

BOOL CWnd::DestroyWindow() {
    // WM_DESTROY detaches this object on the way.
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::UpdateData(BOOL save) {
    CDataExchange dx(this, save);
    // Only a CUserException counts as a failed validation; other exceptions pass through to the
    // caller.
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::PreTranslateInput(MSG* msg) {
    if (!isKeyMessage(msg->message)) return FALSE;
    return ::IsDialogMessage(m_hWnd, msg);
}

LRESULT CWnd::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A dialog made by the core hands its handle over with its first message.
    if (m_hWnd == nullptr) m_hWnd = hwnd;
    // The window's end detaches this object, whether or not its handler throws.
    struct DetachOnDestroy {
        CWnd& wnd;
        bool destroying;
        ~DetachOnDestroy() {
            if (destroying) wnd.Detach();
        }
    } detach{*this, message == WM_DESTROY};
    try {
        return WindowProc(message, wParam, lParam);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && OnCommand(wParam, lParam)) return 0;
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result)) return result;
    }
    return Default(message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    // The high word holds the notification code and the low word the control id: a click on OK
    // arrives as code 0 with IDOK.
    const AFX_MSGMAP_ENTRY* entry =
        afx::findMessageEntry(GetMessageMap(), HIWORD(wParam), LOWORD(wParam));
    if (entry == nullptr) return FALSE;
    entry->pfn(*this);
    return TRUE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    (void)wParam;
    (void)lParam;
    (void)result;
    return FALSE;
}
