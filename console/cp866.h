#pragma once
// Code page 866 (DOS Cyrillic): the one character set inside the program.
// UTF-8 exists only at the edges (the terminal, the command line, catalogue
// sources); literals are converted at compile time with the _cp866 suffix.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp866 {

// Unicode code point shown for each CP866 byte. The control range 0x00-0x1F
// and 0x7F carry their DOS glyphs, so no byte can reach a terminal as a
// control character; 0x00 shows as a blank, as on the PC's screen.
inline constexpr std::array<char32_t, 256> kGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',
    U'`',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302',
    U'А',      U'Б',      U'В',      U'Г',      U'Д',      U'Е',      U'Ж',      U'З',
    U'И',      U'Й',      U'К',      U'Л',      U'М',      U'Н',      U'О',      U'П',
    U'Р',      U'С',      U'Т',      U'У',      U'Ф',      U'Х',      U'Ц',      U'Ч',
    U'Ш',      U'Щ',      U'Ъ',      U'Ы',      U'Ь',      U'Э',      U'Ю',      U'Я',
    U'а',      U'б',      U'в',      U'г',      U'д',      U'е',      U'ж',      U'з',
    U'и',      U'й',      U'к',      U'л',      U'м',      U'н',      U'о',      U'п',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'р',      U'с',      U'т',      U'у',      U'ф',      U'х',      U'ц',      U'ч',
    U'ш',      U'щ',      U'ъ',      U'ы',      U'ь',      U'э',      U'ю',      U'я',
    U'Ё',      U'ё',      U'Є',      U'є',      U'Ї',      U'ї',      U'Ў',      U'ў',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u2116', U'\u00A4', U'\u25A0', U'\u00A0',
};

// The CP866 byte for a code point that text may hold: printable ASCII, the
// ASCII controls themselves (for "\r\n" in literals when allow_controls), and
// the letters and signs of 0x80-0xFF. Returns -1 for anything else.
constexpr int FromCodePoint(char32_t cp, bool allow_controls = false) {
    if (cp < 0x20 || cp == 0x7F) {
        return allow_controls ? static_cast<int>(cp) : -1;
    }
    if (cp < 0x7F) {
        return static_cast<int>(cp);
    }
    for (int b = 0x80; b < 0x100; ++b) {
        if (kGlyphs[static_cast<std::size_t>(b)] == cp) {
            return b;
        }
    }
    return -1;
}

// Decodes one UTF-8 sequence at text[pos]; returns the code point and
// advances pos, or returns 0xFFFFFFFF (and skips one byte) for bad input.
constexpr char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead >= 0xF8 || pos + static_cast<std::size_t>(extra) > text.size()) {
        return 0xFFFFFFFF;
    }
    char32_t cp = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos]);
        if ((next & 0xC0) != 0x80) {
            return 0xFFFFFFFF;
        }
        cp = (cp << 6) | (next & 0x3F);
        ++pos;
    }
    return cp;
}

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// CP866 bytes shown as UTF-8 (through kGlyphs).
std::string ToUtf8(std::string_view cp866_text);

// UTF-8 text as CP866; characters CP866 lacks (and control characters)
// are dropped. Reports in *lost whether anything was dropped.
std::string FromUtf8(std::string_view utf8_text, bool* lost = nullptr);

template <std::size_t N>
struct Utf8Literal {
    char text[N]{};
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            text[i] = s[i];
        }
    }
};

template <std::size_t N>
struct ConvertedLiteral {
    std::array<char, N> bytes{};
    std::size_t size = 0;
};

template <Utf8Literal S>
consteval auto ConvertLiteral() {
    ConvertedLiteral<sizeof S.text> out;
    const std::string_view text(S.text, sizeof S.text - 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const int byte = FromCodePoint(DecodeUtf8(text, pos), true);
        if (byte < 0) {
            throw "character not in code page 866";
        }
        out.bytes[out.size++] = static_cast<char>(byte);
    }
    return out;
}

template <Utf8Literal S>
inline constexpr auto kLiteral = ConvertLiteral<S>();

}  // namespace cp866

// "Текст"_cp866 is the CP866 bytes of the text, converted at compile time.
template <cp866::Utf8Literal S>
constexpr std::string_view operator""_cp866() {
    return std::string_view(cp866::kLiteral<S>.bytes.data(), cp866::kLiteral<S>.size);
}
