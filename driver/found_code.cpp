#include "driver/found_code.h"

#include <algorithm>
#include <array>
#include <span>

#include "console/cp866.h"
#include "driver/geek_code_grammar.h"

namespace {

constexpr std::string_view kCodePrefix = "GC:";
// Words made only of these are a frame's sides or rules, never a token.
constexpr std::string_view kFrameCharacters = "-=*#~_|";
// A result file's closing line stands behind 50 blanks.
constexpr std::size_t kClosingIndent = 40;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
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

std::vector<std::string_view> SplitWords(std::string_view line) {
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

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The Latin letters of a word in lower case, everything else and HTML's
// tags left out: "-----BEGIN" and "<pre>-----BEGIN" alike are "begin".
std::string LettersOnly(std::string_view word) {
    std::string letters;
    bool in_tag = false;
    for (const char c : word) {
        in_tag = (in_tag || c == '<') && c != '>';
        if (!in_tag && IsAsciiLetter(c)) {
            letters += Lower(c);
        }
    }
    return letters;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Quoted-printable's soft line breaks and "=XX" bytes undone. A code never
// holds "=", and quoted-printable writes a "=" of the text as "=3D", so
// two "=" side by side are a frame ("=====BEGIN"), kept as they stand. A
// text that is no quoted-printable loses nothing by it but a lone "="
// before two capital hex digits, which no frame writes.
std::string UndoQuotedPrintable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool in_run =
            (i > 0 && bytes[i - 1] == '=') || (i + 1 < bytes.size() && bytes[i + 1] == '=');
        if (bytes[i] != '=' || in_run) {
            out += bytes[i];
            continue;
        }
        const std::string_view rest = bytes.substr(i + 1);
        if (rest.starts_with("\r\n") || rest.starts_with("\n")) {
            i += rest.starts_with("\r\n") ? 2 : 1;
        } else if (rest.size() >= 2 && HexDigit(rest[0]) >= 0 && HexDigit(rest[1]) >= 0) {
            out += static_cast<char>(HexDigit(rest[0]) * 16 + HexDigit(rest[1]));
            i += 2;
        } else {
            out += '=';
        }
    }
    return out;
}

bool IsUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (cp866::DecodeUtf8(bytes, pos) == 0xFFFFFFFF) {
            return false;
        }
    }
    return true;
}

bool HasHighBytes(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Code page 866 letters as UTF-8; ASCII, line ends included, stays itself.
std::string Cp866ToUtf8(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            cp866::AppendUtf8(out, cp866::kGlyphs[byte]);
        }
    }
    return out;
}

// Typographers' dashes and minus signs become "-", blanks of other widths
// " ": mail programs and word processors put them where a code had signs.
char32_t Plain(char32_t cp) {
    if ((cp >= 0x2010 && cp <= 0x2015) || cp == 0x2212 || cp == 0xFE58 || cp == 0xFE63 ||
        cp == 0xFF0D) {
        return U'-';
    }
    if (cp == 0x00A0 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x3000) {
        return U' ';
    }
    if (cp == 0xFF0B) {
        return U'+';
    }
    return cp;
}

std::string PlainSigns(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const char32_t cp = cp866::DecodeUtf8(utf8, pos);
        if (cp == 0xFFFFFFFF || Plain(cp) == cp) {
            out.append(utf8.substr(start, pos - start));
        } else {
            cp866::AppendUtf8(out, Plain(cp));
        }
    }
    return out;
}

// The length of a FidoNet quote's lead, the author's initials and ">"
// (" AP> ", " SK>> "), at the start of the line; 0 where there is none.
// Initials are at most three letters, Latin or Cyrillic, and the ">" is
// followed by a blank: no token of a code ends in ">".
std::size_t InitialsQuote(std::string_view line) {
    std::size_t pos = 0;
    int letters = 0;
    while (pos < line.size() && letters <= 3) {
        const std::size_t start = pos;
        const char32_t cp = cp866::DecodeUtf8(line, pos);
        if (!(cp < 0x80 ? IsAsciiLetter(static_cast<char>(cp)) : (cp >= 0x401 && cp <= 0x451))) {
            pos = start;
            break;
        }
        ++letters;
    }
    const std::size_t signs = line.find_first_not_of('>', pos);
    const bool quoted = letters >= 1 && letters <= 3 && line.substr(pos).starts_with('>') &&
                        (signs == std::string_view::npos || IsBlank(line[signs]));
    return quoted ? std::min(signs, line.size()) : 0;
}

