// The cursor's style and colour on the wire, read straight from a
// pseudo-terminal: asked for with the first frame where the terminal takes
// them, given back at every ending and at a stop and asked for again after
// it; never a byte of them where the terminal may not take them.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>

#include "cursor_look_bytes.h"
#include "program_in_pty.h"

namespace {

using namespace std::chrono_literals;

const std::string kPromptWord = "едставьтесь";
const std::string kPauseWord = "выхода";
// What every hand-back begins with, around xterm's cursor reset.
const std::string kXtermHandBack = "\x1b[0m\x1b[?7h" + std::string(kXtermLookReset) + "\x1b[?25h";

std::size_t Count(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Any cursor style (DECSCUSR) or operating system command at all.
bool HasCursorLook(const std::string& output) {
    static const std::regex style("\x1b\\[[0-9]* q");
    return std::regex_search(output, style) || output.find("\x1b]") != std::string::npos;
}

class CursorLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(PUNDARVELL_SAMPLE_DAT, dir_.Path() / "geek_in.dat");
    }

    TempDir dir_;
};

// The colour rides with the first bytes, the underline with the first
// frame that shows the cursor, each once.
TEST_F(CursorLookTest, FirstFrameAsksForTheGreyBlinkingUnderline) {
    ProgramInPty program(dir_);
    const std::string start = program.ReadUntil(kPromptWord);
    EXPECT_EQ(start.rfind("\x1b[?7l" + std::string(kCursorColour) + "\x1b[0;37;40m\x1b[2J", 0), 0u)
        << start;
    EXPECT_EQ(Count(start, kCursorColour), 1u);
    const std::size_t style = start.find(kUnderlineStyle);
    ASSERT_NE(style, std::string::npos) << start;
    EXPECT_LT(style, start.find("\x1b[?25h")) << "styled before it shows";
    EXPECT_EQ(Count(start, kUnderlineStyle), 1u);
    EXPECT_EQ(start.find(kBlockStyle), std::string::npos);
}

struct PtyEnding {
    const char* name;
    const char* keys;   // typed at the pause after the greeting; none: at the name prompt
    int signal_number;  // sent at the name prompt; 0 for none
    int exit_code;      // -1: dies of the signal
};

void PrintTo(const PtyEnding& ending, std::ostream* out) {
    *out << ending.name;
}

class CursorLookEnding : public CursorLookTest, public ::testing::WithParamInterface<PtyEnding> {};

// Whatever ends the run, the terminal gets its own cursor style and colour
// back after the last style asked for, and nothing asks for one again.
TEST_P(CursorLookEnding, GivesTheTerminalItsOwnCursorBack) {
    const PtyEnding& ending = GetParam();
    ProgramInPty program(dir_);
    std::string output = program.ReadUntil(kPromptWord);
    program.ReadFor(300ms);
    if (ending.keys != nullptr) {
        program.Type("\r");
        output += program.ReadUntil(kPauseWord);
        program.ReadFor(300ms);
        program.Type(ending.keys);
    } else if (ending.signal_number != 0) {
        program.Signal(ending.signal_number);
    } else {
        program.Type("\x03");
    }
    output += program.ReadFor(700ms);
    const int status = program.Wait();
    if (ending.exit_code < 0) {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), ending.signal_number);
    } else {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), ending.exit_code);
    }
    const std::size_t hand_back = output.rfind(kXtermHandBack);
    ASSERT_NE(hand_back, std::string::npos) << output;
    EXPECT_LT(output.rfind(kUnderlineStyle), hand_back);
    EXPECT_EQ(output.find(kBlockStyle), std::string::npos);
    EXPECT_EQ(output.find(kCursorColour, hand_back), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Endings, CursorLookEnding,
                         ::testing::Values(PtyEnding{"EscAtThePause", "\x1b", 0, 0},
                                           PtyEnding{"CtrlC", nullptr, 0, 255},
                                           PtyEnding{"Sigterm", nullptr, SIGTERM, 128 + SIGTERM},
                                           PtyEnding{"FatalSigusr1", nullptr, SIGUSR1, -1},
                                           PtyEnding{"FatalSigquit", nullptr, SIGQUIT, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop hands the cursor back before the process stops; on the way back
// (at once here: the pseudo-terminal's process group has no shell to wait
// for it) the colour and the style are asked for again.
TEST_F(CursorLookTest, StopGivesItBackAndContinueAsksAgain) {
    ProgramInPty program(dir_);
    program.ReadUntil(kPromptWord);
    program.ReadFor(300ms);
    program.Signal(SIGTSTP);
    const std::string around = program.ReadFor(500ms);
    const std::size_t hand_back = around.find(kXtermHandBack);
    ASSERT_NE(hand_back, std::string::npos) << around;
    const std::size_t colour = around.find(kCursorColour, hand_back);
    ASSERT_NE(colour, std::string::npos) << around;
    EXPECT_NE(around.find(kUnderlineStyle, colour), std::string::npos) << around;
    program.Type("\x03");
    EXPECT_TRUE(WIFEXITED(program.Wait()));
}

// The console, screen, and the terminals without escape sequences of
// their own for it get no style and no colour, from the start to the end.
TEST_F(CursorLookTest, NoneWhereTheTerminalMayNotTakeThem) {
    for (const char* term : {"linux", "screen", "vt100", "dumb"}) {
        SCOPED_TRACE(term);
        ProgramInPty program(dir_, term);
        std::string output = program.ReadUntil(kPromptWord);
        program.ReadFor(300ms);
        program.Type("\x03");
        output += program.ReadFor(700ms);
        EXPECT_TRUE(WIFEXITED(program.Wait()));
        ASSERT_NE(output.find("\x1b[?25h"), std::string::npos) << "the run came to its end";
        EXPECT_FALSE(HasCursorLook(output)) << output;
    }
}

}  // namespace
