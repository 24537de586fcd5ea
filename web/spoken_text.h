#pragma once
// Screen text as a screen reader should hear it: UTF-8, with the Latin
// letters that stand in for Cyrillic ones of the same look ("Hажмите",
// "пpофессия") made Cyrillic, so that a word is not read as a mix of two
// languages, and a word spaced out letter by letter ("P u n d a r v e l l")
// joined up, so that it is read, not spelled. The canvas keeps its text.

#include <string>
#include <string_view>

std::string SpokenText(std::string_view cp866_text);
// The same without the joining, for text read as it stands: a Geek Code,
// the screen's rows.
std::string CyrillicText(std::string_view cp866_text);
