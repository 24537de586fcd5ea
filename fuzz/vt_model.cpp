/*
 * Plays the receiving side of the screen writer: bytes go in, a grid of cells with a cursor and
 * current colours comes out, ready to compare with the wanted screen. Feed cuts the bytes into
 * control bytes, characters and escape sequences, and hands CSI sequences on to be carried out or
 * refused. A refusal records its reason and travels back to Feed's caller as false. The grid,
 * cursor, colours and any half-received sequence persist between calls, so successive screens
 * build on each other. Differences only reads that state, and therefore belongs after the bytes of
 * a whole screen.
 */
#include "fuzz/vt_model.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "console/cp866.h"
#include "console/cursor_lines.h"
#include "console/vga_palette.h"
#include "vt/vt_capabilities.h"

namespace {

constexpr int kColumns = TextScreen::kColumns;
constexpr int kRows = TextScreen::kRows;
// DOS colour n is ANSI colour kAnsi[n & 7], bright from 8 on.
constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// The low three bits pick the hue and 8 is added for the bright half: DOS 1 becomes 4, and DOS 9
// becomes 4 + 8 = 12.
int Ansi(int dos_colour) {
    return kAnsi[static_cast<std::size_t>(dos_colour & 7)] + (dos_colour >= 8 ? 8 : 0);
}

// The numbers of a parameter list, empty ones as -1.
std::vector<int> Numbers(std::string_view parameters) {
    // The result holds at least one number, so callers read the first without a check: an empty
    // list gives {-1}, and "5;;7" gives {5, -1, 7}.
    std::vector<int> numbers;
    std::size_t start = 0;
    for (;;) {
        // Without a further semicolon, find returns npos, which min turns into the text's length;
        // that marks the last number.
        const std::size_t end = std::min(parameters.find(';', start), parameters.size());
        int number = -1;
        // from_chars leaves the number alone when it fails, so one too large for an int also stays
        // -1.
        if (end > start) {
            std::from_chars(parameters.data() + start, parameters.data() + end, number);
        }
        numbers.push_back(number);
        if (end == parameters.size()) {
            return numbers;
        }
        start = end + 1;
    }
}

// The DOS colour whose VGA value the codes from `at` (38 or 48, then 2 and
// red, green, blue) name, or -1.
int DirectColour(const std::vector<int>& codes, std::size_t at) {
    // All five numbers must be there: with "38;2;170;0;0" the last one needed is at + 4 = 4, just
    // inside a size of 5.
    if (at + 4 >= codes.size() || codes[at + 1] != 2) {
        return -1;
    }
    const auto channel = [&](std::size_t offset) {
        return static_cast<std::uint8_t>(std::clamp(codes[at + offset], 0, 255));
    };
    const Rgb rgb{channel(2), channel(3), channel(4)};
    // Clamping keeps the narrowing to a byte from wrapping; comparing with the original numbers
    // then rejects whatever was clamped. 256 became 255 and an empty channel's -1 became 0, so
    // neither can pass for a palette colour.
    if (rgb.red != codes[at + 2] || rgb.green != codes[at + 3] || rgb.blue != codes[at + 4]) {
        return -1;
    }
    const auto found = std::find(kVgaPalette.begin(), kVgaPalette.end(), rgb);
    return found == kVgaPalette.end() ? -1 : static_cast<int>(found - kVgaPalette.begin());
}

// An absent count and a count of 0 both mean 1.
int Count(std::string_view parameters) {
    const int number = Numbers(parameters).front();
    return number <= 0 ? 1 : number;
}

std::size_t Utf8Length(unsigned char lead) {
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

VtModel::VtModel(bool utf8, bool erases_in_background, int colours, bool cursor_styles)
    : utf8_(utf8),
      erases_in_background_(erases_in_background),
      colours_(colours),
      cursor_styles_(cursor_styles) {}

// Returns false so that a caller can record the reason and give up in one statement.
bool VtModel::Refuse(std::string reason) {
    refusal_ = std::move(reason);
    return false;
}

bool VtModel::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes act only between sequences; once something is pending, the byte joins it
        // and is judged there. ESC is let through to begin a sequence.
        if (pending_.empty() && byte != 0x1B && (byte < 0x20 || byte == 0x7F)) {
            if (!Control(c)) {
                return false;
            }
            continue;
        }
        pending_ += c;
        const auto first = static_cast<unsigned char>(pending_[0]);
        if (first != 0x1B) {
            // In a single-byte charset each byte is a glyph at once. In UTF-8 the lead byte sets
            // the length: after 0xE2 the glyph is put only when the third byte has come, even in a
            // later call.
            if (!utf8_ || pending_.size() == Utf8Length(first)) {
                Put(std::exchange(pending_, {}));
            }
            continue;
        }
        if (pending_.size() == 2 && pending_[1] == 'M') {
            pending_.clear();
            if (row_ == 1) {
                return Refuse("a reverse index on the top row scrolls");
            }
            --row_;
        } else if (pending_.size() >= 2 && pending_[1] != '[') {
            return Refuse("an escape sequence other than CSI and RI");
        } else if (pending_.size() > 2 && byte >= 0x40 && byte <= 0x7E) {
            // A byte from 0x40 to 0x7E ends the sequence; the size test above keeps the opening
            // '[', itself in that range, from counting as the end. Dropping ESC, '[' and the final
            // byte leaves "5" of ESC [ 5 C. The local string keeps the view valid after pending_
            // is emptied.
            const std::string sequence = std::exchange(pending_, {});
            if (!Sequence(std::string_view(sequence).substr(2, sequence.size() - 3), c)) {
                return false;
            }
        } else if (pending_.size() > 2 && (byte < 0x30 || byte > 0x3F) && byte != ' ') {
            return Refuse("a byte inside a CSI that no CSI has");
        }
    }
    return true;
}

