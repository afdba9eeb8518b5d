/*
 * Splits the text after the first "AT" into commands, reading left to right over a copy without
 * blanks. BodyReader keeps that copy and a map back to the raw text; readCommand consumes one
 * command, its form chosen by the first character; parseCommandLine repeats this until the body
 * ends or a command fails. The failing command itself is not stored.
 */
#include "sim/command_line.h"

#include <cctype>
#include <vector>

#include "platform/sys/text.h"

namespace sim {

namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isHex(char c) { return plat::hexDigitValue(c) >= 0; }

// The body after "AT", spaces removed; rawRest() gives the rest as typed, spaces kept.
class BodyReader {
public:
    explicit BodyReader(std::string_view raw) : raw_(raw) {
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == ' ') continue;
            body_ += raw[i];
            // Maps each kept character to its raw index: "I 3" gives the body "I3" and the origins
            // 0 and 2.
            origin_.push_back(i);
        }
    }

    bool done() const { return pos_ >= body_.size(); }
    // The '\0' at the end matches no command character, so callers can compare without asking
    // done() first.
    char peek() const { return done() ? '\0' : body_[pos_]; }
    // There is no bounds check here: the caller must know that a character is left.
    char take() { return body_[pos_++]; }
    std::string digits() {
        std::string d;
        while (!done() && isDigit(peek())) d += take();
        return d;
    }
    std::size_t pos() const { return pos_; }
    std::string rest() {
        std::string r = body_.substr(pos_);
        pos_ = body_.size();
        return r;
    }
    std::string rawRest() {
        // For "&Z5= 555 1" the reader stands on the first 5, raw index 5, and returns "555 1":
        // inner blanks stay, those right after '=' are lost.
        std::string r = done() ? std::string() : std::string(raw_.substr(origin_[pos_]));
        pos_ = body_.size();
        return r;
    }
    const std::string& body() const { return body_; }
    std::string until(char stop) {
        std::string r;
        while (!done() && peek() != stop) r += take();
        return r;
    }

private:
    std::string_view raw_;
    std::string body_;
    std::vector<std::size_t> origin_;
    std::size_t pos_ = 0;
};

// Reads one command; false when the text fits no command form.
bool readCommand(BodyReader& in, Command& cmd) {
    const char c = upper(in.take());
    if (c == '&') {
        if (in.done() || !isLetter(in.peek())) return false;
        cmd.prefix = '&';
        cmd.name = std::string(1, upper(in.take()));
        cmd.arg = in.digits();
        // This form needs '?' or '=' after the number, so a bare "&Z5" is a syntax error, while
        // "&W" is complete as it stands.
        if (cmd.name == "Z") {
            if (in.peek() == '?') {
                cmd.op = in.take();
            } else if (in.peek() == '=') {
                cmd.op = in.take();
                // A stored number keeps its separators, blanks included.
                cmd.value = in.rawRest();
            } else {
                return false;
            }
        }
        return true;
    }
    if (c == '+') {
        cmd.prefix = '+';
        while (!in.done() && isLetter(in.peek())) cmd.name += upper(in.take());
        if (cmd.name.empty()) return false;
        if (in.peek() == '?') {
            cmd.op = in.take();
        } else if (in.peek() == '=') {
            cmd.op = in.take();
            // The value stops before ';', which is then consumed as a separator: "+ISW=4;I3" gives
            // the value "4" and leaves "I3" for the next call.
            cmd.value = in.until(';');
        }
        if (in.peek() == ';') in.take();
        return true;
    }
    if (c == '!') {
        cmd.prefix = '!';
        for (int i = 0; i < 4; ++i) {
            if (in.done() || !isHex(in.peek())) return false;
            cmd.arg += upper(in.take());
        }
        // 'B' is a hex digit too, so position decides: within the first four characters it belongs
        // to the address, in fifth place it must be followed by one digit, as in "!00E2B1".
        if (upper(in.peek()) == 'B') {
            in.take();
            if (!isDigit(in.peek())) return false;
            cmd.arg += 'B';
            cmd.arg += in.take();
        }
        return in.done();
    }
    if (!isLetter(c)) return false;
    cmd.name = std::string(1, c);
    // Dialling takes all that is left, so letters and ';' in a dial string never start another
    // command.
    cmd.arg = c == 'D' ? in.rest() : in.digits();
    return true;
}

}  // namespace

CommandLine parseCommandLine(std::string_view line) {
    CommandLine result;
    std::size_t at = std::string_view::npos;
    // Writing the bound as i + 1 avoids the unsigned wrap that size() - 1 would give on an empty
    // line.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        if (upper(line[i]) == 'A' && upper(line[i + 1]) == 'T') {
            at = i;
            break;
        }
    }
    if (at == std::string_view::npos) return result;
    // A bare "AT" also gets here and yields a command line with no commands and no error.
    result.isAt = true;

    BodyReader in(line.substr(at + 2));
    const std::string& body = in.body();
    while (!in.done()) {
        Command cmd;
        const std::size_t start = in.pos();
        if (!readCommand(in, cmd)) {
            result.syntaxError = true;
            break;
        }
        // The text comes from the body without blanks, while a stored number's value keeps them:
        // "&Z5=1 2" has the text "&Z5=12" and the value "1 2".
        for (char c : body.substr(start, in.pos() - start)) cmd.text += upper(c);
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

}  // namespace sim
