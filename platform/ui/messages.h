// Window messages, notification codes and control messages of the windowing core.
//
// Notifications of controls reach their parent as WM_COMMAND with the control id in
// LOWORD(wParam), the code in HIWORD(wParam) and the control's handle in lParam; the tab strip
// notifies with WM_NOTIFY (lParam: an NMHDR*).
#pragma once

#include "platform/ui/win_types.h"

// General window messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;  // lParam: const char*; returns TRUE
inline constexpr UINT WM_GETTEXT =
    0x000D;  // wParam: buffer size, lParam: char*; returns length copied
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;  // wParam: TRUE when shown
// To a dialog: wParam the control to focus (lParam TRUE), as the keyboard focuses it: an edit's
// text selected.
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_GETDLGCODE = 0x0087;  // returns DLGC_* flags
inline constexpr UINT WM_KEYDOWN = 0x0100;     // wParam: VK_* code, lParam: KEYMOD_* flags
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;     // wParam: the character (a byte of the text)
inline constexpr UINT WM_SYSCHAR = 0x0106;  // Alt+character: wParam the character
inline constexpr UINT WM_INITDIALOG =
    0x0110;  // wParam: control to focus, lParam: creation parameter
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;        // wParam: timer id, lParam: the TIMERPROC
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;  // lParam: see "Clicks" below
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;  // wParam: notches, up positive; lParam: as a click
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// Clicks: the backend hit-tests and posts WM_LBUTTONDOWN/UP/DBLCLK to the control under the
// pointer. For list boxes, combo boxes (their dropped list) and tab strips lParam is the index of
// the row or item clicked, -1 for the control itself; for edits the byte before which the
// character under the pointer stands (-1: past the text). WM_LBUTTONUP goes to the control the
// press went to, lParam RELEASED_ELSEWHERE when the release was not over it.
inline constexpr LPARAM RELEASED_ELSEWHERE = -2;

// Key modifier flags carried in lParam of WM_KEYDOWN.
inline constexpr LPARAM KEYMOD_SHIFT = 0x1;
inline constexpr LPARAM KEYMOD_CTRL = 0x2;
inline constexpr LPARAM KEYMOD_ALT = 0x4;
// lParam of WM_CHAR: the character is part of pasted text, not a key typed.
inline constexpr LPARAM CHAR_PASTED = 0x8;

// Virtual key codes the backends send.
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;  // Alt
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;  // Page Up
inline constexpr UINT VK_NEXT = 0x22;   // Page Down
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F4 = 0x73;
// A letter's key is its capital's code: 'A'.

// WM_GETDLGCODE results: which keys a control keeps for itself and what kind it is.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;  // Enter and Esc too
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// Button notifications and messages.
inline constexpr WORD BN_CLICKED = 0;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;  // wParam: BST_*; no notification
inline constexpr UINT BM_CLICK = 0x00F5;     // as if the user clicked it
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;

// Edit notifications and messages.
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr UINT EM_GETSEL = 0x00B0;  // returns the selection: LOWORD start, HIWORD end
// wParam: the selection's start (-1: none, the caret stays), lParam: its end, where the caret
// goes (-1: the end of the text); (0, -1) selects everything.
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;  // wParam: the limit in characters, 0 for none
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
inline constexpr UINT EM_SETREADONLY = 0x00CF;  // wParam: TRUE or FALSE
// The caret's position: one end of the selection.
inline constexpr UINT EM_GETCARET = WM_USER + 0x301;

// Static control messages: the icon or bitmap resource id of an SS_ICON/SS_BITMAP picture.
inline constexpr UINT STM_SETIMAGE = 0x0172;  // wParam: resource id; returns the previous one
inline constexpr UINT STM_GETIMAGE = 0x0173;

// Combo box (drop-down list) notifications and messages.
inline constexpr LRESULT CB_ERR = -1;
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_ADDSTRING = 0x0143;  // lParam: const char*; returns the new index
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETLBTEXT =
    0x0148;  // wParam: index, lParam: char* of CB_GETLBTEXTLEN + 1 bytes
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_SETCURSEL = 0x014E;     // wParam: index (-1: none); no notification
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;  // wParam: TRUE to drop the list
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;

// List box notifications and messages.
inline constexpr LRESULT LB_ERR = -1;
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
inline constexpr UINT LB_ADDSTRING = 0x0180;  // lParam: const char*; returns the new index
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETCURSEL = 0x0186;  // wParam: index (-1: none); no notification
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT =
    0x0189;  // wParam: index, lParam: char* of LB_GETTEXTLEN + 1 bytes
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_SETTABSTOPS = 0x0192;  // wParam: count, lParam: const int* (dialog units)
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
// The tab stops of a list box: wParam the room of the int array at lParam; returns the count.
inline constexpr UINT LB_GETTABSTOPS = WM_USER + 0x301;

// Progress bar messages (range 0 to 100).
inline constexpr UINT PBM_SETPOS = WM_USER + 2;  // returns the previous position
inline constexpr UINT PBM_GETPOS = WM_USER + 8;

// Tab strip notifications (WM_NOTIFY codes) and messages.
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
inline constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);  // return TRUE to keep the tab
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCM_GETITEMCOUNT = 0x1304;
inline constexpr UINT TCM_GETITEM = 0x1305;  // wParam: index, lParam: TCITEM*
inline constexpr UINT TCM_INSERTITEM =
    0x1307;  // wParam: index, lParam: const TCITEM*; returns the index
inline constexpr UINT TCM_DELETEALLITEMS = 0x1309;
inline constexpr UINT TCM_GETCURSEL = 0x130B;
inline constexpr UINT TCM_SETCURSEL = 0x130C;  // no notification; returns the previous one

// Standard control and command ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDC_STATIC = -1;
// The Apply button of a property sheet: the framework makes it, the scripted user reads it.
inline constexpr int ID_APPLY_NOW = 0x3021;

// Message box types and the id of its text.
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONSTOP = 0x0010;
inline constexpr UINT MB_ICONHAND = MB_ICONSTOP;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;
inline constexpr UINT MB_ICONMASK = 0x00F0;
inline constexpr int IDC_MSGBOX_TEXT = 0xFFFF;
inline constexpr int IDC_MSGBOX_ICON = 0xFFFE;

// Stock icons (resource ids of the core), shown by message boxes.
inline constexpr int IDI_HAND = 32513;
inline constexpr int IDI_QUESTION = 32514;
inline constexpr int IDI_EXCLAMATION = 32515;
inline constexpr int IDI_ASTERISK = 32516;
