#pragma once
// What the screen writer needs to know of a VT terminal beyond the escape
// sequences themselves. Each device finds them out its own way: terminfo on
// a POSIX terminal, fixed values on the Windows console.

struct TerminalCapabilities {
    // 16 or more: bright foregrounds as SGR 90-97; fewer: as bold 30-37.
    int colours = 16;
    // Erasing fills with the current background (terminfo's "bce"), so one
    // clear in black paints the whole screen's background.
    bool erases_in_background = true;
};
