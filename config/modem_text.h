// The one rule for what a person types that goes to the modem inside a command: the numbers and
// SPIDs of the switch type page and of veltrix-ctl set, the test call's number.
//
// Only printable ASCII, and no ';'. A control character (CR, LF, any other C0, DEL) ends or
// garbles the command line, so that the rest of the text is read as commands; ';' ends a dial
// string or an extended command, and the modem reads what follows as the next command; a byte
// beyond ASCII is a control of another character set (C1) or noise to the modem, never part of a
// number.
//
// - ModemTextFault(text): "" when the text may go to the modem; else what it must not hold, as
//   the words that follow the field's name ("takes no control characters").
// - DDV_ModemText(pDX, name, value): a page's check of one field: on saving, a value at fault
//   shows name + fault in a box and fails the exchange (the focus goes to the field).
#pragma once

#include <string>
#include <string_view>

class CDataExchange;

std::string ModemTextFault(std::string_view text);
void DDV_ModemText(CDataExchange* pDX, std::string_view name, const std::string& value);