// A line as mail quotes it ("> ", "> > ", ">>", FidoNet's " AP> ") and as
// signed mail escapes a leading dash ("- -----END…").
std::string_view Unquoted(std::string_view line) {
    for (;;) {
        const std::string_view rest = Trimmed(line);
        if (rest.starts_with('>')) {
            line = rest.substr(1);
        } else if (const std::size_t quote = InitialsQuote(rest); quote > 0) {
            line = rest.substr(quote);
        } else if (rest.starts_with("- ")) {
            return rest.substr(2);
        } else {
            return rest;
        }
    }
}

// "3.12", "3.1", "v3.12": the version a Version line or a label names.
std::optional<std::string> VersionNumber(std::string_view text) {
    if (text.starts_with('v') || text.starts_with('V')) {
        text.remove_prefix(1);
    }
    const bool digits_and_dots = !text.empty() && text.front() >= '0' && text.front() <= '9' &&
                                 text.find_first_not_of("0123456789.") == std::string_view::npos &&
                                 !text.ends_with('.');
    return digits_and_dots ? std::optional<std::string>(text) : std::nullopt;
}

// The labels people put before a one-line code: "Geek Code:", "geekcode:",
// "GeekCode v3.12:", "X-GC-3.12:", "X-Geek-Code:", "My Geek Code:". How
// many words the label takes, and the version it names.
struct Label {
    std::size_t words = 0;
    std::optional<std::string> version;
};

// A label's name holds one of these at the start of a word, after any
// words of its own ("my", "мой"), and then nothing but a version.
constexpr std::array<std::string_view, 4> kLabelNames = {"geek code", "geek-code", "geekcode",
                                                         "gc"};
constexpr std::size_t kLabelWords = 4;

bool NamesTheCode(std::string_view name, std::optional<std::string>& version) {
    for (const std::string_view known : kLabelNames) {
        for (std::size_t at = name.find(known); at != std::string_view::npos;
             at = name.find(known, at + 1)) {
            if (at > 0 && name[at - 1] != ' ' && name[at - 1] != '-') {
                continue;
            }
            std::string_view rest = name.substr(at + known.size());
            while (rest.starts_with(' ') || rest.starts_with('-')) {
                rest.remove_prefix(1);
            }
            if (rest.size() > 2 && rest.starts_with('(') && rest.ends_with(')')) {
                rest = rest.substr(1, rest.size() - 2);  // "Geek Code (v3.12):"
            }
            version = VersionNumber(rest);
            if (rest.empty() || version) {
                return true;
            }
        }
    }
    return false;
}

Label LabelAt(std::span<const std::string_view> words) {
    std::string joined;
    for (std::size_t count = 1; count <= std::min(kLabelWords, words.size()); ++count) {
        joined += LowerAscii(words[count - 1]);
        if (!joined.ends_with(':')) {
            joined += ' ';
            continue;
        }
        std::optional<std::string> version;
        if (NamesTheCode(std::string_view(joined).substr(0, joined.size() - 1), version)) {
            return {count, version};
        }
        return {};
    }
    return {};
}

bool IsFrameWord(std::string_view word) {
    return word.find_first_not_of(kFrameCharacters) == std::string_view::npos;
}

bool IsVersionWord(std::string_view word) {
    return LowerAscii(word) == "version:" || LowerAscii(word) == "version";
}

enum class BlockEdge { kNone, kBegin, kEnd };

