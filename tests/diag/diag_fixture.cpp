/*
 * Notes how far the transcript has grown once the modem is set up, so that the queries report only
 * what came after, and builds the command lists that tests compare with what was sent.
 */
#include "tests/diag/diag_fixture.h"

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace diagtest {

DiagTest::DiagTest(sim::DeviceConfig config) : ModemTest("VXDIAG", std::move(config)) {
    setenv("TZ", "UTC", 1);
    tzset();
}

void DiagTest::SetUp() {
    ModemTest::SetUp();
    // A fatal assertion in the base only returns from the base's own SetUp, so the failure has to
    // be checked before going on.
    if (HasFatalFailure()) return;
    entriesAtStart_ = modem.transcript().entries().size();
    linesAtStart_ = modem.transcript().receivedLines().size();
}

std::vector<std::string> DiagTest::chunksSent() {
    std::vector<std::string> chunks;
    const auto& entries = modem.transcript().entries();
    for (std::size_t i = entriesAtStart_; i < entries.size(); ++i) {
        if (entries[i].direction == sim::Direction::sent) chunks.push_back(entries[i].bytes);
    }
    return chunks;
}

std::vector<std::uint64_t> DiagTest::lineTimes() {
    std::vector<std::uint64_t> times;
    for (const sim::TimedByte& b : modem.transcript().receivedBytes()) {
        if (b.byte == '\r') times.push_back(b.timeMs);
    }
    // receivedBytes reaches back to the transcript's start, so the CRs of the lines counted in
    // SetUp are dropped from the front.
    times.erase(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(linesAtStart_));
    return times;
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

std::vector<std::string> Exchange(const std::string& command, std::size_t continuations) {
    std::vector<std::string> lines{command};
    // The added elements are empty strings, each a bare CR: Exchange("AT!00E2", 3) gives four
    // lines.
    lines.resize(continuations + 1);
    return lines;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace diagtest
