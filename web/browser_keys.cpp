#include "web/browser_keys.h"

#include <array>
#include <utility>

#include "console/cp866.h"
#include "console/key_codes.h"
#include "console/pc_keys.h"

namespace {

// The keys the browser names that type a character.
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 4> kNamedCharacters = {{
    {"Enter", keys::kEnter},
    {"Escape", keys::kEsc},
    {"Backspace", keys::kBackspace},
    {"Tab", '\t'},
}};

// The control characters a terminal sends for Ctrl with these keys.
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 3> kCtrlPunctuation = {{
    {"BracketLeft", keys::kEsc},
    {"Backslash", 28},
    {"BracketRight", 29},
}};

// The physical keys of the US keyboard's letters and digit row, by
// KeyboardEvent.code: "KeyA" to "KeyZ", "Digit0" to "Digit9", "Minus" and
// "Equal".
constexpr std::array<std::pair<std::string_view, char>, 2> kOtherUsKeys = {{
    {"Minus", '-'},
    {"Equal", '='},
}};

bool IsNumbered(std::string_view code, std::string_view prefix, char first, char last) {
    return code.size() == prefix.size() + 1 && code.starts_with(prefix) && code.back() >= first &&
           code.back() <= last;
}

// The character a physical key types on the US keyboard ("KeyA" gives 'A',
// "Digit1" '1'), or 0.
char UsKeyOf(std::string_view code) {
    if (IsNumbered(code, "Key", 'A', 'Z') || IsNumbered(code, "Digit", '0', '9')) {
        return code.back();
    }
    for (const auto& [name, character] : kOtherUsKeys) {
        if (code == name) {
            return character;
        }
    }
    return 0;
}

std::optional<Key> CtrlKey(std::string_view code) {
    if (const char letter = UsKeyOf(code); letter >= 'A' && letter <= 'Z') {
        return pc_keys::CtrlLetter(letter);
    }
    for (const auto& [name, control] : kCtrlPunctuation) {
        if (code == name) {
            return Key{control, 0};
        }
    }
    return std::nullopt;
}

// The CP866 byte of a key that is one printable character.
std::optional<Key> CharacterKey(std::string_view key) {
    if (key.empty()) {
        return std::nullopt;
    }
    std::size_t pos = 0;
    const char32_t code_point = cp866::DecodeUtf8(key, pos);
    const int byte = pos == key.size() ? cp866::FromCodePoint(code_point) : -1;
    if (byte < 0) {
        return std::nullopt;
    }
    return Key{static_cast<std::uint8_t>(byte), 0};
}

}  // namespace

std::optional<Key> PcKey(const BrowserKey& pressed) {
    // AltGr arrives as Ctrl and Alt together with the character it makes.
    const bool alt_gr = pressed.ctrl && pressed.alt;
    if (const auto extended = pc_keys::ExtendedNamed(pressed.key)) {
        return extended;
    }
    for (const auto& [name, character] : kNamedCharacters) {
        if (pressed.key == name) {
            // Alt sends ESC in front of a character, which the decoder drops
            // together with it.
            return pressed.alt && !alt_gr ? std::nullopt : std::optional<Key>(Key{character, 0});
        }
    }
    if (pressed.ctrl && !alt_gr) {
        return CtrlKey(pressed.code);
    }
    if (pressed.alt && !alt_gr) {
        return pc_keys::AltOfUsKey(static_cast<std::uint8_t>(UsKeyOf(pressed.code)));
    }
    return CharacterKey(pressed.key);
}
