#include "terminal/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Whether terminfo gives the capability exactly as the writer sends it: an
// entry may name another form, which the writer does not speak.
bool HasString(const char* name, std::string_view ansi) {
    const char* value = tigetstr(const_cast<char*>(name));
    // terminfo marks a name that is no string capability with (char*)-1.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return value != nullptr && value != reinterpret_cast<const char*>(-1) && value == ansi;
}

}  // namespace

TerminalCapabilities CapabilitiesFromTerminfo(int fd) {
    const char* term = std::getenv("TERM");
    int error = 0;
    if (term == nullptr || setupterm(term, fd, &error) != OK) {
        return GuessCapabilities(term == nullptr ? "" : term);
    }
    TerminalCapabilities capabilities;
    // An entry without colours (-1) still gets the eight that every
    // terminal of today shows.
    capabilities.colours = std::max(tigetnum(const_cast<char*>("colors")), 8);
    capabilities.erases_in_background = tigetflag(const_cast<char*>("bce")) > 0;
    capabilities.erase_line = HasString("el", "\x1b[K");
    capabilities.erase_characters = HasString("ech", "\x1b[%p1%dX");
    capabilities.cursor_forward = HasString("cuf", "\x1b[%p1%dC");
    capabilities.insert_delete_lines =
        HasString("il", "\x1b[%p1%dL") && HasString("dl", "\x1b[%p1%dM");
    del_curterm(cur_term);
    return capabilities;
}

// Terminals that descend from the VT100 without xterm's additions have
// eight colours; everything xterm-like today has sixteen at least, and the
// terminals named here erase in the current background and have the
// erase and line sequences. Every terminal of the VT100's line moves the cursor forward.
TerminalCapabilities GuessCapabilities(std::string_view term) {
    const auto starts = [term](std::string_view prefix) { return term.starts_with(prefix); };
    TerminalCapabilities capabilities;
    const bool plain = term.empty() || starts("dumb") || starts("vt") || starts("ansi") ||
                       starts("linux") || starts("cons");
    capabilities.colours = plain ? 8 : 16;
    const bool modern = starts("xterm") || starts("linux") || starts("rxvt");
    capabilities.erases_in_background = modern;
    capabilities.erase_line = modern;
    capabilities.erase_characters = modern;
    capabilities.insert_delete_lines = modern;
    capabilities.cursor_forward = !term.empty() && !starts("dumb");
    return capabilities;
}
