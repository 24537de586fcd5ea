/*
 * Checks the animated title and the introductory text by running each to its end on a scripted
 * device. Splash types the title and version, pauses for a key and then draws the status strip, so
 * the test reads the paused picture from device.LastShown() and the final one from the console.
 * Intro reads no key and leaves its text in the window, where line lengths, position and colour
 * are checked. The device's simulated clock confirms the typing speeds in both.
 */
#include "ui/title_screen.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "console/endings.h"
#include "console/scripted_device.h"
#include "support/screen_text.h"
#include "ui/screen.h"

namespace {

// device has to stay declared before console: members are built in declaration order, and console
// is built from device.
struct Harness {
    explicit Harness(const KeyScript& keys) : device(keys), console(device) {}
    ScriptedDevice device;
    Console console;
};

// Row text of a window, trailing blanks removed, as CP866 bytes.
std::string Trimmed(const TextScreen& screen, int row, int first_column, int last_column) {
    // Columns count from 1 and both ends are included: 10 to 70 becomes offset 9 and length 61.
    std::string text =
        screen.RowText(row).substr(static_cast<std::size_t>(first_column - 1),
                                   static_cast<std::size_t>(last_column - first_column + 1));
    // On an all-blank row the search returns npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TEST(Splash, AnimatesThenWaitsForEnter) {
    Harness h(KeyScript().Enter());
    h.console.SetWindow(10, 2, 70, 23);
    Splash(h.console);

    // The screen at the pause, before Enter cleared the working window.
    const TextScreen& paused = h.device.LastShown();
    EXPECT_EQ(CellsUtf8(paused, 22, 8, 36), "P u n d a r v e l l   E n c o d e r ")
        << ScreenDump(paused);
    EXPECT_EQ(paused.At(22, 8).attribute, 10);
    // The title's 35 characters start at column 22, so its last letter is at 22 + 35 - 1 = 56; the
    // 36th cell read above is the blank after it.
    EXPECT_EQ(paused.At(56, 8).attribute, 10);
    EXPECT_EQ(CellsUtf8(paused, 27, 9, 21), " Ver 5.1 - 09 Dec 99 ") << ScreenDump(paused);
    // Only the 19 visible characters are checked for colour; columns 27 and 47 are the blanks
    // around them.
    for (int column = 28; column <= 46; ++column) {
        EXPECT_EQ(paused.At(column, 9).attribute, 12) << "column " << column;
    }
    EXPECT_EQ(RowUtf8(paused, 24), "Hажмите 'Enter' для пpодолжения, 'ESC' для выхода...")
        << ScreenDump(paused);

    const TextScreen& screen = h.console.Screen();
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(RowUtf8(screen, row), "") << "row " << row << ScreenDump(screen);
    }
    const std::string strip = " P u n d a r v e l l  [encoder]: " + std::string(kMakerMark);
    // The padding counts bytes as columns, which holds only while kMakerMark is plain ASCII and
    // the strip is no longer than 80.
    EXPECT_EQ(CellsUtf8(screen, 1, 25, 80), strip + std::string(80 - strip.size(), ' '))
        << ScreenDump(screen);
    for (int column = 1; column <= 80; ++column) {
        // Columns 1 to 31 end with the closing bracket of "[encoder]"; the colour changes from the
        // colon in column 32 on, and column 80 keeps the default 0x07.
        const int attribute = column <= 31 ? 0x3C : column <= 79 ? 0x3A : 0x07;
        EXPECT_EQ(screen.At(column, 25).attribute, attribute) << "column " << column;
    }
    EXPECT_EQ(screen.Window(), (WindowRect{1, 1, 80, 24}));
    // 35 title characters at 300 ms, 19 version characters at 100 + 100 and
    // at 200 + 70 ms, the 52-character prompt at 160 ms.
    EXPECT_EQ(h.device.ClockMs(), 10500u + 3800u + 5130u + 8320u);
}

TEST(Splash, EscAtThePauseLeaves) {
    Harness h(KeyScript().Esc());
    try {
        Splash(h.console);
        // Reached only if Splash returns. FAIL also leaves the test, so the screen checks below
        // run only after a ProgramEnd.
        FAIL() << "ESC returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exit_code, 0);
    }
    const TextScreen& screen = h.console.Screen();
    // rfind with position 0 can match only at the start of the row, so this is a prefix test.
    EXPECT_EQ(RowUtf8(screen, 1).rfind("Pundarvell ver 5.1 ", 0), 0u) << ScreenDump(screen);
    EXPECT_EQ(RowUtf8(screen, 25), "") << ScreenDump(screen);
}

TEST(Intro, TypesThirteenLinesIntoTheStartupWindow) {
    Harness h{KeyScript()};  // reads no key: any read would run out of script
    h.console.SetWindow(10, 2, 70, 23);
    Intro(h.console);
    const TextScreen& screen = h.console.Screen();

    EXPECT_EQ(cp866::ToUtf8(Trimmed(screen, 2, 10, 70)),
              " Эта пpогpамма поможет написать Ваш собственный Geek-код!")
        << ScreenDump(screen);
    EXPECT_EQ(cp866::ToUtf8(Trimmed(screen, 11, 10, 70)),
              "пpавляйте на любой из пpедложенных адpесов:")
        << ScreenDump(screen);
    // Lengths in characters. Trimmed returns CP866, one byte per character; in UTF-8 each Cyrillic
    // letter would count twice.
    const std::size_t lengths[] = {57, 58, 58, 43, 58, 57, 44, 58, 58, 43, 15, 15, 15};
    for (int line = 1; line <= 13; ++line) {
        // The window starts on screen row 2, so line n is on row n + 1.
        EXPECT_EQ(Trimmed(screen, line + 1, 10, 70).size(), lengths[line - 1])
            << "line " << line << ScreenDump(screen);
    }
    const std::regex fido_point(R"(\d+:\d+/\d+\.\d+)");
    std::set<std::string> addresses;
    for (int row = 12; row <= 14; ++row) {
        const std::string address = Trimmed(screen, row, 10, 70);
        EXPECT_TRUE(std::regex_match(address, fido_point)) << address;
        addresses.insert(address);
    }
    EXPECT_EQ(addresses.size(), 3u);

    for (int row = 1; row <= TextScreen::kRows; ++row) {
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            const Cell& cell = screen.At(column, row);
            const bool inside = row >= 2 && row <= 14 && column >= 10 && column <= 70;
            // Blanks are skipped, so this proves that no glyph lies outside the text area and that
            // each glyph is cyan on black.
            if (cell.character != ' ') {
                EXPECT_TRUE(inside && cell.attribute == 3)
                    << "column " << column << ", row " << row << ScreenDump(screen);
            }
        }
    }
    EXPECT_EQ(screen.CursorColumn(), 1);
    // Relative to the window: the line after the thirteenth, which is screen row 15.
    EXPECT_EQ(screen.CursorRow(), 14);
    // The line lengths above add up to 579 characters at 160 ms each.
    EXPECT_EQ(h.device.ClockMs(), 579u * 160u);
}

}  // namespace
