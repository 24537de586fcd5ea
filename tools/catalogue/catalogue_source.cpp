/*
 * Reads the text form of a catalogue into SourceSlot models and prints such models back as text.
 * ParseSource walks the lines, hands slot headers to StartSlot and other content to ParseSlotLine,
 * which fills the slot opened last, so a header must come before any field. Texts arrive as UTF-8
 * and become CP866 bytes on the way in; the first thing that cannot be read throws a SourceError
 * with its line number. PrintSource goes the other way through PrintSlot and Field, which picks
 * between the bare and the quoted form.
 */
#include "catalogue_source.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "catalogue_characters.h"
#include "console/cp866.h"
#include "driver/catalogue.h"

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr char32_t kNotUtf8 = 0xFFFFFFFF;  // what DecodeUtf8 gives for bytes it cannot read

// Gives a view into the caller's text, not a copy; text of blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Why a decoded character has no place in a CP866 text, naming it.
std::string Unconvertible(char32_t code_point) {
    // Tested before the code point is named, since this value marks a failed decode and is no
    // character.
    if (code_point == kNotUtf8) {
        return "bytes that are not UTF-8";
    }
    const std::string named = catalogue_characters::NameCodePoint(code_point);
    if (code_point < 0x80) {
        return named + " must be written as " +
               catalogue_characters::Escaped(std::string(1, static_cast<char>(code_point))) +
               " inside quotes";
    }
    return named + " is a character that code page 866 lacks";
}

// Stops at the first character without a CP866 byte, so the message names that one. DecodeUtf8
// moves pos forward itself, which is why the loop header has no step.
std::string ToCp866(std::string_view utf8, int line) {
    std::string text;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t code_point = cp866::DecodeUtf8(utf8, pos);
        const int byte = cp866::FromCodePoint(code_point);
        if (byte < 0) {
            throw SourceError(line, Unconvertible(code_point));
        }
        text += static_cast<char>(byte);
    }
    return text;
}

// The value 0 to 15 of a hex digit in either case, or -1, which ParseQuoted uses to tell a bad \x
// escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads the quoted text that opens at text[0]; returns the index just past
// its closing quote. Escapes: \" \\ and \xHH for one CP866 byte.
std::size_t ParseQuoted(std::string_view text, int line, std::string& out) {
    // UTF-8 bytes gathered since the last flush. They are converted as a run, because a character
    // may span several bytes, while a \xHH byte is CP866 already and must go round the conversion.
    std::string pending_utf8;
    const auto flush = [&] {
        out += ToCp866(pending_utf8, line);
        pending_utf8.clear();
    };
    out.clear();
    // Starts past the opening quote, which the caller has already seen at text[0].
    std::size_t pos = 1;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == '"') {
            flush();
            return pos;
        }
        if (c != '\\') {
            pending_utf8 += c;
            continue;
        }
        // A backslash as the last character yields '\0' here and so ends in the unknown escape
        // error instead of a read past the end.
        const char escaped = pos < text.size() ? text[pos++] : '\0';
        if (escaped == '"' || escaped == '\\') {
            pending_utf8 += escaped;
        } else if (escaped == 'x' && pos + 1 < text.size() && HexDigit(text[pos]) >= 0 &&
                   HexDigit(text[pos + 1]) >= 0) {
            // The text before the escape has to be converted first, or the raw byte would land
            // ahead of it.
            flush();
            // For \x41 this gives 4 * 16 + 1 = 65.
            out += static_cast<char>(HexDigit(text[pos]) * 16 + HexDigit(text[pos + 1]));
            pos += 2;
        } else {
            throw SourceError(line, "unknown escape in quoted text (use \\\" \\\\ or \\xHH)");
        }
    }
    throw SourceError(line, "quoted text without its closing quote");
}

// A field's value: bare text with its outer blanks removed, or quoted text.
std::string ParseValue(std::string_view raw, int line) {
    const std::string_view text = Trim(raw);
    if (text.empty() || text[0] != '"') {
        return ToCp866(text, line);
    }
    std::string value;
    const std::size_t end = ParseQuoted(text, line, value);
    // Trim has removed the blanks at the end, so whatever is left after the quote is refused, a
    // "#" comment too.
    if (end != text.size()) {
        throw SourceError(line, "text after the closing quote");
    }
    return value;
}