// A block's first or last line among a line's words: "-----BEGIN GEEK CODE
// BLOCK-----", "---END GEEKCODE---", "***** BEGIN GEEK CODE BLOCK *****",
// with the frame words on either side; where it starts, and how many words.
struct Edge {
    BlockEdge kind = BlockEdge::kNone;
    std::size_t first = 0;
    std::size_t count = 0;
};

// The first edge at or after the word `from`; its frame words before it
// are taken back to `from` at most.
Edge EdgeIn(const std::vector<std::string_view>& words, std::size_t from = 0) {
    constexpr std::string_view kName = "geekcode";
    for (std::size_t i = from; i < words.size(); ++i) {
        const std::string start = LettersOnly(words[i]);
        if (start != "begin" && start != "end") {
            continue;
        }
        std::string name;
        std::size_t end = i + 1;
        for (; end < words.size() && name.size() < kName.size(); ++end) {
            const std::string letters = LettersOnly(words[end]);
            if (letters.empty() || !kName.starts_with(name + letters)) {
                break;
            }
            name += letters;
        }
        if (name != kName) {
            continue;
        }
        if (end < words.size() && LettersOnly(words[end]) == "block") {
            ++end;
        }
        while (end < words.size() && IsFrameWord(words[end])) {
            ++end;
        }
        std::size_t first = i;
        while (first > from && IsFrameWord(words[first - 1])) {
            --first;
        }
        return {start == "begin" ? BlockEdge::kBegin : BlockEdge::kEnd, first, end - first};
    }
    return {};
}

// A line as its own lines: the code before a block's edge, the edge, and
// what follows it (a block pasted from a page that lost its line breaks).
void SplitAtEdges(std::string_view line, std::vector<std::string_view>& lines) {
    const std::vector<std::string_view> words = SplitWords(line);
    std::size_t from = 0;
    std::size_t done = 0;  // the bytes of the line already given out
    for (Edge edge = EdgeIn(words); edge.kind != BlockEdge::kNone; edge = EdgeIn(words, from)) {
        const std::string_view last = words[edge.first + edge.count - 1];
        const auto start = static_cast<std::size_t>(words[edge.first].data() - line.data());
        const auto end = static_cast<std::size_t>(last.data() + last.size() - line.data());
        if (!Trimmed(line.substr(done, start - done)).empty()) {
            lines.push_back(line.substr(done, start - done));
        }
        lines.push_back(line.substr(start, end - start));
        done = end;
        from = edge.first + edge.count;
    }
    if (done == 0 || !Trimmed(line.substr(done)).empty()) {
        lines.push_back(line.substr(done));
    }
}

BlockEdge EdgeOf(std::string_view line) {
    return EdgeIn(SplitWords(line)).kind;
}

// The words of a code's line: the frame's side before them ("* ", "| ")
// counted apart, and "Version:3.12" written without a blank taken as two.
struct LineWords {
    std::vector<std::string_view> words;
    std::size_t frame = 0;  // the frame words the line begins with
};

LineWords WordsOf(std::string_view line) {
    LineWords line_words{SplitWords(line), 0};
    std::vector<std::string_view>& words = line_words.words;
    while (line_words.frame < words.size() && IsFrameWord(words[line_words.frame])) {
        ++line_words.frame;
    }
    const std::size_t first = line_words.frame;
    constexpr std::string_view kVersionLabel = "version:";
    if (first < words.size() && words[first].size() > kVersionLabel.size() &&
        LowerAscii(words[first]).starts_with(kVersionLabel)) {
        words.insert(words.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                     words[first].substr(kVersionLabel.size()));
        words[first] = words[first].substr(0, kVersionLabel.size());
    }
    return line_words;
}

// Whether the line goes on with a labelled code: half its words, at the
// least, are 3.12 tokens.
bool ContinuesCode(const LineWords& line) {
    const std::size_t words = line.words.size() - line.frame;
    std::size_t tokens = 0;
    for (std::size_t i = line.frame; i < line.words.size(); ++i) {
        const std::optional<GeekToken> token = ParseGeekToken(line.words[i]);
        tokens += token && token->rest.empty() ? 1 : 0;
    }
    return words > 0 && 2 * tokens >= words;
}

