#include "windows/key_mapping.h"

#include "console/cp866.h"
#include "console/key_codes.h"
#include "console/pc_keys.h"

namespace {

constexpr std::uint16_t kVirtualKeyAlt = 0x12;     // VK_MENU
constexpr std::uint16_t kVirtualKeyEscape = 0x1B;  // VK_ESCAPE

std::optional<Key> Character(char16_t character) {
    // Controls (Enter, Esc, Ctrl with a letter) come as themselves.
    const int byte = cp866::FromCodePoint(character, true);
    if (byte < 0) {
        return std::nullopt;
    }
    if (byte < 0x80) {
        return pc_keys::Typed(static_cast<std::uint8_t>(byte));
    }
    return Key{static_cast<std::uint8_t>(byte), 0};
}

}  // namespace

std::optional<Key> MapKeyEvent(const ConsoleKeyEvent& event) {
    if (!event.down) {
        // A character composed on the keypad with Alt held comes with
        // Alt's release.
        if (event.virtual_key == kVirtualKeyAlt && event.character != 0) {
            return Character(event.character);
        }
        return std::nullopt;
    }
    const bool alt = (event.modifiers & (key_state::kLeftAlt | key_state::kRightAlt)) != 0;
    const bool ctrl = (event.modifiers & (key_state::kLeftCtrl | key_state::kRightCtrl)) != 0;
    if (alt && !ctrl) {
        // The keypad's keys with Alt type a character by its code, which
        // comes with Alt's release.
        const bool keypad = (event.modifiers & key_state::kEnhanced) == 0 &&
                            event.scan >= scan::kHome && event.scan <= scan::kDelete;
        if (keypad) {
            return std::nullopt;
        }
        if (const auto key = pc_keys::AltOfScan(event.scan)) {
            return key;
        }
        return pc_keys::ExtendedOfScan(event.scan);
    }
    if (event.character != 0) {
        return Character(event.character);
    }
    if (event.virtual_key == kVirtualKeyEscape) {
        return Key{keys::kEsc, 0};  // wine's console gives Esc no character
    }
    return pc_keys::ExtendedOfScan(event.scan);
}
