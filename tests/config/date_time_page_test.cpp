// The Date and Time page in the session's sheet, driven by the scripted user against the
// simulated modem with the sheet's clock timer ticking: when it claims Apply, what an apply sends
// to the modem's clock, what the page shows before and after the first apply, and what its
// button does with the desktop's date and time settings program.
#include "config/date_time_page.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/ui/messages.h"
#include "res/resource_ids.h"
#include "res/string_table.h"
#include "session/my_sheet.h"
#include "session/session_timers.h"
#include "tests/config/page_fixture.h"
#include "tests/support/temp_dir.h"

namespace pagetest {
namespace {

using Lines = std::vector<std::string>;
using vxtest::TempDir;

constexpr const char* kDateTimeTab = "Date and Time";
constexpr UINT kDateTimePage = 2;

// What the session read from the modem's clock: 9:05 on 3 July.
constexpr const char* kModemTime = "09:05:00";
constexpr const char* kModemDay = "03";
constexpr const char* kModemMonth = "07";

// 31 December 1998, 23:59:59 UTC, and the new year a second later.
constexpr std::int64_t kNewYearsEveMs = 915148799000;
constexpr std::int64_t kNewYearSeconds = 915148800;

std::string LocalText(const char* format, std::int64_t epochSeconds) {
    return plat::formatTime(format, plat::localTime(epochSeconds));
}

// Repeated lines (an exchange's attempts at other speeds) counted once.
Lines Distinct(Lines lines) {
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

// An environment variable set for one test and put back as it was afterwards.
class ScopedVariable {
public:
    explicit ScopedVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~ScopedVariable() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

    void set(const std::string& value) { setenv(name_, value.c_str(), 1); }
    void unset() { unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

class DateTimeTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        timeZone.set("UTC0");
        host = ::CreateWindow(WC_DIALOG, "Host", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 120, 60,
                              nullptr, 0);
    }
    void TearDown() override {
        PageTest::TearDown();
        ::DestroyWindow(host);
    }

    // Moves the calendar on to epochMs; only before anything is scheduled.
    void setCalendar(std::int64_t epochMs) {
        clock.advanceTo(clock.monotonicMs() +
                        static_cast<std::uint64_t>(epochMs - clock.epochMs()));
    }

    // Runs the session's sheet with its clock page, showing the modem's clock as the session
    // read it, on firstPage, with the clock timer ticking as in the session. The sheet stays in
    // theSheet until the test ends.
    INT_PTR runClockSheet(UINT firstPage) {
        theSheet = std::make_unique<CMySheet>(kSheetCaption, nullptr, firstPage, 1);
        theSheet->SetClockDisplay(kModemTime, kModemDay, kModemMonth);
        SessionTimers timers(host);
        timers.StartClock();
        return theSheet->DoModal();
    }

    ScopedVariable timeZone{"TZ"};
    HWND host = nullptr;
};

// --- Apply's claim ---------------------------------------------------------------------------

TEST_F(DateTimeTest, ShowingThePageEnablesApplyAndLeavingItWithdrawsItsClaim) {
    struct Step {
        const char* what;
        std::function<void(ui::DialogView&)> act;
        bool applyAfter;
    };
    const Step steps[] = {
        {"to the clock page", [](ui::DialogView& v) { v.selectTab(kDateTimeTab); }, true},
        {"away from it", [](ui::DialogView& v) { v.selectTab(kAboutTab); }, false},
        {"back to it", [](ui::DialogView& v) { v.selectTab(kDateTimeTab); }, true},
        {"to the switch type page", [](ui::DialogView& v) { v.selectTab(kSwitypeTab); }, false},
        {"an edit there", [](ui::DialogView& v) { v.type(IDC_NUMBER1, "1"); }, true},
        {"through the clock page", [](ui::DialogView& v) { v.selectTab(kDateTimeTab); }, true},
        {"away again, with the edit unapplied", [](ui::DialogView& v) { v.selectTab(kAboutTab); },
         true},
    };
    onSheet([&steps](ui::DialogView& v) {
        EXPECT_EQ(v.activeTabCaption(), kSwitypeTab);
        EXPECT_FALSE(v.applyEnabled());
        steps[0].act(v);
    });
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        onSheet([&steps, i](ui::DialogView& v) {
            SCOPED_TRACE(steps[i].what);
            EXPECT_EQ(v.applyEnabled(), steps[i].applyAfter);
            if (i + 1 < std::size(steps)) {
                steps[i + 1].act(v);
            } else {
                v.click(IDCANCEL);
            }
        });
    }

    EXPECT_EQ(runClockSheet(0), IDCANCEL);

    EXPECT_EQ(linesSent(), Lines{});
    EXPECT_EQ(theSheet->dateTimePage.clockApplied, 0);
}

// --- What an apply sends ---------------------------------------------------------------------

struct ApplyButtonCase {
    const char* name;
    int button;
    INT_PTR result;
};

void PrintTo(const ApplyButtonCase& c, std::ostream* os) { *os << c.name; }

class DateTimeApplyTest : public DateTimeTest,
                          public ::testing::WithParamInterface<ApplyButtonCase> {};

TEST_P(DateTimeApplyTest, SetsTheModemClockFromOneReadingWhileTheClockTurnsOver) {
    setCalendar(kNewYearsEveMs);
    // Slow enough answers that the new year comes while the four commands go out.
    modem.faults().replyDelayMs = 400;
    const ApplyButtonCase& c = GetParam();
    onSheet([this, &c](ui::DialogView& v) {
        EXPECT_EQ(clock.epochMs(), kNewYearsEveMs);
        EXPECT_TRUE(v.applyEnabled());
        v.click(c.button);
    });
    if (c.button == ui::ID_APPLY_NOW) {
        onSheet([](ui::DialogView& v) {
            // The page is still in front, so the computer's time is there to apply again.
            EXPECT_TRUE(v.applyEnabled());
            v.click(IDCANCEL);
        });
    }

    EXPECT_EQ(runClockSheet(kDateTimePage), c.result);

    ASSERT_GE(clock.epochSeconds(), kNewYearSeconds) << "the clock did not turn over";
    EXPECT_EQ(linesSent(), (Lines{"AT+IN=59", "AT+IH=23", "AT+ID=31", "AT+IM=12"}));
    EXPECT_EQ(theSheet->dateTimePage.clockApplied, 1);
    const sim::ClockSetting set = modem.device().clock();
    EXPECT_EQ((std::vector<int>{set.month, set.day, set.hour, set.minute}),
              (std::vector<int>{12, 31, 23, 59}));
}

INSTANTIATE_TEST_SUITE_P(Buttons, DateTimeApplyTest,
                         ::testing::Values(ApplyButtonCase{"Apply", ui::ID_APPLY_NOW, IDCANCEL},
                                           ApplyButtonCase{"Ok", IDOK, IDOK}),
                         [](const ::testing::TestParamInfo<ApplyButtonCase>& p) {
                             return std::string(p.param.name);
                         });

// --- What the page shows before and after the first apply ------------------------------------

struct DisplayCase {
    const char* name;
    std::vector<std::string> refused;
    Lines sent;  // repeated attempts counted once
    int messages;
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class DateTimeDisplayTest : public DateTimeTest,
                            public ::testing::WithParamInterface<DisplayCase> {};

struct Shown {
    std::string time;
    std::string day;
    std::string month;
    std::int64_t atSeconds = 0;
};

TEST_P(DateTimeDisplayTest, ModemTimeStandsStillUntilTheFirstApplyThenTheComputersTicks) {
    const DisplayCase& c = GetParam();
    modem.faults().errorCommands = c.refused;
    std::vector<Shown> shown;
    const auto read = [this, &shown](ui::DialogView& v) {
        shown.push_back(
            {v.text(IDC_TIME), v.text(IDC_DAY), v.text(IDC_MONTH), clock.epochSeconds()});
    };
    onSheet(read);
    user.pause(3000);
    onSheet([&read](ui::DialogView& v) {
        read(v);
        v.click(ui::ID_APPLY_NOW);
    });
    expectMessageBoxes(c.messages);
    // The next tick of the clock timer.
    user.pause(1000);
    onSheet(read);
    user.pause(2000);
    onSheet([&read](ui::DialogView& v) {
        read(v);
        v.click(IDCANCEL);
    });

    EXPECT_EQ(runClockSheet(kDateTimePage), IDCANCEL);

    EXPECT_EQ(Distinct(linesSent()), c.sent);
    for (const linktest::ShownBox& box : boxes) {
        EXPECT_EQ(box.text, StringText(IDS_NO_RESPONSE));
        EXPECT_EQ(box.icon, IDI_EXCLAMATION);
    }
    EXPECT_EQ(theSheet->dateTimePage.clockApplied, 1);
    ASSERT_EQ(shown.size(), 4u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("before the apply, read " + std::to_string(i));
        EXPECT_EQ(shown[i].time, kModemTime);
        EXPECT_EQ(shown[i].day, kModemDay);
        EXPECT_EQ(shown[i].month, "July");
    }
    EXPECT_GE(shown[1].atSeconds, shown[0].atSeconds + 3);
    for (std::size_t i = 2; i < 4; ++i) {
        SCOPED_TRACE("after the apply, read " + std::to_string(i));
        const std::int64_t at = shown[i].atSeconds;
        // The last tick came within the second before the read.
        EXPECT_TRUE(shown[i].time == LocalText("%H:%M:%S", at) ||
                    shown[i].time == LocalText("%H:%M:%S", at - 1))
            << shown[i].time << " at " << LocalText("%H:%M:%S", at);
        EXPECT_EQ(shown[i].day, "02");
        EXPECT_EQ(shown[i].month, "March");
    }
    EXPECT_NE(shown[2].time, shown[3].time);
}

// The default calendar: 2 March 1998, 14:05:09 UTC.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeDisplayTest,
    ::testing::Values(
        DisplayCase{"AllAcknowledged", {}, {"AT+IN=05", "AT+IH=14", "AT+ID=02", "AT+IM=03"}, 0},
        DisplayCase{"MinuteRefused", {"+IN="}, {"AT+IN=05"}, 1},
        DisplayCase{"DayRefused", {"+ID="}, {"AT+IN=05", "AT+IH=14", "AT+ID=02"}, 1}),
    [](const ::testing::TestParamInfo<DisplayCase>& p) { return std::string(p.param.name); });

// --- The Date & Time Properties button -------------------------------------------------------

// A shell script at path that writes its arguments, each in brackets, and a line end to record.
void WriteRecorder(const std::string& path, const std::string& record) {
    std::ofstream(path)
        << "#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]' \"$a\"; done; printf '\\n'; } > '"
        << record << "'\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

class DateTimeButtonTest : public DateTimeTest {
protected:
    TempDir dir;
    ScopedVariable settings{DATETIME_SETTINGS_VARIABLE};
    ScopedVariable path{"PATH"};
};

TEST_F(DateTimeButtonTest, ResultOfStartingTheProgramChoosesTheMessage) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        unsigned message;  // 0: none
    };
    const Case cases[] = {
        {"missing program", [this] { settings.set(dir / "absent"); }, IDS_NO_DATETIME_PROGRAM},
        {"missing folder", [this] { settings.set(dir / "absent/settings"); },
         IDS_NO_DATETIME_PROGRAM},
        {"default program not installed",
         [this] {
             settings.unset();
             path.set(dir.path());
         },
         IDS_NO_DATETIME_PROGRAM},
        {"file that may not be run",
         [this] {
             std::ofstream(dir / "plain") << "#!/bin/sh\n";
             std::filesystem::permissions(dir / "plain", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write);
             settings.set(dir / "plain");
         },
         IDS_ACCESS_DENIED},
        {"program that starts",
         [this] {
             WriteRecorder(dir / "settings", dir / "args");
             settings.set(dir / "settings");
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        boxes.clear();
        const std::size_t sentBefore = linesSent().size();
        onSheet([](ui::DialogView& v) { v.click(IDC_DATETIME_PROPERTIES); });
        expectMessageBoxes(c.message != 0 ? 1 : 0);
        onSheet([](ui::DialogView& v) {
            // Nothing else changed: the page still claims Apply.
            EXPECT_TRUE(v.applyEnabled());
            v.click(IDCANCEL);
        });

        EXPECT_EQ(runClockSheet(kDateTimePage), IDCANCEL);

        EXPECT_EQ(linesSent().size(), sentBefore);
        EXPECT_EQ(theSheet->dateTimePage.clockApplied, 0);
        if (c.message == 0) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, StringText(c.message));
            EXPECT_EQ(boxes[0].icon, IDI_EXCLAMATION);
        }
        theSheet.reset();
    }
}

// Waits, in real time and at most 5 s, for the started program to have written its record.
std::string RecordedArguments(const std::string& record) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        const std::string s = vxtest::fileText(record);
        if (!s.empty() && s.back() == '\n') return s.substr(0, s.size() - 1);
        if (std::chrono::steady_clock::now() >= deadline) return "(nothing recorded: " + s + ")";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST_F(DateTimeButtonTest, ProgramIsTheVariableSplitOnBlanksOrElseTheDesktopsSettings) {
    struct Case {
        const char* name;
        bool set;
        bool withProgram;  // the variable starts with the recording program's path
        std::string rest;
        std::string arguments;
    };
    const Case cases[] = {
        {"split on blanks", true, true, " one  two\tthree ", "[one][two][three]"},
        {"program alone", true, true, "", ""},
        {"unset", false, false, "", "[datetime]"},
        {"blank", true, false, "  \t ", "[datetime]"},
    };
    const std::string record = dir / "args";
    WriteRecorder(dir / "settings", record);
    WriteRecorder(dir / "gnome-control-center", record);
    path.set(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(record);
        if (c.set) {
            settings.set((c.withProgram ? dir / "settings" : "") + c.rest);
        } else {
            settings.unset();
        }
        onSheet([](ui::DialogView& v) { v.click(IDC_DATETIME_PROPERTIES); });
        onSheet([](ui::DialogView& v) { v.click(IDCANCEL); });

        EXPECT_EQ(runClockSheet(kDateTimePage), IDCANCEL);

        EXPECT_EQ(RecordedArguments(record), c.arguments);
        theSheet.reset();
    }
}

}  // namespace
}  // namespace pagetest
