#pragma once
// The Geek Code 3.12 table as it is written down, for geek_code_ladders.cpp
// to serve. Here every ladder's `others` stays empty: it follows from the
// ladder's forms, and is filled in from them so the two cannot disagree.

#include <span>
#include <string_view>

#include "driver/geek_code_ladders.h"

namespace geek_code_312 {

// A mark of the program's own that 3.12 reads its own way behind these
// letters, told as what a reader of the code will take the author for.
struct MarkText {
    std::string_view letters;  // the categories, separated by blanks
    std::string_view mark;
    std::string_view reading;
};

extern const std::span<const GeekCodeLadder> kLadders;
extern const std::span<const GeekCodeName> kUnixFlavours;
extern const std::span<const GeekCodeName> kTypeFields;
// The general modifiers: the sign as the letters.
extern const std::span<const GeekCodeName> kGeneralModifiers;
extern const std::span<const MarkText> kMarkTexts;

}  // namespace geek_code_312
