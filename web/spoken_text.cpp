#include "web/spoken_text.h"

#include <array>
#include <cstdint>
#include <utility>

#include "console/cp866.h"
#include "web/list_on_screen.h"

namespace {

// Latin letters and the Cyrillic letters (as CP866 bytes) they look like.
constexpr std::array<std::pair<char, std::string_view>, 19> kLookAlikes = {{
    {'A', "А"_cp866}, {'B', "В"_cp866}, {'C', "С"_cp866}, {'E', "Е"_cp866}, {'H', "Н"_cp866},
    {'K', "К"_cp866}, {'M', "М"_cp866}, {'O', "О"_cp866}, {'P', "Р"_cp866}, {'T', "Т"_cp866},
    {'X', "Х"_cp866}, {'a', "а"_cp866}, {'c', "с"_cp866}, {'e', "е"_cp866}, {'o', "о"_cp866},
    {'p', "р"_cp866}, {'x', "х"_cp866}, {'y', "у"_cp866}, {'k', "к"_cp866},
}};

bool IsLatin(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// А-я, and Ё-ў after the box-drawing block.
bool IsCyrillic(unsigned char c) {
    return (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF7);
}

}  // namespace

bool IsLetter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return IsLatin(byte) || IsCyrillic(byte);
}

// a-z, а-п and р-я, ё.
bool IsLowercase(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'a' && byte <= 'z') || (byte >= 0xA0 && byte <= 0xAF) ||
           (byte >= 0xE0 && byte <= 0xEF) || byte == 0xF1;
}

namespace {

char Cyrillic(char latin) {
    for (const auto& [look, cyrillic] : kLookAlikes) {
        if (look == latin) {
            return cyrillic[0];
        }
    }
    return latin;
}

bool IsWordCharacter(char c) {
    return IsLetter(c) || (c >= '0' && c <= '9');
}

// What may follow a word's last letter: a blank or a stop, not the marks
// a Geek Code's token goes on with ("x++%").
bool EndsWord(char c) {
    return std::string_view(" .,:;!?)]").find(c) != std::string_view::npos;
}

// The letters of a word spaced out one by one ("P u n d a r v e l l", at
// least three of them, all but the first lowercase as in a word) joined, so
// that the word is read and not spelled. Single letters that are no word
// ("M L P E w", a Geek Code's tokens) stay apart.
std::string Unspaced(std::string_view text) {
    constexpr std::size_t kLeast = 3;
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t next = at;  // a letter of the spaced-out word, if it goes on
        std::size_t end = at;   // just past the last letter taken
        std::string letters;
        const bool starts_word = at == 0 || !IsWordCharacter(text[at - 1]);
        while (starts_word && next < text.size() && IsLetter(text[next]) &&
               (letters.empty() || IsLowercase(text[next])) &&
               (next + 1 == text.size() || EndsWord(text[next + 1]))) {
            letters += text[next];
            end = next + 1;
            if (end + 1 >= text.size() || text[end] != ' ') {
                break;
            }
            next = end + 1;
        }
        if (letters.size() >= kLeast) {
            out += letters;
            at = end;
        } else {
            out += text[at++];
        }
    }
    return out;
}

// The Latin look-alikes of a word that holds a Cyrillic letter made Cyrillic.
void MadeCyrillic(std::string& text) {
    for (std::size_t start = 0; start < text.size();) {
        if (!IsLetter(text[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        bool russian = false;
        for (; end < text.size() && IsLetter(text[end]); ++end) {
            russian = russian || IsCyrillic(static_cast<unsigned char>(text[end]));
        }
        for (std::size_t at = start; russian && at < end; ++at) {
            text[at] = Cyrillic(text[at]);
        }
        start = end;
    }
}

}  // namespace

std::string SpokenText(std::string_view cp866_text) {
    std::string text = Unspaced(cp866_text);
    MadeCyrillic(text);
    return cp866::ToUtf8(text);
}

std::string CyrillicText(std::string_view cp866_text) {
    std::string text(cp866_text);
    MadeCyrillic(text);
    return cp866::ToUtf8(text);
}

namespace {

bool IsCodeRow(const TextScreen& screen, int row) {
    if (row >= kCodeFirstRow && row <= kCodeLastRow &&
        TrimmedCells(screen, kCodeLabelRow).starts_with(kCodeLabel)) {
        return true;
    }
    return TrimmedCells(screen, row).starts_with(kFileCodePrefix);
}

}  // namespace

std::string SpokenRow(const TextScreen& screen, int row, std::string_view cp866_text) {
    return IsCodeRow(screen, row) ? CyrillicText(cp866_text) : SpokenText(cp866_text);
}
