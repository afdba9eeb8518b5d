// The module's string table: the message texts, ids 1 to 15.
//
// StringText(id) gives the text of an id, or an empty text for an id the table lacks (as
// LoadString does). Loading the module registers every text with the framework's string table,
// so AfxMessageBox(id, ...) and LoadString(id) show the same texts.
#pragma once

#include <string_view>

inline constexpr unsigned IDS_DEVICE_ALREADY_OPEN = 1;
inline constexpr unsigned IDS_WRONG_MODEM = 2;
inline constexpr unsigned IDS_BAD_RESPONSE = 3;
inline constexpr unsigned IDS_DEVICE_ERROR = 4;
inline constexpr unsigned IDS_NO_RESPONSE = 5;
inline constexpr unsigned IDS_NO_MODEM = 6;
inline constexpr unsigned IDS_NO_DATETIME_PROGRAM = 7;
inline constexpr unsigned IDS_ACCESS_DENIED = 8;
inline constexpr unsigned IDS_NOT_ENOUGH_MEMORY = 9;
inline constexpr unsigned IDS_LOG_OPEN = 10;
inline constexpr unsigned IDS_LOG_WRITE = 11;
inline constexpr unsigned IDS_WINDOWS_DIRECTORY = 12;
inline constexpr unsigned IDS_READ_BANKED_RAM = 13;
inline constexpr unsigned IDS_READ_RAM = 14;
inline constexpr unsigned IDS_SPIDS_MANDATORY = 15;

std::string_view StringText(unsigned id);
