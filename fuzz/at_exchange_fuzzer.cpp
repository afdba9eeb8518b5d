// Feeds arbitrary bytes, in arbitrary chunks at arbitrary times, to one AT command exchange over
// an in-process device in virtual time. Besides the sanitizers' checks:
// - success: the reply holds the expected text and no message box was shown; it ends with the
//   line end the link still awaits (the CR LF its last line lacked, handed over now), and what
//   comes before that is made of the received bytes in their order, without NULs;
// - failure: the reply is empty and exactly one box, IDS_NO_RESPONSE, was shown;
// - whatever the first attempt received before its time-out (NULs aside) holds the expected
//   text, the exchange succeeds.
//
// Input: byte 0 bit 0 the expected text ("CONNECT" when set, else "OK"), bits 1-2 the
// continuation count; then chunks, each a gap byte (in 100 ms steps after the previous chunk), a
// length byte and that many bytes. The first chunk's gap counts from the end of the command line.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/at_exchange.h"
#include "link/link_error.h"
#include "link/modem_link.h"
#include "platform/sys/inprocess_port.h"
#include "platform/sys/virtual_clock.h"
#include "platform/ui/afx/win_app.h"
#include "res/string_table.h"
#include "tests/support/ui/scripted_user.h"

namespace {

constexpr const char* kPortName = "VXFUZZ";
// The first attempt's time-out comes more than 5 whole seconds after the command; everything
// that arrives sooner is sure to be read by it.
constexpr std::uint64_t kFirstAttemptMs = 5000;

void Require(bool holds) {
    if (!holds) std::abort();
}

struct Chunk {
    std::uint64_t afterMs;  // after the end of the command line
    std::string bytes;
};

// Answers the first command line with the chunks, each at its time.
class ChunkDevice final : public plat::SerialDevice {
public:
    ChunkDevice(plat::VirtualClock& clock, std::vector<Chunk> chunks)
        : clock_(clock), chunks_(std::move(chunks)) {}

    void opened(plat::DeviceLink& link) override { link_ = &link; }
    void closed() override { link_ = nullptr; }
    void lineSettings(const plat::CommState&) override {}
    void received(const void* data, std::size_t size) override {
        const std::string_view bytes(static_cast<const char*>(data), size);
        if (started_ || bytes.find('\n') == std::string_view::npos) return;
        started_ = true;
        const std::uint64_t now = clock_.monotonicMs();
        for (const Chunk& chunk : chunks_) {
            clock_.schedule(now + chunk.afterMs, [this, &chunk] {
                if (link_ != nullptr) link_->deliver(chunk.bytes.data(), chunk.bytes.size());
            });
        }
    }

private:
    plat::VirtualClock& clock_;
    std::vector<Chunk> chunks_;
    plat::DeviceLink* link_ = nullptr;
    bool started_ = false;
};

std::vector<Chunk> ReadChunks(const std::uint8_t* data, std::size_t size) {
    std::vector<Chunk> chunks;
    std::uint64_t at = 0;
    std::size_t i = 0;
    while (i + 2 <= size) {
        at += data[i] * 100u;
        const std::size_t length = std::min<std::size_t>(data[i + 1], size - i - 2);
        chunks.push_back({at, std::string(reinterpret_cast<const char*>(data + i + 2), length)});
        i += 2 + length;
    }
    return chunks;
}

bool IsSubsequence(std::string_view part, std::string_view whole) {
    std::size_t at = 0;
    for (const char c : part) {
        at = whole.find(c, at);
        if (at == std::string_view::npos) return false;
        ++at;
    }
    return true;
}

std::string WithoutNuls(std::string text) {
    std::erase(text, '\0');
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static std::optional<CWinApp> app;  // unless the module brings its own
    if (AfxGetApp() == nullptr) app.emplace("tavorin.dll");
    const std::string expected = (data[0] & 1) != 0 ? "CONNECT" : "OK";
    const std::uint32_t continuations = (data[0] >> 1) & 3;
    const std::vector<Chunk> chunks = ReadChunks(data + 1, size - 1);
    std::string all;
    std::string firstAttempt;
    for (const Chunk& chunk : chunks) {
        all += chunk.bytes;
        if (chunk.afterMs < kFirstAttemptMs) firstAttempt += chunk.bytes;
    }

    plat::VirtualClock clock;
    plat::ClockScope clockScope(clock);
    ui::ScriptedUser user{
        ui::ScriptedUser::Options{.onFailure = [](const std::string&) { std::abort(); }}};
    std::optional<std::string> shown;
    user.onMessageBox([&](ui::DialogView& box) {
        shown = box.messageText();
        box.click(IDOK);
    });
    ChunkDevice device(clock, chunks);
    plat::registerSerialDevice(kPortName, device);
    Require(CreateLink().OpenPort(kPortName) == 0);

    std::string reply = "stale";
    const int result = SendAtCommand("AT+ISW?", expected, reply, continuations, false);
    if (result == 1) {
        Require(!shown.has_value());
        Require(reply.find(expected) != std::string::npos);
        const std::string& due = theLink->lineEndDue;
        Require(reply.ends_with(due));
        const std::string_view received(reply.data(), reply.size() - due.size());
        Require(received.find('\0') == std::string_view::npos && IsSubsequence(received, all));
    } else {
        Require(result == 0 && reply.empty());
        Require(shown == StringText(IDS_NO_RESPONSE));
        Require(WithoutNuls(firstAttempt).find(expected) == std::string::npos);
    }
    CloseSession();
    plat::unregisterSerialDevice(kPortName);
    return 0;
}
