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
//
// ReadModemClock(reading, closeOnFailure) sends "AT+IH?", "AT+IN?", "AT+ID?" and "AT+IM?" in this
// order and takes each reply's field (ParseClockField). False at the first that did not complete
// (its exchange has reported it, and with closeOnFailure closed the session); reading is then
// partly filled.
#pragma once

#include <string>

struct ModemClockReading {
    std::string hour;
    std::string minute;
    std::string day;
    std::string month;

    // The time as the Date and Time page shows the modem's clock: the modem keeps no seconds.
    std::string TimeText() const { return hour + ":" + minute + ":00"; }
};

int SetModemClock();
bool ReadModemClock(ModemClockReading& reading, bool closeOnFailure);
