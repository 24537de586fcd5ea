#pragma once
// The character set the terminal speaks: UTF-8, or the charset the locale
// names when iconv knows it: a single-byte one (KOI8-R, or CP866 on a Linux
// console) or a multi-byte one (Shift JIS, Big5, EUC-JP, GB18030).

#include <array>
#include <memory>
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
    // For a multi-byte charset other than UTF-8, the typed characters read
    // as a stream; empty otherwise.
    std::unique_ptr<TypedCharacters> multibyte;

    static TerminalCharset Utf8();
    // The named charset through iconv; UTF-8 when iconv does not know it.
    static TerminalCharset Named(std::string_view name);
    // The charset of the environment's LC_CTYPE. Plain ASCII (the "C"
    // locale) counts as UTF-8: a terminal that shows only ASCII is rare
    // today, one left in the C locale by accident is not.
    static TerminalCharset FromLocale();
    // Whether a locale's name alone says its charset counts as UTF-8: C,
    // POSIX, none, or UTF-8 as the codeset after the dot.
    static bool NameSaysUtf8(std::string_view locale);

    // Text for a plain stream such as standard output: every CP866 byte as
    // its glyph, except that a line feed stays a line end.
    std::string PlainText(std::string_view cp866_text) const;
};
