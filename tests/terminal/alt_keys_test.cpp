// Alt with a letter in a real terminal: the terminal sends ESC and the
// letter together, and the program takes them as the PC's Alt key.

#include <gtest/gtest.h>

#include "own_run.h"
#include "program_in_pane.h"
#include "screen_capture.h"
#include "tmux_keys.h"

namespace {

// Alt+D is 0 and 32, and a list takes the 32 as Space: the line is ticked.
TEST(AltKeys, AltDInAListTicksTheLine) {
    if (!TmuxSession::Available()) {
        GTEST_SKIP() << "tmux is not installed; the real-terminal tests need it";
    }
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    const ProgramInPane pane(dir);
    const TmuxSession& session = pane.Session();
    ASSERT_TRUE(pane.WaitForNamePrompt()) << session.Capture();
    const KeyScript to_professions = KeyScript().Enter(2);
    SendScript(session, to_professions);
    ASSERT_EQ(WaitForScreen(session, RunOwn(SampleCatalogue(), to_professions).screen), "");

    session.SendKeys("M-d");  // ESC d in one write
    const TextScreen ticked = RunOwn(SampleCatalogue(), KeyScript(to_professions).Space()).screen;
    ASSERT_EQ(WaitForScreen(session, ticked), "");
    EXPECT_EQ(ShownScreen::Of(session).At(2, 2).glyph, U'■');
    EXPECT_EQ(RunOwn(SampleCatalogue(), KeyScript(to_professions).Extended(32)).screen, ticked);
}

}  // namespace
