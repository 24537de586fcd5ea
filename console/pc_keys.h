#pragma once
// The PC keys written once: which PC key (a character, or 0 and a scan
// code) a key of today's keyboard is, whichever device reads it. A device
// knows only its raw form of a key (the terminal's bytes, the console's
// scan code, the browser's key name) and asks here what it becomes:
// - the cursor block and F1-F10 are their extended keys whatever modifiers
//   are held, so that Ctrl or Alt with an arrow moves a list's marker as
//   the arrow does; F11 and F12, which the PC's original keyboard services
//   never give, are no key;
// - Alt with a letter or a key of the digit row is 0 and the PC's code for
//   it, by the key's place on the keyboard whatever the layout; Alt with
//   any other key is no key;
// - typed controls: DEL and BS are Backspace, CR and LF (Ctrl-J) Enter,
//   NUL no key; Ctrl with a letter is its control code.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/device.h"
#include "console/key_codes.h"

namespace pc_keys {

struct ExtendedKey {
    std::string_view name;  // as the browser's KeyboardEvent.key names it
    std::uint8_t scan;
};

inline constexpr std::array<ExtendedKey, 20> kExtendedKeys = {{
    {"ArrowUp", scan::kUp},     {"ArrowDown", scan::kDown},
    {"ArrowLeft", scan::kLeft}, {"ArrowRight", scan::kRight},
    {"Home", scan::kHome},      {"End", scan::kEnd},
    {"PageUp", scan::kPageUp},  {"PageDown", scan::kPageDown},
    {"Insert", scan::kInsert},  {"Delete", scan::kDelete},
    {"F1", scan::kF1},          {"F2", scan::kF1 + 1},
    {"F3", scan::kF1 + 2},      {"F4", scan::kF1 + 3},
    {"F5", scan::kF1 + 4},      {"F6", scan::kF1 + 5},
    {"F7", scan::kF1 + 6},      {"F8", scan::kF1 + 7},
    {"F9", scan::kF1 + 8},      {"F10", scan::kF1 + 9},
}};

// The extended key of that name or scan code, with or without modifiers.
std::optional<Key> ExtendedNamed(std::string_view name);
std::optional<Key> ExtendedOfScan(int scan);

// The scan code of the key that types this character on the US keyboard
// (a letter of either case, a digit, '-' or '='); 0 for any other.
int ScanOfUsKey(std::uint8_t character);
// Alt with the key of that scan code, or with the key that types that
// character on the US keyboard.
std::optional<Key> AltOfScan(int scan);
std::optional<Key> AltOfUsKey(std::uint8_t character);

// A typed ASCII byte (0x00-0x7F) as the key it is.
std::optional<Key> Typed(std::uint8_t ascii);
// Ctrl with the letter 'A' to 'Z'.
std::optional<Key> CtrlLetter(char letter);

}  // namespace pc_keys
