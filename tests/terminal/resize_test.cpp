// Resizing the pane while the program runs: a pane smaller than 80x25
// shows the size notice, keys typed meanwhile are kept, and enlarging it
// brings back exactly the program's screen.

#include <gtest/gtest.h>

#include <thread>

#include "own_run.h"
#include "program_in_pane.h"
#include "screen_capture.h"
#include "tmux_keys.h"

namespace {

struct Size {
    int columns;
    int rows;
};

class Resize : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::Available()) {
            GTEST_SKIP() << "tmux is not installed; the real-terminal tests need it";
        }
        dir_.WriteFile("geek_in.dat", SampleCatalogue());
    }

    TempDir dir_;
};

std::string Notice(const Size& size) {
    return "this one is " + std::to_string(size.columns) + "x" + std::to_string(size.rows) + ".";
}

TEST_F(Resize, KeysTypedWhileTooSmallArriveAndTheScreenComesBack) {
    const ProgramInPane pane(dir_);
    const TmuxSession& session = pane.Session();
    ASSERT_TRUE(pane.WaitForNamePrompt()) << session.Capture();
    const Size sizes[] = {{80, 24}, {79, 25}, {40, 10}};
    const char* letters[] = {"Я", "н", "!"};
    KeyScript typed;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        session.Resize(sizes[i].columns, sizes[i].rows);
        ASSERT_TRUE(session.WaitFor(Notice(sizes[i]))) << session.Capture();
        EXPECT_EQ(session.Capture().find("Пpедставьтесь"), std::string::npos) << session.Capture();
        const std::size_t before = typed.Keys().size();
        typed.Type(letters[i]);
        SendScript(session, typed, before);
    }
    session.Resize(80, 25);
    const TextScreen own = RunOwn(SampleCatalogue(), typed).screen;
    EXPECT_EQ(WaitForScreen(session, own), "");
    session.Resize(100, 30);  // larger: the screen stays at the top left
    EXPECT_EQ(WaitForScreen(session, own), "");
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
    ASSERT_TRUE(session.WaitFor(Notice({80, 24}))) << session.Capture();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    session.Resize(80, 25);
    EXPECT_EQ(WaitForScreen(session, RunOwn(SampleCatalogue(), keys).screen), "");
}

}  // namespace
