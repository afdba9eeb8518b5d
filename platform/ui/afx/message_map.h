// Message maps: per-class tables that bind a control's notification to a handler.
//
// Each entry names a notification code and a control id and points at a handler member of the
// class, void OnX(): the notifications the framework routes (BN_CLICKED, EN_CHANGE,
// CBN_SELCHANGE, LBN_DBLCLK, commands) carry nothing a handler needs besides their id. A class
// that has a map declares it with DECLARE_MESSAGE_MAP() in its body and writes it at the top of
// its .cpp:
//
//     BEGIN_MESSAGE_MAP(CMyPage, CPropertyPage)
//         ON_BN_CLICKED(1031, OnRun)
//         ON_EN_CHANGE(1007, OnChangeNumber1)
//     END_MESSAGE_MAP()
//
// A lookup walks from the object's own map to its base class's map and so on up to CWnd's:
// the first entry that matches wins, and what no map handles goes to the window's default
// procedure. Handlers are called through a small typed thunk, so a handler of the wrong type or
// of an unrelated class does not compile.
#pragma once

#include "platform/ui/window.h"

class CWnd;

struct AFX_MSGMAP_ENTRY {
    UINT nCode;                 // notification code (HIWORD of WM_COMMAND's wParam)
    UINT nID;                   // control id (LOWORD)
    void (*pfn)(CWnd& target);  // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for CWnd's
    const AFX_MSGMAP_ENTRY* lpEntries;
};

namespace afx {

// Calls Handler on the object, which the map's lookup found to be a T.
template <class T, void (T::*Handler)()>
void invokeHandler(CWnd& target) {
    (static_cast<T&>(target).*Handler)();
}

// The first entry of map or of its bases that matches (code, id); null when none does.
const AFX_MSGMAP_ENTRY* findMessageEntry(const AFX_MSGMAP* map, UINT code, UINT id);

}  // namespace afx

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                             \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }      \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                      \
        using ThisClass [[maybe_unused]] = theClass; /* unused by a map without entries */ \
        using TheBaseClass = baseClass;                                                    \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                          \
    { 0, 0, nullptr }                                                              \
    }                                                                              \
    ;                                                                              \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
    return &map;                                                                   \
    }

#define ON_CONTROL(code, id, memberFxn)              \
    {static_cast<UINT>(code), static_cast<UINT>(id), \
     &::afx::invokeHandler<ThisClass, &ThisClass::memberFxn>},
#define ON_COMMAND(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
