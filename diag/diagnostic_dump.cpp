#include "diag/diagnostic_dump.h"

#include <cstdint>

#include "link/at_exchange.h"
#include "link/link_error.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/clock.h"
#include "platform/ui/afx/wait_cursor.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "status/line_info.h"

namespace {

constexpr const char* HEADER_FORMAT = "%A, %B %d, %Y,  %H:%M:%S";
constexpr int PROGRESS_UNCHANGED = -1;

// One command of the dump with the text that goes in front of its reply.
struct DumpRow {
    const char* label;
    const char* command;
    std::uint32_t continuationCount;
    int progressAfter;
};

// 95 continuations bring 96 display rows (768 bytes), 63 bring 64 (a whole bank's 512 bytes).
constexpr DumpRow DUMP_ROWS[] = {
    {"", "ATI3", 0, PROGRESS_UNCHANGED},
    {"", "ATI8", 0, PROGRESS_UNCHANGED},
    {"", "AT&V", 0, PROGRESS_UNCHANGED},
    {"", "AT!00E2", 3, PROGRESS_UNCHANGED},
    {"\nQStack Variables Memory:", "AT!9A00", 95, 10},
    {"\nTX Frames Memory:", "AT!A800", 95, 20},
    {"", "AT!AB00", 95, 40},
    {"\nRX Frames Memory:", "AT!AE00", 95, 60},
    {"", "AT!B100", 95, 80},
    {"\nRam Banked Variables 0:", "AT!DE00B0", 63, 90},
    {"\nRam Banked Variables 1:", "AT!DE00B1", 63, PROGRESS_UNCHANGED},
};

}  // namespace

bool CollectDiagnosticDump(std::string& text, const DumpProgress& progress) {
    const plat::LocalTime now = plat::localTime(plat::clock().epochSeconds());
    text = plat::formatTime(HEADER_FORMAT, now) + "\r\n";
    progress(10);
    for (const DumpRow& row : DUMP_ROWS) {
        text += row.label;
        std::string reply;
        if (!Exchange(row.command, reply, {.continuations = row.continuationCount})) return false;
        text += reply;
        if (row.progressAfter != PROGRESS_UNCHANGED) progress(row.progressAfter);
    }
    for (const int line : {1, 2}) {
        // A line that cannot be read leaves its header, and the dump goes on without it.
        std::string lineInfo;
        FormatLineInfo(lineInfo, line);
        text += lineInfo;
    }
    progress(100);
    return true;
}

// Written as a whole beside the old file and renamed over it: a full disk keeps the previous
// dump, and a link or FIFO planted at its place is replaced, never written through. The old
// file's owner and mode stay, and where replacing would lose them or its links, or the folder
// takes no new file, it is written in place.
plat::ReplaceResult SaveDiagnosticDump(const std::string& path, std::string_view text) {
    return plat::replaceFile(path, text, {.keepOwnerAndMode = true, .inPlaceWhereNeeded = true});
}

namespace {

bool SaveText(const std::string& path, const std::string& text) {
    const plat::ReplaceResult saved = SaveDiagnosticDump(path, text);
    if (saved.error != plat::ERROR_SUCCESS) {
        ReportLinkError(saved.writeFailed ? ERR_LOG_WRITE : ERR_LOG_OPEN, false);
        return false;
    }
    return true;
}

}  // namespace

bool WriteDiagnosticDump(const std::string& path, HWND progressBar) {
    CWaitCursor busy;
    std::string text;
    // Painted at once: nothing else paints while the dump blocks.
    const auto setProgress = [progressBar](int position) {
        SendMessage(progressBar, PBM_SETPOS, static_cast<WPARAM>(position));
        UpdateWindow(progressBar);
    };
    return CollectDiagnosticDump(text, setProgress) && SaveText(path, text);
}
