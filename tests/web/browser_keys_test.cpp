// Browser key presses become the PC keys the terminal edition's key decoder
// gives for the same keys.

#include "web/browser_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/key_codes.h"

namespace {

struct Case {
    BrowserKey pressed;
    std::optional<Key> expected;
};

std::string Describe(const BrowserKey& pressed) {
    return "key '" + std::string(pressed.key) + "' code '" + std::string(pressed.code) + "'" +
           (pressed.ctrl ? " +Ctrl" : "") + (pressed.alt ? " +Alt" : "");
}

constexpr Key Extended(std::uint8_t scan) {
    return Key{0, scan};
}

TEST(BrowserKeysTest, KeysBecomeTheTerminalEditionsCodes) {
    const Case cases[] = {
        {{"ArrowUp", "ArrowUp"}, Extended(scan::kUp)},
        {{"ArrowDown", "ArrowDown"}, Extended(scan::kDown)},
        {{"ArrowLeft", "ArrowLeft"}, Extended(scan::kLeft)},
        {{"ArrowRight", "ArrowRight"}, Extended(scan::kRight)},
        {{"Home", "Home"}, Extended(scan::kHome)},
        {{"End", "End"}, Extended(scan::kEnd)},
        {{"PageUp", "PageUp"}, Extended(scan::kPageUp)},
        {{"PageDown", "PageDown"}, Extended(scan::kPageDown)},
        {{"Insert", "Insert"}, Extended(scan::kInsert)},
        {{"Delete", "Delete"}, Extended(scan::kDelete)},
        {{"F1", "F1"}, Extended(59)},
        {{"F10", "F10"}, Extended(68)},
        {{"F11", "F11"}, std::nullopt},
        {{"Enter", "Enter"}, Key{keys::kEnter, 0}},
        {{"Enter", "NumpadEnter"}, Key{keys::kEnter, 0}},
        {{"Escape", "Escape"}, Key{keys::kEsc, 0}},
        {{"Backspace", "Backspace"}, Key{keys::kBackspace, 0}},
        {{"Tab", "Tab"}, Key{'\t', 0}},
        {{" ", "Space"}, Key{' ', 0}},
        {{"a", "KeyA"}, Key{'a', 0}},
        {{"H", "KeyH"}, Key{'H', 0}},
        {{"7", "Digit7"}, Key{'7', 0}},
        {{"ф", "KeyA"}, Key{0xE4, 0}},
        {{"Я", "KeyZ"}, Key{0x9F, 0}},
        {{"ё", "Backquote"}, Key{0xF1, 0}},
        {{"№", "Digit3"}, Key{0xFC, 0}},
        {{"€", "KeyE"}, std::nullopt},
        {{"é", "Digit2"}, std::nullopt},
        {{"ab", "KeyA"}, std::nullopt},
        {{"Shift", "ShiftLeft"}, std::nullopt},
        {{"Dead", "Quote"}, std::nullopt},
        {{"Unidentified", ""}, std::nullopt},
        {{"", ""}, std::nullopt},
        // Ctrl with a letter gives its control code by the physical key,
        // whatever the layout; Ctrl-C is the break the console acts on.
        {{"c", "KeyC", true}, Key{keys::kCtrlBreak, 0}},
        {{"с", "KeyC", true}, Key{keys::kCtrlBreak, 0}},
        {{"a", "KeyA", true}, Key{keys::kCtrlA, 0}},
        {{"s", "KeyS", true}, Key{keys::kCtrlS, 0}},
        {{"z", "KeyZ", true}, Key{26, 0}},
        {{"j", "KeyJ", true}, Key{keys::kEnter, 0}},
        {{"[", "BracketLeft", true}, Key{keys::kEsc, 0}},
        {{"\\", "Backslash", true}, Key{28, 0}},
        {{"1", "Digit1", true}, std::nullopt},
        {{"ArrowUp", "ArrowUp", true}, Extended(scan::kUp)},
        {{"F12", "F12", true}, std::nullopt},
        // Alt with a letter key gives 0 and the key's scan code, by its
        // place on the keyboard, and with a key of the digit row the PC's
        // code for it; with another character it is dropped, as the decoder
        // drops ESC and the character; extended keys keep theirs.
        {{"x", "KeyX", false, true}, Extended(45)},
        {{"Q", "KeyQ", false, true}, Extended(16)},
        {{"ф", "KeyA", false, true}, Extended(30)},
        {{"1", "Digit1", false, true}, Extended(120)},
        {{"!", "Digit1", false, true}, Extended(120)},
        {{"=", "Equal", false, true}, Extended(131)},
        {{",", "Comma", false, true}, std::nullopt},
        {{"Enter", "Enter", false, true}, std::nullopt},
        {{"ArrowDown", "ArrowDown", false, true}, Extended(scan::kDown)},
        // AltGr is Ctrl and Alt with the character it makes.
        {{"@", "KeyQ", true, true}, Key{'@', 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PcKey(c.pressed), c.expected) << Describe(c.pressed);
    }
}

}  // namespace
