/*
 * Turns CP866 bytes and code points into the wording of messages and decides which bytes count as
 * controls, as invisible or as look-alike letters. The text functions walk their input byte by
 * byte, which works because CP866 gives each character one byte. IsControl and LatinTwin hold the
 * shared rules: the first decides what is named instead of shown, the second pairs a Cyrillic byte
 * with a Latin letter through two strings of equal length. Nothing here keeps state between calls,
 * so they may come in any order.
 */
#include "catalogue_characters.h"

#include <array>
#include <cstddef>

#include "console/cp866.h"

namespace catalogue_characters {

namespace {

constexpr unsigned char kNoBreakSpace = 0xFF;
constexpr unsigned char kDelete = 0x7F;

// The Cyrillic capitals and small letters that look like Latin ones, the
// slip of an author who types the letters on a Russian keyboard layout.
constexpr std::string_view kLookAlikes = "АВЕКМНОРСТХаеорсух"_cp866;
constexpr std::string_view kLatinTwins = "ABEKMHOPCTXaeopcyx";
// LatinTwin uses a position found in one string as an index into the other, so a letter added to
// one needs its twin at the same place; the assertion catches lengths that differ, not a wrong
// order.
static_assert(kLookAlikes.size() == kLatinTwins.size());

std::string Hex(unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(static_cast<std::size_t>(digits), '0');
    // Fills from the last digit backwards, leaving the zeros in front as padding: Hex(0x0D, 2)
    // writes D, then 0, for "0D". Digits beyond the width are not written.
    for (int i = digits - 1; i >= 0; --i, value >>= 4) {
        out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    }
    return out;
}

// The usual short name of a control code, empty for the ones seldom met.
std::string_view ControlName(char32_t code) {
    switch (code) {
        case 0x00:
            return "NUL";
        case 0x09:
            return "TAB";
        case 0x0A:
            return "LF";
        case 0x0D:
            return "CR";
        case 0x1B:
            return "ESC";
        case kDelete:
            return "DEL";
        default:
            return "";
    }
}

bool IsControl(char32_t code) {
    return code < 0x20 || code == kDelete;
}

// "CR (0x0D)" or "0x01", with the prefix of the notation asked for.
std::string ControlPhrase(char32_t code, std::string_view prefix, int digits) {
    const std::string number = std::string(prefix) + Hex(static_cast<unsigned>(code), digits);
    const std::string_view name = ControlName(code);
    return name.empty() ? number : std::string(name) + " (" + number + ")";
}

std::optional<char> LatinTwin(unsigned char byte) {
    const std::size_t at = kLookAlikes.find(static_cast<char>(byte));
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return kLatinTwins[at];
}

}  // namespace

std::string NameCodePoint(char32_t code_point) {
    if (IsControl(code_point)) {
        return "the control character " + ControlPhrase(code_point, "U+", 4);
    }
    std::string glyph;
    cp866::AppendUtf8(glyph, code_point);
    return "\"" + glyph + "\" (U+" + Hex(static_cast<unsigned>(code_point), 4) + ")";
}

bool IsInvisible(unsigned char byte) {
    return IsControl(byte) || byte == kNoBreakSpace;
}

std::string Escaped(std::string_view cp866_text) {
    std::string out;
    for (const char c : cp866_text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (IsInvisible(byte)) {
            out += "\\x" + Hex(byte, 2);
        } else {
            out += cp866::ToUtf8(std::string_view(&c, 1));
        }
    }
    return out;
}

std::optional<std::string> TokenBreaker(std::string_view cp866_text) {
    for (const char c : cp866_text) {
        // Where char is signed, 0xFF is -1 and would not equal kNoBreakSpace, hence the cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            return "a blank";
        }
        if (byte == kNoBreakSpace) {
            return "a no-break space (0xFF)";
        }
        if (IsControl(byte)) {
            return "the control byte " + ControlPhrase(byte, "0x", 2);
        }
    }
    return std::nullopt;
}

std::optional<ForeignCharacter> FirstForeign(std::string_view cp866_text) {
    for (const char c : cp866_text) {
        const auto byte = static_cast<unsigned char>(c);
        // 0xFF is passed over although it is not ASCII: TokenBreaker names it, and one byte should
        // not give two findings.
        if (byte >= 0x80 && !IsInvisible(byte)) {
            return ForeignCharacter{cp866::kGlyphs[byte], LatinTwin(byte)};
        }
    }
    return std::nullopt;
}

std::string AsMeant(std::string_view cp866_text) {
    std::string meant(cp866_text);
    for (char& c : meant) {
        c = LatinTwin(static_cast<unsigned char>(c)).value_or(c);
    }
    return meant;
}

}  // namespace catalogue_characters
