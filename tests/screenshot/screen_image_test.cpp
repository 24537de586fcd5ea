// The screen drawn as pixels: each cell the font's glyph of its character
// in its colours, at its place; the ninth column; the cursor.

#include "render/screen_image.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "cell_pixels.h"

namespace {

// The font is loaded once for the whole suite, while every test gets a fresh screen_, so nothing
// one test writes shows up in another.
class ScreenImageTest : public testing::Test {
protected:
    static void SetUpTestSuite() { font_ = new PsfFont(PsfFont::Load(PUNDARVELL_SCREENSHOT_FONT)); }
    static void TearDownTestSuite() { delete font_; }

    // The cursor starts hidden, since its underline would otherwise change pixels in the cells
    // that the tests compare. The test of the visible cursor sets its own shape.
    ScreenImageTest() { screen_.SetCursorShape({6, 7, true}); }

    // One CP866 byte at a screen place, in the given colours.
    void Put(int column, int row, std::uint8_t byte, int foreground, int background) {
        screen_.MoveCursor(column, row);
        screen_.SetForeground(foreground);
        screen_.SetBackground(background);
        // A string built from a count and a character carries byte 0x00 too, which a C string
        // would take for its end. One of the cases below writes that byte.
        screen_.Write(std::string(1, static_cast<char>(byte)));
    }

    static PsfFont* font_;
    TextScreen screen_;
};
PsfFont* ScreenImageTest::font_ = nullptr;

// 80 columns of 9 pixels make 720, and 25 rows of 16 make 400.
TEST_F(ScreenImageTest, ScreenIsEightyByTwentyFiveCellsOfNineBySixteen) {
    const IndexedImage image = RenderScreen(screen_, *font_);
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 400);
    EXPECT_EQ(image.pixels.size(), 720u * 400u);
}

// The code points are written out here, not taken from the code page table,
// so that a wrong byte in that table shows as a wrong glyph.
TEST_F(ScreenImageTest, CellsShowTheirCharactersInTheirColours) {
    // `byte` is what goes to the screen and `shown` the character whose glyph must appear. The
    // cases include cells at the screen's edges, both ranges of Cyrillic small letters, and codes
    // such as 0x01, 0x10 and 0x7F that must be drawn as pictures. Byte 0x00 must look like a blank
    // on its own background.
    const struct Case {
        int column, row;
        std::uint8_t byte;
        char32_t shown;
        int foreground, background;
    } cases[] = {
        {1, 1, 0x86, U'Ж', 14, 1},   {80, 1, 0x41, U'A', 6, 0},   {1, 25, 0xE0, U'р', 15, 4},
        {80, 24, 0xEF, U'я', 9, 7},  {2, 1, 0xA0, U'а', 1, 6},    {40, 13, 0xF1, U'ё', 10, 5},
        {41, 13, 0x9F, U'Я', 12, 2}, {42, 13, 0xFC, U'№', 11, 3}, {43, 13, 0x01, U'☺', 13, 0},
        {44, 13, 0x7F, U'⌂', 7, 1},  {45, 13, 0xB2, U'▓', 8, 4},  {46, 13, 0xC9, U'╔', 3, 0},
        {47, 13, 0x10, U'►', 4, 7},  {48, 13, 0x00, U' ', 15, 2}, {49, 13, 0xAF, U'п', 2, 0},
    };
    // Remembers the cells the cases use, so that the sweep over the whole picture can leave them
    // out.
    std::set<std::pair<int, int>> written;
    for (const Case& c : cases) {
        Put(c.column, c.row, c.byte, c.foreground, c.background);
        written.insert({c.column, c.row});
    }
    const IndexedImage image = RenderScreen(screen_, *font_);
    for (const Case& c : cases) {
        EXPECT_TRUE(CellShows(image, *font_, c.column, c.row, c.shown,
                              static_cast<std::uint8_t>(c.foreground),
                              static_cast<std::uint8_t>(c.background)));
    }
    // Every other cell is a blank in grey on black: all black.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Turns a pixel into its cell, counted from 1: x = 719 gives 719 / 9 + 1 = 80, the
            // last column.
            if (!written.contains({x / kCellWidth + 1, y / kCellHeight + 1})) {
                ASSERT_EQ(image.At(x, y), 0) << "pixel " << x << "," << y;
            }
        }
    }
}

