// The shot list's format: what a list gives, and where a wrong one fails.

#include "tools/screenshot/shot_script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShotScriptTest, ShotsGiveTheirOptionsAndKeys) {
    const std::string text =
        "# pictures\r\n"
        "\n"
        "shot first\r\n"
        "  options -s  -h\n"
        "type Вася  и я \n"
        "enter 2\n"
        "  # a comment between keys\n"
        "down 3\n"
        "space\n"
        "esc\n"
        "backspace\n"
        "up\n"
        "left 2\n"
        "right\n"
        "shot second-2\n";
    const std::vector<Shot> shots = ParseShots(text);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].name, "first");
    EXPECT_EQ(shots[0].line, 3);
    // The options are split into words at any run of blanks, while the text after "type" keeps its
    // double and trailing blanks, as the expected keys below show.
    EXPECT_EQ(shots[0].options, (std::vector<std::string>{"-s", "-h"}));
    const KeyScript expected = KeyScript()
                                   .Type("Вася  и я ")
                                   .Enter(2)
                                   .Down(3)
                                   .Space()
                                   .Esc()
                                   .Backspace()
                                   .Up()
                                   .Left(2)
                                   .Right();
    EXPECT_EQ(shots[0].keys.Keys(), expected.Keys());
    EXPECT_EQ(shots[1].name, "second-2");
    EXPECT_EQ(shots[1].line, 15);
    // Options and keys belong to one shot: the second takes over nothing from the first.
    EXPECT_TRUE(shots[1].options.empty());
    EXPECT_TRUE(shots[1].keys.Keys().empty());
    EXPECT_TRUE(ParseShots("").empty());
}

TEST(ShotScriptTest, WrongLinesAreNamedByNumber) {
    // `line` is where the error must be reported. For a name used twice that is the second use,
    // and empty lines and comments count. The counts 0 and 1000 lie just outside the allowed 1 to
    // 999, and words are case-sensitive, so 'Enter' is unknown.
    const struct Case {
        std::string text;
        int line;
        std::string message;
    } cases[] = {
        {"enter\n", 1, "'enter' before the first shot"},
        {"# c\nshot a\nfly 3\n", 3, "unknown word 'fly'"},
        {"shot\n", 1, "a shot needs one name"},
        {"shot a b\n", 1, "a shot needs one name"},
        {"shot ../a\n", 1, "a shot needs one name"},
        {"shot a\nshot b\nshot a\n", 3, "a second shot named 'a'"},
        {"shot a\n\nenter 0\n", 3, "'enter' takes one count from 1 to 999"},
        {"shot a\ndown 1000\n", 2, "'down' takes one count"},
        {"shot a\nspace x\n", 2, "'space' takes one count"},
        {"shot a\nspace 3x\n", 2, "'space' takes one count"},
        {"shot a\nup 2 3\n", 2, "'up' takes one count"},
        {"shot a\ntype\n", 2, "'type' needs text"},
        {"shot a\ntype \n", 2, "'type' needs text"},
        {"shot a\ntype 日本\n", 2, "code page 866 lacks"},
        {"shot a\noptions\n", 2, "'options' needs at least one word"},
        {"shot a\noptions -s\nenter\noptions -h\n", 4, "options are given twice"},
        {"shot a\r\nenter\r\nEnter\r\n", 3, "unknown word 'Enter'"},
    };
    for (const Case& c : cases) {
        try {
            ParseShots(c.text);
            // Reached only when the list was accepted. The failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const ShotScriptError& error) {
            EXPECT_EQ(error.line, c.line) << c.text;
            // The expected text needs to be only a part of the message, so a case may give just
            // its telling words.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.text << " gave: " << error.what();
        }
    }
}

}  // namespace
