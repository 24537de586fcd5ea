#pragma once
// What a token says to a reader of Geek Code 3.12, in our Russian: the
// category and its rung, then under it each mark, flavour, wish and range.
// A bare letter with "?" or "!" is no rung ticked: it reads as its own 3.12
// sense where it has one, else as the mark's with no value.

#include <string>
#include <string_view>
#include <vector>

#include "driver/geek_code_grammar.h"

// A line of a reading, at level 0 (a category and its value) or 1 (under
// it: a listed value, a mark, another reader's sense of it).
struct ReadingLine {
    int level = 0;
    std::string text;  // UTF-8
};

// What a reading says between a category and its value, and for a value
// that was not ticked: the catalogue's readings and 3.12's say it alike.
inline constexpr std::string_view kReadingDash = " — ";
inline constexpr std::string_view kNoValueTicked = "значение не отмечено";

struct GeekMeaning {
    bool known = false;  // every piece of the token has a 3.12 reading
    std::vector<ReadingLine> lines;
};

GeekMeaning ReadGeekToken(const GeekToken& token, std::string_view word);

// The category's heading as a reading shows it: "Linux (L)".
std::string GeekHeading(std::string_view letters);
