#pragma once
// The character set the terminal speaks: UTF-8, or the single-byte charset
// the locale names when iconv knows it (KOI8-R, or CP866 on a Linux console).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/key_decoder.h"
#include "vt/glyph_bytes.h"

struct TerminalCharset {
    // The bytes that show each CP866 byte's glyph; never a control byte.
    GlyphBytes glyphs;
    // For a single-byte charset, what its typed bytes 0x80-0xFF stand for;
    // empty for UTF-8.
    std::optional<HighByteTable> typed;

    static TerminalCharset Utf8();
    // The named charset through iconv; UTF-8 when iconv does not know it.
    static TerminalCharset Named(std::string_view name);
    // The charset of the environment's LC_CTYPE. Plain ASCII (the "C"
    // locale) counts as UTF-8: a terminal that shows only ASCII is rare
    // today, one left in the C locale by accident is not.
    static TerminalCharset FromLocale();

    // Text for a plain stream such as standard output: every CP866 byte as
    // its glyph, except that a line feed stays a line end.
    std::string PlainText(std::string_view cp866_text) const;
};
