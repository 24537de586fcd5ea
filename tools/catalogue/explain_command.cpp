#include "explain_command.h"

#include <algorithm>

#include "code_decoder.h"
#include "console/cp866.h"
#include "driver/interview.h"

namespace {

constexpr std::string_view kUnknownToken = "неизвестный токен";
constexpr std::string_view kUnknownPart = "неизвестная часть";
constexpr std::string_view kDash = " — ";
// Under a mark that 3.12 reads its own way in the category: what the
// user ticked stands above, what others will read stands here.
constexpr std::string_view kReadingLead = "а читатель Geek Code 3.12 поймёт \"";
constexpr std::string_view kReadingTail = "здесь так: ";

// The readings start in one column behind the tokens, so that they stand
// under each other; a token wider than kMaxTokenWidth has its readings on
// the lines below it instead of pushing the column out.
constexpr std::size_t kMaxTokenWidth = 16;

// Tokens are CP866, so their length is their width in columns.
std::size_t TokenColumn(const std::vector<DecodedToken>& tokens) {
    std::size_t width = 0;
    for (const DecodedToken& token : tokens) {
        if (token.text.size() <= kMaxTokenWidth) {
            width = std::max(width, token.text.size());
        }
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
void WriteToken(std::ostream& out, const DecodedToken& token, std::size_t column) {
    const std::string indent(column + 2, ' ');
    std::string lead = "  " + cp866::ToUtf8(token.text);
    if (token.text.size() + 2 <= column) {
        lead += std::string(column - token.text.size(), ' ');
    } else {
        out << lead << "\n";
        lead = indent;
    }
    const bool whole_token = token.parts.size() == 1;
    const TokenPart* previous = nullptr;
    for (const TokenPart& part : token.parts) {
        if (part.listed && (previous == nullptr || previous->heading != part.heading)) {
            out << lead << cp866::ToUtf8(part.heading) << "\n";
            lead = indent;
        }
        out << lead << PartText(part, whole_token) << "\n";
        lead = indent;
        if (!part.mark.empty()) {
            out << indent << "  " << part.mark << " " << cp866::ToUtf8(ModifierText(part.mark))
                << "\n";
        }
        if (!part.reading.empty()) {
            out << indent << "  " << kReadingLead << part.mark << "\" " << kReadingTail
                << cp866::ToUtf8(part.reading) << "\n";
        }
        previous = &part;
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
        const std::vector<DecodedToken> tokens = decoder.DecodeLine(line);
        out << "\nGC:" << cp866::ToUtf8(line) << "\n";
        const std::size_t column = TokenColumn(tokens);
        for (const DecodedToken& token : tokens) {
            WriteToken(out, token, column);
            all_known = all_known && token.Known();
        }
    }
    return all_known;
}
