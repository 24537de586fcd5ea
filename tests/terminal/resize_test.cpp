// Resizing the pane while the program runs: a pane smaller than 80x25
// shows the size notice, keys typed meanwhile are dropped (but Ctrl-C), and
// enlarging it brings back exactly the program's screen.

#include <gtest/gtest.h>

#include <thread>

#include "console/cp866.h"
#include "cursor_look_bytes.h"
#include "support/own_run.h"
#include "support/pane_test.h"
#include "support/program_in_pane.h"
#include "support/screen_capture.h"
#include "support/tmux_keys.h"

namespace {

struct Size {
    int columns;
    int rows;
};

using Resize = PaneTest;

// The pane's size as the notice names it, and its words on how to leave.
void WaitForNotice(const TmuxSession& session, const Size& size) {
    const std::string named = std::to_string(size.columns) + "x" + std::to_string(size.rows) + ".";
    ASSERT_TRUE(session.WaitFor(named)) << session.Capture();
    const std::string shown = session.Capture();
    EXPECT_NE(shown.find("Ctrl-C"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Пpедставьтесь"), std::string::npos) << shown;
}

TEST_F(Resize, KeysTypedWhileTooSmallAreDroppedAndTheScreenComesBack) {
    const ProgramInPane pane(dir_);
    const TmuxSession& session = pane.Session();
    ASSERT_TRUE(pane.WaitForNamePrompt()) << session.Capture();
    for (const Size& size : {Size{80, 24}, Size{79, 25}, Size{40, 10}}) {
        session.Resize(size.columns, size.rows);
        WaitForNotice(session, size);
        session.Type("Ян!");
    }
    session.Resize(80, 25);
    ASSERT_EQ(WaitForScreen(session, RunOwn(SampleCatalogue(), {}).screen), "");
    // A key typed now comes first: nothing typed behind the notice waits.
    const KeyScript after = KeyScript().Type("Я");
    SendScript(session, after);
    EXPECT_EQ(WaitForScreen(session, RunOwn(SampleCatalogue(), after).screen), "");
    session.Resize(100, 30);  // larger: the screen stays at the top left
    EXPECT_EQ(WaitForScreen(session, RunOwn(SampleCatalogue(), after).screen), "");
}

// In a list ESC would end the run and Down and Space tick a profession,
// unseen; behind the notice they do nothing.
TEST_F(Resize, EscapeAndArrowsBehindTheNoticeDoNothingOnceEnlarged) {
    const ProgramInPane pane(dir_);
    const TmuxSession& session = pane.Session();
    ASSERT_TRUE(pane.WaitForNamePrompt()) << session.Capture();
    const KeyScript to_professions = KeyScript().Enter(2);
    SendScript(session, to_professions);
    ASSERT_EQ(WaitForScreen(session, RunOwn(SampleCatalogue(), to_professions).screen), "");
    session.Resize(80, 24);
    WaitForNotice(session, {80, 24});
    session.SendKeys("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a lone ESC by then
    session.SendKeys("Down Space Down");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    session.Resize(80, 25);
    const KeyScript after = KeyScript(to_professions).Space();
    SendScript(session, after, to_professions.Keys().size());
    EXPECT_EQ(WaitForScreen(session, RunOwn(SampleCatalogue(), after).screen), "");
    EXPECT_FALSE(pane.WaitForExit(std::chrono::milliseconds(0)).has_value());
}

TEST_F(Resize, CtrlCBehindTheNoticeEndsTheRun) {
    const ProgramInPane pane(dir_);
    const TmuxSession& session = pane.Session();
    ASSERT_TRUE(pane.WaitForNamePrompt()) << session.Capture();
    session.Resize(80, 24);
    WaitForNotice(session, {80, 24});
    session.SendKeys("C-c");
    EXPECT_EQ(pane.WaitForExit(), 255) << session.Capture();
}

// The notice stands in the terminal's own colours with the terminal's own
// cursor (the program's light grey would be a faint block on a light
// theme); the screen that comes back has the program's cursor again.
TEST_F(Resize, TheNoticeHasTheTerminalsOwnCursor) {
    const ProgramInPane pane(dir_, PaneOptions{.record_output = true});
    const TmuxSession& session = pane.Session();
    ASSERT_TRUE(pane.WaitForNamePrompt()) << session.Capture();
    session.Resize(80, 24);
    WaitForNotice(session, Size{80, 24});
    session.Resize(80, 25);
    ASSERT_EQ(WaitForScreen(session, RunOwn(SampleCatalogue(), {}).screen), "");
    const std::string output = pane.Output();
    const std::size_t notice = output.find("80x24.");
    ASSERT_NE(notice, std::string::npos);
    const std::size_t reset = output.rfind(kXtermLookReset, notice);
    ASSERT_NE(reset, std::string::npos) << "the cursor's own look before the notice";
    EXPECT_LT(output.rfind(kCursorColour, notice), reset);
    EXPECT_NE(output.find(kCursorColour, notice), std::string::npos)
        << "the program's cursor colour once the screen is back";
}

// The greeting's typewriter and the pause's prompt go on while the notice
// shows; once enlarged, the pane shows where they have got to.
TEST_F(Resize, TypewriterGoesOnBehindTheNotice) {
    const ProgramInPane pane(dir_);
    const TmuxSession& session = pane.Session();
    ASSERT_TRUE(pane.WaitForNamePrompt()) << session.Capture();
    const KeyScript keys = KeyScript().Type("Ян").Enter();
    SendScript(session, keys);
    ASSERT_TRUE(session.WaitFor("Пpият")) << session.Capture();
    session.Resize(80, 24);
    WaitForNotice(session, {80, 24});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    session.Resize(80, 25);
    EXPECT_EQ(WaitForScreen(session, RunOwn(SampleCatalogue(), keys).screen), "");
}

}  // namespace

// A run that ends while the notice stands (the common 80x24, with a
// warning at the start) leaves its last screen's text below the notice as
// plain lines, so that the reason stays readable above the shell's line.
TEST_F(Resize, EndingBehindTheNoticeLeavesTheLastWordsReadable) {
    struct Case {
        const char* name;
        bool catalogue;
        std::string result_option;
    };
    for (const Case& c :
         {Case{"NoCatalogue", false, ""}, Case{"ResultNotCreated", true, "-fno/such/x.res"}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::optional<std::string> catalogue;
        if (c.catalogue) {
            catalogue = SampleCatalogue();
            dir.WriteFile("geek_in.dat", *catalogue);
        }
        std::vector<std::string> words = {"-s", "-h"};
        if (!c.result_option.empty()) {
            words.push_back(c.result_option);
        }
        const OwnRun own = RunOwn(catalogue, {}, words);
        std::string expected;
        for (int row = 1; row <= TextScreen::kRows; ++row) {
            std::string text = cp866::ToUtf8(own.screen.RowText(row));
            text.erase(text.find_last_not_of(' ') + 1);
            if (!text.empty()) {
                expected += text + "\n";
            }
        }
        ASSERT_FALSE(expected.empty());
        const ProgramInPane pane(dir,
                                 PaneOptions{.arguments = "-s -h " + c.result_option, .rows = 24});
        const std::optional<int> exit_code = pane.WaitForExit();
        ASSERT_TRUE(exit_code.has_value()) << pane.Session().Capture();
        EXPECT_EQ(*exit_code, 0);
        const std::string shown = pane.Session().Capture();
        const std::size_t notice = shown.find("80x24.");
        ASSERT_NE(notice, std::string::npos) << shown;
        const std::size_t last_words = shown.find("\n" + expected + "rc=0\n", notice);
        EXPECT_NE(last_words, std::string::npos) << shown;
    }
}
