// What the screen writer is told of the terminal: read from the terminfo
// entries of the system, or guessed from TERM's name where there is none.

#include "terminal/terminal_capabilities.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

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

// TERM for the length of a test, then as it was.
class TermVariable {
public:
    explicit TermVariable(const char* term) {
        if (const char* now = std::getenv("TERM")) {
            previous_ = now;
        }
        setenv("TERM", term, 1);
    }
    TermVariable(const TermVariable&) = delete;
    TermVariable& operator=(const TermVariable&) = delete;
    ~TermVariable() {
        if (previous_) {
            setenv("TERM", previous_->c_str(), 1);
        } else {
            unsetenv("TERM");
        }
    }

private:
    std::optional<std::string> previous_;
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
        const TerminalCapabilities found = CapabilitiesFromTerminfo(STDOUT_FILENO);
        EXPECT_EQ(found.colours, c.colours);
        EXPECT_EQ(found.erases_in_background, c.background_erase);
        EXPECT_EQ(found.erase_line, c.erases);
        EXPECT_EQ(found.erase_characters, c.ech);
        EXPECT_EQ(found.cursor_forward, c.cuf);
        EXPECT_EQ(found.insert_delete_lines, c.lines);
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
        const TerminalCapabilities guessed = GuessCapabilities(c.term);
        EXPECT_EQ(guessed.colours, c.colours);
        EXPECT_EQ(guessed.erases_in_background, c.background_erase);
        EXPECT_EQ(guessed.erase_line, c.erases);
        EXPECT_EQ(guessed.erase_characters, c.ech);
        EXPECT_EQ(guessed.cursor_forward, c.cuf);
        EXPECT_EQ(guessed.insert_delete_lines, c.lines);
    }
    // Without an entry the name decides: an unknown one has sixteen
    // colours but no erases.
    const TermVariable term("no-such-terminal-anywhere");
    const TerminalCapabilities unknown = CapabilitiesFromTerminfo(STDOUT_FILENO);
    EXPECT_EQ(unknown.colours, 16);
    EXPECT_FALSE(unknown.erases_in_background);
    EXPECT_FALSE(unknown.erase_line);
    EXPECT_FALSE(unknown.insert_delete_lines);
}

}  // namespace
