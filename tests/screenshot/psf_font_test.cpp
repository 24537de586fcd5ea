// The console font loader on small fonts built here, in both PSF versions,
// and on the font the pictures are drawn with.

#include "render/psf_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp866.h"

namespace {

// Glyph g, row y: a byte pattern distinct for every glyph and row.
std::uint8_t RowByte(int glyph, int y, int byte) {
    // The sum is cut to its low byte, so large glyph numbers wrap: glyph 0x86, row 0 gives 0x11 *
    // 0x87 = 0x8F7, kept as 0xF7.
    return static_cast<std::uint8_t>(0x11 * (glyph + 1) + 3 * y + 0x40 * byte);
}

// Bitmaps follow one another in glyph order, rows from the top, bytes from the left.
// ExpectGlyphBits computes the same RowByte values again, so the two must change together.
std::string Glyphs(int count, int height, int row_bytes) {
    std::string bytes;
    for (int glyph = 0; glyph < count; ++glyph) {
        for (int y = 0; y < height; ++y) {
            for (int b = 0; b < row_bytes; ++b) {
                bytes += static_cast<char>(RowByte(glyph, y, b));
            }
        }
    }
    return bytes;
}

// Low byte first. Only the low 16 bits of the value survive, so callers pass nothing larger.
void AppendLe16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

// The low half goes first, so 32 becomes the bytes 20 00 00 00.
void AppendLe32(std::string& out, unsigned value) {
    AppendLe16(out, value & 0xFFFF);
    AppendLe16(out, value >> 16);
}

// The Unicode table's entries: per glyph its code points, and one sequence
// (which must not be taken for code points of its own).
using Table = std::vector<std::vector<char32_t>>;
// 'A' stands under glyphs 0 and 2 so that ExpectTable can tell which listing wins. Glyph 2 lists
// U+25B6, while ExpectTable asks for it as U+25BA.
const Table kTable = {{U'A', U'Б'}, {U'B'}, {U'A', U'▶'}};
constexpr char32_t kSequence[] = {U'C', U'\u0301'};  // listed for glyph 1 only as a sequence

// 256 glyphs of 8x6, the table above for the first three.
std::string Psf1(const Table& table = kTable, int mode = 0x02) {
    // The PSF version 1 header: two magic bytes, the mode, and the glyph height, with the width
    // fixed at 8. Mode bit 0x02 announces a Unicode table and bit 0x01 means 512 glyphs instead of
    // 256.
    std::string bytes = {0x36, 0x04, static_cast<char>(mode), 6};
    bytes += Glyphs(256, 6, 1);
    for (std::size_t glyph = 0; glyph < 256; ++glyph) {
        // Glyphs beyond the table list no code points but still get their terminator below,
        // because the format matches entries to glyphs only by counting terminators.
        for (const char32_t cp : glyph < table.size() ? table[glyph] : std::vector<char32_t>{}) {
            AppendLe16(bytes, static_cast<unsigned>(cp));
        }
        if (glyph == 1) {
            // 0xFFFE opens a sequence, and what follows up to the 0xFFFF belongs to it. That is
            // why neither 'C' nor U+0301 may be found on its own afterwards.
            AppendLe16(bytes, 0xFFFE);
            for (const char32_t cp : kSequence) {
                AppendLe16(bytes, static_cast<unsigned>(cp));
            }
        }
        AppendLe16(bytes, 0xFFFF);
    }
    return bytes;
}

// Three glyphs of 10x5, two bytes a row.
std::string Psf2(unsigned glyph_size = 10) {
    // The magic holds no zero byte, so building the string from a plain literal keeps all four
    // bytes.
    std::string bytes = "\x72\xB5\x4A\x86";
    // Version, header size, flags (1: a Unicode table follows), glyph count, bytes per glyph,
    // height and width. With the magic that makes 4 + 7 * 4 = 32 bytes, the header size given. A
    // width of 10 needs two bytes a row, so five rows make the default glyph size of 10.
    for (const unsigned field : {0u, 32u, 1u, 3u, glyph_size, 5u, 10u}) {
        AppendLe32(bytes, field);
    }
    bytes += Glyphs(3, 5, 2);
    for (std::size_t glyph = 0; glyph < 3; ++glyph) {
        for (const char32_t cp : kTable[glyph]) {
            cp866::AppendUtf8(bytes, cp);
        }
        if (glyph == 1) {
            // Version 2 writes its code points in UTF-8, where the bytes 0xFE and 0xFF cannot
            // occur, so they can mark a sequence and the end of an entry.
            bytes += '\xFE';
            for (const char32_t cp : kSequence) {
                cp866::AppendUtf8(bytes, cp);
            }
        }
        bytes += '\xFF';
    }
    return bytes;
}

// The highest bit of a byte is its leftmost pixel: x = 9 is bit 6 of the row's second byte. In a
// 10-wide font the last six bits of that byte are padding and are not looked at.
void ExpectGlyphBits(const PsfFont& font, int glyph) {
    for (int y = 0; y < font.Height(); ++y) {
        for (int x = 0; x < font.Width(); ++x) {
            const bool expected = (RowByte(glyph, y, x / 8) >> (7 - x % 8) & 1) != 0;
            ASSERT_EQ(font.Pixel(glyph, x, y), expected)
                << "glyph " << glyph << " " << x << "," << y;
        }
    }
}

// Serves both versions, since Psf1 and Psf2 write the same kTable and the same sequence.
void ExpectTable(const PsfFont& font) {
    EXPECT_EQ(font.GlyphFor(U'A'), 0) << "the first glyph listing a code point wins";
    EXPECT_EQ(font.GlyphFor(U'Б'), 0);
    EXPECT_EQ(font.GlyphFor(U'B'), 1);
    EXPECT_EQ(font.GlyphFor(U'C'), std::nullopt) << "a sequence's first code point";
    EXPECT_EQ(font.GlyphFor(U'\u0301'), std::nullopt);
    EXPECT_EQ(font.GlyphFor(U'\u25BA'), 2) << "the PC's pointer as the geometric shape";
    EXPECT_EQ(font.GlyphFor(U'Z'), std::nullopt);
}

TEST(PsfFontTest, Version1GlyphsAndTable) {
    const PsfFont font = PsfFont::Parse(Psf1());
    EXPECT_EQ(font.Width(), 8);
    EXPECT_EQ(font.Height(), 6);
    EXPECT_EQ(font.GlyphCount(), 256);
    ExpectTable(font);
    // The first three glyphs have table entries; 255 is the last bitmap, right before the table,
    // and would show a wrong glyph offset.
    for (const int glyph : {0, 1, 2, 255}) {
        ExpectGlyphBits(font, glyph);
    }
}

TEST(PsfFontTest, Version1WithoutTableIsInCodePage866Order) {
    // Psf1 appends the table whatever the mode says, so it is cut off here: 4 header bytes and 256
    // * 6 bitmap bytes leave 1540.
    const PsfFont font = PsfFont::Parse(Psf1(kTable, 0x00).substr(0, 4 + 256 * 6));
    EXPECT_EQ(font.GlyphFor(U'\u263A'), 0x01);
    EXPECT_EQ(font.GlyphFor(U'A'), 0x41);
    EXPECT_EQ(font.GlyphFor(U'Ж'), 0x86);
    EXPECT_EQ(font.GlyphFor(U'ж'), 0xA6);
    EXPECT_EQ(font.GlyphFor(U'\u25BA'), 0x10) << "the pointer under its own code point";
    EXPECT_EQ(font.GlyphFor(U'\u00A0'), 0xFF);
    EXPECT_EQ(font.GlyphFor(U' '), 0x20);
    EXPECT_EQ(font.GlyphFor(U'\u4E00'), std::nullopt);
    ExpectGlyphBits(font, 0x86);
}

TEST(PsfFontTest, Version2GlyphsWiderThanAByteAndTable) {
    const PsfFont font = PsfFont::Parse(Psf2());
    EXPECT_EQ(font.Width(), 10);
    EXPECT_EQ(font.Height(), 5);
    EXPECT_EQ(font.GlyphCount(), 3);
    ExpectTable(font);
    for (const int glyph : {0, 1, 2}) {
        ExpectGlyphBits(font, glyph);
    }
}

TEST(PsfFontTest, BrokenFontsAreRefused) {
    // Most cases below are cut from these two valid fonts. Dropping the last byte leaves the final
    // glyph's entry without a complete terminator, and Psf2(12) claims 12 bytes a glyph where 5
    // rows of 2 bytes make 10.
    const std::string psf1 = Psf1();
    const std::string psf2 = Psf2();
    const struct Case {
        std::string name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a font", "hello, world"},
        {"version 1, header cut", psf1.substr(0, 3)},
        {"version 1, glyphs cut", psf1.substr(0, 4 + 256 * 6 - 1)},
        {"version 1, 512 glyphs, no table", Psf1(kTable, 0x01).substr(0, 4 + 512 * 6)},
        {"version 1, table cut", psf1.substr(0, psf1.size() - 1)},
        {"version 2, header cut", psf2.substr(0, 31)},
        {"version 2, glyph size wrong", Psf2(12)},
        {"version 2, table cut", psf2.substr(0, psf2.size() - 1)},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(PsfFont::Parse(c.bytes), FontError) << c.name;
    }
    EXPECT_THROW(PsfFont::Load("/nonexistent/font.psf.gz"), FontError);
}

// The pictures' font: every character of code page 866 has a glyph, and the
// glyphs the table names have the shapes they should (a misread table
// would give another glyph's shape).
class PictureFontTest : public testing::Test {
protected:
    // The font is loaded once and shared by the suite's tests, which only read it.
    static void SetUpTestSuite() { font_ = new PsfFont(PsfFont::Load(PUNDARVELL_SCREENSHOT_FONT)); }
    static void TearDownTestSuite() { delete font_; }

