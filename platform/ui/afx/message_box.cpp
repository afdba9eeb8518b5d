/*
 * Shows message boxes owned by the active window; the id overload loads its text first.
 */
#include "platform/ui/afx/message_box.h"

#include "platform/ui/afx/win_app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource.h"

int AfxMessageBox(std::string_view text, unsigned type) {
    // Without an application object the caption is empty.
    const CWinApp* app = AfxGetApp();
    return ::MessageBox(::GetActiveWindow(), text, app != nullptr ? app->m_pszAppName : "", type);
}

int AfxMessageBox(unsigned stringId, unsigned type) {
    return AfxMessageBox(LoadString(stringId), type);
}
