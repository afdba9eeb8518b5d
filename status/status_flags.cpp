/*
 * Labels single bytes taken from the listing.
 */
#include "status/status_flags.h"

#include "status/dump_field.h"

void DecodeStatusFlags(std::string_view reply, const ShownLineSink& sink) {
    DumpCursor cursor = MEMORY_DISPLAY_START;
    for (int n = 0; n < STATUS_FLAG_COUNT; ++n) {
        // Each read advances the cursor by three characters, so Flag 3 starts at 17.
        sink("Flag " + std::to_string(n) + ":\t" +
             ReadDumpField(reply, cursor, 1, FieldLayout::Plain));
    }
}
