#pragma once
// The POSIX terminal's capabilities for the screen writer, and the bytes
// that dress its cursor, from terminfo.

#include <string>
#include <string_view>

#include "vt/vt_capabilities.h"

// What the terminal device sends for the cursor beside the writer's styles.
struct CursorLook {
    // With the first bytes after the terminal is taken: the cursor's colour
    // (OSC 12), one light grey that shows on the program's black screen
    // whatever the terminal's own colours; empty where OSC 12 may be unknown.
    std::string colour;
    // When the terminal is handed back: its own style (terminfo's "Se", or
    // ESC [ 0 SP q) where styles were asked, its own colour (OSC 112) where
    // the colour was. At most kMaxReset bytes, so that a signal handler can
    // send it from a buffer of its own.
    std::string reset;
    static constexpr std::size_t kMaxReset = 24;
};

struct TerminalTraits {
    TerminalCapabilities writer;
    CursorLook cursor;
};

// Asked of terminfo for the TERM in the environment (libtinfo's setupterm
// and tigetnum/tigetflag/tigetstr); guessed from TERM's name when terminfo has no
// entry for it, or when an entry it could read is no regular file (a FIFO
// would block the start). A terminal whose entry lacks the cursor's style
// and colour still gets them where its name is one known to take them;
// mlterm, which ignores the colour, gets neither and keeps its own block.
// Colours are 24-bit (kDirectColours) where COLORTERM says "truecolor" or
// "24bit" (not under GNU screen) or the entry has RGB or Tc.
TerminalTraits TraitsFromTerminfo(int fd);
TerminalTraits GuessTraits(std::string_view term);
