/*
 * Fills a combo box from a chain of modem entries and turns the line the user confirms into one
 * entry owned apart from that chain. EnumerateModems has to run before the dialog is shown,
 * because OnInitDialog only reads the chain it left. OnOK matches by model text, since a sorted
 * box gives no position in the chain.
 */
#include "session/sel_modem_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ui/afx/message_box.h"
#include "res/resource_ids.h"

CSelModem::CSelModem(CWnd* parent) : CDialog(IDD_SELMODEM, parent) {}

int CSelModem::EnumerateModems() {
    ReleaseList();
    firstEntry = ReadInstalledModems();
    // Each entry owns the one after it, while lastEntry only points at the tail. With no entries
    // the loop assigns nothing and the null from ReleaseList stands.
    for (ModemEntry* e = firstEntry.get(); e != nullptr; e = e->next.get()) lastEntry = e;
    return firstEntry ? 1 : 0;
}

BOOL CSelModem::OnInitDialog() {
    CDialog::OnInitDialog();
    HWND list = ::GetDlgItem(m_hWnd, IDC_MODEM_LIST);
    ::SendMessage(list, CB_RESETCONTENT);
    for (const ModemEntry* entry = firstEntry.get(); entry != nullptr; entry = entry->next.get()) {
        ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->model));
    }
    ::SendMessage(list, CB_SETCURSEL, 0);
    return TRUE;
}

void CSelModem::OnOK() {
    HWND list = ::GetDlgItem(m_hWnd, IDC_MODEM_LIST);
    const LRESULT selected = ::SendMessage(list, CB_GETCURSEL);
    if (selected == CB_ERR) {
        AfxMessageBox("ISDN/Modem not selected", MB_OK | MB_ICONEXCLAMATION);
    } else {
        const LRESULT length = ::SendMessage(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected));
        // The extra byte takes the terminating null: a model of 8 characters needs 9 bytes. A
        // CB_ERR length (-1) counts as 0.
        std::string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
        ::SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                      reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::strlen(text.c_str()));
        // A later match replaces an earlier one; each entry goes once it was looked at.
        while (firstEntry) {
            std::unique_ptr<ModemEntry> entry = std::move(firstEntry);
            // Moving the successor out first keeps the rest of the chain alive when this entry is
            // destroyed at the end of the pass.
            firstEntry = std::move(entry->next);
            if (text == entry->model) {
                auto picked = std::make_unique<ModemEntry>();
                // Only the three text fields are copied, so the picked entry's next stays null.
                std::memcpy(picked->keyName, entry->keyName, sizeof picked->keyName);
                std::memcpy(picked->model, entry->model, sizeof picked->model);
                std::memcpy(picked->attachedTo, entry->attachedTo, sizeof picked->attachedTo);
                pickedEntry = std::move(picked);
            }
        }
        lastEntry = nullptr;
    }
    CDialog::OnOK();
}

void CSelModem::ReleaseList() {
    firstEntry.reset();
    lastEntry = nullptr;
}
