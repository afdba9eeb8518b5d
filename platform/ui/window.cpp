// Windows: creation, destruction, messages sent, text, styles, relations, focus and painting.
#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/ui/backend.h"
#include "platform/ui/control_proc.h"
#include "platform/ui/core_state.h"
#include "platform/ui/dialog_navigation.h"

using namespace ui::detail;

namespace {

// The focused control was just hidden or disabled: the focus goes on to the next tab stop of its
// window, as Tab would take it, or nowhere when that window has none that can take it.
void passFocusOn() {
    // Callers change the style first, so the window losing the focus already counts as hidden or
    // disabled when the next stop is sought.
    const HWND lost = core().focus;
    SetFocus(tabStopAfter(topLevelOf(lost), lost));
}

// Tears down one window after its children. It does not unlink the window from its parent's list;
// DestroyWindow does that for the root of the tree.
void destroyTree(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w) return;
    // Walks a copy, because a WM_DESTROY handler may destroy a sibling and so change the list. A
    // handle that has gone stale meanwhile is skipped by the check above.
    for (HWND child : std::vector<HWND>(w->children)) destroyTree(child);
    SendMessage(hwnd, WM_DESTROY);
    // A window that owns this one (or any other) keeps going; owned popups stay, like their owner's
    // handle going stale in them.
    ui::backend().windowDestroyed(hwnd);
    // Timers and queued messages are dropped after WM_DESTROY, so those a handler adds while it
    // runs go too.
    core().timers.killAll(hwnd);
    dropMessagesFor(hwnd);
    // The focus is simply cleared: no WM_KILLFOCUS is sent and no other window gets it.
    if (core().focus == hwnd) core().focus = nullptr;
    // This comes last, since the handle must still name the window for the WM_DESTROY handler and
    // the backend call above. It frees the Window.
    windows().remove(hwnd);
}

}  // namespace

namespace ui {

// A null result means either that no handler was set or that the handle is stale.
WindowHandler* setWindowHandler(HWND hwnd, WindowHandler* handler) {
    Window* w = find(hwnd);
    if (!w) return nullptr;
    return std::exchange(w->handler, handler);
}

WindowHandler* windowHandler(HWND hwnd) {
    const Window* w = find(hwnd);
    return w ? w->handler : nullptr;
}

std::string windowClass(HWND hwnd) {
    const Window* w = find(hwnd);
    return w ? w->className : std::string();
}

RECT windowRect(HWND hwnd) {
    const Window* w = find(hwnd);
    return w ? w->rect : RECT{};
}

std::vector<HWND> topLevelWindows() { return windows().topLevel(); }

bool windowsDamaged() { return damagedWindow() != nullptr; }

// Looks at the changed flags, not the damaged ones, and searches down the tree until the first
// hit.
bool changedSincePainted(HWND hwnd) {
    const Window* w = find(hwnd);
    if (!w) return false;
    if (w->changed) return true;
    return std::any_of(w->children.begin(), w->children.end(), changedSincePainted);
}

std::vector<HWND> childWindows(HWND hwnd) {
    const Window* w = find(hwnd);
    return w ? w->children : std::vector<HWND>{};
}

bool isMessageBox(HWND hwnd) {
    const Window* w = find(hwnd);
    return w && w->messageBox;
}

}  // namespace ui

