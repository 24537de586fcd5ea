#include "explain_command.h"

#include <algorithm>

#include "console/cp866.h"
#include "driver/code_reading.h"

namespace {

// The readings start in one column behind the tokens, so that they stand
// under each other; a token wider than kMaxTokenWidth has its readings on
// the lines below it instead of pushing the column out.
constexpr std::size_t kMaxTokenWidth = 16;

std::size_t TokenColumn(const std::vector<TokenReading>& tokens) {
    std::size_t width = 0;
    for (const TokenReading& token : tokens) {
        if (token.columns <= kMaxTokenWidth) {
            width = std::max(width, token.columns);
        }
    }
    return width + 2;
}

// The first reading line beside the token, the others below it in the
// reading column, a level further in for each level.
void WriteToken(std::ostream& out, const TokenReading& token, std::size_t column) {
    const std::string indent(column + 2, ' ');
    std::string lead = "  " + token.token;
    if (token.columns + 2 <= column) {
        lead += std::string(column - token.columns, ' ');
    } else {
        out << lead << "\n";
        lead = indent;
    }
    for (const ReadingLine& line : token.lines) {
        out << lead << std::string(2 * static_cast<std::size_t>(line.level), ' ') << line.text
            << "\n";
        lead = indent;
    }
}

}  // namespace

bool ExplainResult(const ResultText& result, const Catalogue& catalogue, std::ostream& out) {
    for (const std::string& line : result.header) {
        out << cp866::ToUtf8(line) << "\n";
    }
    bool all_known = true;
    CodeDecoder decoder(catalogue);
    for (const std::string& line : result.code_lines) {
        const std::vector<TokenReading> tokens = ReadCodeLine(decoder, line);
        out << "\nGC:" << cp866::ToUtf8(line) << "\n";
        const std::size_t column = TokenColumn(tokens);
        for (const TokenReading& token : tokens) {
            WriteToken(out, token, column);
            all_known = all_known && token.known;
        }
    }
    return all_known;
}