// The ninth column copies the eighth for 0xC0-0xDF only, as the VGA does.
TEST_F(ScreenImageTest, NinthColumnRepeatsTheEighthForLineDrawingOnly) {
    // 0xC0 and 0xDF are the two ends of the repeating range. The others lie outside it, among them
    // the shades 0xB0 and 0xB2, whose ninth column must stay background.
    const struct Case {
        std::uint8_t byte;
        bool repeats;
    } cases[] = {
        {0xC0, true},  {0xC4, true},  {0xCD, true},  {0xDB, true},  {0xDF, true},
        {0xB0, false}, {0xB2, false}, {0x99, false}, {0x5F, false}, {0xFC, false},
    };
    constexpr int kForeground = 15, kBackground = 1;
    // Case i goes into column i + 1 of the first row, and the loop after the drawing finds it
    // there again.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Put(static_cast<int>(i) + 1, 1, cases[i].byte, kForeground, kBackground);
    }
    const IndexedImage image = RenderScreen(screen_, *font_);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int column = static_cast<int>(i) + 1;
        int eighth_lit = 0;
        for (int y = 0; y < kCellHeight; ++y) {
            // Pixel columns count from 0, so 7 is the eighth and 8 the ninth.
            const std::uint8_t eighth = CellPixel(image, column, 1, 7, y);
            eighth_lit += eighth == kForeground ? 1 : 0;
            const std::uint8_t expected = cases[i].repeats ? eighth : kBackground;
            EXPECT_EQ(CellPixel(image, column, 1, 8, y), expected)
                << "byte " << int{cases[i].byte} << " row " << y;
        }
        // With nothing lit in the eighth column, a repeated ninth and a blank one would look
        // alike, and the case could not fail.
        EXPECT_GT(eighth_lit, 0) << "byte " << int{cases[i].byte} << " tests nothing";
    }
}

TEST_F(ScreenImageTest, VisibleCursorIsAnUnderlineInTheCellsForeground) {
    Put(5, 3, ' ', 12, 1);
    // Places the cursor on the written cell explicitly, so the test does not depend on where
    // writing leaves it.
    screen_.MoveCursor(5, 3);
    for (const bool hidden : {false, true}) {
        screen_.SetCursorShape({6, 7, hidden});
        const IndexedImage image = RenderScreen(screen_, *font_);
        for (int y = 0; y < kCellHeight; ++y) {
            for (int x = 0; x < kCellWidth; ++x) {
                // The underline fills rows 14 and 15 over all nine columns. When hidden, the same
                // rows must show background colour 1.
                const bool underline = !hidden && y >= kCellHeight - 2;
                ASSERT_EQ(CellPixel(image, 5, 3, x, y), underline ? 12 : 1)
                    << (hidden ? "hidden" : "visible") << " " << x << "," << y;
                ASSERT_EQ(CellPixel(image, 6, 3, x, y), 0) << "the next cell";
            }
        }
    }
}

TEST_F(ScreenImageTest, CharacterTheFontLacksIsAnError) {
    // A version 1 font of 256 empty glyphs, 16 rows high, with a Unicode table.
    std::string psf = {0x36, 0x04, 0x02, 16};
    psf += std::string(256 * 16, '\0');
    for (int glyph = 0; glyph < 256; ++glyph) {
        // Only glyph 0 lists a code point, the blank U+0020. The lengths 4 and 2 are spelled out
        // because the first literal contains a zero byte, where the string would otherwise end.
        psf += glyph == 0 ? std::string("\x20\x00\xFF\xFF", 4) : std::string("\xFF\xFF", 2);
    }
    const PsfFont blanks_only = PsfFont::Parse(psf);
    // A fresh screen holds nothing but blanks, so this font is enough until the 'A' is written.
    EXPECT_NO_THROW(RenderScreen(screen_, blanks_only));
    Put(1, 1, 'A', 7, 0);
    EXPECT_THROW(RenderScreen(screen_, blanks_only), FontError);
}

// A screen that repaints only its changed cells ends with the same picture
// as one drawn whole.
TEST_F(ScreenImageTest, RepaintedCellsGiveTheWholePicture) {
    IndexedImage image = BlankScreenImage(*font_);
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            PaintCell(image, screen_, *font_, column, row);
        }
    }
    // Changes two cells after the full painting and repaints just those, so a PaintCell that
    // missed part of its cell or spilled into a neighbour would differ from the whole drawing.
    Put(7, 2, 0xC4, 14, 4);
    Put(79, 24, 0xAE, 10, 1);
    PaintCell(image, screen_, *font_, 7, 2);
    PaintCell(image, screen_, *font_, 79, 24);
    EXPECT_EQ(image.pixels, RenderScreen(screen_, *font_).pixels);
    // 79 cells of 9 pixels lie to the left and 24 of 16 above, which gives 711 and 384.
    EXPECT_EQ(CellRect(*font_, 80, 25), (PixelRect{711, 384, 9, 16}));
}

TEST_F(ScreenImageTest, CursorRectIsTheCellsTwoBottomRows) {
    screen_.SetWindow(10, 2, 70, 23);
    // The position counts from the window's corner: column 3 in a window starting at 10 is screen
    // column 12, and row 4 from row 2 is screen row 5. Counted from 0 these are 11 and 4, so the
    // rectangle starts at x = 99, y = 78.
    screen_.MoveCursor(3, 4);
    EXPECT_EQ(CursorRect(screen_, *font_), (PixelRect{11 * 9, 4 * 16 + 14, 9, 2}));
}

}  // namespace
