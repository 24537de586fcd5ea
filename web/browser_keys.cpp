#include "web/browser_keys.h"

#include <array>
#include <utility>

#include "console/cp866.h"
#include "console/key_codes.h"

namespace {

struct NamedKey {
    std::string_view name;
    Key key;
};

constexpr std::array<NamedKey, 24> kNamedKeys = {{
    {"Enter", {keys::kEnter, 0}},
    {"Escape", {keys::kEsc, 0}},
    {"Backspace", {keys::kBackspace, 0}},
    {"Tab", {'\t', 0}},
    {"ArrowUp", {0, scan::kUp}},
    {"ArrowDown", {0, scan::kDown}},
    {"ArrowLeft", {0, scan::kLeft}},
    {"ArrowRight", {0, scan::kRight}},
    {"Home", {0, scan::kHome}},
    {"End", {0, scan::kEnd}},
    {"PageUp", {0, scan::kPageUp}},
    {"PageDown", {0, scan::kPageDown}},
    {"Insert", {0, scan::kInsert}},
    {"Delete", {0, scan::kDelete}},
    {"F1", {0, scan::kF1}},
    {"F2", {0, scan::kF1 + 1}},
    {"F3", {0, scan::kF1 + 2}},
    {"F4", {0, scan::kF1 + 3}},
    {"F5", {0, scan::kF1 + 4}},
    {"F6", {0, scan::kF1 + 5}},
    {"F7", {0, scan::kF1 + 6}},
    {"F8", {0, scan::kF1 + 7}},
    {"F9", {0, scan::kF1 + 8}},
    {"F10", {0, scan::kF1 + 9}},
}};

// The control characters a terminal sends for Ctrl with these keys.
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 3> kCtrlPunctuation = {{
    {"BracketLeft", keys::kEsc},
    {"Backslash", 28},
    {"BracketRight", 29},
}};

constexpr std::string_view kLetterCode = "Key";  // "KeyA" to "KeyZ"

// The letter of a physical letter key ("KeyA" gives 'A'), or 0.
char LetterOf(std::string_view code) {
    const bool letter = code.size() == kLetterCode.size() + 1 && code.starts_with(kLetterCode) &&
                        code.back() >= 'A' && code.back() <= 'Z';
    return letter ? code.back() : 0;
}

std::optional<Key> CtrlKey(std::string_view code) {
    if (const char letter = LetterOf(code); letter != 0) {
        const auto control = static_cast<std::uint8_t>(letter - 'A' + 1);
        // The terminal reads Ctrl-J, a line feed, as Enter.
        return Key{control == '\n' ? keys::kEnter : control, 0};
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
    for (const NamedKey& named : kNamedKeys) {
        if (pressed.key == named.name) {
            // Alt sends ESC in front of a character, which the decoder drops
            // together with it; extended keys keep their code.
            const bool dropped = pressed.alt && !alt_gr && named.key.code != 0;
            return dropped ? std::nullopt : std::optional<Key>(named.key);
        }
    }
    if (pressed.ctrl && !alt_gr) {
        return CtrlKey(pressed.code);
    }
    // Alt with a letter key is the PC's Alt combination, 0 and the key's
    // scan code, by the key's place whatever the layout; with any other
    // character it is dropped, as at the terminal.
    if (pressed.alt && !alt_gr) {
        const int alt_scan = scan::AltLetter(static_cast<std::uint8_t>(LetterOf(pressed.code)));
        return alt_scan != 0 ? std::optional<Key>(Key{0, static_cast<std::uint8_t>(alt_scan)})
                             : std::nullopt;
    }
    return CharacterKey(pressed.key);
}
