/*
 * Checks the conversion of text to a number and of a number back to text. Every conversion row
 * gives a value and an error position together: position 0 marks success, and a refused text has
 * value 0.
 */
#include "console/numbers.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    std::int32_t value;
    // Counted from 1 at the character that stops the conversion, or one past the end when the text
    // stops too early: "12a" gives 3, "$" gives 2.
    int position;
};

TEST(ToNumber, FollowsTheOneConversionRule) {
    const Case cases[] = {
        {"", 0, 1},
        {"12a", 0, 3},
        {"$1F", 31, 0},
        {"$1f", 31, 0},
        {" 7", 7, 0},
        {"7 ", 0, 2},
        {"-3", -3, 0},
        {"+15", 15, 0},
        {"  -", 0, 4},
        {"$", 0, 2},
        {"40000", 40000, 0},
        {"2147483647", 2147483647, 0},
        {"2147483648", 0, 10},
        {"-2147483648", INT32_MIN, 0},
        {"-2147483649", 0, 11},
        {"$FFFFFFFF", -1, 0},
        {"$100000000", 0, 10},
        {"1 2", 0, 2},
        {"x", 0, 1},
    };
    for (const Case& c : cases) {
        const NumberResult result = ToNumber(c.text);
        EXPECT_EQ(result.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(result.error_position, c.position) << '"' << c.text << '"';
    }
}

TEST(ToText, WritesDecimalWithMinusSign) {
    EXPECT_EQ(ToText(0), "0");
    EXPECT_EQ(ToText(-25536), "-25536");
    EXPECT_EQ(ToText(31), "31");
}

}  // namespace
