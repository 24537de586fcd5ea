#pragma once
// What a screen reader hears while the program types text out letter by
// letter (the title, the introduction, a greeting, the prompt under them):
// not each letter, nor a minute of text at once when the program at last
// waits for a key, but the text in pieces as they are finished. A sentence
// once the blank after its stop is typed; a row once the program has gone
// on to another (unless a sentence began on it after a stop: that one is
// heard once it ends below); a word spelled out letter by letter, as the
// title is, once the blanks after it are typed. A word broken over two rows
// with a hyphen is heard whole, without the hyphen.

#include <array>
#include <string>

#include "console/text_screen.h"

// What the program has typed out since the screen the announcer last
// settled on, and how much of it has been heard.
struct TypedOut {
    // The rows that have differed from the settled screen since: written
    // over, even where they came to read as before (a prompt typed again).
    std::array<bool, TextScreen::kRows> written{};
    // Where each written row's new text starts (0-based): after the settled
    // text while the row only went on from it, else at the row's start.
    std::array<std::size_t, TextScreen::kRows> new_from{};
    // The last column heard of each row, 0 for none.
    std::array<int, TextScreen::kRows> heard{};
};

// The finished pieces of the text `shown` has beyond `settled` and not yet
// heard, as UTF-8 lines (with `all`, the whole of it, finished or not);
// `typed` takes in what they cover. Empty when nothing is finished.
std::string TypedOutSpeech(const TextScreen& settled, const TextScreen& shown, TypedOut& typed,
                           bool all);
