#include "session/session_hooks.h"

#include "link/link_error.h"
#include "link/modem_link.h"
#include "platform/ui/backend.h"
#include "session/my_sheet.h"

void InstallSessionHooks() {
    // Closing the session destroys the sheet, and with it its pages.
    SetSessionEnd([] { theSheet.reset(); });
    SetInputWaitCheck([] { ui::backend().checkInputWhileBusy(); });
}
