// The system's error codes, the reporting of a failed step to the user, and the session's end.
//
// - ReportLinkError(code, closeOnFailure): code 0 shows nothing, closes nothing and returns 0.
//   Any other code shows one modal message box and returns 1: ERROR_ACCESS_DENIED (5) and the
//   system's own codes show their string table text with the exclamation icon, every other
//   code the text "Device Error." with the stop icon. A port held by another program is
//   ERROR_ACCESS_DENIED (" Device already open. Try later."); one the user may not open is
//   ERROR_PRIVILEGE_NOT_HELD, "Device Error." like any other failure of the port (the port has
//   left a note naming the device and the group to join). With closeOnFailure set, CloseSession
//   runs after the box was closed.
// - LinkErrorText(code): the text that code's box shows ("" for code 0).
// - SetLinkErrorReceiver(receiver): a program without windows takes the failures itself: while a
//   receiver is set, ReportLinkError hands it the code and its text instead of showing a box;
//   the result and the closing stay as they are. An empty receiver brings the boxes back.
// - CloseSession(): closes theLink's port when it is open, runs the session's end (the session
//   destroys theSheet there, and with it its pages) and destroys theLink. Nothing may use the
//   link or the sheet afterwards; a second call does nothing.
// - SetSessionEnd(end): what CloseSession runs between closing the port and destroying the link;
//   the session sets it when the module loads, so that the link knows nothing of the sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

inline constexpr std::uint32_t ERR_NO_MODEM = 20000000;
inline constexpr std::uint32_t ERR_WRONG_MODEM = 20000001;
inline constexpr std::uint32_t ERR_BAD_RESPONSE = 20000002;
inline constexpr std::uint32_t ERR_NO_RESPONSE = 20000003;
inline constexpr std::uint32_t ERR_LOG_OPEN = 20000004;
inline constexpr std::uint32_t ERR_LOG_WRITE = 20000005;

using LinkErrorReceiver = std::function<void(std::uint32_t code, std::string_view text)>;

int ReportLinkError(std::uint32_t code, bool closeOnFailure);
std::string_view LinkErrorText(std::uint32_t code);
void SetLinkErrorReceiver(LinkErrorReceiver receiver);
void CloseSession();
void SetSessionEnd(std::function<void()> end);
