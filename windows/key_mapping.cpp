#include "windows/key_mapping.h"

#include "console/cp866.h"
#include "console/key_codes.h"

namespace {

constexpr std::uint16_t kVirtualKeyAlt = 0x12;     // VK_MENU
constexpr std::uint16_t kVirtualKeyEscape = 0x1B;  // VK_ESCAPE

constexpr std::uint8_t kF11 = 87;  // the scan codes of F11 and F12
constexpr std::uint8_t kF12 = 88;

Key Extended(int scan) {
    return Key{0, static_cast<std::uint8_t>(scan)};
}

std::optional<Key> Character(char16_t character) {
    // Controls (Enter, Esc, Ctrl with a letter) come as themselves.
    const int byte = cp866::FromCodePoint(character, true);
    if (byte < 0) {
        return std::nullopt;
    }
    return Key{static_cast<std::uint8_t>(byte), 0};
}

bool IsLetterScan(int scan) {
    return (scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) || (scan >= 44 && scan <= 50);
}

// The BIOS codes of F1-F10 and F11-F12: plain, with Shift, Ctrl or Alt.
std::optional<Key> FunctionKey(int scan, bool shift, bool ctrl, bool alt) {
    if (scan >= scan::kF1 && scan <= scan::kF1 + 9) {
        const int offset = alt ? 45 : ctrl ? 35 : shift ? 25 : 0;
        return Extended(scan + offset);
    }
    if (scan == kF11 || scan == kF12) {
        const int offset = alt ? 6 : ctrl ? 4 : shift ? 2 : 0;
        return Extended(133 + (scan - kF11) + offset);
    }
    return std::nullopt;
}

// The cursor block and the keypad without NumLock; Shift changes nothing,
// Ctrl gives the BIOS's own codes.
std::optional<Key> CursorKey(int scan, bool ctrl) {
    struct Entry {
        std::uint8_t scan;
        std::uint8_t with_ctrl;
    };
    static constexpr Entry kKeys[] = {
        {scan::kHome, 119},   {scan::kUp, 141},     {scan::kPageUp, 132}, {scan::kLeft, 115},
        {scan::kRight, 116},  {scan::kEnd, 117},    {scan::kDown, 145},   {scan::kPageDown, 118},
        {scan::kInsert, 146}, {scan::kDelete, 147},
    };
    for (const Entry& entry : kKeys) {
        if (entry.scan == scan) {
            return Extended(ctrl ? entry.with_ctrl : entry.scan);
        }
    }
    return std::nullopt;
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
    const bool shift = (event.modifiers & key_state::kShift) != 0;
    const int scan = event.scan;
    if (alt && !ctrl) {
        if (IsLetterScan(scan)) {
            return Extended(scan);
        }
        if (scan >= 2 && scan <= 13) {
            return Extended(scan + 118);  // Alt with 1 ... = gives 120 ... 131
        }
        return FunctionKey(scan, false, false, true);
    }
    if (event.character != 0) {
        return Character(event.character);
    }
    if (event.virtual_key == kVirtualKeyEscape) {
        return Key{keys::kEsc, 0};  // wine's console gives Esc no character
    }
    if (const auto key = FunctionKey(scan, shift, ctrl, false)) {
        return key;
    }
    return CursorKey(scan, ctrl);
}
