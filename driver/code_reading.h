#pragma once
// What each word of a code means: the one reader behind the catalogue
// tool's explain, its JSON and the page's two readings. It takes text as
// people paste it (found_code.h) and reads each word by two sources: the
// catalogue (this program's questions) and Geek Code 3.12 in our Russian. A
// code this program wrote reads by the catalogue first, with 3.12's sense
// under a mark that 3.12 reads otherwise; a code from elsewhere by 3.12
// first, and letters only the catalogue knows by the catalogue.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/catalogue.h"
#include "driver/geek_code_grammar.h"
#include "driver/geek_code_meaning.h"

struct TokenReading {
    std::string token;        // UTF-8, as written
    std::size_t columns = 0;  // its width in characters
    bool known = false;       // every part of it has a reading
    std::vector<ReadingLine> lines;
    std::string source;  // "3.12" or "catalogue"; empty when unknown
    // The token's parts as the reading took them (the JSON's fields); a
    // catalogue reading fills its letters, codes, marks and listed pieces.
    GeekToken parts;
    std::size_t line = 0;  // the index of its code line in CodeReading::code_lines
};

struct CodeReading {
    std::optional<std::string> version;
    bool result_file = false;
    std::vector<std::string> header;      // a result file's lines before the code
    std::vector<std::string> code_lines;  // the lines the tokens stand on, as written
    std::vector<TokenReading> tokens;
    std::vector<std::string> skipped;
    std::vector<std::string> notes;
    std::size_t unread = 0;  // words of the code past the most asked for

    bool AllKnown() const;
};

// Any text (UTF-8 or CP866): a result file, a block, a signature, a code;
// at most max_tokens of its words are read, the others only counted.
CodeReading ReadCode(const Catalogue& catalogue, std::string_view bytes,
                     std::size_t max_tokens = SIZE_MAX);

// A token's reading lines joined into one sentence.
std::string Meaning(const TokenReading& token);