bool VtModel::Control(char byte) {
    switch (byte) {
        case '\r':
            column_ = 1;
            return true;
        case '\n':
            if (row_ == kRows) {
                return Refuse("a line feed on the bottom row scrolls");
            }
            // A line feed keeps the column; only a carriage return goes back to column 1.
            ++row_;
            return true;
        case '\b':
            column_ = std::max(column_ - 1, 1);
            return true;
        default:
            return Refuse("control byte " + std::to_string(static_cast<unsigned char>(byte)));
    }
}

bool VtModel::Sequence(std::string_view parameters, char final) {
    // The two sequences with a '?' or a space that are understood must be matched first, since the
    // checks after them refuse every other use of those bytes.
    if (parameters == "?25" && (final == 'h' || final == 'l')) {
        visible_ = final == 'h';
        return true;
    }
    if (final == 'q' && parameters.ends_with(' ')) {
        return TakeCursorStyle(parameters.substr(0, parameters.size() - 1));
    }
    if (parameters.find(' ') != std::string_view::npos) {
        return Refuse("an intermediate byte in CSI " + std::string(parameters) + final);
    }
    if (!parameters.empty() && parameters.front() == '?') {
        return Refuse("private mode " + std::string(parameters) + final);
    }
    const std::vector<int> numbers = Numbers(parameters);
    switch (final) {
        case 'H':
            // Row comes before column, and either may be missing or 0 for 1: CSI 5 H goes to row
            // 5, column 1.
            row_ = std::clamp(numbers[0] <= 0 ? 1 : numbers[0], 1, kRows);
            column_ =
                std::clamp(numbers.size() < 2 || numbers[1] <= 0 ? 1 : numbers[1], 1, kColumns);
            return true;
        case 'A':
            row_ = std::max(row_ - Count(parameters), 1);
            return true;
        case 'B':
            row_ = std::min(row_ + Count(parameters), kRows);
            return true;
        case 'C':
            column_ = std::min(column_ + Count(parameters), kColumns);
            return true;
        case 'D':
            column_ = std::max(column_ - Count(parameters), 1);
            return true;
        case 'G':
            column_ = std::clamp(Count(parameters), 1, kColumns);
            return true;
        case 'K':
            // An empty parameter reads as -1 and passes along with 0. Erasing leaves the cursor
            // where it is.
            if (numbers[0] > 0) {
                return Refuse("EL other than to the row's end");
            }
            for (int column = column_; column <= kColumns; ++column) {
                Erase(column, row_);
            }
            return true;
        case 'X':
            // Stops at the row's end without wrapping: a count of 5 at column 78 erases columns 78
            // to 80.
            for (int column = column_; column < column_ + Count(parameters) && column <= kColumns;
                 ++column) {
                Erase(column, row_);
            }
            return true;
        case 'J':
            // An empty parameter is refused too, as it reads as -1 and not 2.
            if (numbers[0] != 2) {
                return Refuse("ED other than the whole screen");
            }
            for (int row = 1; row <= kRows; ++row) {
                for (int column = 1; column <= kColumns; ++column) {
                    Erase(column, row);
                }
            }
            return true;
        case 'L':
        case 'M':
            ShiftRows(final == 'L' ? Count(parameters) : -Count(parameters));
            return true;
        case 'm':
            return Rendition(parameters);
        default:
            return Refuse(std::string("CSI final ") + final);
    }
}

