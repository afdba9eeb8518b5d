#include "sim/sim_options.h"

#include <charconv>

namespace sim {

namespace {

bool unsignedValue(const std::string& text, std::uint32_t& value) {
    if (text.empty()) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool sizeValue(const std::string& text, std::size_t& value) {
    std::uint32_t v = 0;
    if (!unsignedValue(text, v)) return false;
    value = v;
    return true;
}

// One --fault: "silent", "error=CMD", "garbage=N", "nul=N", "chunks=SIZE[:GAPMS]", "long",
// "drop-after=N", "delay=MS".
bool applyFault(const std::string& fault, Faults& f) {
    const std::size_t eq = fault.find('=');
    const std::string name = fault.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : fault.substr(eq + 1);
    const bool hasValue = eq != std::string::npos;
    if (name == "silent" && !hasValue) return f.silent = true;
    if (name == "long" && !hasValue) return f.longReply = true;
    if (name == "error" && !value.empty()) {
        f.errorCommands.push_back(value);
        return true;
    }
    if (name == "garbage") return sizeValue(value, f.garbageBytes) && f.garbageBytes > 0;
    if (name == "nul") return sizeValue(value, f.nulBytes) && f.nulBytes > 0;
    if (name == "drop-after") return unsignedValue(value, f.dropAfterCommands) && f.dropAfterCommands > 0;
    if (name == "delay") return unsignedValue(value, f.replyDelayMs);
    if (name == "chunks") {
        const std::size_t colon = value.find(':');
        if (!sizeValue(value.substr(0, colon), f.chunkSize) || f.chunkSize == 0) return false;
        return colon == std::string::npos || unsignedValue(value.substr(colon + 1), f.chunkGapMs);
    }
    return false;
}

}  // namespace

Parsed parseOptions(const std::vector<std::string>& args, SimOptions& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") return Parsed::help;
        if (a == "--link") {
            if (!value(o.link)) return Parsed::error;
        } else if (a == "--transcript") {
            if (!value(o.transcriptPath)) return Parsed::error;
        } else if (a == "--state") {
            if (!value(o.config.stateFile)) return Parsed::error;
        } else if (a == "--speed") {
            if (!value(v)) return Parsed::error;
            if (v != "115200" && v != "57600" && v != "19200") {
                error = "--speed must be 115200, 57600 or 19200";
                return Parsed::error;
            }
            unsignedValue(v, o.config.speed);
        } else if (a == "--pots-number") {
            if (!value(o.config.potsNumber)) return Parsed::error;
            if (o.config.potsNumber.empty() || o.config.potsNumber.find_first_not_of("0123456789") != std::string::npos) {
                error = "--pots-number must be digits";
                return Parsed::error;
            }
        } else if (a == "--fault") {
            if (!value(v)) return Parsed::error;
            if (!applyFault(v, o.faults)) {
                error = "unknown or malformed fault \"" + v + "\" (see --help)";
                return Parsed::error;
            }
        } else if (a == "--autobaud") {
            o.config.autobaud = true;
        } else if (a == "--no-clock") {
            o.config.hasClock = false;
        } else if (a == "--no-line1") {
            o.config.linePresent[0] = false;
        } else if (a == "--no-line2") {
            o.config.linePresent[1] = false;
        } else if (a == "--no-network") {
            o.config.network = false;
        } else if (a == "--wrong-spid") {
            o.config.wrongSpid = true;
        } else if (a == "--cold-start") {
            o.config.coldStart = true;
        } else if (a == "--no-stdin") {
            o.watchStdin = false;
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return Parsed::error;
        }
    }
    if (o.link.empty()) {
        error = "--link PATH is required";
        return Parsed::error;
    }
    return Parsed::run;
}

std::string usage() {
    return "usage: veltrix-sim --link PATH [options]\n"
           "Serves a simulated Veltrix Server Modem on a pseudo-terminal; PATH becomes a symlink to it.\n"
           "It runs until SIGTERM, SIGINT or SIGHUP, or until stdin is closed when stdin is a pipe or a\n"
           "socket (a terminal, /dev/null or a file on stdin is not watched). SIGUSR1 drops the line.\n"
           "\n"
           "  --link PATH          the symlink to create (an existing symlink there is replaced)\n"
           "  --state FILE         keep the stored profile (AT&W) in FILE across runs\n"
           "  --transcript FILE    write every byte received and sent, with its time, to FILE\n"
           "  --speed N            the device's speed: 115200 (default), 57600 or 19200\n"
           "  --pots-number N      the number of the device's analogue port (default 5551236)\n"
           "  --autobaud           follow the host's speed (115200, 57600 or 19200) instead\n"
           "  --no-clock           a model without the clock: clock commands answer ERROR\n"
           "  --no-line1           line 1 is missing\n"
           "  --no-line2           line 2 is missing\n"
           "  --no-network         no ISDN network: layer 1 never activates\n"
           "  --wrong-spid         the network refuses the SPIDs\n"
           "  --cold-start         power on with the lines down; they come up over a few seconds\n"
           "  --no-stdin           do not watch stdin at all\n"
           "  --fault F            misbehave (repeatable):\n"
           "        silent           answer nothing\n"
           "        error=CMD        answer ERROR to commands beginning with CMD (as typed after AT)\n"
           "        garbage=N        N bytes of noise ahead of every reply\n"
           "        nul=N            N NUL bytes ahead of every reply\n"
           "        chunks=SIZE[:MS] replies in chunks of SIZE bytes, MS apart\n"
           "        long             replies padded to more than 8 KiB\n"
           "        drop-after=N     drop the line after the reply to the Nth command line\n"
           "        delay=MS         every reply MS later\n"
           "  --help               this text\n";
}

}  // namespace sim