namespace ui::detail {

// The fallback for windows without a control procedure and for messages that a control leaves
// alone. Messages not listed here return 0.
LRESULT defaultProc(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT: {
            // The same text again changes nothing on the screen (pages set all their fields every
            // second).
            const std::string_view text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            if (text == w.text) return TRUE;
            w.text = text;
            invalidate(w.handle);
            return TRUE;
        }
        // wParam is the buffer size with room for the terminator; the result is the number of
        // bytes copied without it.
        case WM_GETTEXT:
            return copyText(w.text, reinterpret_cast<char*>(lParam), wParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w.text.size());
        case WM_PAINT: {
            // A hidden window is not drawn and keeps its changed flag, as nothing of the change
            // has been shown yet.
            if (!IsWindowVisible(w.handle)) return 0;
            backend().paint(w.handle);
            // The window is drawn with its descendants: their damage and changes are painted.
            w.changed = false;
            // Walks all descendants with a list of handles instead of recursion. Clearing their
            // damage keeps them from being painted a second time on their own.
            std::vector<HWND> pending(w.children);
            while (!pending.empty()) {
                Window* c = find(pending.back());
                pending.pop_back();
                if (!c) continue;
                c->damaged = false;
                c->changed = false;
                pending.insert(pending.end(), c->children.begin(), c->children.end());
            }
            return 0;
        }
        case WM_CLOSE:
            // This frees w, so nothing may use the reference afterwards.
            DestroyWindow(w.handle);
            return 0;
        default:
            return 0;
    }
}

}  // namespace ui::detail

HWND CreateWindow(std::string_view className, std::string_view text, DWORD style, int x, int y,
                  int cx, int cy, HWND parent, int id) {
    // A null parent passes here and gives a top-level window without an owner; only a child must
    // have a parent.
    if (parent && !find(parent)) return nullptr;
    if ((style & WS_CHILD) && !parent) return nullptr;
    auto window = std::make_unique<Window>();
    window->className = std::string(className);
    window->text = std::string(text);
    window->style = style;
    window->id = id;
    window->parent = parent;
    // The size is turned into edges: x 10 with cx 50 gives left 10 and right 60.
    window->rect = RECT{x, y, x + cx, y + cy};
    window->proc = makeControlProc(className, style);
    Window& w = windows().add(std::move(window));
    // Only a child joins the parent's list. An owned top-level window just records its owner in
    // parent, and so is not destroyed along with it.
    if (Window* p = find(parent); p && (style & WS_CHILD)) p->children.push_back(w.handle);
    invalidate(w.handle);
    ui::backend().windowCreated(w.handle);
    SendMessage(w.handle, WM_CREATE);
    // A window may be destroyed while it handles WM_CREATE; the caller then gets null instead of a
    // stale handle.
    return IsWindow(w.handle) ? w.handle : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w) return FALSE;
    // Unlinks the window before the teardown, so the parent no longer lists it while WM_DESTROY is
    // handled. For a top-level window parent is the owner, which has no entry to remove.
    if (Window* p = find(w->parent); p && w->isChild()) std::erase(p->children, hwnd);
    destroyTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return find(hwnd) ? TRUE : FALSE; }

// Calls the procedure directly and returns its result. A stale handle gives 0, which a caller
// cannot tell from a real result of 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w) return 0;
    if (w->handler) return w->handler->windowProc(hwnd, message, wParam, lParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Passes over the handler on purpose: a handler calls this for what it does not handle, and going
// through SendMessage would call that handler again without end.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w) return 0;
    if (w->proc) return w->proc->handle(*w, message, wParam, lParam);
    return defaultProc(*w, message, wParam, lParam);
}

HWND GetDlgItem(HWND dialog, int id) {
    const Window* w = find(dialog);
    if (!w) return nullptr;
    // With duplicate ids the first in sibling order wins, and SetWindowPos can change that order.
    for (HWND c : w->children)
        if (find(c)->id == id) return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    const Window* w = find(hwnd);
    return w ? w->id : 0;
}

HWND GetParent(HWND hwnd) {
    const Window* w = find(hwnd);
    // The owner of a top-level window may be gone already, so the stored handle is checked before
    // it is given out.
    return w && IsWindow(w->parent) ? w->parent : nullptr;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    const Window* w = find(hwnd);
    if (!w) return nullptr;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER) return w->isChild() ? nullptr : GetParent(hwnd);
    if (relation != GW_HWNDNEXT && relation != GW_HWNDPREV) return nullptr;
    // Top-level windows have no sibling list, so one is built. It is a named local because
    // siblings may refer to it until the function returns.
    const std::vector<HWND> topLevel = w->isChild() ? std::vector<HWND>{} : windows().topLevel();
    const std::vector<HWND>& siblings = w->isChild() ? find(w->parent)->children : topLevel;
    const auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    // The ends do not wrap: among A, B, C the next of B is C, while the next of C and the previous
    // of A are null.
    if (relation == GW_HWNDNEXT) return it + 1 < siblings.end() ? *(it + 1) : nullptr;
    return it > siblings.begin() ? *(it - 1) : nullptr;
}

