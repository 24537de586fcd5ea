// The real binary in a real terminal (tmux): what only a terminal shows.

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "support/pane_test.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

// Matched byte for byte against the pane: the second letter is a Latin p, and a Cyrillic one in
// its place would not be found.
const std::string kPrompt = "  Пpедставьтесь, пожалуйста: ";
// The pane's capture drops the blanks that end a row.
const std::string kPromptRow = std::string(9, ' ') + "  Пpедставьтесь, пожалуйста:";

// The SGR parameters in force at the first occurrence of text in a row
// captured with its colours.
std::string RenditionBefore(const std::string& coloured_row, const std::string& text) {
    const std::size_t at = coloured_row.find(text);
    if (at == std::string::npos) {
        return "(text not found)";
    }
    // Only the last escape sequence before the text is read, not a sum of earlier ones. With
    // "\x1b[0;36m" at 0 the 'm' is at 6, so the four characters from 2 on, "0;36", are returned.
    const std::size_t start = coloured_row.rfind("\x1b[", at);
    if (start == std::string::npos) {
        return "";
    }
    return coloured_row.substr(start + 2, coloured_row.find('m', start) - start - 2);
}

bool HasParameter(const std::string& parameters, const std::string& wanted) {
    // Semicolons around both sides make whole parameters match: "1" is found in "36;1" but not in
    // "31".
    std::string list = ";" + parameters + ";";
    return list.find(";" + wanted + ";") != std::string::npos;
}

std::string ColouredRow(const TmuxSession& session, int row) {
    std::istringstream lines(session.CaptureWithColours());
    std::string line;
    // Rows count from 1, so row 2 takes two reads and the second line stays in the variable.
    while (row-- > 0 && std::getline(lines, line)) {
    }
    return line;
}

class RealTerminal : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here.
        if (HasFatalFailure()) {
            return;
        }
        // The program runs in a shell of its own whose pid it keeps (exec),
        // between two snapshots of the terminal's settings.
        dir_.WriteFile("program.sh", "echo $$ > pid\nexec '" PUNDARVELL_BINARY "' -s -h\n");
        // The exit code is saved at once, as the second stty would overwrite $?. "after" is
        // complete before the rc line appears, so a test that has seen rc= may read it. The sleep
        // keeps the pane open for captures.
        dir_.WriteFile("run.sh",
                       "stty -g > before\nsh ./program.sh\nrc=$?\nstty -g > after\n"
                       "echo \"rc=$rc\"\nsleep 60\n");
    }

    std::unique_ptr<TmuxSession> Start(int rows = 25, const std::string& term = "xterm-256color") {
        // A test may start several runs in one directory; without this a later one could read the
        // snapshots or pid of the run before.
        for (const char* stale : {"before", "after", "pid"}) {
            std::filesystem::remove(dir_.Path() / stale);
        }
        return std::make_unique<TmuxSession>("sh ./run.sh", dir_.Path().string(), 80, rows, term);
    }

    void ExpectPromptAtItsPlace(const TmuxSession& session) {
        ASSERT_TRUE(session.WaitFor("Пpедставьтесь")) << session.Capture();
        EXPECT_EQ(session.Row(2), kPromptRow) << session.Capture();
    }

    // Call it only once rc= has been seen. The emptiness check matters because two empty snapshots
    // would compare equal.
    void ExpectSettingsRestored() {
        const std::string before = dir_.ReadFile("before");
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(dir_.ReadFile("after"), before);
    }
};

TEST_F(RealTerminal, PromptStandsInCyanFromColumnTen) {
    for (const std::string term : {"xterm-256color", "screen", "linux"}) {
        SCOPED_TRACE(term);
        const auto session = Start(25, term);
        ExpectPromptAtItsPlace(*session);
        const std::string rendition = RenditionBefore(ColouredRow(*session, 2), "Пpед");
        EXPECT_TRUE(HasParameter(rendition, "36")) << "SGR " << rendition;
        // Parameter 1 is bold, which would make the cyan a bright one.
        EXPECT_FALSE(HasParameter(rendition, "1")) << "SGR " << rendition;
    }
}

