// The run-loop rules every real device shares, held on a device of
// scripted primitives: a virtual clock that a wait moves to its deadline
// (late by a set lateness), input that comes at given times, and a log of
// what was drawn.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/endings.h"
#include "console/key_codes.h"
#include "console/wait_clock.h"
#include "console/windowed_device.h"

namespace {

using std::chrono::milliseconds;

// A key, or a new size of the window, coming at a time.
struct Arrival {
    long long at_ms;
    std::optional<Key> key;
    int columns = 0;  // with rows: a new size
    int rows = 0;
};

Arrival KeyAt(long long at_ms, std::uint8_t code) {
    return Arrival{at_ms, Key{code, 0}};
}

Arrival SizeAt(long long at_ms, int columns, int rows) {
    return Arrival{at_ms, std::nullopt, columns, rows};
}

struct NoMoreInput {};

class ScriptedWindow final : public WindowedDevice {
public:
    ScriptedWindow(std::vector<Arrival> arrivals, long long slack_ms = 5, long long lateness_ms = 0)
        : WindowedDevice(milliseconds(slack_ms)),
          arrivals_(std::move(arrivals)),
          lateness_ms_(lateness_ms) {
        Resized(TextScreen::kColumns, TextScreen::kRows);
    }

    void ToneOn(unsigned) override {}
    void ToneOff() override {}
    void Bell() override {}

    // A size change between two calls, as a signal brings it.
    void ResizeNow(int columns, int rows) { Resized(columns, rows); }

    long long NowMs() const { return now_ms_; }
    const std::vector<std::string>& Log() const { return log_; }

private:
    Time Now() override { return milliseconds(now_ms_); }

    void Poll() override {
        for (; next_ < arrivals_.size() && arrivals_[next_].at_ms <= now_ms_; ++next_) {
            const Arrival& arrival = arrivals_[next_];
            if (arrival.key) {
                Typed(*arrival.key, TooSmall());
            } else {
                Resized(arrival.columns, arrival.rows);
            }
        }
    }

    void Block(std::optional<Time> deadline) override {
        const std::optional<long long> next =
            next_ < arrivals_.size() ? std::optional(arrivals_[next_].at_ms) : std::nullopt;
        if (deadline && (!next || deadline->count() / 1'000'000 + lateness_ms_ < *next)) {
            now_ms_ = deadline->count() / 1'000'000 + lateness_ms_;
        } else if (next) {
            now_ms_ = std::max(now_ms_, *next);
        } else {
            throw NoMoreInput{};
        }
        Poll();
    }

    void Draw(const TextScreen& screen) override {
        log_.push_back("draw " + screen.RowText(1).substr(0, screen.RowText(1).find(' ')));
    }

    void ShowNotice(const std::vector<std::string>& lines, int columns, int rows) override {
        log_.push_back("notice " + std::to_string(columns) + "x" + std::to_string(rows) + " " +
                       std::to_string(lines.size()) + " lines");
    }