HWND GetActiveWindow() {
    const std::vector<HWND> tops = windows().topLevel();
    // The list is in creation order, so searching from the back finds the newest window that is
    // visible and enabled.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (IsWindowVisible(*it) && IsWindowEnabled(*it)) return *it;
    return nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    // The walk ends at the first top-level window, so an owned popup is not a child of its owner,
    // and a window is not a child of itself.
    for (const Window* w = find(hwnd); w && w->isChild(); w = find(w->parent))
        if (w->parent == parent) return TRUE;
    return FALSE;
}

BOOL SetWindowText(HWND hwnd, std::string_view text) {
    if (!find(hwnd)) return FALSE;
    // WM_SETTEXT carries a pointer to a terminated string, which a string_view does not promise.
    // The copy adds the terminator and lives until the send returns.
    const std::string copy(text);
    return static_cast<BOOL>(
        SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str())));
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
    // A negative size would become a huge WPARAM and lift the limit on the copy.
    if (size <= 0) return 0;
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH)); }

std::string GetWindowText(HWND hwnd) {
    // One extra byte leaves room for the terminator, and the resize then cuts it off: "abc" needs
    // 4 bytes and 3 are kept. A stale handle ends as an empty text.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL SetDlgItemText(HWND dialog, int id, std::string_view text) {
    return SetWindowText(GetDlgItem(dialog, id), text);
}

LONG_PTR GetWindowLong(HWND hwnd, int index) {
    const Window* w = find(hwnd);
    if (!w) return 0;
    if (index == GWL_STYLE) return static_cast<LONG_PTR>(w->style);
    if (index == GWL_ID) return w->id;
    return 0;
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    Window* w = find(hwnd);
    if (!w) return 0;
    // Read before the write, for the result and for the comparison below. An unsupported index
    // gives 0 and changes nothing.
    const LONG_PTR previous = GetWindowLong(hwnd, index);
    if (index == GWL_STYLE) {
        // The kind of a window stays what it was created as.
        w->style = (static_cast<DWORD>(value) & ~WS_CHILD) | (w->style & WS_CHILD);
        // The backend hears only of a style that really differs; a new id is not reported to it.
        if (static_cast<LONG_PTR>(w->style) != previous) ui::backend().windowChanged(hwnd);
    } else if (index == GWL_ID) {
        w->id = static_cast<int>(value);
    }
    return previous;
}

BOOL ModifyStyle(HWND hwnd, DWORD remove, DWORD add) {
    Window* w = find(hwnd);
    if (!w) return FALSE;
    // add is applied last, so a bit named in both remove and add ends up set.
    const DWORD style = (w->style & ~remove) | add;
    if (style == w->style) return FALSE;
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = find(hwnd);
    if (!w) return FALSE;
    // Looks at the window's own bit only, unlike IsWindowVisible: a shown child of a hidden parent
    // counts as visible here.
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    // Nothing changes, so no WM_SHOWWINDOW is sent and the focus stays.
    if (show == wasVisible) return wasVisible;
    ModifyStyle(hwnd, show ? 0 : WS_VISIBLE, show ? WS_VISIBLE : 0);
    // Hiding a container also takes the focus from a control inside it, hence the test for
    // descendants.
    if (!show && core().focus && (core().focus == hwnd || IsChild(hwnd, core().focus)))
        passFocusOn();
    SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE);
    return wasVisible;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = find(hwnd);
    if (!w) return FALSE;
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // The two values have opposite senses: enabling an enabled window compares false with false
    // and returns early.
    if (wasDisabled == !enable) return wasDisabled;
    ModifyStyle(hwnd, enable ? WS_DISABLED : 0, enable ? 0 : WS_DISABLED);
    // Runs after the style change and before WM_ENABLE, so a handler of that message already finds
    // the focus moved on.
    if (!enable && core().focus && (core().focus == hwnd || IsChild(hwnd, core().focus)))
        passFocusOn();
    SendMessage(hwnd, WM_ENABLE, enable);
    return wasDisabled;
}