bool IsLabelled(const LineWords& line) {
    return LabelAt(std::span(line.words).subspan(line.frame)).words > 0;
}

// A line of the text as it is read: unquoted (but for a result file's) and
// with the block edge it is, if any.
struct TextLine {
    std::string_view text;
    BlockEdge edge;
};

class Finder {
public:
    Finder(std::string_view text, std::size_t max_words) : max_words_(max_words) {
        std::vector<std::string_view> raw_lines;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
            const std::string_view line = text.substr(start, end - start);
            result_file_ = result_file_ || line.starts_with(kCodePrefix);
            raw_lines.push_back(line);
            start = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
        }
        if (result_file_) {
            for (const std::string_view line : raw_lines) {
                lines_.push_back({line, BlockEdge::kNone});
            }
            return;
        }
        // Each line unquoted and its block edge found once: both what the
        // whole text holds (a block, a label) and each line's reading use them.
        std::vector<std::string_view> split;
        for (const std::string_view line : raw_lines) {
            SplitAtEdges(line, split);
        }
        for (const std::string_view line : split) {
            const std::string_view unquoted = Unquoted(line);
            const BlockEdge edge = EdgeOf(unquoted);
            block_ = block_ || edge == BlockEdge::kBegin;
            labelled_ = labelled_ || IsLabelled(WordsOf(unquoted));
            lines_.push_back({unquoted, edge});
        }
    }

    FoundCode Find() {
        found_.result_file = result_file_;
        for (const TextLine& line : lines_) {
            if (result_file_) {
                TakeResultLine(line.text);
            } else {
                TakeLine(line);
            }
        }
        return std::move(found_);
    }

