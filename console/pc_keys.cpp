#include "console/pc_keys.h"

#include <iterator>

namespace pc_keys {

namespace {

// The US keyboard's rows of letters and digits, each with its first key's
// scan code; the PC's code for Alt with a key of the digit row is its scan
// code and 118, for Alt with a letter the letter's scan code.
struct KeyRow {
    std::string_view keys;
    int first_scan;
};
constexpr KeyRow kDigitRow = {"1234567890-=", 2};
constexpr KeyRow kLetterRows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
constexpr int kAltDigitOffset = 118;

bool InRow(const KeyRow& row, int scan) {
    return scan >= row.first_scan && scan < row.first_scan + static_cast<int>(row.keys.size());
}

int ScanIn(const KeyRow& row, char key) {
    const auto at = row.keys.find(key);
    return at == std::string_view::npos ? 0 : row.first_scan + static_cast<int>(at);
}

Key Extended(int scan) {
    return Key{0, static_cast<std::uint8_t>(scan)};
}

}  // namespace

std::optional<Key> ExtendedNamed(std::string_view name) {
    for (const ExtendedKey& key : kExtendedKeys) {
        if (key.name == name) {
            return Extended(key.scan);
        }
    }
    return std::nullopt;
}

std::optional<Key> ExtendedOfScan(int scan) {
    for (const ExtendedKey& key : kExtendedKeys) {
        if (key.scan == scan) {
            return Extended(key.scan);
        }
    }
    return std::nullopt;
}

int ScanOfUsKey(std::uint8_t character) {
    const auto lower =
        static_cast<char>(character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character);
    if (lower == 0) {
        return 0;
    }
    int scan = ScanIn(kDigitRow, lower);
    for (auto row = std::begin(kLetterRows); scan == 0 && row != std::end(kLetterRows); ++row) {
        scan = ScanIn(*row, lower);
    }
    return scan;
}

std::optional<Key> AltOfScan(int scan) {
    if (InRow(kDigitRow, scan)) {
        return Extended(scan + kAltDigitOffset);
    }
    for (const KeyRow& row : kLetterRows) {
        if (InRow(row, scan)) {
            return Extended(scan);
        }
    }
    return std::nullopt;
}

std::optional<Key> AltOfUsKey(std::uint8_t character) {
    const int scan = ScanOfUsKey(character);
    return scan == 0 ? std::nullopt : AltOfScan(scan);
}

std::optional<Key> Typed(std::uint8_t ascii) {
    switch (ascii) {
        case 0:
            return std::nullopt;  // Ctrl-@ is no key of the PC's character set
        case 0x7F:
        case keys::kBackspace:
            return Key{keys::kBackspace, 0};
        case '\r':
        case '\n':
            return Key{keys::kEnter, 0};
        default:
            return Key{ascii, 0};
    }
}

std::optional<Key> CtrlLetter(char letter) {
    if (letter < 'A' || letter > 'Z') {
        return std::nullopt;
    }
    return Typed(static_cast<std::uint8_t>(letter - 'A' + 1));
}

}  // namespace pc_keys
