#pragma once
// A screen as plain lines for a terminal that shows no screen: the rows
// that show text, each up to its last glyph and ended by CR LF, with no
// colour and no cursor move, readable wherever the shell goes on.

#include <string>

#include "console/text_screen.h"
#include "terminal/terminal_charset.h"

std::string PlainRows(const TextScreen& screen, const TerminalCharset& charset);
