#pragma once
// Checks of one text cell of a picture against the font's glyph.

#include <gtest/gtest.h>

#include <string>

#include "render/psf_font.h"
#include "render/screen_image.h"

inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;

// The colour of pixel (x, y) of the cell at screen column and row (from 1).
inline std::uint8_t CellPixel(const IndexedImage& image, int column, int row, int x, int y) {
    return image.At((column - 1) * kCellWidth + x, (row - 1) * kCellHeight + y);
}

// The cell's first eight columns show the font's glyph for the code point,
// lit pixels in the foreground colour and the others in the background.
inline testing::AssertionResult CellShows(const IndexedImage& image, const PsfFont& font,
                                          int column, int row, char32_t code_point,
                                          std::uint8_t foreground, std::uint8_t background) {
    const std::optional<int> glyph = font.GlyphFor(code_point);
    if (!glyph) {
        return testing::AssertionFailure()
               << "no glyph for U+" << std::hex << static_cast<unsigned>(code_point);
    }
    for (int y = 0; y < font.Height(); ++y) {
        for (int x = 0; x < font.Width(); ++x) {
            const std::uint8_t expected = font.Pixel(*glyph, x, y) ? foreground : background;
            const std::uint8_t actual = CellPixel(image, column, row, x, y);
            if (actual != expected) {
                return testing::AssertionFailure()
                       << "cell " << column << "," << row << " (U+" << std::hex
                       << static_cast<unsigned>(code_point) << std::dec << ") pixel " << x << ","
                       << y << " is colour " << int{actual} << ", not " << int{expected};
            }
        }
    }
    return testing::AssertionSuccess();
}
