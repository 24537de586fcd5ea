/*
 * Draws a text screen as colour numbers, taking the glyph bitmaps from a PsfFont. RenderScreen
 * starts from a blank image, paints every cell and puts a visible cursor on top; a caller drawing
 * piecemeal can use the same steps but fills CursorRect itself. Columns and rows count from 1,
 * pixels from 0.
 */
#include "render/screen_image.h"

#include <string>

#include "console/cp866.h"

namespace {

constexpr std::uint8_t kFirstLineDrawing = 0xC0;
constexpr std::uint8_t kLastLineDrawing = 0xDF;
constexpr int kCursorRows = 2;

bool RepeatsLastColumn(std::uint8_t character) {
    return character >= kFirstLineDrawing && character <= kLastLineDrawing;
}

int GlyphOf(const PsfFont& font, std::uint8_t character) {
    const char32_t code_point = cp866::kGlyphs[character];
    const std::optional<int> glyph = font.GlyphFor(code_point);
    if (!glyph) {
        std::string utf8;
        cp866::AppendUtf8(utf8, code_point);
        throw FontError("the font has no glyph for " + utf8);
    }
    return *glyph;
}

int CellWidth(const PsfFont& font) {
    return font.Width() + 1;
}

void Put(IndexedImage& image, int x, int y, std::uint8_t colour) {
    image.pixels[static_cast<std::size_t>(y * image.width + x)] = colour;
}

}  // namespace

// An 8x16 font gives 720 by 400 pixels, all of colour 0.
IndexedImage BlankScreenImage(const PsfFont& font) {
    IndexedImage image;
    image.width = TextScreen::kColumns * CellWidth(font);
    image.height = TextScreen::kRows * font.Height();
    image.pixels.assign(static_cast<std::size_t>(image.width * image.height), 0);
    return image;
}

// With an 8x16 font, column 2, row 3 starts at x = 9, y = 32.
PixelRect CellRect(const PsfFont& font, int column, int row) {
    return {(column - 1) * CellWidth(font), (row - 1) * font.Height(), CellWidth(font),
            font.Height()};
}

// The glyph is looked up before any pixel is written, so a missing one throws with the image
// untouched. The whole cell is overwritten, which also wipes a cursor drawn there.
void PaintCell(IndexedImage& image, const TextScreen& screen, const PsfFont& font, int column,
               int row) {
    const Cell& cell = screen.At(column, row);
    const int glyph = GlyphOf(font, cell.character);
    const PixelRect rect = CellRect(font, column, row);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            // In the extra column x equals the font's width; holding it at the last glyph column
            // keeps Pixel within the glyph's row.
            const int glyph_x = x < font.Width() ? x : font.Width() - 1;
            const bool lit = (x < font.Width() || RepeatsLastColumn(cell.character)) &&
                             font.Pixel(glyph, glyph_x, y);
            Put(image, rect.x + x, rect.y + y, lit ? cell.Foreground() : cell.Background());
        }
    }
}

PixelRect CursorRect(const TextScreen& screen, const PsfFont& font) {
    PixelRect rect = CellRect(font, screen.ScreenColumn(), screen.ScreenRow());
    // For a 16-row font the cursor starts 14 rows below the cell's top.
    rect.y += rect.height - kCursorRows;
    rect.height = kCursorRows;
    return rect;
}

IndexedImage RenderScreen(const TextScreen& screen, const PsfFont& font) {
    IndexedImage image = BlankScreenImage(font);
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            PaintCell(image, screen, font, column, row);
        }
    }
    // Has to follow the cell loop, which would paint over the cursor.
    if (!screen.Shape().hidden) {
        const PixelRect cursor = CursorRect(screen, font);
        const std::uint8_t colour =
            screen.At(screen.ScreenColumn(), screen.ScreenRow()).Foreground();
        for (int y = cursor.y; y < cursor.y + cursor.height; ++y) {
            for (int x = cursor.x; x < cursor.x + cursor.width; ++x) {
                Put(image, x, y, colour);
            }
        }
    }
    return image;
}
