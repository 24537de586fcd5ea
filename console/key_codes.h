#pragma once
// The PC keyboard's codes: the characters GetKey gives for the keys the
// program knows, and the scan codes that follow a 0 for extended keys.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace keys {
inline constexpr std::uint8_t kCtrlA = 1;
inline constexpr std::uint8_t kCtrlBreak = 3;  // Ctrl-C at the terminal
inline constexpr std::uint8_t kCtrlD = 4;
inline constexpr std::uint8_t kCtrlF = 6;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kCtrlS = 19;
inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kSpace = ' ';
}  // namespace keys

// Scan codes: the arrows' equal the capitals H, P, K and M, which is why
// those letters typed as characters move a list's marker too.
namespace scan {
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kF6 = 64;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
static_assert(kUp == 'H' && kDown == 'P' && kLeft == 'K' && kRight == 'M');

// The scan code the PC gives with Alt held down for a Latin letter, of
// either case, by the letter's place on the keyboard; 0 for anything else.
constexpr int AltLetter(std::uint8_t byte) {
    constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr int kFirstScans[] = {16, 30, 44};
    const auto lower = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    for (std::size_t row = 0; row < std::size(kRows); ++row) {
        if (const auto at = kRows[row].find(lower); at != std::string_view::npos) {
            return kFirstScans[row] + static_cast<int>(at);
        }
    }
    return 0;
}
static_assert(AltLetter('q') == 16 && AltLetter('A') == 30 && AltLetter('m') == 50);
}  // namespace scan
