// veltrix-sim: the simulated Veltrix Server Modem on a pseudo-terminal, in real time.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <iostream>

#include "platform/sys/version.h"
#include "sim/log_file.h"
#include "sim/modem.h"
#include "sim/pty_port.h"
#include "sim/real_time_scheduler.h"
#include "sim/sim_options.h"

namespace {

// How long the line stays dropped before a new pseudo-terminal takes its place.
constexpr std::uint64_t reconnectMs = 1000;

// The handler writes a byte here so that poll() wakes even when a signal lands between the loop's
// test of the flags and the poll() call.
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t dropRequested = 0;

void onSignal(int sig) {
    if (sig == SIGUSR1)
        dropRequested = 1;
    else
        stopRequested = 1;
    // write() may change errno, and the interrupted code may be about to test it, so the old value
    // is put back.
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
    errno = saved;
}

bool installSignals() {
    // Non-blocking matters at both ends: a full pipe cannot hang the handler, and its unread bytes
    // wake poll() anyway, while drainSignals() relies on read() failing once the pipe is empty.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGUSR1})
        if (::sigaction(sig, &sa, nullptr) != 0) return false;
    // Writing to a pipe whose reader has gone then fails with an error instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

// Only a pipe or a socket on stdin is a supervisor whose going away should end the simulator.
bool stdinIsWatched() {
    struct stat st {};
    return ::fstat(STDIN_FILENO, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

sim::ClockSetting localClock() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    ::localtime_r(&now, &t);
    // tm_mon counts from 0, so January becomes 1.
    return {t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min};
}

// hangUp() only notes the request. Server::run() acts on it at the end of a pass, when input
// handling and due actions have returned, so the port is not closed underneath them.
class PtyWire final : public sim::Wire {
public:
    explicit PtyWire(sim::PtyPort& pty) : pty_(pty) {}
    void transmit(std::string_view bytes) override { pty_.write(std::string(bytes)); }
    void hangUp() override { hangUpRequested = true; }

    bool hangUpRequested = false;

private:
    sim::PtyPort& pty_;
};

// Runs everything on one thread: each pass of run() waits for a signal, port activity, stdin or
// the next scheduled action, then handles them in a fixed order. The options are held by reference
// and must outlive the server.
class Server {
public:
    Server(const sim::SimOptions& options, std::ostream* transcriptFile)
        : options_(options), modem_(configFor(options), scheduler_, transcript_), wire_(pty_) {
        transcript_.mirrorTo(transcriptFile);
        modem_.faults() = options.faults;
    }

    int run() {
        if (!modem_.stateError().empty())
            std::cerr << "veltrix-sim: " << modem_.stateError() << "; using the factory profile\n";
        std::string error;
        if (!connect(error)) {
            std::cerr << "veltrix-sim: " << error << "\n";
            return 1;
        }
        std::cout << "veltrix-sim: serving " << pty_.slavePath() << " at " << options_.link
                  << std::endl;
        const bool watchStdin = options_.watchStdin && stdinIsWatched();
        while (stopRequested == 0) {
            // Rebuilt on each pass because a hang-up replaces the pseudo-terminal and the wish to
            // write comes and goes. poll() skips a negative descriptor, which is how an unwatched
            // stdin is left out.
            pollfd fds[3] = {{signalPipe[0], POLLIN, 0},
                             {pty_.fd(), POLLIN, 0},
                             {watchStdin ? STDIN_FILENO : -1, POLLIN, 0}};
            if (pty_.wantsWrite()) fds[1].events |= POLLOUT;
            const int ready = ::poll(fds, 3, scheduler_.msUntilNext());
            // After EINTR the revents fields are still zero, so the pass falls through to the due
            // actions and the flags.
            if (ready < 0 && errno != EINTR) {
                std::cerr << "veltrix-sim: poll failed\n";
                break;
            }
            drainSignals();
            if (fds[2].revents != 0 && !stdinStillOpen()) break;
            if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) serveInput();
            if ((fds[1].revents & POLLOUT) != 0 && !pty_.flush()) wire_.hangUpRequested = true;
            scheduler_.runDue();
            // Cleared before dropLine() so that a SIGUSR1 arriving during the call is kept for the
            // next pass. Several signals before this point count as one.
            if (dropRequested != 0) {
                dropRequested = 0;
                modem_.dropLine();
            }
            // Comes last so that a request raised by reading, flushing or a due action is carried
            // out in the same pass.
            if (wire_.hangUpRequested) hangUp();
        }
        modem_.connect(nullptr);
        pty_.close();
        return 0;
    }

private:
    static sim::DeviceConfig configFor(const sim::SimOptions& options) {
        sim::DeviceConfig c = options.config;
        c.clockStart = localClock();
        c.clockStartSet = true;
        return c;
    }

    bool connect(std::string& error) {
        if (!pty_.open(options_.link, options_.config.speed, error)) return false;
        // Until the first bytes arrive with the client's own settings, the host is taken to run at
        // the device's configured speed.
        modem_.setHostLine(options_.config.speed, 8, 0, 0);
        modem_.connect(&wire_);
        return true;
    }

    void serveInput() {
        std::string bytes;
        sim::PtyLineSettings s;
        if (!pty_.read(bytes, s)) {
            wire_.hangUpRequested = true;
            return;
        }
        if (bytes.empty()) return;
        // The settings go in before the bytes they were read with, so that the modem takes those
        // bytes at the right line settings.
        modem_.setHostLine(s.baud, s.byteSize, s.parity, s.stopBits);
        modem_.receive(bytes);
    }

    // The line goes: the pseudo-terminal is closed (the client sees a hang-up) and, a moment
    // later, a new one is linked in its place.
    void hangUp() {
        wire_.hangUpRequested = false;
        // The modem lets go of the wire before the port behind it closes. It stays without one
        // until the action below connects again, which runs from runDue() in the same loop.
        modem_.connect(nullptr);
        pty_.close();
        scheduler_.schedule(scheduler_.nowMs() + reconnectMs, [this] {
            std::string error;
            if (!connect(error)) {
                std::cerr << "veltrix-sim: " << error << "\n";
                // Ends run() at its next loop test, since without a port there is nothing left to
                // serve.
                stopRequested = 1;
            }
        });
    }

    static void drainSignals() {
        char buf[64];
        // The bytes carry nothing, as the flags hold the requests, but left unread they would make
        // every later poll() return at once.
        while (::read(signalPipe[0], buf, sizeof buf) > 0) {
        }
    }

    static bool stdinStillOpen() {
        char buf[256];
        ssize_t n;
        do n = ::read(STDIN_FILENO, buf, sizeof buf);
        while (n < 0 && errno == EINTR);
        // Input is thrown away; only end of file (0) or a real error counts as closed. EAGAIN
        // means the other end is open but silent.
        return n > 0 || (n < 0 && errno == EAGAIN);
    }

    // Members are built in this order: modem_ is given scheduler_ and transcript_, and wire_ is
    // given pty_, so those must come first.
    const sim::SimOptions& options_;
    sim::RealTimeScheduler scheduler_;
    sim::Transcript transcript_;
    sim::Modem modem_;
    sim::PtyPort pty_;
    PtyWire wire_;
};

}  // namespace

int main(int argc, char** argv) {
    sim::SimOptions options;
    std::string error;
    // The exit status is 2 for a bad command line and 1 for a failed start.
    switch (sim::parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        case sim::Parsed::help:
            std::cout << sim::usage();
            return 0;
        case sim::Parsed::version:
            std::cout << "veltrix-sim " << plat::productVersion() << "\n";
            return 0;
        case sim::Parsed::error:
            std::cerr << "veltrix-sim: " << error << "\n";
            return 2;
        case sim::Parsed::run:
            break;
    }
    if (!installSignals()) {
        std::cerr << "veltrix-sim: cannot install signal handlers\n";
        return 1;
    }
    // Declared before the server, so the stream the transcript mirrors to is destroyed after it.
    sim::LogFile transcript;
    if (!options.transcriptPath.empty() && !transcript.open(options.transcriptPath, error)) {
        std::cerr << "veltrix-sim: " << error << "\n";
        return 1;
    }
    Server server(options, options.transcriptPath.empty() ? nullptr : &transcript.stream());
    return server.run();
}
