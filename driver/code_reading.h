#pragma once
// What each token of a written code means, as lines of UTF-8 text: the one
// reading that the catalogue tool prints beside the tokens and the page
// shows under its block. A reading line stands at level 0 (a category and
// its value) or 1 (under it: a listed value, a mark, 3.12's sense of it).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "driver/catalogue.h"
#include "driver/code_decoder.h"

struct ReadingLine {
    int level = 0;
    std::string text;
};

struct TokenReading {
    std::string token;        // UTF-8
    std::size_t columns = 0;  // its width on a screen of CP866 cells
    bool known = false;       // every part of it matched a category
    std::vector<ReadingLine> lines;
};

// The tokens of one code line (CP866, the text behind "GC:"), read on from
// the decoder's place in the interview order.
std::vector<TokenReading> ReadCodeLine(CodeDecoder& decoder, std::string_view code_line);

// A code as a person pastes it (UTF-8): bare tokens, "GC:" lines of a
// result file, or a whole Geek Code block, over any number of lines and
// blanks. The block's BEGIN, Version and END lines are passed over; every
// other word is a token, read in order against the catalogue. A word with
// characters that CP866 lacks cannot be a category's and is unknown.
std::vector<TokenReading> ReadPastedCode(const Catalogue& catalogue, std::string_view utf8_text);
