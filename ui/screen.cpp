/*
 * Draws the dialogue's shared screen parts and handles its pauses and exit, all through the
 * Console the caller passes in. The current window and colours live there and outlast a call, so
 * what one routine leaves set governs the next output. StatusBar ends on the working window that
 * WaitEnter later types into and clears; ESC at that pause goes to Leave, which does not return.
 */
#include "ui/screen.h"

#include "console/colours.h"
#include "console/cp866.h"
#include "console/endings.h"
#include "console/key_codes.h"

namespace {

using namespace colour;

// The program's own words, as the title's "Ver 5.1 - 09 Dec 99": they stay
// whatever the release's version is.
constexpr std::string_view kBanner =
    "Pundarvell ver 5.1 (c) команда Pundarvell, свободная программа"_cp866;
constexpr std::string_view kEnterPrompt =
    "Hажмите 'Enter' для пpодолжения, 'ESC' для выхода..."_cp866;
constexpr std::string_view kStatusTitle = " P u n d a r v e l l [encoder] ";
constexpr std::size_t kStatusTextWidth = 48;
static_assert(kEnterPrompt.size() == 52);
static_assert(kStatusTitle.size() == 31);
static_assert(kBanner.size() < 80, "the banner stays on the top row");

struct HelpPiece {
    std::string_view text;
    int colour;
};

// The pieces add up to 67 columns, so the line fits on row 24 without wrapping.
constexpr HelpPiece kKeyHelp[] = {
    {"Hажмите "_cp866, kLightMagenta},           {"Space", kYellow},
    {" для отметки, "_cp866, kLightMagenta},     {"Enter", kLightGreen},
    {" для пpодолжения, "_cp866, kLightMagenta}, {"ESC", kLightRed},
    {" для выхода..."_cp866, kLightMagenta},
};

}  // namespace

void Leave(Console& console, LeaveClear clear) {
    // Widened before the clear, which reaches only the current window: the status strip on row 25
    // lies outside the working one.
    console.SetWindow(1, 1, 80, 25);
    console.SetForeground(kLightGrey);
    console.SetBackground(kBlack);
    if (clear == LeaveClear::kClearScreen) {
        console.ClearWindow();
    }
    console.WriteLine(kBanner);
    EndProgram(0);
}

// A character whose column lies beyond the window's right edge is left out:
// the cursor cannot be placed there, and writing it where the cursor happens
// to stand would garble the row below.
void TypeOut(Console& console, std::string_view text, int row) {
    const int width = console.Screen().Window().Width();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        if (column > width) {
            break;
        }
        console.MoveCursor(column, row);
        console.SetForeground(kLightCyan);
        console.Write(text[i]);
        console.WaitMs(80);
        console.MoveCursor(column, row);
        console.SetForeground(kCyan);
        console.Write(text[i]);
        console.WaitMs(80);
    }
}

void WaitEnter(Console& console) {
    console.MoveCursor(1, 24);
    // The row is read back from the console, so the prompt follows the cursor's real row. In an
    // 80-column window its 52 characters take 52 x 160 ms, 8.32 seconds, before a key is read.
    TypeOut(console, kEnterPrompt, console.CursorRow());
    for (;;) {
        const std::uint8_t key = console.GetKey();
        if (key == keys::kEsc) {
            Leave(console, LeaveClear::kClearScreen);
        }
        if (key == keys::kEnter) {
            break;
        }
    }
    console.WriteLine();
    console.ClearWindow();
}

// The name part of the strip is cut to its 48 columns, so that the strip
// always ends in column 79 and the one-row window never scrolls.
void StatusBar(Console& console, std::string_view name) {
    console.SetWindow(1, 25, 80, 25);
    console.SetBackground(kLightCyan);
    console.SetForeground(kLightRed);
    console.Write(kStatusTitle);
    console.SetForeground(kLightGreen);
    // The mark's 16 characters and the label's 14 leave 18 for the name: a longer one loses its
    // tail, a shorter one is padded so that the coloured strip keeps its width.
    DosString<kStatusTextWidth> text(kMakerMark);
    text.Append(" GeekCode for ");
    text.Append(name);
    while (text.Length() < kStatusTextWidth) {
        text.Append(' ');
    }
    console.Write(text);

    console.SetWindow(1, 24, 80, 24);
    console.SetBackground(kBlack);
    for (const HelpPiece& piece : kKeyHelp) {
        console.SetForeground(piece.colour);
        console.Write(piece.text);
    }
    // Row 25 stays out of the working window, so clearing that window spares the strip; the help
    // on row 24 lies inside and goes with it.
    console.SetWindow(1, 1, 80, 24);
}

void ShowOption(Console& console, std::string_view text, std::string_view code) {
    console.Write(text);
    console.Write(" (");
    console.Write(code);
    console.WriteLine(") ");
}

void ShowCode(Console& console, std::string_view text, int row) {
    console.SetWindow(1, 18, 80, 18);
    console.SetForeground(kLightGreen);
    console.Write("Ваш Geek-код: "_cp866);
    console.SetWindow(1, 19, 80, 25);
    console.SetForeground(kYellow);
    console.MoveCursor(1, row);
    console.Write(text);
    // The code itself is written on whatever background the caller set; black applies only to what
    // follows.
    console.SetBackground(kBlack);
}

void Beep(Console& console) {
    console.ToneOn(100);
    console.WaitMs(1000);
    console.ToneOff();
}

void HideCursor(Console& console) {
    console.SetCursorShape(0x20, 0, true);
}

// Sets a fixed shape: the one in use before HideCursor is not remembered.
void RestoreCursor(Console& console) {
    console.SetCursorShape(16, 14, false);
}
