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

void ExpectCapabilities(const TerminalCapabilities& got, const CapabilityCase& c) {
    EXPECT_EQ(got.colours, c.colours);
    EXPECT_EQ(got.erases_in_background, c.background_erase);
    EXPECT_EQ(got.erase_line, c.erases);
    EXPECT_EQ(got.erase_characters, c.ech);
    EXPECT_EQ(got.cursor_forward, c.cuf);
    EXPECT_EQ(got.insert_delete_lines, c.lines);
}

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
        ExpectCapabilities(CapabilitiesFromTerminfo(STDOUT_FILENO), c);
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
        ExpectCapabilities(GuessCapabilities(c.term), c);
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
