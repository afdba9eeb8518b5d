/*
 * Runs one exchange, then decodes the complete reply into a sink; the list box variant only
 * supplies a sink that adds rows. Decoding starts after the exchange has succeeded, so a failure
 * cannot leave a partial list.
 */
#include "status/modem_list_fill.h"

#include "link/at_exchange.h"
#include "platform/ui/afx/wait_cursor.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace {

// Where the values start, in dialog units: past the longest label.
constexpr int VALUE_TAB_STOP = 80;

}  // namespace

bool ReadListingFromModem(const std::string& command, std::uint32_t rows, ListingDecoder decode,
                          const ShownLineSink& sink) {
    std::string reply;
    if (!Exchange(command, reply, {.continuations = rows})) return false;
    decode(reply, sink);
    return true;
}

bool FillListFromModem(HWND listBox, const std::string& command, std::uint32_t rows,
                       ListingDecoder decode) {
    // Lives to the end of the function, so it spans both the exchange and the adding of rows.
    CWaitCursor busy;
    const int tabStops[] = {VALUE_TAB_STOP};
    SendMessage(listBox, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(tabStops));
    return ReadListingFromModem(command, rows, decode, [listBox](const std::string& row) {
        SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    });
}