// "code | description"; the code ends at the first "|" unless it is quoted.
SourceEntry ParseEntry(std::string_view text, int line) {
    SourceEntry entry;
    entry.line = line;
    std::size_t bar = 0;
    // ParseSource skips empty lines, so text[0] exists here.
    if (text[0] == '"') {
        const std::size_t end = ParseQuoted(text, line, entry.code);
        // Looks on from the closing quote, so a "|" inside the quoted code does not count as the
        // separator.
        bar = text.find_first_not_of(kBlanks, end);
        if (bar == std::string_view::npos || text[bar] != '|') {
            throw SourceError(line, "expected \"|\" after the quoted code");
        }
    } else {
        bar = text.find('|');
        if (bar == std::string_view::npos) {
            throw SourceError(line, "expected \"code | description\", \"letters:\" or \"title:\"");
        }
        // The code may be empty: "| text" has its bar at 0. Later bars stay in the description, so
        // "a | b | c" gives the code "a" and the text "b | c".
        entry.code = ToCp866(Trim(text.substr(0, bar)), line);
    }
    entry.text = ParseValue(text.substr(bar + 1), line);
    return entry;
}

// "key:" at the start of the line, blanks allowed before the colon; gives the rest.
bool MatchKey(std::string_view text, std::string_view key, std::string_view& rest) {
    // Leaves rest untouched when it returns false. "letters | x" does not match, as the first
    // character after the blanks is no colon, and is then read as an entry.
    if (text.substr(0, key.size()) != key) {
        return false;
    }
    const std::size_t colon = text.find_first_not_of(kBlanks, key.size());
    if (colon == std::string_view::npos || text[colon] != ':') {
        return false;
    }
    rest = text.substr(colon + 1);
    return true;
}

// "[n]", optionally followed by a comment.
int ParseSlotHeader(std::string_view text, int line) {
    const std::size_t close = text.find(']');
    const std::string_view digits =
        close == std::string_view::npos ? "" : text.substr(1, close - 1);
    // A missing "]" leaves digits empty and is refused here, before close is used again. Four
    // digits at most keep std::stoi from overflowing; leading zeros pass, so "[0080]" is slot 80.
    if (digits.empty() || digits.size() > 4 ||
        digits.find_first_not_of("0123456789") != digits.npos) {
        throw SourceError(line, "expected a slot header \"[n]\" with n from 1 to 80");
    }
    const std::string_view rest = Trim(text.substr(close + 1));
    if (!rest.empty() && rest[0] != '#') {
        throw SourceError(line, "only a comment may follow the slot header");
    }
    const int number = std::stoi(std::string(digits));
    if (number < 1 || number > kSlotCount) {
        throw SourceError(line, "slot " + std::to_string(number) + " is outside 1 to 80");
    }
    return number;
}

// Keeps slots[i].number == i + 1 by accepting just the number after the last one. After slot 3,
// "[5]" is refused because slot 4 is missing, and "[2]" because it was given before.
void StartSlot(SourceCatalogue& catalogue, int number, int line) {
    const int last = static_cast<int>(catalogue.slots.size());
    if (number <= last) {
        throw SourceError(line, "slot " + std::to_string(number) + " given twice (first at line " +
                                    std::to_string(catalogue.slots[number - 1].line) + ")");
    }
    if (number > last + 1) {
        throw SourceError(line, "slot " + std::to_string(number) + " follows slot " +
                                    std::to_string(last) + ": slot " + std::to_string(last + 1) +
                                    " is missing (the file is positional; write \"[" +
                                    std::to_string(last + 1) + "]\" for an empty record)");
    }
    SourceSlot slot;
    slot.number = number;
    slot.line = line;
    catalogue.slots.push_back(slot);
}

// The line number is the mark of a field already given, not the text, so an empty "title:" counts
// as given. This works because lines are counted from 1.
void SetOnce(std::string& field, int& field_line, std::string_view name, std::string value,
             int line) {
    if (field_line != 0) {
        throw SourceError(line, std::string(name) + " given twice in this slot (first at line " +
                                    std::to_string(field_line) + ")");
    }
    field = std::move(value);
    field_line = line;
}

