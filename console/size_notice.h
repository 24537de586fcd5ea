#pragma once
// What a device shows in place of the 80x25 screen while its window is
// smaller: in Russian with an English line below, the size needed, the size
// it has and how to leave. Every device lays it out through this one place.

#include <string>
#include <vector>

// The notice's lines in CP866 for a window of columns x rows: words wrapped
// at blanks to the width, at most `rows` lines. Words are never cut: one
// wider than the window is left out, and so are lines beyond the last row.
std::vector<std::string> SizeNoticeLines(int columns, int rows);
