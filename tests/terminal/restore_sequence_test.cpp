// The bytes that hand the terminal back, from the device and from a signal
// handler alike: the shell's prompt goes below what the last screen shows
// (or takes the bottom row where the screen reaches it), on rows erased in
// the terminal's own colours: the program's black would hide a light
// theme's prompt and cursor.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "terminal/terminal_signals.h"

namespace {

TEST(RestoreSequence, PutsTheShellBelowTheScreenOnItsOwnColours) {
    const std::string reset = "\x1b[0m\x1b[?7h";
    const std::string look = "\x1b[2 q\x1b]112\a";
    const struct {
        const char* name;
        std::string look_reset;
        int shown_rows;
        int terminal_rows;
        std::string expected;
    } cases[] = {
        {"nothing drawn", "", -1, 25, reset + "\x1b[?25h"},
        {"a blank screen", "", 0, 25, reset + "\x1b[?25h\x1b[1H\x1b[J"},
        {"the banner after ESC", look, 1, 25, reset + look + "\x1b[?25h\x1b[2H\x1b[J"},
        {"a warning of 3 rows", "", 3, 25, reset + "\x1b[?25h\x1b[4H\x1b[J"},
        {"the status strip on the bottom row", look, 25, 25,
         reset + look + "\x1b[?25h\x1b[25H\x1b[J"},
        {"the status strip in a taller terminal", look, 25, 40,
         reset + look + "\x1b[?25h\x1b[26H\x1b[J"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<char, 64> out;
        const std::size_t size = RestoreSequence(c.look_reset, c.shown_rows, c.terminal_rows, out);
        EXPECT_EQ(std::string(out.data(), size), c.expected);
    }
}

}  // namespace