// Keys are tried before entries, so "title: a | b" sets the title to "a | b".
void ParseSlotLine(std::string_view text, int line, SourceSlot& slot) {
    std::string_view rest;
    if (MatchKey(text, "letters", rest)) {
        SetOnce(slot.letters, slot.letters_line, "letters", ParseValue(rest, line), line);
    } else if (MatchKey(text, "title", rest)) {
        SetOnce(slot.title, slot.title_line, "title", ParseValue(rest, line), line);
    } else {
        // Checked before the push, so the eighth entry is refused and the slot keeps at most
        // seven.
        if (slot.entries.size() == static_cast<std::size_t>(kEntryCount)) {
            throw SourceError(line,
                              "slot " + std::to_string(slot.number) + " has more than 7 entries");
        }
        slot.entries.push_back(ParseEntry(text, line));
    }
}

}  // namespace

SourceCatalogue ParseSource(std::string_view utf8_text) {
    // Drops a UTF-8 byte order mark, which would otherwise stand before the first "[" or "#" and
    // hide it.
    if (utf8_text.starts_with("\xEF\xBB\xBF")) {
        utf8_text.remove_prefix(3);
    }
    SourceCatalogue catalogue;
    int line = 0;
    while (!utf8_text.empty()) {
        // Counts blank and comment lines too, so that messages match the line numbers of an
        // editor.
        ++line;
        const std::size_t end = utf8_text.find('\n');
        std::string_view raw = utf8_text.substr(0, end);
        // A last line without a newline consumes all that is left, which ends the loop.
        utf8_text.remove_prefix(end == std::string_view::npos ? utf8_text.size() : end + 1);
        if (raw.ends_with('\r')) {
            raw.remove_suffix(1);
        }
        const std::string_view text = Trim(raw);
        // A "#" starts a comment only at the start of a line or after a slot header; in "title: a
        // # b" it belongs to the title. Past this test text is not empty, which the parsers below
        // rely on.
        if (text.empty() || text[0] == '#') {
            continue;
        }
        if (text[0] == '[') {
            StartSlot(catalogue, ParseSlotHeader(text, line), line);
        } else if (catalogue.slots.empty()) {
            throw SourceError(line, "text before the first slot header \"[n]\"");
        } else {
            ParseSlotLine(text, line, catalogue.slots.back());
        }
    }
    return catalogue;
}

namespace {

// Whether the bare form of a text would read back differently.
bool NeedsQuotes(std::string_view text, bool is_code) {
    // An empty bare value reads back as empty; leaving here also makes front() and back() valid
    // below.
    if (text.empty()) {
        return false;
    }
    if (text.front() == ' ' || text.back() == ' ' || text.front() == '"') {
        return true;
    }
    // At the start of an entry line "#" would read as a comment and "[" as a slot header, and a
    // "|" would end the code early.
    if (is_code &&
        (text.front() == '#' || text.front() == '[' || text.find('|') != std::string_view::npos)) {
        return true;
    }
    for (const char c : text) {
        // The cast keeps CP866 bytes from 0x80 up from turning negative where char is signed.
        if (catalogue_characters::IsInvisible(static_cast<unsigned char>(c))) {
            return true;
        }
    }
    return false;
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    out += catalogue_characters::Escaped(text);
    out += '"';
    return out;
}

std::string Field(std::string_view text, bool is_code) {
    return NeedsQuotes(text, is_code) ? Quoted(text) : cp866::ToUtf8(text);
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte Cyrillic letter
// counts as one.
std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

void PrintSlot(const SourceSlot& slot, std::string& out) {
    static constexpr std::size_t kCodeColumn = 3;
    out.append("[").append(std::to_string(slot.number)).append("]\n");
    // Empty letters and titles are left out, since a slot without the line reads back with an
    // empty text.
    if (!slot.letters.empty()) {
        out += "letters: " + Field(slot.letters, false) + "\n";
    }
    if (!slot.title.empty()) {
        out += "title: " + Field(slot.title, false) + "\n";
    }
    for (const SourceEntry& entry : slot.entries) {
        const std::string code = Field(entry.code, true);
        // Pads the code to three characters: "ab" gets one blank, a code of five gets none. The
        // min keeps the unsigned subtraction from wrapping round.
        out += "  " + code +
               std::string(kCodeColumn - std::min(kCodeColumn, CharacterCount(code)), ' ');
        out += entry.text.empty() ? " |\n" : " | " + Field(entry.text, false) + "\n";
    }
}

}  // namespace

std::string PrintSource(const SourceCatalogue& catalogue) {
    std::string out;
    for (const SourceSlot& slot : catalogue.slots) {
        // Puts a blank line between slots but none before the first; a catalogue without slots
        // prints as an empty string.
        if (!out.empty()) {
            out += "\n";
        }
        PrintSlot(slot, out);
    }
    return out;
}