    std::vector<Arrival> arrivals_;
    std::size_t next_ = 0;
    long long lateness_ms_;
    long long now_ms_ = 0;
    std::vector<std::string> log_;
};

TextScreen ScreenSaying(const std::string& word) {
    TextScreen screen;
    screen.Write(word);
    return screen;
}

TEST(WaitClock, AWaitThatFollowsAtOnceCountsFromTheDeadlineBefore) {
    struct Case {
        long long now_ms;
        unsigned wait_ms;
        long long deadline_ms;
    };
    // Slack 5 ms: 3 ms late still follows at once, 20 ms late does not.
    const Case cases[] = {{0, 100, 100}, {103, 80, 180}, {200, 80, 280}, {284, 10, 290}};
    WaitClock clock(milliseconds(5));
    for (const Case& c : cases) {
        EXPECT_EQ(clock.Deadline(milliseconds(c.now_ms), c.wait_ms), milliseconds(c.deadline_ms))
            << "a wait of " << c.wait_ms << " ms asked for at " << c.now_ms << " ms";
    }
}

// Wake-ups 3 ms late: within the device's slack the waits add up to their
// sum and one lateness; past it every wait adds its own.
TEST(DeviceRules, WaitsKeepToTheirSumWithinTheDevicesSlack) {
    struct Case {
        long long slack_ms;
        long long ended_ms;
    };
    for (const Case& c : {Case{5, 10 * 80 + 3}, Case{2, 10 * (80 + 3)}}) {
        ScriptedWindow device({}, c.slack_ms, 3);
        for (int step = 0; step < 10; ++step) {
            device.WaitMs(80);
        }
        EXPECT_EQ(device.NowMs(), c.ended_ms) << "slack " << c.slack_ms << " ms";
    }
}

TEST(DeviceRules, CtrlBreakEndsAWaitWhenItComes) {
    ScriptedWindow device({KeyAt(50, 'a'), KeyAt(300, keys::kCtrlBreak)});
    EXPECT_THROW(device.WaitMs(1000), BreakRequested);
    EXPECT_EQ(device.NowMs(), 300);
}

// A burst of keys costs one update: a screen is drawn only once no key
// waits, or before a wait.
TEST(DeviceRules, DrawingWaitsWhileKeysWait) {
    ScriptedWindow device({KeyAt(0, 'a'), KeyAt(0, 'b')});
    device.Show(ScreenSaying("one"));
    EXPECT_EQ(device.ReadKey(), (Key{'a', 0}));
    device.Show(ScreenSaying("two"));
    EXPECT_EQ(device.ReadKey(), (Key{'b', 0}));
    device.Show(ScreenSaying("three"));
    device.Show(ScreenSaying("four"));
    EXPECT_EQ(device.Log(), (std::vector<std::string>{"draw three", "draw four"}));

    ScriptedWindow waiting({KeyAt(0, 'a')});
    waiting.Show(ScreenSaying("one"));
    EXPECT_TRUE(waiting.Log().empty());
    waiting.WaitMs(10);
    EXPECT_EQ(waiting.Log(), (std::vector<std::string>{"draw one"}));
}

// Too small a window shows the notice; keys typed meanwhile are dropped,
// all but Ctrl-Break; once enlarged, the whole screen is drawn again.
TEST(DeviceRules, TheSizeNoticeStandsUntilTheWindowIsEnlarged) {
    ScriptedWindow device({SizeAt(10, 80, 24), KeyAt(20, 'x'), SizeAt(30, 80, 25), KeyAt(40, 'y')});
    device.Show(ScreenSaying("one"));
    EXPECT_EQ(device.ReadKey(), (Key{'y', 0})) << "the x typed behind the notice is dropped";
    EXPECT_EQ(device.Log(),
              (std::vector<std::string>{"draw one", "notice 80x24 2 lines", "draw one"}));

    ScriptedWindow breaking({SizeAt(10, 40, 10), KeyAt(20, 'x'), KeyAt(30, keys::kCtrlBreak)});
    breaking.Show(ScreenSaying("one"));
    EXPECT_EQ(breaking.ReadKey(), (Key{keys::kCtrlBreak, 0}));
}

// A screen put off while keys waited is not drawn over the notice that a
// shrinking window brought meanwhile: it waits for the window to grow.
TEST(DeviceRules, APutOffScreenIsNotDrawnOverTheNotice) {
    ScriptedWindow device({KeyAt(0, 'a'), KeyAt(0, 'b'), SizeAt(100, 80, 25), KeyAt(110, 'c')});
    device.Show(ScreenSaying("one"));
    device.ResizeNow(80, 24);
    EXPECT_EQ(device.ReadKey(), (Key{'a', 0}));
    device.Show(ScreenSaying("two"));
    EXPECT_EQ(device.ReadKey(), (Key{'b', 0}));
    EXPECT_EQ(device.ReadKey(), (Key{'c', 0}));
    EXPECT_EQ(device.Log(), (std::vector<std::string>{"notice 80x24 2 lines", "draw two"}));
}

}  // namespace
