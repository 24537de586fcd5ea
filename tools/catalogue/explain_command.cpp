#include "explain_command.h"

#include <algorithm>
#include <span>

namespace {

// The readings start in one column behind the tokens, so that they stand
// under each other; a token wider than kMaxTokenWidth has its readings on
// the lines below it instead of pushing the column out.
constexpr std::size_t kMaxTokenWidth = 16;

std::size_t TokenColumn(std::span<const TokenReading> tokens) {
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

// Set-aside words are listed for a pasted text only: a result file's are
// its own header and labels, shown above as they stand.
void WriteAfterword(std::ostream& out, const CodeReading& reading) {
    if (!reading.result_file && !reading.skipped.empty()) {
        out << "\nпропущено:";
        for (const std::string& word : reading.skipped) {
            out << "\n  " << word;
        }
        out << "\n";
    }
    for (const std::string& note : reading.notes) {
        out << "\nзаметка: " << note << "\n";
    }
}

}  // namespace

bool ExplainReading(const CodeReading& reading, std::ostream& out) {
    for (const std::string& line : reading.header) {
        out << line << "\n";
    }
    if (!reading.result_file && reading.version) {
        out << "Version: " << *reading.version << "\n";
    }
    std::size_t first = 0;
    for (std::size_t line = 0; line < reading.code_lines.size(); ++line) {
        std::size_t end = first;
        while (end < reading.tokens.size() && reading.tokens[end].line == line) {
            ++end;
        }
        const std::span<const TokenReading> tokens(reading.tokens.data() + first, end - first);
        first = end;
        out << (reading.result_file ? "\nGC:" : "\n") << reading.code_lines[line] << "\n";
        const std::size_t column = TokenColumn(tokens);
        for (const TokenReading& each : tokens) {
            WriteToken(out, each, column);
        }
    }
    WriteAfterword(out, reading);
    return reading.AllKnown();
}