// Codes take effect from left to right, so "0;1;34" on eight colours resets, turns bold on and
// then sets foreground 4. Codes before a refused one have already been applied.
bool VtModel::Rendition(std::string_view parameters) {
    const std::vector<int> codes = Numbers(parameters);
    const bool direct = colours_ >= kDirectColours;
    for (std::size_t at = 0; at < codes.size(); ++at) {
        const int code = codes[at];
        if (code <= 0) {
            foreground_ = background_ = kDefault;
            bold_ = false;
        } else if (code == 38 || code == 48) {
            if (!direct) {
                return Refuse("24-bit colour on a terminal of " + std::to_string(colours_));
            }
            const int colour = DirectColour(codes, at);
            if (colour < 0 || (code == 48 && colour >= 8)) {
                return Refuse("SGR " + std::to_string(code) + " names no VGA colour it may");
            }
            (code == 38 ? foreground_ : background_) = Ansi(colour);
            // Together with the loop's own step this passes all five numbers, so the channels are
            // not read as codes.
            at += 4;
        } else if (direct && code != 39 && code != 49) {
            // Resets and 24-bit colours were dealt with above, so with direct colour only 39 and
            // 49 go further.
            return Refuse("SGR " + std::to_string(code) +
                          " from the palette on a terminal of "
                          "direct colour");
        } else if (code == 1 || code == 22) {
            if (colours_ >= 16) {
                return Refuse("bold on a terminal of 16 colours");
            }
            bold_ = code == 1;
        } else if (code >= 30 && code <= 37) {
            foreground_ = code - 30;
        } else if (code >= 90 && code <= 97) {
            if (colours_ < 16) {
                return Refuse("SGR " + std::to_string(code) + " on a terminal of 8 colours");
            }
            // 94 becomes 12, the same number Ansi gives for DOS colour 9.
            foreground_ = code - 90 + 8;
        } else if (code >= 40 && code <= 47) {
            background_ = code - 40;
        } else if (code == 39 || code == 49) {
            (code == 39 ? foreground_ : background_) = kDefault;
        } else {
            return Refuse("SGR " + std::to_string(code));
        }
    }
    return true;
}

bool VtModel::TakeCursorStyle(std::string_view parameters) {
    if (!cursor_styles_) {
        return Refuse("a cursor style on a terminal without them");
    }
    const int style = Numbers(parameters).front();
    if (style != 1 && style != 3) {
        return Refuse("cursor style " + std::string(parameters) +
                      " is no blinking underline or block");
    }
    cursor_style_ = style;
    return true;
}

