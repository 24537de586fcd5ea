#pragma once
// Screen text as a screen reader should hear it: UTF-8, with the Latin
// letters that stand in for Cyrillic ones of the same look ("Hажмите",
// "пpофессия") made Cyrillic, so that a word is not read as a mix of two
// languages, and a word spaced out letter by letter ("P u n d a r v e l l")
// joined up, so that it is read, not spelled. The canvas keeps its text.

#include <string>
#include <string_view>

#include "console/cp866.h"
#include "console/text_screen.h"

// The label the program writes over the code area (rows 19 to 23), and the
// prefix of the code lines of the written file it shows at the end.
inline constexpr std::string_view kCodeLabel = "Ваш Geek-код:"_cp866;
inline constexpr int kCodeLabelRow = 18;
inline constexpr int kCodeFirstRow = 19;
inline constexpr int kCodeLastRow = 23;
inline constexpr std::string_view kFileCodePrefix = "GC:";

std::string SpokenText(std::string_view cp866_text);
// The same without the joining, for text read as it stands: a Geek Code,
// the screen's rows.
std::string CyrillicText(std::string_view cp866_text);

// The letters of code page 866, Latin and Cyrillic, and the lowercase ones.
bool IsLetter(char cp866);
bool IsLowercase(char cp866);

// Text of a row of the screen as it is heard: a Geek Code's rows token for
// token (CyrillicText), any other row as SpokenText.
std::string SpokenRow(const TextScreen& screen, int row, std::string_view cp866_text);
