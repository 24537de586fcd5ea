#pragma once
// DOS text colours as ANSI graphic renditions (SGR), sent as deltas.

#include <string>

#include "vt/vt_capabilities.h"

// The rendition the terminal currently uses, in DOS colour numbers.
struct Pen {
    int foreground = -1;  // 0-15, -1 while unknown
    int background = -1;  // 0-7, -1 while unknown
    bool bold = false;    // brightness on a terminal of eight colours
};

// Appends the SGR that makes the pen draw the foreground (any, when -1) over
// the background, naming only what changes, and updates the pen. With
// direct colour every colour is 38;2 or 48;2 and the VGA's red, green and
// blue; else on a terminal of 16 colours or more a bright foreground is SGR
// 90-97, and on one of eight it is bold with 30-37.
void AppendPenChange(std::string& out, Pen& pen, int foreground, int background, int colours);

// Appends an SGR that resets every attribute and sets light grey on black.
void AppendPenReset(std::string& out, Pen& pen, int colours);
