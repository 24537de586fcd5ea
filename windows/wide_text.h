#pragma once
// The Windows console speaks UTF-16: text from CP866 cells and from the
// writer's UTF-8, and the command line back to UTF-8. Pure conversions.

#include <string>
#include <string_view>

// Each CP866 byte as its glyph (the control range as its DOS glyphs); with
// keep_line_ends, LF stays a line end (as CR LF) for plain text.
std::u16string WideFromCp866(std::string_view cp866_text, bool keep_line_ends = false);
std::u16string WideFromUtf8(std::string_view utf8_text);
std::string Utf8FromWide(std::u16string_view wide_text);
