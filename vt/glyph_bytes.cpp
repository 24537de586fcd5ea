/*
 * Builds the table by appending each glyph's UTF-8 to an empty string.
 */
#include "vt/glyph_bytes.h"

#include "console/cp866.h"

GlyphBytes Utf8Glyphs() {
    GlyphBytes glyphs;
    for (std::size_t byte = 0; byte < glyphs.size(); ++byte) {
        cp866::AppendUtf8(glyphs[byte], cp866::kGlyphs[byte]);
    }
    return glyphs;
}
