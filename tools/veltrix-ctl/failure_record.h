// What went wrong in one run of veltrix-ctl: the line on stderr, and for --json the one record
// that ends standard output, {"error":{"kind":...,"message":...,"notes":[...],"field":...,
// "command":...,"holder":...}}.
//
// A failure has a kind from a closed list, and the kind decides the exit status, so that the
// status and the record never disagree. The run's first failure is its record; every line said
// on stderr after it (further failures, the port's notes, the program's own notes) is one of its
// notes. Clients decide by kind and field, never by the message.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/uucp_lock.h"
#include "tools/veltrix-ctl/output_record.h"

namespace vxctl {

enum class FailureKind {
    Usage,             // the command line is wrong
    RefusedByRules,    // the settings asked for break the modem's rules
    NoModem,           // no installed modem of that model, no such port, none installed
    SeveralModems,     // several installed and none named
    PortInUse,         // another program holds the port
    PortNotPermitted,  // the user may not open the port
    DeviceError,       // the port cannot be used
    NoAnswer,          // the modem did not answer in time
    RefusedByModem,    // the modem answered "ERROR"
    WrongReply,        // the modem answered something of the wrong form
    NoClock,           // the model has no clock
    CallFailed,        // the test call did not connect
    FileError,         // a file could not be written or read
    OutputFailed,      // veltrix-ctl could not write its own output
    Interrupted,       // ended by a signal
};

// The kind's name in the record ("port-in-use").
std::string_view KindName(FailureKind kind);
// Every kind, in the order above.
std::vector<FailureKind> AllKinds();

struct Failure {
    Failure() = default;
    Failure(FailureKind kind_, std::string message_, std::string field_ = {},
            std::string command_ = {})
        : kind(kind_),
          message(std::move(message_)),
          field(std::move(field_)),
          command(std::move(command_)) {}

    FailureKind kind = FailureKind::DeviceError;
    std::string message;  // without "veltrix-ctl: COMMAND: "
    std::string field;    // the long option at fault, without its dashes; "" for none
    std::string command;  // the AT command refused or unanswered; "" for none
    std::optional<plat::PortHolder> holder;  // of a port in use, where the system shows it
};

class FailureReport {
public:
    // Lines go to err after "veltrix-ctl: COMMAND: " ("veltrix-ctl: " before a command is known).
    explicit FailureReport(std::ostream& err);
    void SetCommand(const std::string& name);

    // Says the failure on stderr (a usage error with the pointer to --help) and returns the exit
    // status of its kind.
    int Fail(Failure failure);
    // One further line on stderr.
    void Note(const std::string& text);
    // Ended by signal: nothing is said, the record names the signal; returns 128 + signal.
    int Interrupted(int signal);

    bool HasFailed() const { return first_.has_value(); }
    const std::optional<Failure>& first() const { return first_; }
    const std::vector<std::string>& notes() const { return notes_; }
    // {"error":{...}} of the first failure.
    Record ErrorRecord() const;

private:
    std::ostream& err_;
    std::string prefix_ = "veltrix-ctl: ";
    std::optional<Failure> first_;
    std::vector<std::string> notes_;
};

}  // namespace vxctl
