#include "terminal/terminal_charset.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalCharset, Utf8ShowsControlBytesAsDosGlyphs) {
    const TerminalCharset charset = TerminalCharset::Utf8();
    EXPECT_EQ(charset.glyphs[0x01], "☺");
    EXPECT_EQ(charset.glyphs[0x1B], "←");
    EXPECT_EQ(charset.glyphs[0x86], "Ж");
    EXPECT_EQ(charset.glyphs[0x00], " ");
    EXPECT_FALSE(charset.typed.has_value());
}

TEST(TerminalCharset, SingleByteCharsetGoesThroughIconv) {
    const TerminalCharset koi8 = TerminalCharset::Named("KOI8-R");
    EXPECT_EQ(koi8.glyphs[0x86], "\xf6");  // Ж
    EXPECT_EQ(koi8.glyphs[0xCE], "\xbe");  // ╬
    EXPECT_EQ(koi8.glyphs[0x01], "?") << "KOI8-R has no ☺, and never a control byte";
    EXPECT_EQ(koi8.glyphs['A'], "A");
    ASSERT_TRUE(koi8.typed.has_value());
    EXPECT_EQ((*koi8.typed)[0xF6 - 0x80], 0x86);
}

TEST(TerminalCharset, AsciiAndUnknownNamesCountAsUtf8) {
    for (const char* name : {"ANSI_X3.4-1968", "utf8", "NO-SUCH-CHARSET"}) {
        EXPECT_EQ(TerminalCharset::Named(name).glyphs[0x86], "Ж") << name;
    }
}

}  // namespace
