// The commands that read the ISDN settings from the modem and write the record back.
//
// - ReadIsdnSettingsReply(closeOnFailure): sends "AT&V" and parses its reply. Gives nothing when
//   the exchange failed (its message has been shown) or when a tag is missing (ERR_BAD_RESPONSE
//   reported, IDS_BAD_RESPONSE); with closeOnFailure either failure has also closed the session.
// - WriteIsdnSettings(record): sends "AT+ISW=" with the record's switchBit in decimal, then the
//   stored-number slots in their order, "AT&Z4=" number1, "AT&Z5=" spid1, "AT&Z6=" number2,
//   "AT&Z7=" spid2, as they stand (an empty one as the bare command), then "AT&W"; each must
//   complete with "OK", and the first that does not stops the sequence (its failure has been
//   shown). Returns 1 when all six completed, otherwise 0; nothing accepted before the failure
//   is undone.
// - SendIzCommand(): sends "AT+IZ=0" with a 30-second reply time-out, then sets theLink's
//   replyTimeout back to 5 seconds whatever the outcome (a failure has been shown).
#pragma once

#include <optional>

#include "config/isdn_settings.h"
#include "config/isdn_settings_reply.h"

std::optional<IsdnSettingsReply> ReadIsdnSettingsReply(bool closeOnFailure);
int WriteIsdnSettings(const IsdnSettings& record);
void SendIzCommand();
