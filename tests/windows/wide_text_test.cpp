/*
 * Feeds literal strings to the conversions between CP866, UTF-8 and UTF-16 and compares the
 * results with fixed expectations, control bytes and malformed input included.
 */
#include "windows/wide_text.h"

#include <gtest/gtest.h>

#include "console/cp866.h"

namespace {

TEST(WideText, Cp866CellsBecomeTheirGlyphs) {
    EXPECT_EQ(WideFromCp866("Ж\x01\x1b "_cp866
                            "A"),
              u"Ж☺← A");
    EXPECT_EQ(WideFromCp866("a\nb"), u"a◙b") << "a cell's LF is its glyph";
    EXPECT_EQ(WideFromCp866("a\nb", true), u"a\r\nb") << "plain text keeps its lines";
}

TEST(WideText, Utf8AndUtf16RoundTrip) {
    struct Case {
        std::string utf8;
        std::u16string wide;
    };
    const Case cases[] = {
        {"\x1b[1;2HЖ", u"\x1b[1;2HЖ"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},  // outside the BMP: a surrogate pair
        {"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideFromUtf8(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(Utf8FromWide(c.wide), c.utf8) << c.utf8;
    }
    // EF BF BD is U+FFFD in UTF-8. The x behind the bad unit shows that conversion goes on with
    // the next character.
    EXPECT_EQ(Utf8FromWide(u"\xD800x"), "\xEF\xBF\xBDx") << "a lone surrogate is replaced";
    EXPECT_EQ(WideFromUtf8("\xFFx"), u"\uFFFDx") << "a bad byte is replaced";
}

}  // namespace
