/*
 * Fills the three lists by blocking modem reads while the dialog is being set up, then only waits
 * for input. A double click arrives through the message map and Space through PreTranslateMessage,
 * and both end in OnDblclkFlags.
 */
#include "status/debug_info_dialog.h"

#include "platform/ui/afx/message_box.h"
#include "platform/ui/key_help.h"
#include "platform/ui/messages.h"
#include "res/resource_ids.h"
#include "res/string_table.h"
#include "status/bit_definition_dialog.h"
#include "status/flags_list.h"
#include "status/line_info.h"

BEGIN_MESSAGE_MAP(CDbgInfo, CDialog)
ON_LBN_DBLCLK(IDC_FLAGS_LIST, OnDblclkFlags)
END_MESSAGE_MAP()

CDbgInfo::CDbgInfo(CWnd* parent) : CDialog(IDD_DBGINFO, parent) {}

BOOL CDbgInfo::OnInitDialog() {
    CDialog::OnInitDialog();
    const HWND line1 = ::GetDlgItem(m_hWnd, IDC_LINE1_LIST);
    const HWND line2 = ::GetDlgItem(m_hWnd, IDC_LINE2_LIST);
    const HWND flags = ::GetDlgItem(m_hWnd, IDC_FLAGS_LIST);
    // Each read is made whatever the others gave.
    if (!FillLineInfoList(line1, 1)) AfxMessageBox(IDS_READ_BANKED_RAM, MB_OK | MB_ICONEXCLAMATION);
    if (!FillLineInfoList(line2, 2)) AfxMessageBox(IDS_READ_BANKED_RAM, MB_OK | MB_ICONEXCLAMATION);
    if (!FillFlagsList(flags)) AfxMessageBox(IDS_READ_RAM, MB_OK | MB_ICONEXCLAMATION);
    // TRUE leaves the initial focus to the dialog manager.
    return TRUE;
}

BOOL CDbgInfo::PreTranslateMessage(MSG* msg) {
    const bool onFlags = msg->hwnd == ::GetDlgItem(m_hWnd, IDC_FLAGS_LIST);
    // Space typed in another control, or a character marked CHAR_PASTED, falls through to the base
    // class.
    if (msg->message == WM_CHAR && msg->wParam == ' ' && onFlags && !(msg->lParam & CHAR_PASTED)) {
        OnDblclkFlags();
        // TRUE marks the message as handled, so the list box never receives this Space.
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
        ui::showKeyHelp(m_hWnd, "Space on the Flags list: the Bit Definition");
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CDbgInfo::OnDblclkFlags() {
    // A local object is enough, because DoModal returns only after the dialog has closed.
    CBitDef bitDef;
    bitDef.DoModal();
}
