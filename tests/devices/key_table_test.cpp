// One table of PC keys that the three devices' mappings follow: each row is
// a key with modifiers, what it must become, and the raw form each device
// reads for it (the bytes xterm sends, the console's key event, the
// browser's key event). Where a device cannot be given the key as the
// others are, the row says so in its exceptions.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "terminal/key_decoder.h"
#include "web/browser_keys.h"
#include "windows/key_mapping.h"

namespace {

using namespace key_state;

struct Held {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// A key by its forms: xterm's sequence without modifiers and with them
// (where %d stands for the modifier parameter), the console's virtual key
// and scan code, the browser's key name and physical code.
struct Forms {
    const char* name;
    std::string xterm;
    std::string xterm_modified;  // empty: xterm sends the plain form
    std::uint16_t virtual_key;
    std::uint16_t scan;
    std::string browser_key;
    std::string browser_code;
};

// How a device gets a key that another device does not get as the rest do.
struct Exception {
    enum Device { kTerminal, kWindows, kWeb } device;
    std::optional<Key> becomes;
    const char* why;
};

struct Row {
    Forms key;
    Held held;
    char16_t character;  // what the console's event carries
    std::optional<Key> becomes;
    std::vector<Exception> exceptions = {};
};

Key Ext(int scan) {
    return Key{0, static_cast<std::uint8_t>(scan)};
}

Key Char(int code) {
    return Key{static_cast<std::uint8_t>(code), 0};
}

// The cursor block and F1-F12, as xterm and a PC keyboard give them.
const Forms kUp{"Up", "\x1b[A", "\x1b[1;%dA", 0x26, 72, "ArrowUp", "ArrowUp"};
const Forms kDown{"Down", "\x1bOB", "\x1b[1;%dB", 0x28, 80, "ArrowDown", "ArrowDown"};
const Forms kLeft{"Left", "\x1b[D", "\x1b[1;%dD", 0x25, 75, "ArrowLeft", "ArrowLeft"};
const Forms kRight{"Right", "\x1b[C", "\x1b[1;%dC", 0x27, 77, "ArrowRight", "ArrowRight"};
const Forms kHome{"Home", "\x1b[H", "\x1b[1;%dH", 0x24, 71, "Home", "Home"};
const Forms kEnd{"End", "\x1b[F", "\x1b[1;%dF", 0x23, 79, "End", "End"};
const Forms kPageUp{"PageUp", "\x1b[5~", "\x1b[5;%d~", 0x21, 73, "PageUp", "PageUp"};
const Forms kPageDown{"PageDown", "\x1b[6~", "\x1b[6;%d~", 0x22, 81, "PageDown", "PageDown"};
const Forms kInsert{"Insert", "\x1b[2~", "\x1b[2;%d~", 0x2D, 82, "Insert", "Insert"};
const Forms kDelete{"Delete", "\x1b[3~", "\x1b[3;%d~", 0x2E, 83, "Delete", "Delete"};
const Forms kF1{"F1", "\x1bOP", "\x1b[1;%dP", 0x70, 59, "F1", "F1"};
const Forms kF4{"F4", "\x1bOS", "\x1b[1;%dS", 0x73, 62, "F4", "F4"};
const Forms kF5{"F5", "\x1b[15~", "\x1b[15;%d~", 0x74, 63, "F5", "F5"};
const Forms kF10{"F10", "\x1b[21~", "\x1b[21;%d~", 0x79, 68, "F10", "F10"};
const Forms kF11{"F11", "\x1b[23~", "\x1b[23;%d~", 0x7A, 87, "F11", "F11"};
const Forms kF12{"F12", "\x1b[24~", "\x1b[24;%d~", 0x7B, 88, "F12", "F12"};

// Keys that type a character, by their US places.
Forms Typing(const char* name, std::string bytes, std::uint16_t virtual_key, std::uint16_t scan,
             std::string browser_key, std::string browser_code) {
    return Forms{name,
                 std::move(bytes),
                 "",
                 virtual_key,
                 scan,
                 std::move(browser_key),
                 std::move(browser_code)};
}

const Held kPlain{};
const Held kWithShift{true, false, false};
const Held kWithCtrl{false, true, false};
const Held kWithAlt{false, false, true};
const Held kWithCtrlShift{true, true, false};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    // The cursor block and F1-F10 are their extended keys with any
    // modifier; F11 and F12 are no key with any.
    const std::pair<Forms, std::optional<Key>> extended[] = {
        {kUp, Ext(72)},     {kDown, Ext(80)},   {kLeft, Ext(75)},     {kRight, Ext(77)},
        {kHome, Ext(71)},   {kEnd, Ext(79)},    {kPageUp, Ext(73)},   {kPageDown, Ext(81)},
        {kInsert, Ext(82)}, {kDelete, Ext(83)}, {kF1, Ext(59)},       {kF4, Ext(62)},
        {kF5, Ext(63)},     {kF10, Ext(68)},    {kF11, std::nullopt}, {kF12, std::nullopt},
    };
    for (const auto& [forms, becomes] : extended) {
        for (const Held& held : {kPlain, kWithShift, kWithCtrl, kWithAlt, kWithCtrlShift}) {
            rows.push_back(Row{forms, held, 0, becomes});
        }
    }
    // Alt with a letter or a key of the digit row: 0 and the PC's code.
    const Forms a = Typing("A", "a", 'A', 30, "a", "KeyA");
    const Forms m = Typing("M", "m", 'M', 50, "m", "KeyM");
    const Forms o = Typing("O", "o", 'O', 24, "o", "KeyO");
    const Forms p = Typing("P", "p", 'P', 25, "p", "KeyP");
    const Forms q = Typing("Q", "q", 'Q', 16, "q", "KeyQ");
    const Forms z = Typing("Z", "z", 'Z', 44, "z", "KeyZ");
    const Forms one = Typing("1", "1", '1', 2, "1", "Digit1");
    const Forms zero = Typing("0", "0", '0', 11, "0", "Digit0");
    const Forms minus = Typing("-", "-", 0xBD, 12, "-", "Minus");
    const Forms equal = Typing("=", "=", 0xBB, 13, "=", "Equal");
    const Forms comma = Typing(",", ",", 0xBC, 51, ",", "Comma");
    const Forms enter = Typing("Enter", "\r", 0x0D, 28, "Enter", "Enter");
    const Forms escape = Typing("Esc", "\x1b", 0x1B, 1, "Escape", "Escape");
    const Forms backspace = Typing("Backspace", "\x7f", 0x08, 14, "Backspace", "Backspace");
    for (const auto& [forms, character, code] :
         std::vector<std::tuple<Forms, char16_t, int>>{{a, u'a', 30},
                                                       {m, u'm', 50},
                                                       {o, u'o', 24},
                                                       {p, u'p', 25},
                                                       {q, u'q', 16},
                                                       {z, u'z', 44},
                                                       {one, u'1', 120},
                                                       {zero, u'0', 129},
                                                       {minus, u'-', 130},
                                                       {equal, u'=', 131}}) {
        rows.push_back(Row{forms, kWithAlt, character, Ext(code)});
    }
    rows.push_back(Row{comma, kWithAlt, u',', std::nullopt});
    rows.push_back(Row{enter, kWithAlt, u'\r', std::nullopt});
    rows.push_back(Row{backspace, kWithAlt, u'\b', std::nullopt});
    // Ctrl with a letter is its control code; Ctrl-J, a line feed, is Enter.
    const Forms c = Typing("C", "\x03", 'C', 46, "c", "KeyC");
    const Forms j = Typing("J", "\n", 'J', 36, "j", "KeyJ");
    const Forms ctrl_a = Typing("A", "\x01", 'A', 30, "a", "KeyA");
    const Forms ctrl_z = Typing("Z", "\x1a", 'Z', 44, "z", "KeyZ");
    rows.push_back(Row{c, kWithCtrl, 3, Char(3)});
    rows.push_back(Row{j, kWithCtrl, u'\n', Char(13)});
    rows.push_back(Row{ctrl_a, kWithCtrl, 1, Char(1)});
    rows.push_back(Row{ctrl_z, kWithCtrl, 26, Char(26)});
    // A terminal is sent the digit itself for Ctrl with a digit.
    rows.push_back(Row{one,
                       kWithCtrl,
                       0,
                       std::nullopt,
                       {{Exception::kTerminal, Char('1'), "xterm sends the digit for Ctrl-1"}}});
    // The keys that type controls, plain; Ctrl-Enter is a line feed.
    rows.push_back(Row{enter, kPlain, u'\r', Char(13)});
    rows.push_back(
        Row{Typing("Enter", "\n", 0x0D, 28, "Enter", "Enter"), kWithCtrl, u'\n', Char(13)});
    rows.push_back(Row{escape, kPlain, 27, Char(27)});
    rows.push_back(Row{backspace, kPlain, u'\b', Char(8)});
    rows.push_back(Row{a, kPlain, u'a', Char('a')});
    return rows;
}

std::string Describe(const std::optional<Key>& key) {
    return key ? std::to_string(key->code) + "," + std::to_string(key->scan) : "nothing";
}

std::string Describe(const Row& row) {
    std::string held = row.held.shift ? "Shift-" : "";
    held += row.held.ctrl ? "Ctrl-" : "";
    held += row.held.alt ? "Alt-" : "";
    return held + row.key.name;
}

// xterm's modifier parameter: 1 and a bit each for Shift, Alt and Ctrl.
int ModifierParameter(const Held& held) {
    return 1 + (held.shift ? 1 : 0) + (held.alt ? 2 : 0) + (held.ctrl ? 4 : 0);
}

std::string XtermBytes(const Row& row) {
    const bool modified = row.held.shift || row.held.ctrl || row.held.alt;
    if (!row.key.xterm_modified.empty() && modified) {
        std::string bytes = row.key.xterm_modified;
        bytes.replace(bytes.find("%d"), 2, std::to_string(ModifierParameter(row.held)));
        return bytes;
    }
    // Alt sends ESC in front of the key's bytes.
    return (row.held.alt ? "\x1b" : "") + row.key.xterm;
}

std::optional<Key> OnTerminal(const Row& row) {
    KeyDecoder decoder;
    decoder.Feed(XtermBytes(row));
    decoder.Silence();
    std::vector<Key> keys;
    while (decoder.HasKey()) {
        keys.push_back(decoder.PopKey());
    }
    EXPECT_LE(keys.size(), 1u) << Describe(row) << " gives more than one key at the terminal";
    return keys.empty() ? std::nullopt : std::optional<Key>(keys.front());
}

std::optional<Key> OnWindows(const Row& row) {
    // The cursor block's grey keys, not the keypad's.
    const bool grey = row.key.scan >= 71 && row.key.scan <= 83;
    const std::uint32_t modifiers = (row.held.shift ? kShift : 0) |
                                    (row.held.ctrl ? kLeftCtrl : 0) |
                                    (row.held.alt ? kLeftAlt : 0) | (grey ? kEnhanced : 0);
    return MapKeyEvent(
        ConsoleKeyEvent{true, row.key.virtual_key, row.key.scan, row.character, modifiers});
}

std::optional<Key> OnWeb(const Row& row) {
    return PcKey(
        BrowserKey{row.key.browser_key, row.key.browser_code, row.held.ctrl, row.held.alt});
}

std::optional<Key> Expected(const Row& row, Exception::Device device) {
    for (const Exception& exception : row.exceptions) {
        if (exception.device == device) {
            return exception.becomes;
        }
    }
    return row.becomes;
}

TEST(KeyTable, EveryDeviceGivesThePcKeyOfTheTable) {
    for (const Row& row : Rows()) {
        EXPECT_EQ(Describe(OnTerminal(row)), Describe(Expected(row, Exception::kTerminal)))
            << Describe(row) << " at the terminal";
        EXPECT_EQ(Describe(OnWindows(row)), Describe(Expected(row, Exception::kWindows)))
            << Describe(row) << " in the Windows console";
        EXPECT_EQ(Describe(OnWeb(row)), Describe(Expected(row, Exception::kWeb)))
            << Describe(row) << " in the page";
    }
}

}  // namespace
