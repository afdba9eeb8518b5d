#include "session/session.h"

#include <memory>
#include <string>

#include "config/isdn_settings_commands.h"
#include "config/modem_clock.h"
#include "link/at_exchange.h"
#include "link/link_error.h"
#include "link/modem_link.h"
#include "link/session_commands.h"
#include "session/my_sheet.h"
#include "session/sel_modem_dialog.h"
#include "session/session_timers.h"
#include "status/session_flags.h"
#include "status/status_flags.h"

namespace {

constexpr const char* kSheetCaption = "Veltrix Server Modem Properties";

// The modem's clock into the sheet; false when a query failed (the session is then closed).
bool ShowModemClock(CMySheet& sheet) {
    ModemClockReading clock;
    if (!ReadModemClock(clock, true)) {
        return false;
    }
    sheet.SetClockDisplay(clock.TimeText(), clock.day, clock.month);
    return true;
}

// The way out of an exception. When the program is to end, the modem gets its echo back in one
// sending, its answer awaited briefly: no time is spent on a device that may be gone. After an
// Apply stored the settings with the echo off, the echo is stored back on, as OK stores it.
void EndSession() {
    GiveEchoBackOnEnd(theSheet && theSheet->switypePage.StoredWithEchoOff());
    CloseSession();
}

// The steps of the session; every way out but the exceptions has closed the session.
int RunSession(HWND hostWindow, SessionTimers& timers) {
    if (!theLink) {
        CreateLink();
    }
    CWnd* host = CWnd::FromHandle(hostWindow);
    std::unique_ptr<ModemEntry> picked;
    {
        CSelModem selection(host);
        if (selection.EnumerateModems() == 0) {
            ReportLinkError(ERR_NO_MODEM, true);
            return 0;
        }
        // OK without a picked entry cannot come from a list with entries; it counts as Cancel.
        if (selection.DoModal() != IDOK || !selection.pickedEntry) {
            CloseSession();
            return 0;
        }
        picked = selection.TakePickedEntry();
    }

    PrepareSessionLink(*theLink);
    const plat::Error openError = theLink->OpenPort(picked->attachedTo);
    picked.reset();
    if (ReportLinkError(openError, true) != 0) {
        return 0;
    }

    if (!OpenModemSession(true)) {
        return 0;
    }
    std::string reply;
    const int clockSupported = Exchange("AT+IH?", reply) ? 1 : 0;
    const auto settings = ReadIsdnSettingsReply(true);
    if (!settings) {
        return 0;
    }

    theSheet = std::make_unique<CMySheet>(kSheetCaption, host, 0, clockSupported);
    theSheet->SetIsdnSettings(*settings);
    if (clockSupported != 0) {
        if (!ShowModemClock(*theSheet)) {
            return 0;
        }
        timers.StartClock();
    }

    if (!Exchange(STATUS_FLAGS_COMMAND, reply,
                  {.continuations = STATUS_FLAGS_ROWS, .closeOnFailure = true})) {
        return 0;
    }
    const SessionFlags flags = ReadSessionFlags(reply);
    NoPrimaryLine = flags.noPrimaryLine;
    NoSecondaryLine = flags.noSecondaryLine;
    theSheet->diagnostPage.linkDiagnostics = flags.linkDiagnostics;
    timers.StartPortMonitor();

    if (theSheet->DoModal() != IDOK) {
        CloseSessionCancelled();
        timers.Stop();
        CloseSession();
        return 0;
    }
    timers.Stop();
    if (!CloseSessionStored(theSheet->diagnostPage.linkDiagnostics, true)) {
        return 0;
    }
    CloseSession();
    return 1;
}

}  // namespace

int IsdnDllEntry(HWND hostWindow) {
    // On an exception the timers go with the unwinding, the port, the sheet and the link with
    // EndSession.
    return GuardExport(
        [hostWindow] {
            SessionTimers timers(hostWindow);
            return RunSession(hostWindow, timers);
        },
        EndSession);
}
