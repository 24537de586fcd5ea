#pragma once
// Windows console key events as the PC keyboard's codes. A console key
// event carries the PC's own scan code, which the PC keys' table reads
// (console/pc_keys.h); characters come as Unicode and go back to their
// CP866 byte. Pure, so that the table is tested on any system.

#include <cstdint>
#include <optional>

#include "console/device.h"

// The fields of a KEY_EVENT_RECORD that the mapping reads.
struct ConsoleKeyEvent {
    bool down = true;
    std::uint16_t virtual_key = 0;
    std::uint16_t scan = 0;       // wVirtualScanCode
    char16_t character = 0;       // uChar.UnicodeChar
    std::uint32_t modifiers = 0;  // dwControlKeyState
};

// dwControlKeyState's bits, as Windows defines them.
namespace key_state {
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;
inline constexpr std::uint32_t kEnhanced = 0x0100;  // the grey keys beside the keypad
}  // namespace key_state

// The PC key the event stands for; nothing for a release, a modifier key
// on its own, or a character that CP866 lacks. AltGr (Ctrl with the right
// Alt) types characters, as it does on the keyboards that have it.
std::optional<Key> MapKeyEvent(const ConsoleKeyEvent& event);
