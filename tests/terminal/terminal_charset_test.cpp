#include "terminal/terminal_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/cp866.h"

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

// What a decoder over the charset makes of the typed bytes, as CP866 text.
std::string Typed(const TerminalCharset& charset, const std::vector<std::string>& reads) {
    KeyDecoder decoder(charset.typed ? &*charset.typed : nullptr, charset.multibyte.get());
    for (const std::string& bytes : reads) {
        decoder.Feed(bytes);
    }
    decoder.Silence();
    std::string text;
    while (decoder.HasKey()) {
        text += static_cast<char>(decoder.PopKey().code);
    }
    return text;
}

// A multi-byte charset is read as a stream: a character's later bytes may
// be ASCII ones, and a character may come split over reads. What CP866
// lacks, or what makes no character, is '?'.
TEST(TerminalCharset, OnlyALocaleNamedForUtf8IsTakenByItsName) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"C", true},
        {"POSIX", true},
        {"C.UTF-8", true},
        {"en_US.utf8", true},
        {"ru_RU.UTF-8@euro", true},
        {"ru_RU", false},
        {"ru_RU.KOI8-R", false},
        {"ja_JP.SJIS", false},
        {"C.UTF-16", false},
        {"/my/x.UTF-8", false},
        {"UTF-8", false},
    };
    for (const auto& [locale, utf8] : cases) {
        EXPECT_EQ(TerminalCharset::NameSaysUtf8(locale), utf8) << locale;
    }
}

TEST(TerminalCharset, MultiByteCharsetIsReadAsAStream) {
    struct Case {
        const char* charset;
        std::vector<std::string> reads;
        std::string utf8_typed;
    };
    const Case cases[] = {
        {"SHIFT_JIS", {"\x84\x49\x84\x72\x84\x70\x84\x7e Ii"}, "Иван Ii"},
        {"SHIFT_JIS", {"\x84", "\x49", "a\xb1"}, "Иa?"},  // split; a half-width katakana
        {"SHIFT_JIS", {"\x88\x9f"}, "?"},                 // a kanji
        {"SHIFT_JIS", {"\x84 x"}, "? x"},                 // a lead byte that nothing continues
        {"BIG5", {"\xa4\x40x"}, "?x"},                    // 一, whose second byte is '@'
        {"EUC-JP", {"\xa7\xaa\xa7\xd3"}, "Ив"},
        {"GB18030", {"\xa7\xaa\x81\x30\x81\x30"}, "И?"},  // a four-byte one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        const TerminalCharset charset = TerminalCharset::Named(c.charset);
        ASSERT_NE(charset.multibyte, nullptr);
        EXPECT_FALSE(charset.typed.has_value());
        EXPECT_EQ(cp866::ToUtf8(Typed(charset, c.reads)), c.utf8_typed);
    }
    EXPECT_EQ(TerminalCharset::Named("SHIFT_JIS").glyphs[0x88], "\x84\x49");  // И shown
    EXPECT_EQ(TerminalCharset::Named("KOI8-R").multibyte, nullptr);
}

}  // namespace
