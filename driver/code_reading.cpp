#include "driver/code_reading.h"

#include <algorithm>

#include "console/cp866.h"
#include "driver/interview.h"

namespace {

constexpr std::string_view kUnknownToken = "неизвестный токен";
constexpr std::string_view kUnknownPart = "неизвестная часть";
constexpr std::string_view kDash = " — ";
// Under a mark that 3.12 reads its own way in the category: what the
// user ticked stands above, what others will read stands here.
constexpr std::string_view kReadingLead = "а читатель Geek Code 3.12 поймёт \"";
constexpr std::string_view kReadingTail = "\" здесь так: ";

std::string Unknown(bool whole_token, std::string_view utf8_piece) {
    return std::string(whole_token ? kUnknownToken : kUnknownPart) + " \"" +
           std::string(utf8_piece) + "\"";
}

std::string PartText(const TokenPart& part, bool whole_token) {
    if (!part.known) {
        return Unknown(whole_token, cp866::ToUtf8(part.piece));
    }
    if (part.listed) {
        return cp866::ToUtf8(part.piece) + std::string(kDash) + cp866::ToUtf8(part.value);
    }
    std::string text = cp866::ToUtf8(part.heading);
    if (!part.value.empty()) {
        text += std::string(kDash) + cp866::ToUtf8(part.value);
    }
    return text;
}

// The values of a list (professions, the multi-value token) stand under
// their category's heading; a mark and 3.12's sense of it under the value.
TokenReading Read(const DecodedToken& token) {
    TokenReading reading{cp866::ToUtf8(token.text), token.text.size(), token.Known(), {}};
    const bool whole_token = token.parts.size() == 1;
    const TokenPart* previous = nullptr;
    for (const TokenPart& part : token.parts) {
        if (part.listed && (previous == nullptr || previous->heading != part.heading)) {
            reading.lines.push_back({0, cp866::ToUtf8(part.heading)});
        }
        reading.lines.push_back({part.listed ? 1 : 0, PartText(part, whole_token)});
        if (!part.mark.empty()) {
            reading.lines.push_back({1, part.mark + " " + cp866::ToUtf8(ModifierText(part.mark))});
        }
        if (!part.reading.empty()) {
            reading.lines.push_back({1, std::string(kReadingLead) + part.mark +
                                            std::string(kReadingTail) + part.reading});
        }
        previous = &part;
    }
    return reading;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The lines of a Geek Code block around the code.
bool IsBlockFrame(std::string_view line) {
    return line.starts_with("-----BEGIN GEEK CODE BLOCK") ||
           line.starts_with("------END GEEK CODE BLOCK") || line.starts_with("Version:");
}

// The words of a pasted line, without a result file's "GC:" in front.
std::vector<std::string_view> Words(std::string_view line) {
    line = Trimmed(line);
    if (line.starts_with("GC:")) {
        line.remove_prefix(3);
    }
    std::vector<std::string_view> words;
    while (!(line = Trimmed(line)).empty()) {
        std::size_t end = 0;
        while (end < line.size() && !IsBlank(line[end])) {
            ++end;
        }
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

}  // namespace

std::vector<TokenReading> ReadCodeLine(CodeDecoder& decoder, std::string_view code_line) {
    std::vector<TokenReading> readings;
    for (const DecodedToken& token : decoder.DecodeLine(code_line)) {
        readings.push_back(Read(token));
    }
    return readings;
}

std::vector<TokenReading> ReadPastedCode(const Catalogue& catalogue, std::string_view utf8_text) {
    CodeDecoder decoder(catalogue);
    std::vector<TokenReading> readings;
    while (!utf8_text.empty()) {
        const std::size_t end = std::min(utf8_text.find('\n'), utf8_text.size());
        const std::string_view line = Trimmed(utf8_text.substr(0, end));
        utf8_text.remove_prefix(std::min(end + 1, utf8_text.size()));
        if (IsBlockFrame(line)) {
            continue;
        }
        for (const std::string_view word : Words(line)) {
            bool lost = false;
            const std::string token = cp866::FromUtf8(word, &lost);
            if (lost) {
                readings.push_back(
                    {std::string(word), word.size(), false, {{0, Unknown(true, word)}}});
            } else {
                readings.push_back(Read(decoder.DecodeToken(token)));
            }
        }
    }
    return readings;
}
