// Fills a list box with the rows a decoder makes of one memory display of the modem: the common
// work of the line status and status flag lists.
//
// FillListFromModem shows the wait cursor for the whole call (the application object must
// exist), gives the list box one tab stop at 80 dialog units so that the values line up after
// the labels' tabs, then sends command with SendAtCommand ("OK" expected, rows continuation CRs,
// the session kept open on failure). On success each row the decoder hands over is added with
// LB_ADDSTRING, in order, and the result is true. On failure the exchange has shown its message,
// no row is added and the result is false; the list box keeps its rows, only the tab stop is new.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/win_types.h"
#include "status/shown_line_sink.h"

using ListingDecoder = void (*)(std::string_view reply, const ShownLineSink& sink);

bool FillListFromModem(HWND listBox, const std::string& command, std::uint32_t rows,
                       ListingDecoder decode);

// The same reading without a list box: the decoded rows go to sink. False, with no row handed
// over, when the exchange failed (it has reported the failure).
bool ReadListingFromModem(const std::string& command, std::uint32_t rows, ListingDecoder decode,
                          const ShownLineSink& sink);
