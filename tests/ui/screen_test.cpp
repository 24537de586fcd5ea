/*
 * Runs the console's typing, pausing, leaving and drawing functions on a scripted device and
 * checks what ends up on the screen. Each test builds a Console over a ScriptedDevice, calls one
 * function or a short run of them, and then reads two places: console.Screen() for the final
 * cells, colours and cursor, and the device for shown screens, unread keys, tones and the
 * simulated clock. A prompt that its own pause wipes out can be read only from device.LastShown().
 * Leaving the program arrives as a ProgramEnd exception, which ExitCodeOf turns into a number.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include "console/cp866.h"
#include "console/endings.h"
#include "console/scripted_device.h"
#include "support/screen_text.h"

namespace {

// 52 characters, the width the CellsUtf8 calls below read. The first H and the p in the fourth
// word are Latin letters, so retyping the text in pure Cyrillic breaks the comparisons.
const std::string kEnterPrompt = "Hажмите 'Enter' для пpодолжения, 'ESC' для выхода...";

// Gives -1 when act returns normally, so expecting 0 also proves that ProgramEnd was thrown. Any
// other exception passes through and fails the test.
int ExitCodeOf(const std::function<void()>& act) {
    try {
        act();
    } catch (const ProgramEnd& end) {
        return end.exit_code;
    }
    return -1;
}

TEST(TypeOut, FlashesEachCharacterAndSettlesInCyan) {
    ScriptedDevice device;
    Console console(device);
    console.SetWindow(10, 2, 70, 23);
    console.SetBackground(4);
    TypeOut(console, "Жук"_cp866, 3);
    const TextScreen& s = console.Screen();
    // The 3 given to TypeOut is a row of the window, whose top is screen row 2: 2 + 3 - 1 = 4.
    EXPECT_EQ(CellsUtf8(s, 10, 4, 3), "Жук");
    for (int column = 10; column <= 12; ++column) {
        EXPECT_EQ(s.At(column, 4).Foreground(), 3);
        EXPECT_EQ(s.At(column, 4).Background(), 4) << "the background is not touched";
    }
    // Time is the device's own count: 160 ms for each of the three characters.
    EXPECT_EQ(device.ClockMs(), 3u * 160u);
    EXPECT_EQ(device.ShowCount(), 6u) << "every flash and every settle is seen";
    EXPECT_EQ(console.Screen().Foreground(), 3);
}

TEST(TypeOut, EmptyTextWritesNothingAndKeepsTheColour) {
    ScriptedDevice device;
    Console console(device);
    console.SetForeground(12);
    TypeOut(console, "", 1);
    // Compares the whole screen with a fresh one that differs only in its foreground, so a stray
    // cell or a switch to cyan before the first character would fail.
    EXPECT_EQ(console.Screen(), [] {
        TextScreen expected;
        expected.SetForeground(12);
        return expected;
    }());
    EXPECT_EQ(device.ClockMs(), 0u);
}

TEST(TypeOut, TextWiderThanTheWindowIsCutAtItsEdge) {
    ScriptedDevice device;
    Console console(device);
    // Five columns for eight letters: "fgh" must be dropped, not wrapped to row 2.
    console.SetWindow(1, 1, 5, 3);
    TypeOut(console, "abcdefgh", 1);
    EXPECT_EQ(RowUtf8(console.Screen(), 1), "abcde");
    EXPECT_EQ(RowUtf8(console.Screen(), 2), "") << ScreenDump(console.Screen());
}

TEST(WaitEnter, IgnoresOtherKeysAndClearsTheWindowOnEnter) {
    ScriptedDevice device(KeyScript().Type("a ").Down().Extended(28).Enter().Type("x"));
    Console console(device);
    console.SetWindow(1, 1, 80, 24);
    console.Write("old text");
    WaitEnter(console);
    // The one key left is the "x" after Enter: the wait took the five keys up to Enter and read no
    // further.
    EXPECT_EQ(device.KeysLeft(), 1u);
    EXPECT_EQ(CellsUtf8(device.LastShown(), 1, 24, 52), kEnterPrompt) << "typed on row 24";
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(RowUtf8(console.Screen(), row), "") << row;
    }
    EXPECT_EQ(console.CursorRow(), 1);
}

TEST(WaitEnter, InASmallWindowTypesOnTheCursorRow) {
    ScriptedDevice device(KeyScript().Enter());
    Console console(device);
    console.SetWindow(10, 2, 70, 23);
    console.MoveCursor(1, 18);
    WaitEnter(console);
    EXPECT_EQ(CellsUtf8(device.LastShown(), 10, 19, 52), kEnterPrompt);
}

TEST(WaitEnter, EscLeavesWithAClearedScreenAndTheBanner) {
    ScriptedDevice device(KeyScript().Esc());
    Console console(device);
    console.Write("something");
    EXPECT_EQ(ExitCodeOf([&] { WaitEnter(console); }), 0);
    EXPECT_EQ(RowUtf8(console.Screen(), 1).substr(0, 19), "Pundarvell ver 5.1 ");
    EXPECT_EQ(console.Screen().At(1, 1).Foreground(), 7);
    // The banner ends its line, so whatever is printed next starts on row 2.
    EXPECT_EQ(console.Screen().ScreenRow(), 2);
    for (int row = 2; row <= 25; ++row) {
        EXPECT_EQ(RowUtf8(console.Screen(), row), "") << row;
    }
}

TEST(Leave, WithTwoKeepsTheScreenAndTheStatusStrip) {
    ScriptedDevice device;
    Console console(device);
    StatusBar(console, "Инкогнито"_cp866);
    console.MoveCursor(1, 5);
    console.Write("code");
    // Taken before Leave, so the last check compares the strip with itself and does not depend on
    // its wording.
    const std::string strip = RowUtf8(console.Screen(), 25);
    EXPECT_EQ(ExitCodeOf([&] { Leave(console, LeaveClear::kKeepScreen); }), 0);
    EXPECT_EQ(RowUtf8(console.Screen(), 1).substr(0, 18), "Pundarvell ver 5.1");
    EXPECT_EQ(RowUtf8(console.Screen(), 5), "code");
    EXPECT_EQ(RowUtf8(console.Screen(), 25), strip);
}

struct StatusCase {
    std::string name;
    std::string strip_text;  // the 48 columns after the title
};

TEST(StatusBar, StripFillsColumnsOneTo79WhateverTheName) {
    // The fixed words take 30 of the 48 columns, which leaves 18 for the name: nine letters are
    // padded with nine blanks, 18 fit exactly and 30 are cut to 18.
    const StatusCase cases[] = {
        {"Инкогнито", "Pundarvell team  GeekCode for Инкогнито         "},
        {std::string(18, 'n'), "Pundarvell team  GeekCode for " + std::string(18, 'n')},
        {std::string(30, 'n'), "Pundarvell team  GeekCode for " + std::string(18, 'n')},
    };
    for (const StatusCase& c : cases) {
        ScriptedDevice device;
        Console console(device);
        StatusBar(console, cp866::FromUtf8(c.name));
        const TextScreen& s = console.Screen();
        EXPECT_EQ(CellsUtf8(s, 1, 25, 31), " P u n d a r v e l l [encoder] ");
        EXPECT_EQ(CellsUtf8(s, 32, 25, 48), c.strip_text) << c.name;
        EXPECT_EQ(s.At(79, 25).Background(), 3) << c.name;
        EXPECT_EQ(s.At(80, 25).Background(), 0) << c.name << ": column 80 keeps what it showed";
        // The window stops at row 24, which keeps later output and scrolling off the strip.
        EXPECT_EQ(s.Window(), (WindowRect{1, 1, 80, 24}));
        EXPECT_EQ(s.Foreground(), 13);
        EXPECT_EQ(s.Background(), 0);
        EXPECT_EQ(s.CursorRow(), 1);
    }
}

TEST(ShowCode, WritesLabelAndTheRowWithoutClearing) {
    ScriptedDevice device;
    Console console(device);
    ShowCode(console, " G a33"_cp866, 1);
    // The second code is shorter on purpose: its three characters cover " G " and leave "a33" from
    // the first call. Code row n lands on screen row 18 + n.
    ShowCode(console, " Gx"_cp866, 1);
    ShowCode(console, "", 2);
    const TextScreen& s = console.Screen();
    EXPECT_EQ(RowUtf8(s, 18), "Ваш Geek-код:");
    EXPECT_EQ(s.At(1, 18).Foreground(), 10);
    EXPECT_EQ(RowUtf8(s, 19), " Gxa33") << "written over what the row showed";
    EXPECT_EQ(s.At(2, 19).Foreground(), 14);
    EXPECT_EQ(RowUtf8(s, 20), "");
}

TEST(ShowOption, WritesTextCodeInParenthesesAndALineEnd) {
    ScriptedDevice device;
    Console console(device);
    ShowOption(console, "Наука"_cp866, "S");
    ShowOption(console, "", "");
    EXPECT_EQ(CellsUtf8(console.Screen(), 1, 1, 10), "Наука (S) ");
    EXPECT_EQ(CellsUtf8(console.Screen(), 1, 2, 4), " () ");
    EXPECT_EQ(console.CursorRow(), 3);
}

TEST(Beep, SoundsOneHundredHertzForOneSecond) {
    ScriptedDevice device;
    Console console(device);
    Beep(console);
    // Must be fatal, because the next lines index the first tone.
    ASSERT_EQ(device.Tones().size(), 1u);
    EXPECT_EQ(device.Tones()[0].hertz, 100u);
    EXPECT_EQ(device.Tones()[0].stop_ms - device.Tones()[0].start_ms, 1000u);
}

}  // namespace
