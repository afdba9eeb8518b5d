// test-call, dump and debug: the Diagnostics page's test call and dump, and the Debug
// Information dialog's records and flags.
#include <cstdio>

#include "config/modem_text.h"
#include "diag/diagnostic_dump.h"
#include "diag/diagnostics_page.h"
#include "diag/test_call.h"
#include "platform/sys/atomic_file.h"
#include "res/string_table.h"
#include "status/dump_field.h"
#include "status/line_status_record.h"
#include "status/modem_list_fill.h"
#include "status/status_flags.h"
#include "tools/veltrix-ctl/ctl_command.h"
#include "tools/veltrix-ctl/ctl_session.h"
#include "tools/veltrix-ctl/exit_status.h"
#include "tools/veltrix-ctl/modem_reads.h"
#include "tools/veltrix-ctl/option_reader.h"

namespace vxctl {

namespace {

const option kDumpOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {nullptr, 0, nullptr, 0},
};

// A decoded row "Label:\tvalue" as its label without the colon and its value.
std::pair<std::string, std::string> SplitRow(const std::string& row) {
    // Only the first tab splits, so later tabs stay in the value. A row without a tab becomes a
    // label with an empty value.
    const std::size_t tab = row.find('\t');
    std::string label = row.substr(0, tab);
    if (!label.empty() && label.back() == ':') label.pop_back();
    return {label, tab == std::string::npos ? std::string() : row.substr(tab + 1)};
}

// The names of the bits set in a flag byte as listed ("4A"); none when it is not two hex digits.
std::vector<std::string> BitsSet(int flag, const std::string& value) {
    // Names come out from bit 0 upwards: "4A" is binary 0100 1010, which gives the names of bits
    // 1, 3 and 6. The caller passes the row's position as flag, which must be a valid first index
    // of FlagBitNames.
    std::vector<std::string> names;
    // The casts are needed because isxdigit is undefined for negative values, which a plain char
    // can hold. Checking both digits first keeps HexByteValue from being given other text.
    const bool hex = value.size() == 2 && std::isxdigit(static_cast<unsigned char>(value[0])) &&
                     std::isxdigit(static_cast<unsigned char>(value[1]));
    if (!hex) return names;
    const int byte = HexByteValue(value, 0);
    for (int bit = 0; bit < 8; ++bit) {
        if ((byte >> bit) & 1)
            names.emplace_back(
                FlagBitNames[static_cast<std::size_t>(flag)][static_cast<std::size_t>(bit)]);
    }
    return names;
}

}  // namespace

// The number is checked completely before the port is opened, so a usage error sends nothing to
// the modem. Once the call has been tried, the result is printed whether it passed or not, and the
// status tells the two apart.
int RunTestCall(CommandRun& run) {
    std::vector<std::string> operands;
    if (const int status = run.ReadArguments("", kNoOptions, NoOption, &operands);
        status != EXIT_DONE) {
        return status;
    }
    if (operands.size() != 1) return run.Usage("test-call takes one telephone number", "number");
    const std::string& number = operands.front();
    // An empty word, as from a quoted "", passes the count check above and needs its own test.
    if (number.empty()) return run.Usage("No Number to dial.", "number");
    if (const std::string fault = ModemTextFault(number); !fault.empty()) {
        return run.Usage("the number " + fault, "number");
    }
    // size() counts bytes, and a number of exactly POTS_NUMBER_MAX_CHARS is still accepted.
    if (number.size() > POTS_NUMBER_MAX_CHARS) {
        return run.Usage(
            "the number takes at most " + std::to_string(POTS_NUMBER_MAX_CHARS) + " characters",
            "number");
    }

    CtlSession session(run.failures);
    if (const int status = session.Open(run.target.port); status != EXIT_DONE) return status;
    SessionFlags flags;
    // No explicit close is needed on this way out, as the session's destructor closes the link.
    if (!ReadFlags(flags)) return session.Fail();
    // Found before dialling, so the exchange has no failure to report; Refuse brings its own kind
    // and text.
    if (flags.noSecondaryLine) {
        session.CloseCancelled();
        return session.Refuse(Failure(FailureKind::CallFailed,
                                      "the modem has no secondary line to call its own port on"));
    }
    if (run.env.errIsTerminal) {
        session.Note("calling " + number + ": an attempt can take 50 s (Ctrl+C ends it)");
    }
    // Link diagnostics follow the flag just read from the modem, not an option of the command.
    const bool passed = PlaceTestCall(number, flags.linkDiagnostics);
    // The echo back first; the call's failure stays the one reported.
    session.CloseCancelled();
    // Fail still finds the call's failure, because CloseCancelled puts it back after closing. It
    // reports before the result is printed.
    const int status = passed ? EXIT_DONE : session.Fail();
    Record result = run.Start();
    result.Text("number", "Number", number)
        .Flag("passed", "Result", passed, "Test Pass.", "Test Fail.");
    run.Print(result);
    return status;
}

