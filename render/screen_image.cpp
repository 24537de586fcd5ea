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

class Painter {
public:
    Painter(const PsfFont& font, IndexedImage& image) : font_(font), image_(image) {}

    void PaintCell(const TextScreen& screen, int column, int row) {
        const Cell& cell = screen.At(column, row);
        const int glyph = GlyphOf(font_, cell.character);
        const int left = (column - 1) * CellWidth();
        const int top = (row - 1) * font_.Height();
        for (int y = 0; y < font_.Height(); ++y) {
            for (int x = 0; x < CellWidth(); ++x) {
                const int glyph_x = x < font_.Width() ? x : font_.Width() - 1;
                const bool lit = (x < font_.Width() || RepeatsLastColumn(cell.character)) &&
                                 font_.Pixel(glyph, glyph_x, y);
                Put(left + x, top + y, lit ? cell.Foreground() : cell.Background());
            }
        }
    }

    void PaintCursor(const TextScreen& screen) {
        const int column = screen.ScreenColumn();
        const int row = screen.ScreenRow();
        const std::uint8_t colour = screen.At(column, row).Foreground();
        for (int y = font_.Height() - kCursorRows; y < font_.Height(); ++y) {
            for (int x = 0; x < CellWidth(); ++x) {
                Put((column - 1) * CellWidth() + x, (row - 1) * font_.Height() + y, colour);
            }
        }
    }

    int CellWidth() const { return font_.Width() + 1; }

private:
    void Put(int x, int y, std::uint8_t colour) {
        image_.pixels[static_cast<std::size_t>(y * image_.width + x)] = colour;
    }

    const PsfFont& font_;
    IndexedImage& image_;
};

}  // namespace

IndexedImage RenderScreen(const TextScreen& screen, const PsfFont& font) {
    IndexedImage image;
    Painter painter(font, image);
    image.width = TextScreen::kColumns * painter.CellWidth();
    image.height = TextScreen::kRows * font.Height();
    image.pixels.assign(static_cast<std::size_t>(image.width * image.height), 0);
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            painter.PaintCell(screen, column, row);
        }
    }
    if (!screen.Shape().hidden) {
        painter.PaintCursor(screen);
    }
    return image;
}