// Lines inserted (rows above 0) or deleted at the cursor's row: the rows
// from there down move, blank rows fill in behind them, and the cursor goes
// to the row's start.
void VtModel::ShiftRows(int rows) {
    const auto row_start = [this](int row) { return cells_.begin() + (row - 1) * kColumns; };
    // No more rows move than lie from the cursor to the bottom: on row 24, a count of 5 becomes 2.
    const int count = std::min(rows < 0 ? -rows : rows, kRows - row_ + 1);
    if (rows > 0) {
        // Inserting 2 rows at row 3 moves rows 3 to 23 down to 5 to 25. Source and target overlap,
        // so the copy must run from the end, while deleting moves rows up and runs from the start.
        std::move_backward(row_start(row_), row_start(kRows + 1 - count), row_start(kRows + 1));
    } else {
        std::move(row_start(row_ + count), row_start(kRows + 1), row_start(row_));
    }
    // Inserting leaves the gap at the cursor's row, deleting at the bottom: 2 rows deleted at row
    // 3 leave 24 and 25. The cells there may have been moved from, so each must be erased to hold
    // a defined glyph.
    const int blank_top = rows > 0 ? row_ : kRows + 1 - count;
    for (int row = blank_top; row < blank_top + count; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            Erase(column, row);
        }
    }
    column_ = 1;
}

void VtModel::Erase(int column, int row) {
    At(column, row) =
        ModelCell{" ", kDefault, erases_in_background_ ? background_ : kDefault, false};
}

// Autowrap is off: at the last column the cursor stays, and the next glyph
// overwrites that cell.
void VtModel::Put(std::string glyph) {
    At(column_, row_) = ModelCell{std::move(glyph), foreground_, background_, bold_};
    column_ = std::min(column_ + 1, kColumns);
}

// Checks run cell by cell from the top left, then the cursor, and stop at the first mismatch.
std::string VtModel::Differences(const TextScreen& screen, const GlyphBytes& glyphs) const {
    if (!pending_.empty()) {
        return "an unfinished sequence or character";
    }
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& wanted = screen.At(column, row);
            const ModelCell& shown = At(column, row);
            const auto where = [&] {
                return " at " + std::to_string(column) + "," + std::to_string(row);
            };
            if (shown.glyph != glyphs[wanted.character]) {
                return "glyph" + where();
            }
            // A wanted background is one of the ANSI colours 0 to 7, so a cell left in the
            // terminal's default (-1) never matches.
            if (shown.background != kAnsi[wanted.Background()]) {
                return "background" + where();
            }
            // Bright is bold with 30-37 on a terminal of eight colours.
            const int foreground = shown.foreground == kDefault ? kDefault
                                   : colours_ < 16 && shown.bold && shown.foreground < 8
                                       ? shown.foreground + 8
                                       : shown.foreground;
            // A cell that looks blank shows no foreground, so its colour may differ. Elsewhere
            // bold 34 on eight colours counts as 4 + 8 = 12 and matches DOS colour 9.
            if (cp866::kGlyphs[wanted.character] != U' ' &&
                foreground != Ansi(wanted.Foreground())) {
                return "foreground" + where();
            }
        }
    }
    if (column_ != screen.ScreenColumn() || row_ != screen.ScreenRow()) {
        return "cursor place";
    }
    // One flag says shown and the other hidden, so equal values mean that they disagree.
    if (visible_ == screen.Shape().hidden) {
        return "cursor visibility";
    }
    const int style = CursorStyleOf(screen.Shape()) == CursorStyle::kBlock ? 1 : 3;
    // The style is compared only while the cursor is shown, so a hidden one may keep an older
    // style.
    if (cursor_styles_ && visible_ && cursor_style_ != style) {
        return "cursor style";
    }
    return {};
}
