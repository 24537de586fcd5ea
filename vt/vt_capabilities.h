#pragma once
// What the screen writer needs to know of a VT terminal beyond the escape
// sequences themselves. Each device finds them out its own way: terminfo on
// a POSIX terminal, fixed values on the Windows console.

// A terminal of this many colours or more (terminfo's count for direct
// colour) is sent the VGA's own colours as 24-bit values, which no theme of
// the terminal redefines.
inline constexpr int kDirectColours = 1 << 24;

struct TerminalCapabilities {
    // 16 or more: bright foregrounds as SGR 90-97; fewer: as bold 30-37;
    // kDirectColours or more: every colour as the VGA's own 24-bit value.
    int colours = 16;
    // Erasing fills with the current background (terminfo's "bce"), so one
    // clear in black paints the whole screen's background, and an erase of
    // part of a row paints it in the background of the moment.
    bool erases_in_background = true;
    // The terminal has ESC [ K (terminfo's "el"), ESC [ n X ("ech") and
    // ESC [ n C ("cuf") in their ANSI forms. The writer erases with the first
    // two only where erasing also paints the background.
    bool erase_line = true;
    bool erase_characters = true;
    bool cursor_forward = true;
    // ESC [ n L and ESC [ n M insert and delete lines ("il", "dl"); the writer
    // moves rows with them only where erasing paints the background.
    bool insert_delete_lines = true;
    // ESC [ Ps SP q (DECSCUSR, terminfo's "Ss") sets the cursor's style: the
    // writer asks for the VGA's blinking underline or block. Off where the
    // terminal may not know it, which would show the bytes or the shape of
    // its own choosing.
    bool cursor_styles = false;
};
