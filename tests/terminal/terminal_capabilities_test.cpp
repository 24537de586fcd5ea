// What the screen writer is told of the terminal: read from the terminfo
// entries of the system, or guessed from TERM's name where there is none.

#include "terminal/terminal_capabilities.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/own_run.h"
#include "support/pane_test.h"
#include "support/program_in_pane.h"
#include "support/tmux_keys.h"

namespace {

struct CapabilityCase {
    const char* term;
    int colours;
    bool background_erase;
    bool erases;  // el and ech
    bool ech;
    bool cuf;
    bool lines;  // il and dl
};

void ExpectCapabilities(const TerminalCapabilities& got, const CapabilityCase& c) {
    EXPECT_EQ(got.colours, c.colours);
    EXPECT_EQ(got.erases_in_background, c.background_erase);
    EXPECT_EQ(got.erase_line, c.erases);
    EXPECT_EQ(got.erase_characters, c.ech);
    EXPECT_EQ(got.cursor_forward, c.cuf);
    EXPECT_EQ(got.insert_delete_lines, c.lines);
}

// An environment variable set (or, with no value, unset) for the length of
// a test, then as it was.
class Variable {
public:
    Variable(const char* name, const char* value) : name_(name) {
        if (const char* now = std::getenv(name)) {
            previous_ = now;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;
    ~Variable() {
        if (previous_) {
            setenv(name_, previous_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// TERM as given, and none of the variables besides it that change what the
// terminal is taken to be.
struct TermVariable {
    explicit TermVariable(const char* term) : term("TERM", term) {}
    Variable term;
    Variable colour_term{"COLORTERM", nullptr};
    Variable mlterm{"MLTERM", nullptr};
};

TEST(TerminalCapabilities, ComeFromTheTerminfoEntry) {
    const CapabilityCase cases[] = {
        {"xterm-256color", 256, true, true, true, true, true},
        {"xterm", 8, true, true, true, true, true},
        {"linux", 8, true, true, true, true, true},
        {"screen", 8, false, true, false, true, true},  // no bce, no ech
        {"dumb", 8, false, false, false, false, false},
    };
    for (const CapabilityCase& c : cases) {
        SCOPED_TRACE(c.term);
        const TermVariable term(c.term);
        ExpectCapabilities(TraitsFromTerminfo(STDOUT_FILENO).writer, c);
    }
}

TEST(TerminalCapabilities, AreGuessedFromTheNameWithoutAnEntry) {
    const CapabilityCase cases[] = {
        {"xterm-of-the-future", 16, true, true, true, true, true},
        {"vt-something", 8, false, false, false, true, false},
        {"", 8, false, false, false, false, false},
    };
    for (const CapabilityCase& c : cases) {
        SCOPED_TRACE(c.term);
        const TermVariable term(c.term);
        ExpectCapabilities(GuessTraits(c.term).writer, c);
    }
    // Without an entry the name decides: an unknown one has sixteen
    // colours but no erases.
    const TermVariable term("no-such-terminal-anywhere");
    const TerminalCapabilities unknown = TraitsFromTerminfo(STDOUT_FILENO).writer;
    EXPECT_EQ(unknown.colours, 16);
    EXPECT_FALSE(unknown.erases_in_background);
    EXPECT_FALSE(unknown.erase_line);
    EXPECT_FALSE(unknown.insert_delete_lines);
}

// 24-bit colour where COLORTERM says "truecolor" or "24bit", or the entry
// has RGB (xterm-direct) or Tc; GNU screen passes its outer terminal's
// COLORTERM on without the colours, so there only its entry counts.
TEST(TerminalCapabilities, DirectColourWhereTheTerminalSaysSo) {
    const struct {
        const char* term;
        const char* colour_term;
        int colours;
    } cases[] = {
        {"xterm-256color", nullptr, 256},
        {"xterm-256color", "truecolor", kDirectColours},
        {"xterm-256color", "24bit", kDirectColours},
        {"xterm-256color", "1", 256},
        {"xterm-256color", "", 256},
        {"xterm-direct", nullptr, kDirectColours},
        {"tmux-256color", "truecolor", kDirectColours},
        {"screen-256color", "truecolor", 256},
        {"screen", "truecolor", 8},
        {"linux", "truecolor", kDirectColours},
        {"no-such-terminal-anywhere", "truecolor", kDirectColours},
        {"no-such-terminal-anywhere", nullptr, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " COLORTERM=" + (c.colour_term ? c.colour_term : "-"));
        TermVariable term(c.term);
        const Variable colour_term("COLORTERM", c.colour_term);
        EXPECT_EQ(TraitsFromTerminfo(STDOUT_FILENO).writer.colours, c.colours);
    }
}

struct LookCase {
    const char* term;
    bool styles;
    std::string colour;
    std::string reset;
};

const std::string kGrey = "\x1b]12;rgb:aa/aa/aa\a";
const std::string kColourReset = "\x1b]112\a";

void ExpectLook(const TerminalTraits& got, const LookCase& c) {
    EXPECT_EQ(got.writer.cursor_styles, c.styles);
    EXPECT_EQ(got.cursor.colour, c.colour);
    EXPECT_EQ(got.cursor.reset, c.reset);
    EXPECT_LE(got.cursor.reset.size(), CursorLook::kMaxReset);
}

// The entry's Ss and Cs say the terminal takes the cursor's style and
// colour, and its Se how the style goes back; an entry with neither (the
// console, screen, a dumb terminal) gets none of it.
TEST(CursorLook, ComesFromTheTerminfoEntry) {
    const LookCase cases[] = {
        {"xterm-256color", true, kGrey, "\x1b[2 q" + kColourReset},
        {"tmux-256color", true, kGrey, "\x1b[2 q" + kColourReset},
        {"linux", false, "", ""},
        {"screen", false, "", ""},
        {"screen-256color", false, "", ""},
        {"vt100", false, "", ""},
        {"dumb", false, "", ""},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.term);
        const TermVariable term(c.term);
        ExpectLook(TraitsFromTerminfo(STDOUT_FILENO), c);
    }
}

// The terminals known to take both, whose entries (if any) do not say so,
// go back to their own default style; a name not among them gets nothing.
TEST(CursorLook, IsGuessedFromTheName) {
    const std::string reset = "\x1b[0 q" + kColourReset;
    const LookCase cases[] = {
        {"rxvt-unicode-256color", true, kGrey, reset},
        // st puts its cursor's colour back only as its colour 256.
        {"st-256color", true, kGrey, reset + "\x1b]104;256\a"},
        {"st", true, kGrey, reset + "\x1b]104;256\a"},
        {"xterm-kitty", true, kGrey, reset},
        {"alacritty", true, kGrey, reset},
        // mlterm leaves the cursor colour aside and draws an underline in
        // its black foreground: its own block shows.
        {"mlterm", false, "", ""},
        {"rxvt", false, "", ""},
        {"stterm-is-not-st", false, "", ""},
        {"screen", false, "", ""},
        {"linux", false, "", ""},
        {"", false, "", ""},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.term);
        const TermVariable term(c.term);
        ExpectLook(GuessTraits(c.term), c);
    }
}

// mlterm says MLTERM also where it calls itself xterm: no cursor look
// there, whatever the entry offers.
TEST(CursorLook, NoneInMltermWhateverItsTerm) {
    for (const char* name : {"xterm-256color", "mlterm"}) {
        SCOPED_TRACE(name);
        TermVariable term(name);
        const Variable mlterm("MLTERM", "3.9.0");
        ExpectLook(TraitsFromTerminfo(STDOUT_FILENO), {name, false, "", ""});
        ExpectLook(GuessTraits(name), {name, false, "", ""});
    }
}

// A terminfo entry that is a FIFO would block the start in its open, before
// anything is drawn: it counts as no entry, and the name is guessed from.
TEST(TerminalCapabilities, AFifoAsTheEntryIsNoEntry) {
    ASSERT_TRUE(TmuxInstalled());
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    std::filesystem::create_directories(dir.Path() / "terminfo" / "x");
    ASSERT_EQ(::mkfifo((dir.Path() / "terminfo" / "x" / "xterm-fifo").c_str(), 0600), 0);
    const std::string command = "TERMINFO=" + ShellQuoted((dir.Path() / "terminfo").string()) +
                                " TERM=xterm-fifo exec " + ShellQuoted(PUNDARVELL_BINARY) +
                                " -s -h";
    const ProgramInPane pane(
        dir, PaneOptions{.program = "sh", .arguments = "-c " + ShellQuoted(command)});
    ASSERT_TRUE(pane.WaitForNamePrompt()) << "blocked before the first frame\n"
                                          << pane.Session().Capture();
    SendScript(pane.Session(), KeyScript().Enter());
    ASSERT_TRUE(pane.Session().WaitFor("для выхода...")) << pane.Session().Capture();
    SendScript(pane.Session(), KeyScript().Esc());
    const std::optional<int> exit_code = pane.WaitForExit();
    ASSERT_TRUE(exit_code.has_value()) << pane.Session().Capture();
    EXPECT_EQ(*exit_code, 0);
    EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
}

}  // namespace
