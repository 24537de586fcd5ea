#pragma once
// Reads a written code back: each token of the code lines mapped to the
// catalogue category it was composed from, with its value and modifier.
// Texts are CP866, as in the catalogue and the result file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/catalogue.h"

// One category's share of a token; a colon pair gives two, the
// professions and the multi-value token one per letter group.
struct TokenPart {
    bool known = false;
    std::string piece;    // the characters of the token this part reads
    std::string letters;  // the category's letters ("G" for the professions)
    std::string code;     // the value's code as written, before the mark
    std::string heading;  // the category: its title and letters
    std::string value;    // the text of the value
    std::string mark;     // the modifier mark, empty for none
    // What a Geek Code 3.12 reader understands by the mark in this category,
    // where 3.12 reads it otherwise (UTF-8); empty elsewhere.
    std::string reading;
    bool listed = false;  // one of several values of one category, named by its piece
};

struct DecodedToken {
    std::string text;
    std::vector<TokenPart> parts;

    bool Known() const;
};

// What the interview may write next, in its order: one entry per token, or
// per colon part.
struct Expectation {
    enum class Kind {
        kProfessions,
        kAge,
        kYears,
        kMultiValue,
        kPlain,
        kSign,
        kColonCode,
        kColonSign
    };
    Kind kind;
    int slot = 0;  // the category, for the kinds read from the catalogue
};

// Walks the tokens in the order the interview writes them: a token is first
// tried against the categories still to come, then against all of them, and
// is read only where it matches a category's letters and codes exactly.
class CodeDecoder {
public:
    // The catalogue's loaded slots are those with their pending flag set.
    explicit CodeDecoder(const Catalogue& catalogue);

    // The tokens of one code line (the text behind "GC:"), in order; the
    // decoder keeps its place in the interview order from line to line.
    std::vector<DecodedToken> DecodeLine(std::string_view code_line);
    // One token (no blanks in it), read from the decoder's place on.
    DecodedToken DecodeToken(std::string_view token);

private:
    using Parts = std::optional<std::vector<TokenPart>>;
    // The parts of a token's head (before any ":") read as expected_[at].
    Parts ReadHead(std::size_t at, std::string_view head) const;
    // The colon parts behind a head read at head_at; returns the place
    // after the last expectation they used.
    std::optional<TokenPart> ReadCore(const Expectation& expected, std::string_view piece,
                                      std::string_view rest) const;
    static Expectation::Kind KindOf(int step, int category);
    std::size_t AddTails(std::size_t head_at, const std::vector<std::string_view>& tails,
                         DecodedToken& token) const;

    const Catalogue& catalogue_;
    std::vector<Expectation> expected_;
    std::size_t next_ = 0;
};
