/*
 * Checks which command lines WriteIsdnSettings and SendIzCommand send, and what they do when the
 * modem refuses or stays silent. Each test gives the scripted modem a rule that picks its answers,
 * makes the calls, then compares the lines heard in order. The two calls are independent: a failed
 * write does not keep the "AT+IZ=0" of SendIzCommand from going out. Elapsed time is read from the
 * fixture's clock.
 */
#include "config/isdn_settings_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/modem_link.h"
#include "res/string_table.h"
#include "tests/link/link_fixture.h"

namespace linktest {
namespace {

using IsdnCommandsTest = LinkTest;

// The trailing 0 fills the one field of the record that no command carries.
IsdnSettings Record(int switchIndex, std::string number1, std::string spid1, std::string number2,
                    std::string spid2) {
    return {switchIndex,        std::move(number1), std::move(spid1),
            std::move(number2), std::move(spid2),   0};
}

std::vector<std::string> LinesHeard(const ScriptedModem& modem) {
    std::vector<std::string> lines;
    for (const HeardLine& h : modem.heard()) lines.push_back(h.line);
    return lines;
}

// Answers "OK" to everything but the refused command, which gets "ERROR".
ScriptedModem::Rule Refusing(std::string refused) {
    // The whole line must match, so "AT&Z5=" refuses that command only when its value is empty,
    // and an empty string refuses none of the commands sent here. The text is moved into the
    // closure because the rule is used after this function has returned.
    return [refused = std::move(refused)](const std::string& line, std::uint32_t) {
        return std::vector<Chunk>{{2, line == refused ? "\r\nERROR\r\n" : "\r\nOK\r\n"}};
    };
}

TEST_F(IsdnCommandsTest, WritesTheRecordInOrderThenStoresIt) {
    modem.setRule(Refusing(""));

    // Index 7 goes out as 1 << 7 = 128. Empty fields are sent as bare assignments, not skipped.
    EXPECT_EQ(WriteIsdnSettings(Record(7, "", "", "", "")), 1);
    SendIzCommand();

    EXPECT_EQ(LinesHeard(modem), (std::vector<std::string>{"AT+ISW=128", "AT&Z4=", "AT&Z5=",
                                                           "AT&Z6=", "AT&Z7=", "AT&W", "AT+IZ=0"}));
    // The first attempt was answered each time, so the exchange had no reason to try another
    // speed.
    for (const HeardLine& h : modem.heard()) EXPECT_EQ(h.speed, 115200u) << h.line;
}

TEST_F(IsdnCommandsTest, SendsTheFieldsAsTheyStand) {
    modem.setRule(Refusing(""));

    // Blanks, dashes and leading zeros must reach the modem unchanged; the digit filter belongs to
    // reading a reply, not to writing.
    EXPECT_EQ(WriteIsdnSettings(Record(0, "555 1234", "0155512340", "5551235", "x-1")), 1);

    EXPECT_EQ(LinesHeard(modem),
              (std::vector<std::string>{"AT+ISW=1", "AT&Z4=555 1234", "AT&Z5=0155512340",
                                        "AT&Z6=5551235", "AT&Z7=x-1", "AT&W"}));
}

TEST_F(IsdnCommandsTest, RefusedCommandStopsTheWriteButIzIsStillSent) {
    modem.setRule(Refusing("AT&Z5="));
    expectMessageBoxes(1);

    // Index 2 goes out as 4. After the refusal neither the second number nor "AT&W" follows, so
    // this call does not ask the modem to store a half-written record.
    EXPECT_EQ(WriteIsdnSettings(Record(2, "5551234", "", "5551235", "")), 0);
    SendIzCommand();

    // The refused command goes out at the three speeds, then the write stops.
    EXPECT_EQ(LinesHeard(modem), (std::vector<std::string>{"AT+ISW=4", "AT&Z4=5551234", "AT&Z5=",
                                                           "AT&Z5=", "AT&Z5=", "AT+IZ=0"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, StringText(IDS_NO_RESPONSE));
    ASSERT_TRUE(theLink);
    EXPECT_TRUE(theLink->IsOpen());
    EXPECT_EQ(theLink->replyTimeout, 5);
}

TEST_F(IsdnCommandsTest, IzWaitsThirtySecondsThenTheTimeOutIsBackAtFive) {
    struct Case {
        // UINT64_MAX stands for a modem that does not answer at all.
        std::uint64_t answerAfterMs;
        int wantBoxes;
    };
    // 25 s is beyond the normal 5 s but within 30; a silent modem falls back and shows
    // IDS_NO_RESPONSE.
    const Case cases[] = {{25000, 0}, {UINT64_MAX, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answerAfterMs);
        modem.setRule([&](const std::string&, std::uint32_t) {
            return c.answerAfterMs == UINT64_MAX
                       ? std::vector<Chunk>{}
                       : std::vector<Chunk>{{c.answerAfterMs, "\r\nOK\r\n"}};
        });
        // The modem keeps the lines of earlier cases, so each case counts only what was added
        // since this point.
        const std::size_t before = modem.heard().size();
        const std::uint64_t start = clock.monotonicMs();
        expectMessageBoxes(c.wantBoxes);

        SendIzCommand();

        EXPECT_EQ(modem.heard().size() - before, c.wantBoxes == 0 ? 1u : 3u);
        EXPECT_EQ(theLink->replyTimeout, 5);
        EXPECT_EQ(static_cast<int>(boxes.size()), c.wantBoxes);
        if (c.wantBoxes == 1) {
            // Three attempts of more than 30 whole seconds each.
            EXPECT_GE(clock.monotonicMs() - start, 3u * 30000);
            // Leaves up to 2 s per attempt on top of the 30 s wait, 96 s in all for the three
            // speeds.
            EXPECT_LE(clock.monotonicMs() - start, 3u * 32000);
        }
    }
}

}  // namespace
}  // namespace linktest
