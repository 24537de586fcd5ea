#pragma once
// The value ladders of the public Geek Code, version 3.12: for each category
// a reader decodes, the rungs from the most "+" down to the most "-", and the
// few codes off the ladder that 3.12 gives a meaning of their own.

#include <cstddef>
#include <optional>
#include <string_view>

struct GeekCodeLadder {
    std::string_view letters;   // the category's letters as 3.12 writes them
    std::string_view name;      // for messages: "a rung of Perl"
    int top = 0;                // the highest rung has this many "+"
    int bottom = 0;             // the lowest rung has this many "-"
    std::string_view others;    // codes off the ladder, separated by blanks
    std::string_view flavours;  // letters that may stand before the rung (Unix: UL++)

    // The rung's height: n for n "+", -n for n "-", 0 for the bare letters;
    // nothing when the rating is no rung of this ladder. Flavour letters in
    // front of the signs are passed over.
    std::optional<int> Height(std::string_view rating) const;
    // A code that 3.12 gives a meaning of its own off the ladder (d?, h!, N*).
    bool IsOtherForm(std::string_view rating) const;
};

// The 3.12 category that a slot with these letters writes: the one with
// exactly these letters, or one whose letters do not fit the field and begin
// with them (PGP in the two-letter field), whose codes then carry the rest.
struct LadderMatch {
    const GeekCodeLadder& ladder;
    std::string_view carried;  // the letters every code must begin with
};
std::optional<LadderMatch> MatchLadder(std::string_view letters, std::size_t field_size);

// The 3.12 category whose letters begin these longer ones: a reader who
// matches a token by its start takes "dm" for a dress variant.
const GeekCodeLadder* LadderBegunBy(std::string_view letters);

// What a 3.12 reader understands by one of the program's modifier marks in
// the category with these letters, where 3.12 gives that mark a meaning of
// its own there (z* is a pervert, h! lives with the parents): CP866 text,
// empty where the mark means there what it means everywhere.
std::string_view MarkReading(std::string_view category_letters, std::string_view mark);
