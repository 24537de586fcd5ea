// A code as a person pastes it, read token by token against the sample
// catalogue: bare tokens, a whole block over several lines with extra
// blanks, unknown tokens among known ones, and garbage that must come back
// as unknown tokens, never as an exception.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp866.h"
#include "driver/code_reading.h"
#include "sample_whole_run.h"

namespace {

using sample_run::SampleCatalogue;

// One token the reader should return. The token must match byte for byte, while the fragment may
// sit anywhere in the token's joined lines.
struct Expected {
    std::string token;
    bool known;
    std::string fragment;  // a piece of its reading, empty for none to look for
};

// Joins a reading into one string, each line led by its level, so a fragment can pin the level as
// well as the words: "1 * " matches only where a level 1 line starts with the mark "*", and "0
// неизвестный токен" needs that message at level 0.
std::string Lines(const TokenReading& reading) {
    std::string text;
    for (const ReadingLine& line : reading.lines) {
        text += std::to_string(line.level) + " " + line.text + "\n";
    }
    return text;
}

// The catalogue keeps its titles in CP866, while the fragments are compared as UTF-8, so a title
// is converted before it can be searched for.
std::string Title(int slot) {
    return cp866::ToUtf8(SampleCatalogue()[slot].Title);
}

TEST(CodeReading, PastedCodesAreReadTokenByToken) {
    const Catalogue catalogue = SampleCatalogue();
    struct Case {
        const char* what;
        std::string text;
        std::vector<Expected> tokens;
    };
    // The expected lists also fix what must yield no token: the BEGIN and END lines, the
    // "Version:" line and the "GC:" prefix, even on a line of its own. One unreadable part makes
    // the whole token unknown, as in "d:+", although "d" alone is known.
    const Case cases[] = {
        {"a code on one line",
         "GCS/E a30 d+* s++:-> C",
         {{"GCS/E", true, Title(50)},
          {"a30", true, "30"},
          {"d+*", true, "1 * "},
          {"s++:->", true, "1 > "},
          {"C", true, Title(3)}}},
        {"a whole block with line breaks and extra blanks",
         "  -----BEGIN GEEK CODE BLOCK-----\r\nVersion: 3.12\r\n\r\nGCS   d+\t C++\n"
         "   U   z*\n------END GEEK CODE BLOCK------\n",
         {{"GCS", true, ""},
          {"d+", true, Title(1)},
          {"C++", true, Title(3)},
          {"U", true, Title(5)},
          {"z*", true, "читатель Geek Code 3.12"}}},
        {"a result file's code lines",
         "GC: d H\nGC: C\nGC:",
         {{"d", true, ""}, {"H", true, Title(2)}, {"C", true, ""}}},
        {"unknown tokens among known ones",
         "d++ QQ+ C d:+ 5+++++",
         {{"d++", true, ""},
          {"QQ+", false, "0 неизвестный токен \"QQ+\""},
          {"C", true, ""},
          {"d:+", false, "неизвестная часть \":+\""},
          {"5+++++", false, "неизвестный токен"}}},
        {"garbage",
         std::string("\x01\x7f :::: ??? \xff\xfe") + " 日本 <b>x</b> \"\\",
         {{"\x01\x7f", false, "неизвестный токен"},
          {"::::", false, ""},
          {"???", false, ""},
          {"\xff\xfe", false, ""},
          {"日本", false, ""},
          {"<b>x</b>", false, ""},
          {"\"\\", false, ""}}},
        {"nothing but blanks", " \n\t\r\n ", {}},
    };
    for (const Case& c : cases) {
        const std::vector<TokenReading> readings = ReadPastedCode(catalogue, c.text);
        // A fatal check, because the loop below indexes c.tokens by the reading's position; a
        // surplus reading would run past its end.
        ASSERT_EQ(readings.size(), c.tokens.size()) << c.what;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            const Expected& expected = c.tokens[i];
            EXPECT_EQ(readings[i].token, expected.token) << c.what;
            EXPECT_EQ(readings[i].known, expected.known) << c.what << ": " << expected.token;
            // Unknown tokens need at least one line too, so that nothing pasted goes unexplained.
            EXPECT_FALSE(readings[i].lines.empty()) << c.what << ": " << expected.token;
            // An empty fragment is found at position 0, so such a case passes here whatever the
            // reading says.
            EXPECT_NE(Lines(readings[i]).find(expected.fragment), std::string::npos)
                << c.what << ": " << expected.token << "\n"
                << Lines(readings[i]);
        }
    }
}

}  // namespace
