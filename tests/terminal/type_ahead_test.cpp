// Type-ahead in a real terminal: like the PC's keyboard buffer, the program
// keeps at most 15 unread keys and drops the rest of a burst.

#include <gtest/gtest.h>

#include <thread>

#include "console/key_buffer.h"
#include "own_run.h"
#include "program_in_pane.h"
#include "sample_run.h"
#include "screen_capture.h"
#include "tmux_keys.h"

namespace {

// The age "12a" is refused and the pause's prompt types itself out; a burst
// typed meanwhile waits unread, so the buffer's bound alone decides how much
// of it acts. The burst holds 40 Enters: for the pause, the age 30, seven
// lists, the years 5 and the lists after them. Its first 15 keys answer two
// lists after the years: fewer or more keys would stand elsewhere.
TEST(TypeAhead, ABurstOfFortyEntersLeavesFifteenToAct) {
    if (!TmuxSession::Available()) {
        GTEST_SKIP() << "tmux is not installed; the real-terminal tests need it";
    }
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    const ProgramInPane pane(dir);
    const TmuxSession& session = pane.Session();
    ASSERT_TRUE(pane.WaitForNamePrompt()) << session.Capture();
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
