#pragma once
// What the screen writer needs to know of the terminal beyond ANSI itself.

#include <string_view>

struct TerminalCapabilities {
    // 16 or more: bright foregrounds as SGR 90-97; fewer: as bold 30-37.
    int colours = 16;
    // Erasing fills with the current background (terminfo's "bce"), so one
    // clear in black paints the whole screen's background.
    bool erases_in_background = true;

    // Asked of terminfo for the TERM in the environment (libtinfo's
    // setupterm and tigetnum/tigetflag); guessed from TERM's name when
    // terminfo has no entry for it.
    static TerminalCapabilities FromTerminfo(int fd);
    static TerminalCapabilities Guess(std::string_view term);
};