private:
    void Skip(std::string_view text) {
        if (!Trimmed(text).empty()) {
            found_.skipped.emplace_back(Trimmed(text));
        }
    }

    void TakeLine(const TextLine& unquoted) {
        const std::string_view line = unquoted.text;
        if (TakeArmour(line)) {
            return;
        }
        if (unquoted.edge != BlockEdge::kNone) {
            in_block_ = unquoted.edge == BlockEdge::kBegin;
            Skip(line);
            return;
        }
        if (block_ && !in_block_) {
            Skip(line);
            return;
        }
        if (!block_ && labelled_ && !TakesLabelledLine(line)) {
            Skip(line);
            return;
        }
        TakeWords(line, false);
    }

    // In a text with a labelled code and no block (a signature, a mail's
    // headers) the code is the labelled line and the lines that go on
    // with it; the name, the address and the rest around it are no code.
    bool TakesLabelledLine(std::string_view line) {
        const LineWords words = WordsOf(line);
        in_label_ = IsLabelled(words) || (in_label_ && ContinuesCode(words));
        return in_label_;
    }

    // A signed message's armour around the block: its header lines, and the
    // signature with its own Version line and base64.
    bool TakeArmour(std::string_view line) {
        const bool begins = line.starts_with("-----BEGIN PGP");
        if (begins || in_signature_ || (after_signed_header_ && line.starts_with("Hash:"))) {
            in_signature_ = (in_signature_ || line.starts_with("-----BEGIN PGP SIGNATURE")) &&
                            !line.starts_with("-----END PGP");
            after_signed_header_ = line.starts_with("-----BEGIN PGP SIGNED");
            Skip(line);
            return true;
        }
        after_signed_header_ = false;
        return false;
    }

    // In a result file only its "GC:" lines are code; the header and the
    // closing line are set aside, and any other line after the code is
    // read too, with a note, since the program never writes one.
    void TakeResultLine(std::string_view line) {
        if (line.starts_with(kCodePrefix)) {
            seen_code_ = true;
            found_.skipped.emplace_back(kCodePrefix);
            TakeWords(line.substr(kCodePrefix.size()), true);
            return;
        }
        if (!seen_code_) {
            const std::size_t text = std::min(line.find_first_not_of(' '), line.size());
            found_.header.emplace_back(line.substr(text));
            Skip(line);
            return;
        }
        if (Trimmed(line).empty()) {
            return;
        }
        if (line.find_first_not_of(' ') >= kClosingIndent) {
            Skip(line);
            return;
        }
        found_.notes.push_back("строка \"" + std::string(Trimmed(line)) +
                               "\" после кода — не строка \"GC:\": программа такой не пишет");
        TakeWords(line, false);
    }

    void TakeWords(std::string_view line, bool by_program) {
        LineWords line_words = by_program ? LineWords{SplitWords(line), 0} : WordsOf(line);
        const std::vector<std::string_view>& words = line_words.words;
        std::size_t first = line_words.frame;
        for (std::size_t i = 0; i < first; ++i) {
            found_.skipped.emplace_back(words[i]);
        }
        const std::span<const std::string_view> rest = std::span(words).subspan(first);
        if (!by_program && !rest.empty() && IsVersionWord(rest.front())) {
            first += TakeVersion(rest);
        } else if (!by_program) {
            Label label = LabelAt(rest);
            // "Geek Code: 3.12 GCS …": the version as a word of its own.
            if (label.words > 0 && label.words < rest.size() && VersionNumber(rest[label.words])) {
                label.version = VersionNumber(rest[label.words]);
                ++label.words;
            }
            for (std::size_t i = 0; i < label.words; ++i) {
                found_.skipped.emplace_back(rest[i]);
            }
            if (label.version) {
                found_.version = label.version;
            }
            first += label.words;
        }
        CodeLineFound found{std::string(by_program ? line : Trimmed(line)), {}, by_program};
        for (std::size_t i = first; i < words.size(); ++i) {
            if (IsFrameWord(words[i])) {
                found_.skipped.emplace_back(words[i]);
            } else if (kept_ < max_words_) {
                found.words.emplace_back(words[i]);
                ++kept_;
            } else {
                ++found_.unread;
            }
        }
        if (by_program || !found.words.empty()) {
            found_.lines.push_back(std::move(found));
        }
    }

    // "Version: 3.12" or "Version 3.1": the version noted, anything after it
    // on the line read as code. A Version line that names no number (a
    // program's) is set aside whole.
    std::size_t TakeVersion(std::span<const std::string_view> words) {
        const std::optional<std::string> version =
            words.size() > 1 ? VersionNumber(words[1]) : std::nullopt;
        if (!version) {
            std::string line;
            for (const std::string_view word : words) {
                line += line.empty() ? "" : " ";
                line += word;
            }
            found_.skipped.push_back(line);
            return words.size();
        }
        found_.version = version;
        found_.skipped.push_back(std::string(words[0]) + " " + std::string(words[1]));
        return 2;
    }

    std::vector<TextLine> lines_;
    std::size_t max_words_;
    std::size_t kept_ = 0;
    bool block_ = false;
    bool result_file_ = false;
    bool in_block_ = false;
    bool in_signature_ = false;
    bool after_signed_header_ = false;
    bool seen_code_ = false;
    bool labelled_ = false;
    bool in_label_ = false;
    FoundCode found_;
};

}  // namespace

FoundCode FindCode(std::string_view bytes, std::size_t max_words) {
    std::string text = UndoQuotedPrintable(bytes);
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    const bool utf8 = IsUtf8(text);
    text = PlainSigns(utf8 ? text : Cp866ToUtf8(text));
    FoundCode found = Finder(text, max_words).Find();
    if (found.result_file && utf8 && HasHighBytes(text)) {
        found.notes.emplace_back(
            "файл в UTF-8, а программа пишет результат в кодировке CP866: прочитан как UTF-8");
    }
    if (found.lines.empty() && found.unread == 0) {
        found.notes.emplace_back(found.skipped.empty()
                                     ? "текст пуст: читать нечего"
                                     : "в тексте не найдено ни одного слова кода");
    }
    return found;
}
