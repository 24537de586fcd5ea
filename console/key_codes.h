#pragma once
// The PC keyboard's codes: the characters GetKey gives for the keys the
// program knows, and the scan codes that follow a 0 for extended keys.

#include <cstdint>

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

}  // namespace scan
