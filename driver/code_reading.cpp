#include "driver/code_reading.h"

#include <algorithm>

#include "console/cp866.h"
#include "driver/code_decoder.h"
#include "driver/found_code.h"
#include "driver/geek_code_grammar.h"
#include "driver/interview.h"

namespace {

constexpr std::string_view kUnknownToken = "неизвестный токен";
constexpr std::string_view kUnknownPart = "неизвестная часть";
// Under a mark that 3.12 reads its own way in the category: what the
// user ticked stands above, what others will read stands here.
constexpr std::string_view kReadingLead = "а читатель Geek Code 3.12 поймёт \"";
constexpr std::string_view kReadingTail = "\" здесь так: ";
// A token of this program's own code that its questions do not hold.
constexpr std::string_view kOnly312Lead = "есть в Geek Code 3.12: ";
constexpr std::string_view kOnly312Tail = "; в вопросах этого опроса такого значения нет";
constexpr std::string_view kOwnHint = "в вопросах этого опроса: ";
constexpr std::string_view kVersion31Note =
    "код версии 3.1 прочитан по ступеням 3.12: различий между версиями, которые меняли бы "
    "смысл этих ступеней, не найдено";

std::size_t Columns(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Unknown(bool whole_token, std::string_view utf8_piece) {
    return std::string(whole_token ? kUnknownToken : kUnknownPart) + " \"" +
           std::string(utf8_piece) + "\"";
}

// A bare code with "?" or "!" is what the interview writes when nothing
// but that mark is ticked: no value was chosen.
bool NoValueTicked(const TokenPart& part) {
    return !part.listed && part.code.empty() && (part.mark == "?" || part.mark == "!");
}

std::string PartText(const TokenPart& part, bool whole_token) {
    if (!part.known) {
        return Unknown(whole_token, cp866::ToUtf8(part.piece));
    }
    if (part.listed) {
        return cp866::ToUtf8(part.piece) + std::string(kReadingDash) + cp866::ToUtf8(part.value);
    }
    std::string text = cp866::ToUtf8(part.heading);
    const std::string value =
        NoValueTicked(part) ? std::string(kNoValueTicked) : cp866::ToUtf8(part.value);
    if (!value.empty()) {
        text += std::string(kReadingDash) + value;
    }
    return text;
}

// The catalogue's reading: the values of a list (professions, the
// multi-value token) under their category's heading; a mark and 3.12's
// sense of it under the value.
std::vector<ReadingLine> CatalogueLines(const DecodedToken& token) {
    std::vector<ReadingLine> lines;
    const bool whole_token = token.parts.size() == 1;
    const TokenPart* previous = nullptr;
    for (const TokenPart& part : token.parts) {
        if (part.listed && (previous == nullptr || previous->heading != part.heading)) {
            lines.push_back({0, cp866::ToUtf8(part.heading)});
        }
        lines.push_back({part.listed ? 1 : 0, PartText(part, whole_token)});
        if (!part.mark.empty()) {
            lines.push_back({1, part.mark + " " + cp866::ToUtf8(ModifierText(part.mark))});
        }
        if (!part.reading.empty()) {
            lines.push_back({1, std::string(kReadingLead) + part.mark + std::string(kReadingTail) +
                                    part.reading});
        }
        previous = &part;
    }
    return lines;
}

// The JSON's fields of a token the catalogue read: its letters, the codes
// of its colon parts joined by ":", their marks, a list's pieces.
void CatalogueFields(const DecodedToken& token, TokenReading& reading) {
    reading.source = "catalogue";
    GeekToken& parts = reading.parts;
    for (std::size_t i = 0; i < token.parts.size(); ++i) {
        const TokenPart& part = token.parts[i];
        if (i == 0) {
            parts.category = cp866::ToUtf8(part.letters);
        }
        if (part.listed) {
            parts.fields.push_back(cp866::ToUtf8(part.piece));
            continue;
        }
        if (part.piece.starts_with(':')) {
            parts.rating += ':';
        }
        parts.rating += cp866::ToUtf8(part.code);
        parts.marks += part.mark;
    }
    if (parts.category == "a" || parts.category == "c") {
        parts.rating = reading.token.substr(1);
    }
}

TokenReading Reading(std::string_view word, bool known, std::vector<ReadingLine> lines) {
    TokenReading reading;
    reading.token = word;
    reading.columns = Columns(word);
    reading.known = known;
    reading.lines = std::move(lines);
    return reading;
}

TokenReading UnknownToken(std::string_view word) {
    return Reading(word, false, {{0, Unknown(true, word)}});
}

class WordReader {
public:
    explicit WordReader(const Catalogue& catalogue) : decoder_(catalogue) {}

    // A word of a "GC:" line: the catalogue first; a token its questions do
    // not hold is read by 3.12 with a word that says so. One that neither
    // reads whole keeps the catalogue's account of the parts it matched.
    TokenReading ReadOwn(std::string_view word) {
        const DecodedToken own = Decode(word);
        if (!own.parts.empty() && own.Known()) {
            return CatalogueReading(word, own);
        }
        std::optional<TokenReading> by312 = By312(word);
        if (by312 && by312->known) {
            by312->lines.front().text = std::string(kOnly312Lead) + by312->lines.front().text;
            by312->lines.front().text += kOnly312Tail;
            return *by312;
        }
        if (std::any_of(own.parts.begin(), own.parts.end(),
                        [](const TokenPart& part) { return part.known; })) {
            TokenReading reading = CatalogueReading(word, own);
            reading.known = false;
            return reading;
        }
        return by312 ? *by312 : UnknownToken(word);
    }

    // A word of a code from elsewhere: by 3.12 where its letters are
    // 3.12's, and by the catalogue where they are only the catalogue's. A
    // 3.12 word that 3.12 cannot read stays unknown; what this program's
    // questions would make of it (its own marks: d+*) is said under it.
    TokenReading ReadForeign(std::string_view word) {
        if (auto reading = By312(word)) {
            if (!reading->known) {
                AddCatalogueHint(word, *reading);
            }
            return *reading;
        }
        if (auto reading = ByCatalogue(word)) {
            return *reading;
        }
        return UnknownToken(word);
    }

private:
    void AddCatalogueHint(std::string_view word, TokenReading& reading) {
        if (const auto own = ByCatalogue(word)) {
            std::string lead(kOwnHint);
            for (const ReadingLine& line : own->lines) {
                reading.lines.push_back({1, lead + line.text});
                lead.clear();
            }
        }
    }

    std::optional<TokenReading> By312(std::string_view word) const {
        const std::optional<GeekToken> token = ParseGeekToken(word);
        if (!token) {
            return std::nullopt;
        }
        GeekMeaning meaning = ReadGeekToken(*token, WithoutTrailingPunctuation(word));
        TokenReading reading = Reading(word, meaning.known, std::move(meaning.lines));
        reading.source = "3.12";
        reading.parts = *token;
        return reading;
    }

    // The catalogue's parts of the word; none for a word with characters
    // that code page 866 lacks, which no category can hold.
    DecodedToken Decode(std::string_view word) {
        bool lost = false;
        const std::string cp866_word = cp866::FromUtf8(WithoutTrailingPunctuation(word), &lost);
        if (lost || cp866_word.empty()) {
            return {};
        }
        return decoder_.DecodeToken(cp866_word);
    }

    static TokenReading CatalogueReading(std::string_view word, const DecodedToken& token) {
        TokenReading reading = Reading(word, true, CatalogueLines(token));
        CatalogueFields(token, reading);
        return reading;
    }

    std::optional<TokenReading> ByCatalogue(std::string_view word) {
        const DecodedToken token = Decode(word);
        if (token.parts.empty() || !token.Known()) {
            return std::nullopt;
        }
        return CatalogueReading(word, token);
    }

    CodeDecoder decoder_;
};

}  // namespace

bool CodeReading::AllKnown() const {
    return !tokens.empty() && unread == 0 &&
           std::all_of(tokens.begin(), tokens.end(),
                       [](const TokenReading& token) { return token.known; });
}

CodeReading ReadCode(const Catalogue& catalogue, std::string_view bytes, std::size_t max_tokens) {
    FoundCode found = FindCode(bytes, max_tokens);
    CodeReading reading;
    reading.version = found.version;
    reading.result_file = found.result_file;
    reading.header = std::move(found.header);
    reading.skipped = std::move(found.skipped);
    reading.notes = std::move(found.notes);
    reading.unread = found.unread;
    if (reading.version && reading.version->starts_with("3.1") && *reading.version != "3.12") {
        reading.notes.emplace_back(kVersion31Note);
    }
    WordReader reader(catalogue);
    for (CodeLineFound& line : found.lines) {
        for (const std::string& word : line.words) {
            TokenReading token =
                line.written_by_program ? reader.ReadOwn(word) : reader.ReadForeign(word);
            token.line = reading.code_lines.size();
            reading.tokens.push_back(std::move(token));
        }
        reading.code_lines.push_back(std::move(line.text));
    }
    return reading;
}

std::string Meaning(const TokenReading& token) {
    std::string text;
    for (const ReadingLine& line : token.lines) {
        text += text.empty() ? "" : (line.level == 0 ? ". " : "; ");
        text += line.text;
    }
    return text;
}
