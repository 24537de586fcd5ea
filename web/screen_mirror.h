#pragma once
// The screen as plain text for the page's hidden mirror, which a screen
// reader follows: 25 lines of UTF-8, trailing blanks removed, the Latin
// look-alikes of Russian words Cyrillic as they are spoken.

#include <string>

#include "console/text_screen.h"

std::string MirrorText(const TextScreen& screen);