BOOL IsWindowVisible(HWND hwnd) {
    const Window* w = find(hwnd);
    if (!w) return FALSE;
    // Climbs from child to container and stops at the top-level window; a hidden owner does not
    // count.
    for (; w; w = w->isChild() ? find(w->parent) : nullptr)
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    const Window* w = find(hwnd);
    // Containers are not asked: a control in a disabled dialog still counts as enabled.
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd) {
    const HWND previous = core().focus;
    if (hwnd && !find(hwnd)) return previous;
    if (previous == hwnd) return previous;
    // Stored before any message goes out, so a handler that calls GetFocus already sees the new
    // window.
    core().focus = hwnd;
    // The top-level window remembers its last focused control. When the focus is cleared there is
    // no top window to find, and the memory stays as it was.
    if (Window* top = find(topLevelOf(hwnd))) top->lastFocus = hwnd;
    // The loser is told first, then the winner. Either may be destroyed by a handler in between,
    // and the calls below do nothing for a stale handle.
    if (IsWindow(previous)) {
        invalidate(previous);
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd));
    }
    if (hwnd) {
        invalidate(hwnd);
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous));
    }
    return previous;
}

// Filters the stored handle, so the caller gets null rather than a window that is gone.
HWND GetFocus() { return IsWindow(core().focus) ? core().focus : nullptr; }

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy) {
    Window* w = find(hwnd);
    if (!w) return FALSE;
    w->rect = RECT{x, y, x + cx, y + cy};
    invalidate(hwnd);
    ui::backend().windowChanged(hwnd);
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = find(hwnd);
    if (!w) return FALSE;
    // Top-level windows skip the reordering whatever insertAfter says, and so does a window named
    // as its own insertAfter; the move and resize below still apply.
    if (!(flags & SWP_NOZORDER) && w->isChild() && insertAfter != hwnd) {
        std::vector<HWND>& siblings = find(w->parent)->children;
        // Checked before the list is touched, so a failure leaves the order as it was.
        if (insertAfter != HWND_TOP &&
            std::find(siblings.begin(), siblings.end(), insertAfter) == siblings.end())
            return FALSE;
        // Removal comes first because it shifts the positions: to put A after C in A, B, C, the
        // list becomes B, C, and A then goes in at the end.
        std::erase(siblings, hwnd);
        const auto at = insertAfter == HWND_TOP
                            ? siblings.begin()
                            : std::find(siblings.begin(), siblings.end(), insertAfter) + 1;
        siblings.insert(at, hwnd);
        ui::backend().windowChanged(hwnd);
    }
    const RECT r = w->rect;
    // Each flag swaps the caller's values for the present ones. MoveWindow runs even with both
    // flags set, so the window is invalidated in any case.
    if (flags & SWP_NOMOVE) x = r.left, y = r.top;
    if (flags & SWP_NOSIZE) cx = r.right - r.left, cy = r.bottom - r.top;
    return MoveWindow(hwnd, x, y, cx, cy);
}

// The rectangle and the erase flag are ignored: the whole window is marked. It uses requestPaint,
// not invalidate, so changedSincePainted is unaffected.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
    if (!find(hwnd)) return FALSE;
    requestPaint(hwnd);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w) return FALSE;
    if (w->damaged) {
        // Cleared before painting, so damage to this window that arises during WM_PAINT is kept
        // for the next round.
        w->damaged = false;
        SendMessage(hwnd, WM_PAINT);
    }
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT*, void*, UINT flags) {
    Window* w = find(hwnd);
    if (!w) return FALSE;
    if (flags & RDW_INVALIDATE) {
        requestPaint(hwnd);
        if (flags & RDW_ALLCHILDREN)
            for (HWND c : w->children)
                RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
    return TRUE;
}
