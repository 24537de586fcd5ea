// Mouse reports that another program left switched on reach the real
// binary's name prompt and are no keys: not their raw bytes typed, not a
// Space that would tick a line in a list.

#include <gtest/gtest.h>

#include "own_run.h"
#include "program_in_pane.h"
#include "screen_capture.h"

namespace {

TEST(MouseReports, AreSwallowedWhole) {
    if (!TmuxSession::Available()) {
        GTEST_SKIP() << "tmux is not installed; the real-terminal tests need it";
    }
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    const ProgramInPane pane(dir);
    const TmuxSession& session = pane.Session();
    ASSERT_TRUE(pane.WaitForNamePrompt()) << session.Capture();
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

}  // namespace