    // Counts the lit pixels with x0 <= x < x1 and y0 <= y < y1. The character must have a glyph,
    // because the lookup's result is dereferenced without a check.
    static int Lit(char32_t cp, int x0, int x1, int y0, int y1) {
        const int glyph = *font_->GlyphFor(cp);
        int lit = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                lit += font_->Pixel(glyph, x, y) ? 1 : 0;
            }
        }
        return lit;
    }

    static PsfFont* font_;
};
PsfFont* PictureFontTest::font_ = nullptr;

TEST_F(PictureFontTest, CoversCodePage866) {
    EXPECT_EQ(font_->Width(), 8);
    EXPECT_EQ(font_->Height(), 16);
    for (int byte = 0; byte < 256; ++byte) {
        // Tests that a glyph was found, not its number, so glyph 0 counts as well.
        EXPECT_TRUE(font_->GlyphFor(cp866::kGlyphs[static_cast<std::size_t>(byte)]))
            << "byte " << byte;
    }
}

TEST_F(PictureFontTest, GlyphsHaveTheirShapes) {
    // Blank and full block fix the two extremes, 0 and 128 lit pixels. The half blocks then show
    // that rows and columns are not swapped or mirrored.
    EXPECT_EQ(Lit(U' ', 0, 8, 0, 16), 0);
    EXPECT_EQ(Lit(U'█', 0, 8, 0, 16), 8 * 16);
    EXPECT_EQ(Lit(U'▀', 0, 8, 2, 3), 8);
    EXPECT_EQ(Lit(U'▀', 0, 8, 9, 16), 0);
    EXPECT_EQ(Lit(U'▌', 0, 4, 0, 16), 4 * 16);
    EXPECT_EQ(Lit(U'▌', 4, 8, 0, 16), 0);
    // The single lines reach every edge they lead to and no other.
    EXPECT_GT(Lit(U'─', 0, 1, 0, 16), 0);
    EXPECT_GT(Lit(U'─', 7, 8, 0, 16), 0);
    EXPECT_EQ(Lit(U'─', 0, 8, 0, 1), 0);
    EXPECT_GT(Lit(U'│', 0, 8, 0, 1), 0);
    EXPECT_GT(Lit(U'│', 0, 8, 15, 16), 0);
    EXPECT_EQ(Lit(U'│', 0, 1, 0, 16), 0);
    EXPECT_NE(font_->GlyphFor(U'Ж'), font_->GlyphFor(U'ж'));
}

}  // namespace
