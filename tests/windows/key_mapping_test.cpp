/*
 * Feeds single console key events to MapKeyEvent and compares the answer with the PC key expected,
 * or with no key at all. The cases stand in one table, with Ext and Char building the two forms a
 * PC key takes: a scan code behind a zero, or a character code with no scan code. One loop runs
 * the table, and both sides are turned into text before they are compared, so a failure shows
 * readable numbers. The rows are independent of each other, so their order is free.
 */
#include "windows/key_mapping.h"

#include <gtest/gtest.h>

#include <string>

#include "console/key_codes.h"

namespace {

using namespace key_state;

// The event's first field is true for a press and false for a release. An empty expected means the
// event must give no key, which differs from a Key of zeros.
struct KeyCase {
    const char* name;
    ConsoleKeyEvent event;
    std::optional<Key> expected;
};

// Windows numbers a letter key by its capital's ASCII code, so 'A' stands for the key in either
// case; the event's character tells "a" from "A".
constexpr std::uint16_t kVkA = 'A', kVkRight = 0x27, kVkAlt = 0x12, kVkShift = 0x10;

// Takes an int and casts it, since braces would refuse to narrow an int variable to the byte that
// Key holds.
Key Ext(int scan) {
    return Key{0, static_cast<std::uint8_t>(scan)};
}

// The scan code is 0 even when the event had one: "a" arrives with scan code 30 and is expected as
// 97,0, while Alt-A with the same scan code is expected as 0,30.
Key Char(int code) {
    return Key{static_cast<std::uint8_t>(code), 0};
}

// The events as the console gives them (virtual key, scan code, character,
// modifiers), and the PC key each one is on DOS.
const KeyCase kCases[] = {
    {"letter", {true, kVkA, 30, u'a', 0}, Char('a')},
    {"Cyrillic letter", {true, 0, 0, u'Ж', 0}, Char(0x86)},
    {"character CP866 lacks", {true, 0, 0, u'€', 0}, std::nullopt},
    {"Enter", {true, 0x0D, 28, u'\r', 0}, Char(keys::kEnter)},
    {"Backspace", {true, 0x08, 14, u'\b', 0}, Char(keys::kBackspace)},
    {"Esc with its character", {true, 0x1B, 1, 27, 0}, Char(keys::kEsc)},
    {"Esc without a character (wine)", {true, 0x1B, 1, 0, 0}, Char(keys::kEsc)},
    {"Ctrl-A", {true, kVkA, 30, 1, kLeftCtrl}, Char(keys::kCtrlA)},
    {"Ctrl-C", {true, 'C', 46, 3, kRightCtrl}, Char(keys::kCtrlBreak)},
    {"Down", {true, 0x28, 80, 0, 0}, Ext(scan::kDown)},
    {"Up with Shift", {true, 0x26, 72, 0, kShift}, Ext(scan::kUp)},
    {"Ctrl-Right moves as Right does",
     {true, kVkRight, 77, 0, kLeftCtrl | kEnhanced},
     Ext(scan::kRight)},
    {"Ctrl-Home", {true, 0x24, 71, 0, kRightCtrl | kEnhanced}, Ext(scan::kHome)},
    {"Alt-Down", {true, 0x28, 80, 0, kLeftAlt | kEnhanced}, Ext(scan::kDown)},
    {"the keypad's 2 with Alt, a digit of a character code",
     {true, 0x28, 80, 0, kLeftAlt},
     std::nullopt},
    {"Delete", {true, 0x2E, 83, 0, 0}, Ext(scan::kDelete)},
    {"keypad 8 with NumLock", {true, 0x68, 72, u'8', 0}, Char('8')},
    {"F1", {true, 0x70, 59, 0, 0}, Ext(scan::kF1)},
    {"F10", {true, 0x79, 68, 0, 0}, Ext(68)},
    {"Shift-F1", {true, 0x70, 59, 0, kShift}, Ext(scan::kF1)},
    {"Alt-F1", {true, 0x70, 59, 0, kLeftAlt}, Ext(scan::kF1)},
    {"F12, which the PC's keyboard services never give", {true, 0x7B, 88, 0, 0}, std::nullopt},
    {"Ctrl-Enter, a line feed", {true, 0x0D, 28, u'\n', kLeftCtrl}, Char(keys::kEnter)},
    {"Alt-A", {true, kVkA, 30, u'a', kLeftAlt}, Ext(30)},
    {"Alt-M", {true, 'M', 50, u'm', kRightAlt}, Ext(50)},
    {"Alt-1", {true, '1', 2, u'1', kLeftAlt}, Ext(120)},
    {"AltGr types its character", {true, 'Q', 16, u'@', kRightAlt | kLeftCtrl}, Char('@')},
    {"Alt alone", {true, kVkAlt, 56, 0, kLeftAlt}, std::nullopt},
    {"Shift alone", {true, kVkShift, 42, 0, kShift}, std::nullopt},
    {"a key of no PC meaning (wine's unknown sequence)", {true, 0, 0, 0, 0}, std::nullopt},
    {"release", {false, kVkA, 30, u'a', 0}, std::nullopt},
    {"Alt released after a keypad code", {false, kVkAlt, 56, u'Ж', 0}, Char(0x86)},
};

// Gives "0,80" for Ext(80) and "97,0" for Char('a'). std::to_string takes the bytes as integers,
// so control codes come out as digits.
std::string Describe(const std::optional<Key>& key) {
    return key ? std::to_string(key->code) + "," + std::to_string(key->scan) : "nothing";
}

// Two rows go against the simple rule: Alt-1 expects 120, not its event's scan code 2, and
// releasing Alt gives a key when the event carries a character, though a release otherwise gives
// none.
TEST(KeyMapping, GivesThePcKeyOfEachConsoleEvent) {
    for (const KeyCase& c : kCases) {
        EXPECT_EQ(Describe(MapKeyEvent(c.event)), Describe(c.expected)) << c.name;
    }
}

}  // namespace