// The dump is collected whole in memory before anything is written, so a read that fails leaves
// neither partial text on standard output nor a changed file.
int RunDump(CommandRun& run) {
    std::string path = "-";
    const auto setPath = [&path](int, const std::string& value) {
        path = value;
        return std::string();
    };
    if (const int status = run.ReadArguments("o:", kDumpOptions, setPath); status != EXIT_DONE)
        return status;
    if (path.empty()) return run.Usage("-o takes a file name or -", "output");

    CtlSession session(run.failures);
    if (const int status = session.Open(run.target.port); status != EXIT_DONE) return status;
    // The carriage return makes each position overwrite the last on the same line, and only 100
    // ends it: "dump: 40%" stays open.
    const auto progress = [&run](int position) {
        if (run.env.errIsTerminal)
            run.env.err << "\rdump: " << position << "%" << (position == 100 ? "\n" : "")
                        << std::flush;
    };
    std::string text;
    if (!CollectDiagnosticDump(text, progress)) {
        // Ends the open progress line, or the failure's message would be appended to it.
        if (run.env.errIsTerminal) run.env.err << "\n";
        return session.Fail();
    }
    // The modem is finished with before the file is written, so a slow or failing disk does not
    // hold the session open.
    session.CloseCancelled();
    Record result = run.Start();
    if (path == "-") {
        // Plain output is the dump's text alone, with no command or modem lines, so redirecting it
        // gives the bare dump. With --json the text becomes a field of the record instead.
        if (!run.json) {
            run.env.out << text;
            return EXIT_DONE;
        }
        result.Number("bytes", "Bytes", static_cast<std::int64_t>(text.size()))
            .DeviceText("text", "Text", text);
    } else {
        const plat::ReplaceResult saved = SaveDiagnosticDump(path, text);
        // writeFailed chooses between the message for writing and the one for opening. The failure
        // goes through Refuse, since it is the file's and not the exchange's.
        if (saved.error != plat::ERROR_SUCCESS) {
            const unsigned id = saved.writeFailed ? IDS_LOG_WRITE : IDS_LOG_OPEN;
            return session.Refuse(Failure(
                FailureKind::FileError,
                path + ": " + OneLine(StringText(id)) + " (" + plat::errorText(saved.error) + ")",
                "output"));
        }
        result.Text("file", "File", path)
            .Number("bytes", "Bytes", static_cast<std::int64_t>(text.size()));
    }
    run.Print(result);
    return EXIT_DONE;
}

// A part that cannot be read becomes a null entry and the others are still shown. status keeps the
// last failure, so a later success does not turn it back into EXIT_DONE.
int RunDebug(CommandRun& run) {
    if (const int status = run.ReadArguments("", kNoOptions, NoOption); status != EXIT_DONE)
        return status;

    CtlSession session(run.failures);
    if (const int status = session.Open(run.target.port); status != EXIT_DONE) return status;
    Record result = run.Start();
    int status = EXIT_DONE;
    // All three reads are made whatever the others gave, as the dialog makes them.
    for (const int line : {1, 2}) {
        // Rows gather here first and join the result only when the whole listing was read; those
        // of a broken listing are dropped.
        Record rows;
        const bool read =
            ReadListingFromModem(LineStatusCommand(line), LINE_STATUS_ROWS, DecodeLineStatusRecord,
                                 [&rows](const std::string& row) {
                                     const auto [label, value] = SplitRow(row);
                                     rows.DeviceText(label, label, value);
                                 });
        const std::string key = "line" + std::to_string(line);
        const std::string label = "Line " + std::to_string(line);
        if (read) {
            result.Nested(key, label, rows);
            continue;
        }
        status = session.Fail();
        session.Note(OneLine(StringText(IDS_READ_BANKED_RAM)));
        result.Null(key, label, "not read");
    }
    std::vector<Record> flags;
    const bool read = ReadListingFromModem(STATUS_FLAGS_COMMAND, STATUS_FLAGS_ROWS,
                                           DecodeStatusFlags, [&flags](const std::string& row) {
                                               const auto [label, value] = SplitRow(row);
                                               // The number of flags stored so far is this row's
                                               // position, so it must be taken before the push_back
                                               // below. It is both the number shown and the index
                                               // for the bit names.
                                               const int flag = static_cast<int>(flags.size());
                                               const std::vector<std::string> bits =
                                                   BitsSet(flag, value);
                                               Record record;
                                               // The line for people holds everything at once: a
                                               // value of "4A" is followed by its three bit names,
                                               // each after two blanks. A value that is not two hex
                                               // digits stands alone.
                                               std::string summary = label + ":  " + value;
                                               for (const std::string& bit : bits)
                                                   summary += "  " + bit;
                                               record.Number("flag", "Flag", flag)
                                                   .DeviceText("value", "Value", value)
                                                   .Texts("bits", "Bits set", bits)
                                                   .Summary(summary);
                                               flags.push_back(std::move(record));
                                           });
    if (read) {
        result.List("flags", "Flags", std::move(flags));
    } else {
        status = session.Fail();
        session.Note(OneLine(StringText(IDS_READ_RAM)));
        result.Null("flags", "Flags", "not read");
    }
    // Closed only after all three reads, as they share this session; the failures among them have
    // been reported by now.
    session.CloseCancelled();
    run.Print(result);
    return status;
}

}  // namespace vxctl
