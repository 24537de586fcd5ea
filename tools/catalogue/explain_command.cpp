#include "explain_command.h"

#include <algorithm>

#include "code_decoder.h"
#include "console/cp866.h"
#include "driver/interview.h"

namespace {

constexpr std::string_view kUnknownToken = "неизвестный токен";
constexpr std::string_view kUnknownPart = "неизвестная часть";
constexpr std::string_view kDash = " — ";

// Tokens are CP866, so their length is their width in columns.
std::size_t TokenColumn(const std::vector<DecodedToken>& tokens) {
    std::size_t width = 0;
    for (const DecodedToken& token : tokens) {
        width = std::max(width, token.text.size());
    }
    return width + 2;
}

std::string PartText(const TokenPart& part, bool whole_token) {
    if (!part.known) {
        return std::string(whole_token ? kUnknownToken : kUnknownPart) + " \"" +
               cp866::ToUtf8(part.piece) + "\"";
    }
    if (part.listed) {
        return "  " + cp866::ToUtf8(part.piece) + std::string(kDash) + cp866::ToUtf8(part.value);
    }
    std::string text = cp866::ToUtf8(part.heading);
    if (!part.value.empty()) {
        text += std::string(kDash) + cp866::ToUtf8(part.value);
    }
    return text;
}

// One line per part, the token in front of the first; the values of a list
// (professions, the multi-value token) stand under their category's heading.
void AppendToken(std::string& out, const DecodedToken& token, std::size_t column) {
    const std::string indent(column + 2, ' ');
    std::string lead =
        "  " + cp866::ToUtf8(token.text) + std::string(column - token.text.size(), ' ');
    const bool whole_token = token.parts.size() == 1;
    const TokenPart* previous = nullptr;
    for (const TokenPart& part : token.parts) {
        if (part.listed && (previous == nullptr || previous->heading != part.heading)) {
            out += lead + cp866::ToUtf8(part.heading) + "\n";
            lead = indent;
        }
        out += lead + PartText(part, whole_token) + "\n";
        lead = indent;
        if (!part.mark.empty()) {
            out += indent + "  " + part.mark + " " + cp866::ToUtf8(ModifierText(part.mark)) + "\n";
        }
        previous = &part;
    }
}

}  // namespace

Explanation ExplainResult(const ResultText& result, const Catalogue& catalogue) {
    Explanation explanation;
    for (const std::string& line : result.header) {
        explanation.text += cp866::ToUtf8(line) + "\n";
    }
    CodeDecoder decoder(catalogue);
    for (const std::string& line : result.code_lines) {
        const std::vector<DecodedToken> tokens = decoder.DecodeLine(line);
        explanation.text += "\nGC:" + cp866::ToUtf8(line) + "\n";
        const std::size_t column = TokenColumn(tokens);
        for (const DecodedToken& token : tokens) {
            AppendToken(explanation.text, token, column);
            explanation.all_known = explanation.all_known && token.Known();
        }
    }
    return explanation;
}

std::string GeekCodeBlock(const ResultText& result) {
    std::string block = "-----BEGIN GEEK CODE BLOCK-----\nVersion: 3.12\n";
    for (std::string_view line : result.code_lines) {
        if (line.starts_with(' ')) {
            line.remove_prefix(1);
        }
        if (!line.empty()) {
            block += cp866::ToUtf8(line) + "\n";
        }
    }
    return block + "------END GEEK CODE BLOCK------\n";
}
