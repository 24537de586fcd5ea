#pragma once
// The bytes a VT terminal is sent to show each CP866 byte's glyph.

#include <array>
#include <string>

using GlyphBytes = std::array<std::string, 256>;

// Every CP866 byte's glyph in UTF-8, the control range as its DOS glyphs,
// so that no cell can ever send a control byte.
GlyphBytes Utf8Glyphs();
