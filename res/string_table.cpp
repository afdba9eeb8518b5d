// The texts of the string table, and their registration with the framework at module load.
#include "res/string_table.h"

#include <array>
#include <string>

#include "platform/ui/resource.h"

namespace {

// The text is a view of a string literal, which lives as long as the module, so the views
// StringText hands out need no owner.
struct StringEntry {
    unsigned id;
    std::string_view text;
};

// Shown exactly as they stand: each begins with a space, trailing blanks are part of the text.
constexpr std::array<StringEntry, 15> kStrings{{
    {IDS_DEVICE_ALREADY_OPEN, " Device already open. Try later."},
    {IDS_WRONG_MODEM, " Modem selected is not a Ostrevan Veltrix Server Modem"},
    {IDS_BAD_RESPONSE,
     " Wrong AT command response. Try again.  If error persists contact Ostrevan."},
    {IDS_DEVICE_ERROR, " Device error.Try again.  If error persists contact Ostrevan."},
    {IDS_NO_RESPONSE,
     " Modem failed to respond. Make sure it is properly connected and turned on. If it is an "
     "internal modem or is connected, verify that the interrupt for the port is properly set.   "},
    {IDS_NO_MODEM, " No Veltrix Server Modem installed."},
    {IDS_NO_DATETIME_PROGRAM,
     " Can't find Date/Time properties Dialog program. Use Control Panel to modify System Date & "
     "Time."},
    {IDS_ACCESS_DENIED, " Access denied. Try later."},
    {IDS_NOT_ENOUGH_MEMORY, " Not enough memory. Try later."},
    {IDS_LOG_OPEN, " Error Opening Log File"},
    {IDS_LOG_WRITE, " Error Writing Log File"},
    {IDS_WINDOWS_DIRECTORY, " Error searching Windows directory"},
    {IDS_READ_BANKED_RAM, " Error Reading Ram Banked Variables. Try again."},
    {IDS_READ_RAM, " Error Reading Ram Variables. Try again."},
    {IDS_SPIDS_MANDATORY,
     " SPIDs are mandatory in NI-1, ATT, NT multipoint protocol switch type. "},
}};

// kStrings is constexpr and therefore complete before this object is constructed during static
// initialization.
const ui::ResourceRegistrar registrar([] {
    for (const StringEntry& entry : kStrings) {
        // A string_view doesn't convert to std::string implicitly, so the copy is spelled out.
        ui::registerString(static_cast<int>(entry.id), std::string(entry.text));
    }
});

}  // namespace

// Searches by id, not by position, so the rows may stand in any order; of two rows with the same
// id the first would win. StringText(8) passes seven rows and returns " Access denied. Try
// later.", while 0 or 16 matches none.
std::string_view StringText(unsigned id) {
    for (const StringEntry& entry : kStrings) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    // This view's data() is null, so callers should test empty() before passing the pointer on.
    return {};
}
