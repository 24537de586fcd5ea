#pragma once
// The shape of one Geek Code 3.12 token as people write it, before any
// meaning: the letters of a category, the rating, the marks, what the
// wannabe sign ">" and parentheses add. `C+>+++`, `!tv`, `UL++`, `s:++>:`,
// `a33`, `GCS$/E/S`, `y+(*)`, `L++++(+++)`.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GeekToken {
    std::string prefix;    // before the letters: "!", or a misplaced "?" or "@"
    std::string category;  // the 3.12 letters; "G" for the type fields
    std::string flavours;  // Unix's type letters: "L", "LU"
    // The signs as written, "" when bare; a shape's two halves "++:-";
    // an age's number "33" (or a signed "-29", which is no age); dress's
    // own forms "x" and "pu".
    std::string rating;
    std::string marks;                 // the marks after the rating, in order: "$", "**"
    std::optional<std::string> wants;  // what follows ">": a rating, its marks ("++", "$")
    std::optional<std::string> range;  // what the parentheses hold
    std::vector<std::string> fields;   // the type fields as written: "CS$", "E"
    std::string rest;                  // what no rule of the grammar takes
};

// The token as 3.12's grammar takes it apart; none when the word does not
// begin with the letters of a 3.12 category (case counts: "c++" is no C).
// Trailing punctuation of a sentence (",", ".", ";") is no part of it.
std::optional<GeekToken> ParseGeekToken(std::string_view word);

// The word without the punctuation a sentence puts after it.
std::string_view WithoutTrailingPunctuation(std::string_view word);

// The marks of 3.12 and of this program that may follow a rating.
bool IsMarkSign(char c);
