// SetModemClock: sets the modem's clock from the computer's local time.
//
// Reads the local time once and sends, in this order, "AT+IN=" with the minute ("%M"), "AT+IH="
// with the hour ("%H"), "AT+ID=" with the day of the month ("%d") and "AT+IM=" with the month
// ("%m"), every value two digits and all four from that one reading, so a clock that turns over
// while they are sent cannot mix two times. Each is one SendAtCommand expecting "OK", with no
// continuation and closeOnFailure off; the next is sent only once the previous one completed.
//
// Returns 1 when all four completed. Returns 0 at the first that did not, after its exchange
// has shown its message; the commands after it are not sent and nothing already set is undone.
#pragma once

int SetModemClock();
