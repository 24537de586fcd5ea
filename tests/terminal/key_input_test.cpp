// Keys as a real terminal sends them to the real binary: Alt with a letter,
// mouse reports that another program left switched on, and bursts of
// type-ahead that meet the PC's 15-key buffer.

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "console/key_buffer.h"
#include "support/own_run.h"
#include "support/pane_test.h"
#include "support/program_in_pane.h"
#include "support/sample_run.h"
#include "support/screen_capture.h"
#include "support/tmux_keys.h"

namespace {

// The program on the sample catalogue in a pane, at its name prompt.
class KeysAtNamePrompt : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        pane_.emplace(dir_);
        ASSERT_TRUE(pane_->WaitForNamePrompt()) << pane_->Session().Capture();
    }

    const TmuxSession& Session() const { return pane_->Session(); }

private:
    std::optional<ProgramInPane> pane_;
};

// Alt+D is 0 and 32, and a list takes the 32 as Space: the line is ticked.
TEST_F(KeysAtNamePrompt, AltDInAListTicksTheLine) {
    const TmuxSession& session = Session();
    const KeyScript to_professions = KeyScript().Enter(2);
    SendScript(session, to_professions);
    ASSERT_EQ(WaitForScreen(session, RunOwn(SampleCatalogue(), to_professions).screen), "");

    session.SendKeys("M-d");  // ESC d in one write
    const TextScreen ticked = RunOwn(SampleCatalogue(), KeyScript(to_professions).Space()).screen;
    ASSERT_EQ(WaitForScreen(session, ticked), "");
    EXPECT_EQ(ShownScreen::Of(session).At(2, 2).glyph, U'■');
    EXPECT_EQ(RunOwn(SampleCatalogue(), KeyScript(to_professions).Extended(32)).screen, ticked);
}

// Mouse reports are no keys: not their raw bytes typed, not a Space that
// would tick a line in a list.
TEST_F(KeysAtNamePrompt, MouseReportsAreSwallowedWhole) {
    const TmuxSession& session = Session();
    session.Type("B");
    // X10 press and release at column 1, row 1, then far right and down;
    // the SGR form's press and release.
    session.SendBytes("\x1b[M !!\x1b[M#!!\x1b[M \xff\xe0");
    session.Type("o");
    session.SendBytes("\x1b[<0;12;5M\x1b[<0;12;5m\x1b[<64;1;1M");
    session.Type("b");
    EXPECT_EQ(WaitForScreen(session, RunOwn(SampleCatalogue(), KeyScript().Type("Bob")).screen),
              "");
}

// The age "12a" is refused and the pause's prompt types itself out; a burst
// typed meanwhile waits unread, so the buffer's bound alone decides how much
// of it acts. The burst holds 40 Enters: for the pause, the age 30, seven
// lists, the years 5 and the lists after them. Its first 15 keys answer two
// lists after the years: fewer or more keys would stand elsewhere.
TEST_F(KeysAtNamePrompt, ABurstOfFortyEntersLeavesFifteenToAct) {
    const TmuxSession& session = Session();
    const KeyScript refused = KeyScript().Enter(3).Type("12a").Enter();
    SendScript(session, refused);
    ASSERT_TRUE(session.WaitFor("глючит")) << session.Capture();

    const KeyScript burst = KeyScript().Enter().Type("30").Enter(8).Type("5").Enter(31);
    SendScript(session, burst);
    const auto own_after = [&](std::size_t keys) {
        const OwnRun own =
            RunOwn(SampleCatalogue(), KeyScript(refused).Then(FirstKeys(burst, keys)));
        EXPECT_EQ(own.exit_code, -1) << keys << " keys of the burst";
        return own.screen;
    };
    const TextScreen acted = own_after(KeyBuffer::kCapacity);
    // Every key more or less would show another screen.
    ASSERT_NE(acted, own_after(KeyBuffer::kCapacity - 1));
    ASSERT_NE(acted, own_after(KeyBuffer::kCapacity + 1));
    ASSERT_EQ(WaitForScreen(session, acted), "");
    // And it stays there: no key of the burst is still on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(Differences(acted, ShownScreen::Of(session)), "");
}

}  // namespace
