#include "diag/diagnostics_page.h"

#include <array>
#include <cstdint>

#include "config/modem_text.h"
#include "diag/diagnostic_dump.h"
#include "diag/test_call.h"
#include "platform/sys/notes.h"
#include "platform/sys/windows_directory.h"
#include "platform/ui/afx/data_exchange.h"
#include "platform/ui/afx/message_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/styles.h"
#include "res/resource_ids.h"
#include "res/string_table.h"
#include "status/debug_info_dialog.h"
#include "status/session_flags.h"

namespace {

constexpr std::string_view DUMP_FILE_NAME = "\\LINKDIAG.TXT";

// The controls of the test call, which a device without a secondary line cannot place.
constexpr int TEST_CONTROLS[] = {IDC_TEST_GROUP, IDC_TEST_INSTRUCTIONS, IDC_POTS_NUMBER, IDC_RUN,
                                 IDC_LINK_DIAGNOSTICS};

// The dump file's path; false when there is no Windows directory or the path with its
// terminator would not fit the buffer of DUMP_PATH_BUFFER_SIZE characters.
bool DumpFilePath(std::string& path) {
    std::array<char, DUMP_PATH_BUFFER_SIZE> directory{};
    const std::uint32_t length = plat::getWindowsDirectory(directory.data(), directory.size());
    // A directory too long for the buffer gives the size it needs, and the buffer stays empty.
    if (length == 0 || length >= directory.size()) return false;
    if (length + DUMP_FILE_NAME.size() + 1 > directory.size()) return false;
    path.assign(directory.data(), length);
    path += DUMP_FILE_NAME;
    return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDiagnost, CPropertyPage)
ON_BN_CLICKED(IDC_DUMP, OnDump)
ON_BN_CLICKED(IDC_RUN, OnRun)
ON_BN_CLICKED(IDC_ADVANCED, OnAdvanced)
END_MESSAGE_MAP()

CDiagnost::CDiagnost() : CPropertyPage(IDD_DIAGNOST) {}

void CDiagnost::OnDump() {
    std::string path;
    if (!DumpFilePath(path)) {
        AfxMessageBox(IDS_WINDOWS_DIRECTORY, MB_OK | MB_ICONEXCLAMATION);
    } else if (!WriteDiagnosticDump(path, progressBar.GetSafeHwnd())) {
        AfxMessageBox(IDS_READ_RAM, MB_OK | MB_ICONEXCLAMATION);
    } else {
        const std::string directory = path.substr(0, path.size() - DUMP_FILE_NAME.size());
        plat::leaveNote("diagnostic dump written to " + directory + "/" +
                        std::string(DUMP_FILE_NAME.substr(1)));
    }
    progressBar.SendMessage(PBM_SETPOS, 0);
}

void CDiagnost::OnRun() {
    // A refused value has told the user already; the fields are used as they now stand, but a
    // number the modem would read as commands is never dialled.
    UpdateData(TRUE);
    if (!ModemTextFault(potsNumber).empty()) return;
    if (potsNumber.empty()) {
        AfxMessageBox("No Number to dial.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ShowStatus("Dial in progress..... This make take a few seconds.");
    ShowStatus(RunTestCall(potsNumber, linkDiagnostics) ? "Test Pass." : "Test Fail.");
}

void CDiagnost::OnAdvanced() {
    CDbgInfo dialog;
    dialog.DoModal();
}

void CDiagnost::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS, progressBar);
    DDX_Text(pDX, IDC_TEST_STATUS, statusText);
    DDX_Check(pDX, IDC_LINK_DIAGNOSTICS, linkDiagnostics);
    DDX_Text(pDX, IDC_POTS_NUMBER, potsNumber);
    DDV_MaxChars(pDX, potsNumber, POTS_NUMBER_MAX_CHARS);
    DDV_ModemText(pDX, "The number to dial", potsNumber);
}

BOOL CDiagnost::OnSetActive() {
    const BOOL result = CPropertyPage::OnSetActive();
    ::SetDlgItemText(m_hWnd, IDC_TEST_STATUS, "Idle...");
    if (NoSecondaryLine) {
        for (const int id : TEST_CONTROLS) ::ModifyStyle(::GetDlgItem(m_hWnd, id), 0, WS_DISABLED);
    }
    return result;
}

void CDiagnost::ShowStatus(std::string_view text) {
    const HWND box = ::GetDlgItem(m_hWnd, IDC_TEST_STATUS);
    ::SetWindowText(box, text);
    ::UpdateWindow(box);
}
