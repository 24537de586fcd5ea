#include "web/spoken_text.h"

#include <array>
#include <cstdint>
#include <utility>

#include "console/cp866.h"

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

char Cyrillic(char latin) {
    for (const auto& [look, cyrillic] : kLookAlikes) {
        if (look == latin) {
            return cyrillic[0];
        }
    }
    return latin;
}

}  // namespace

std::string SpokenText(std::string_view cp866_text) {
    std::string text(cp866_text);
    for (std::size_t start = 0; start < text.size();) {
        const auto letter = [&](std::size_t at) {
            const auto c = static_cast<unsigned char>(text[at]);
            return IsLatin(c) || IsCyrillic(c);
        };
        if (!letter(start)) {
            ++start;
            continue;
        }
        std::size_t end = start;
        bool russian = false;
        for (; end < text.size() && letter(end); ++end) {
            russian = russian || IsCyrillic(static_cast<unsigned char>(text[end]));
        }
        for (std::size_t at = start; russian && at < end; ++at) {
            text[at] = Cyrillic(text[at]);
        }
        start = end;
    }
    return cp866::ToUtf8(text);
}