TEST_F(RealTerminal, CyrillicNameTypedAsUtf8IsEchoed) {
    const auto session = Start();
    ExpectPromptAtItsPlace(*session);
    session->Type("Вася Ёжиков");
    EXPECT_TRUE(session->WaitFor(kPrompt + "Вася Ёжиков")) << session->Capture();
}

TEST_F(RealTerminal, EscAtThePauseLeavesBannerAndSettings) {
    const auto session = Start();
    ExpectPromptAtItsPlace(*session);
    session->SendKeys("Enter");
    session->SendKeys("Escape");  // waits in the queue for the pause
    ASSERT_TRUE(session->WaitFor("rc=0", std::chrono::seconds(30))) << session->Capture();
    EXPECT_EQ(session->Row(1).rfind("Pundarvell ver 5.1", 0), 0u) << session->Capture();
    EXPECT_EQ(session->Row(2), "rc=0") << "the shell writes below the banner";
    ExpectSettingsRestored();
}

// Ctrl-C at a key read, and during the greeting's typewriter waits, which
// it must cut short: the greeting and the pause after it take many seconds.
TEST_F(RealTerminal, CtrlCIsBreakAndRestores) {
    for (const std::string name : {"", "Вася"}) {
        SCOPED_TRACE(name.empty() ? "at the prompt" : "during the greeting");
        const auto session = Start();
        ExpectPromptAtItsPlace(*session);
        if (!name.empty()) {
            session->Type(name);
            session->SendKeys("Enter");
            ASSERT_TRUE(session->WaitFor("Пpиятно")) << session->Capture();
        }
        session->SendKeys("C-c");
        // The shell would report 130 (128 + 2) for a death by SIGINT, so 255 shows that the
        // program ended by an exit of its own.
        ASSERT_TRUE(session->WaitFor("rc=255", std::chrono::seconds(4))) << session->Capture();
        EXPECT_NE(session->Capture().find("^C"), std::string::npos) << session->Capture();
        ExpectSettingsRestored();
    }
}

TEST_F(RealTerminal, SigtermFromOutsideRestores) {
    const auto session = Start();
    ExpectPromptAtItsPlace(*session);
    // The script writes the pid before its exec, so the file is there once the prompt shows.
    const int pid = std::stoi(dir_.ReadFile("pid"));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    // 143 is 128 + 15, the shell's code for SIGTERM.
    ASSERT_TRUE(session->WaitFor("rc=143")) << session->Capture();
    ExpectSettingsRestored();
    EXPECT_EQ(session->Row(2), kPromptRow) << "the last screen stays";
}

TEST_F(RealTerminal, SmallTerminalShowsNoticeUntilEnlarged) {
    // One row short of the 25 needed; the notice names both the present size and the wanted one.
    const auto session = Start(24);
    ASSERT_TRUE(session->WaitFor("80x24")) << session->Capture();
    EXPECT_NE(session->Capture().find("80x25"), std::string::npos) << session->Capture();
    session->Resize(80, 25);
    ExpectPromptAtItsPlace(*session);
    EXPECT_EQ(session->Capture().find("80x24"), std::string::npos) << session->Capture();
}

TEST(NoTerminal, RefusesInOneLineBeforeTouchingAFile) {
    TempDir dir;
    std::filesystem::copy_file(PUNDARVELL_SAMPLE_DAT, dir.Path() / "geek_in.dat");
    // Neither input nor output is a terminal here, and the message must go to the error stream
    // alone.
    const std::string command = "'" PUNDARVELL_BINARY "' -s -h < /dev/null > out 2> err";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string message = dir.ReadFile("err");
    EXPECT_FALSE(message.empty());
    // The first newline is also the last character, hence exactly one line. For an empty message
    // npos would equal size() - 1, so the check above is needed too.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    EXPECT_EQ(dir.ReadFile("out"), "");
    EXPECT_FALSE(dir.Exists("geek.res"));
}

}  // namespace
