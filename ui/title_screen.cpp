/*
 * Plays the start of the program: Splash draws the strip, types the title, animates the version
 * text and waits for Enter, and Intro types the help text line by line. The animation is plain
 * blocking waits between writes, so no key is read before the closing pause. The strip comes first
 * because it needs a window of its own on row 25; the steps after it work in rows 1 to 24.
 */
#include "ui/title_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/cp866.h"
#include "ui/screen.h"

namespace {

using namespace colour;

constexpr int kTitleColumn = 22;
constexpr int kTitleRow = 8;
constexpr int kTitleDelayMs = 300;
constexpr int kVersionColumn = 28;
constexpr int kVersionRow = 9;

// One step of the version text's animation: a character is written in one
// colour, then over itself in a second one, with a wait after each.
struct Flash {
    int first_colour;
    unsigned first_ms;
    int second_colour;
    unsigned second_ms;
};

// A character takes 200 ms on the way in and 270 ms on the way back, so the 19 of the version text
// need 3.8 and 5.13 seconds.
constexpr Flash kVersionIn = {kWhite, 100, kMagenta, 100};
constexpr Flash kVersionBack = {kYellow, 200, kLightRed, 70};

void FlashAt(Console& console, int column, int row, char c, const Flash& flash) {
    console.MoveCursor(column, row);
    console.SetForeground(flash.first_colour);
    console.Write(c);
    console.WaitMs(flash.first_ms);
    console.MoveCursor(column, row);
    console.SetForeground(flash.second_colour);
    console.Write(c);
    console.WaitMs(flash.second_ms);
}

void DrawTitleStrip(Console& console) {
    console.SetWindow(1, 25, 80, 25);
    console.SetBackground(kLightCyan);  // shows as cyan
    console.SetForeground(kLightRed);
    // The parts add up to 31 + 2 + 16 + 30 = 79 columns; a change to one of them must be made up
    // in the padding.
    console.Write(" P u n d a r v e l l  [encoder]");
    console.SetForeground(kLightGreen);
    console.Write(": ");
    console.Write(kMakerMark);
    // Padding to column 79: the one-row window must not reach column 80.
    console.Write(std::string(30, ' '));
}

void TypeTitle(Console& console) {
    console.SetWindow(1, 1, 80, 24);
    console.MoveCursor(kTitleColumn, kTitleRow);
    console.SetBackground(kBlack);
    console.SetForeground(kLightGreen);
    // The blanks between the letters are waited for too: 35 characters at 300 ms make 10.5
    // seconds.
    for (const char c : std::string_view("P u n d a r v e l l   E n c o d e r")) {
        console.Write(c);
        console.WaitMs(kTitleDelayMs);
    }
}

void AnimateVersion(Console& console) {
    constexpr std::string_view kVersion = "Ver 5.1 - 09 Dec 99";
    for (std::size_t i = 0; i < kVersion.size(); ++i) {
        FlashAt(console, kVersionColumn + static_cast<int>(i), kVersionRow, kVersion[i],
                kVersionIn);
    }
    // The index is unsigned, so it is tested before it is lowered: the body sees 18 down to 0,
    // whereas a test for i >= 0 would never fail.
    for (std::size_t i = kVersion.size(); i-- > 0;) {
        FlashAt(console, kVersionColumn + static_cast<int>(i), kVersionRow, kVersion[i],
                kVersionBack);
    }
}

// The last three rows are the contact addresses: FidoNet points of exactly
// 15 characters each.
constexpr std::array<std::string_view, 13> kIntroLines = {
    " Эта пpогpамма поможет написать Ваш собственный Geek-код!"_cp866,
    "  Пpобелом выбиpайте нужные пункты, жмите Enter чтобы  за-"_cp866,
    "кончить выбоp.. Следите за  подсказками!..  Иногда  бывает"_cp866,
    "возможным выбоp сpазу нескольких пунктов!.."_cp866,
    "  Каждый паpаметp может иметь только  одно  дополнительное"_cp866,
    "значение, котоpое почти всегда можно выбpать в  'дополни-"_cp866,
    "тельных паpаметpах'.. Они везде одинаковы!.."_cp866,
    "  Если у вас возникнут какие-нить тpудности, вы всегда мо-"_cp866,
    "жете связаться с автоpом этого пpодукта... Баг pепоpты на-"_cp866,
    "пpавляйте на любой из пpедложенных адpесов:"_cp866,
    "2:5020/1818.101",
    "2:5030/3217.127",
    "2:463/1024.1999",
};

}  // namespace

void Splash(Console& console) {
    console.ResetScreen();
    DrawTitleStrip(console);
    TypeTitle(console);
    AnimateVersion(console);
    // On Enter this also clears the working window; the strip on row 25 lies outside it and stays.
    WaitEnter(console);
}

void Intro(Console& console) {
    for (std::size_t i = 0; i < kIntroLines.size(); ++i) {
        TypeOut(console, kIntroLines[i], static_cast<int>(i) + 1);
        // TypeOut places each line itself, so this line end matters after the last one, where it
        // moves the cursor below the text.
        console.WriteLine();
    }
}
