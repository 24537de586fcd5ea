#pragma once
// The text screen as pixels, the way a VGA shows it in 80x25 text mode.

#include <cstdint>
#include <vector>

#include "console/text_screen.h"
#include "render/psf_font.h"

// Pixels as colour numbers 0-15 (see kVgaPalette), row by row from the top.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Cells one pixel wider than the font's glyphs: the VGA's ninth column,
// a copy of the eighth for the line-drawing characters 0xC0-0xDF (so their
// lines join), background for all others. A visible cursor is drawn as the
// cell's two bottom pixel rows in its foreground colour.
// Throws FontError for a character the font has no glyph for.
IndexedImage RenderScreen(const TextScreen& screen, const PsfFont& font);

// The same picture drawn piece by piece, for a screen that shows only what
// changed: a blank image of the screen's size, one cell painted into it
// (without the cursor), and the rectangle that a visible cursor covers.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
IndexedImage BlankScreenImage(const PsfFont& font);
PixelRect CellRect(const PsfFont& font, int column, int row);
void PaintCell(IndexedImage& image, const TextScreen& screen, const PsfFont& font, int column,
               int row);
PixelRect CursorRect(const TextScreen& screen, const PsfFont& font);
