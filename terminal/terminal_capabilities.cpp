#include "terminal/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdlib>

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
    del_curterm(cur_term);
    return capabilities;
}

// Terminals that descend from the VT100 without xterm's additions have
// eight colours; everything xterm-like today has sixteen at least, and the
// terminals named here erase in the current background.
TerminalCapabilities GuessCapabilities(std::string_view term) {
    const auto starts = [term](std::string_view prefix) { return term.starts_with(prefix); };
    TerminalCapabilities capabilities;
    const bool plain = term.empty() || starts("dumb") || starts("vt") || starts("ansi") ||
                       starts("linux") || starts("cons");
    capabilities.colours = plain ? 8 : 16;
    capabilities.erases_in_background = starts("xterm") || starts("linux") || starts("rxvt");
    return capabilities;
}
