#pragma once
// The bytes that dress the terminal's cursor while the program runs, as a
// terminal with xterm's terminfo entry gets them, and the ones that give it
// back, for the tests that read what the program sends.

#include <string>
#include <string_view>

inline constexpr std::string_view kUnderlineStyle = "\x1b[3 q";  // blinking
inline constexpr std::string_view kBlockStyle = "\x1b[1 q";      // blinking
inline constexpr std::string_view kCursorColour = "\x1b]12;rgb:aa/aa/aa\a";
// xterm's entry resets the style to its steady block (Se), then the colour.
inline constexpr std::string_view kXtermLookReset = "\x1b[2 q\x1b]112\a";

// The output without the cursor's styles, colour and their resets.
inline std::string WithoutCursorLook(std::string output) {
    for (const std::string_view part :
         {kUnderlineStyle, kBlockStyle, kCursorColour, kXtermLookReset}) {
        for (std::size_t at = output.find(part); at != std::string::npos; at = output.find(part)) {
            output.erase(at, part.size());
        }
    }
    return output;
}
