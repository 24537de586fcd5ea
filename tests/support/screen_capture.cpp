/*
 * Turns a tmux pane's captured text and colour escapes into a grid of cells in DOS colour numbers,
 * and compares it with the screen the program holds itself. Parse walks the capture once and keeps
 * one Rendition up to date, with which it paints each character it meets. Of adds the cursor,
 * which the capture does not carry. WaitForScreen repeats Of and Differences until the two screens
 * agree or the time is up.
 */
#include "support/screen_capture.h"

#include <algorithm>
#include <sstream>
#include <thread>
#include <vector>

#include "console/cp866.h"
#include "console/vga_palette.h"
#include "support/screen_text.h"

namespace {

// ANSI numbers red, green, yellow, blue... where DOS numbers blue, green,
// cyan, red...: ANSI colour n shows DOS colour kDos[n].
constexpr std::array<int, 8> kDos = {0, 4, 2, 6, 1, 5, 3, 7};

// The rendition in force while the capture is read.
struct Rendition {
    int foreground = -1;  // ANSI 0-7, or -1 for the default
    bool bright = false;  // SGR 90-97
    bool bold = false;
    int background = -1;  // ANSI 0-7, or -1 for the default
    // A 24-bit colour that is none of the VGA's: no DOS colour matches it.
    bool foreign_foreground = false;
    bool foreign_background = false;

    void Apply(std::string_view parameters);
    void ApplyDirect(int code, const std::vector<int>& codes, std::size_t at);
    // Bold and the bright codes both add 8 to the foreground, once even when both are set: "1;34"
    // gives kDos[4] = 1 plus 8, colour 9. Defaults become 7 on 0, and default_colours keeps them
    // apart from an explicit 7 on 0. A foreign colour becomes -1.
    ShownCell Paint(char32_t glyph) const {
        ShownCell cell;
        cell.glyph = glyph;
        cell.foreground = (foreground < 0 ? 7 : kDos[static_cast<std::size_t>(foreground)]) |
                          (bright || bold ? 8 : 0);
        cell.background = background < 0 ? 0 : kDos[static_cast<std::size_t>(background)];
        cell.default_colours = foreground < 0 && background < 0 && !bright && !bold;
        if (foreign_foreground) {
            cell.foreground = -1;
        }
        if (foreign_background) {
            cell.background = -1;
        }
        return cell;
    }
};

std::vector<int> Numbers(std::string_view parameters) {
    // Starting with one zero makes an empty parameter string read as code 0, the reset; "38;5;12"
    // gives 38, 5, 12.
    std::vector<int> numbers{0};
    for (const char c : parameters) {
        if (c == ';' || c == ':') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = numbers.back() * 10 + (c - '0');
        }
    }
    return numbers;
}

void Rendition::Apply(std::string_view parameters) {
    const std::vector<int> codes = Numbers(parameters);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if (code == 0) {
            *this = Rendition{};
        } else if (code == 1) {
            bold = true;
        } else if (code == 22) {
            // Only bold ends here; brightness set by 90 to 97 stays until another foreground code
            // or a reset.
            bold = false;
        } else if (code >= 30 && code <= 37) {
            foreground = code - 30;
            bright = foreign_foreground = false;
        } else if (code == 39) {
            foreground = -1;
            bright = foreign_foreground = false;
        } else if (code >= 90 && code <= 97) {
            foreground = code - 90;
            bright = true;
            foreign_foreground = false;
        } else if (code >= 40 && code <= 47) {
            background = code - 40;
            foreign_background = false;
        } else if (code == 49) {
            background = -1;
            foreign_background = false;
        } else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
            const int index = codes[i + 2];  // 0-15 of the 256-colour palette
            if (code == 38) {
                foreground = index & 7;
                bright = index >= 8;
                foreign_foreground = false;
            } else {
                background = index & 7;
                foreign_background = false;
            }
            // The operands are stepped over, or the 1 in "38;5;1" would be read again as bold.
            i += 2;
        } else if ((code == 38 || code == 48) && i + 4 < codes.size() && codes[i + 1] == 2) {
            ApplyDirect(code, codes, i + 2);
            i += 4;
        }
    }
}

// 38;2 or 48;2 and red, green, blue from `at`: the DOS colour of that VGA
// value, its ANSI number and brightness kept as the palette's would be.
void Rendition::ApplyDirect(int code, const std::vector<int>& codes, std::size_t at) {
    // For example 255, 85, 85 is DOS colour 12: its low bits 4 give ANSI 1 with bright set, and
    // Paint turns that back into 4 + 8.
    const auto found = std::find_if(kVgaPalette.begin(), kVgaPalette.end(), [&](const Rgb& rgb) {
        return rgb.red == codes[at] && rgb.green == codes[at + 1] && rgb.blue == codes[at + 2];
    });
    // The 0 for a colour not found is only a valid index for kDos; the foreign flag makes Paint
    // replace it with -1.
    const int dos = found == kVgaPalette.end() ? 0 : static_cast<int>(found - kVgaPalette.begin());
    const bool foreign = found == kVgaPalette.end();
    // kDos is its own inverse: DOS colour n is ANSI colour kDos[n].
    const int ansi = kDos[static_cast<std::size_t>(dos & 7)];
    if (code == 38) {
        foreground = ansi;
        bright = dos >= 8;
        foreign_foreground = foreign;
    } else {
        background = ansi;
        // Rendition holds no brightness for backgrounds, so one from the bright half, 8 to 15, is
        // marked foreign and not folded onto its dark twin.
        foreign_background = foreign || dos >= 8;
    }
}

}  // namespace

ShownScreen ShownScreen::Parse(std::string_view capture) {
    ShownScreen screen;
    // Lives outside the loop because a rendition stays in force across line ends until a later
    // escape changes it.
    Rendition rendition;
    int row = 1;
    int column = 1;
    std::size_t pos = 0;
    while (pos < capture.size() && row <= TextScreen::kRows) {
        const char c = capture[pos];
        if (c == '\n') {
            ++row;
            column = 1;
            ++pos;
        } else if (c == '\x1b' && pos + 1 < capture.size() && capture[pos + 1] == '[') {
            std::size_t end = pos + 2;
            // Parameters run up to the final byte, 0x40 to 0x7E. Sequences that end in anything
            // but "m" are skipped, and one cut off by the end of the capture ends the loop.
            while (end < capture.size() && (capture[end] < 0x40 || capture[end] > 0x7E)) {
                ++end;
            }
            if (end < capture.size() && capture[end] == 'm') {
                rendition.Apply(capture.substr(pos + 2, end - pos - 2));
            }
            pos = end + 1;
        } else {
            const char32_t glyph = cp866::DecodeUtf8(capture, pos);
            // Characters beyond the last column are still decoded, which moves pos on, but are not
            // stored.
            if (column <= TextScreen::kColumns) {
                screen.Cell(column, row) = rendition.Paint(glyph);
            }
            ++column;
        }
    }
    return screen;
}

ShownScreen ShownScreen::Of(const TmuxSession& session, int history_rows) {
    ShownScreen screen = Parse(session.CaptureCells(history_rows));
    std::istringstream cursor(session.Format("#{cursor_x} #{cursor_y} #{cursor_flag}"));
    cursor >> screen.cursor_column >> screen.cursor_row >> screen.cursor_visible;
    // tmux counts cursor positions from 0, the screens here from 1.
    ++screen.cursor_column;
    ++screen.cursor_row;
    return screen;
}

std::string ShownScreen::RowUtf8(int row) const {
    std::string text;
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
        cp866::AppendUtf8(text, At(column, row).glyph);
    }
    // On a blank row find_last_not_of gives npos, which wraps to 0 when 1 is added, so the whole
    // row is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string ShownScreen::Dump() const {
    return NumberedRows([this](int row) { return RowUtf8(row); });
}

namespace {

std::string Describe(char32_t glyph, int foreground, int background) {
    std::string text = "'";
    cp866::AppendUtf8(text, glyph);
    return text + "' " + std::to_string(foreground) + "/" + std::to_string(background);
}

}  // namespace

std::string Differences(const TextScreen& own, const ShownScreen& shown, int last_row,
                        bool cursor) {
    // Caps the cells listed, not the count: the total still covers every differing cell.
    constexpr int kListed = 12;
    std::string cells;
    int count = 0;
    for (int row = 1; row <= last_row; ++row) {
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            const Cell& mine = own.At(column, row);
            const ShownCell& seen = shown.At(column, row);
            const char32_t glyph = cp866::kGlyphs[mine.character];
            // A blank shows no foreground, so for spaces only the glyph and background have to
            // agree.
            const bool same = glyph == seen.glyph && mine.Background() == seen.background &&
                              (glyph == U' ' || mine.Foreground() == seen.foreground);
            if (!same && count++ < kListed) {
                cells += "  column " + std::to_string(column) + " row " + std::to_string(row) +
                         ": own " + Describe(glyph, mine.Foreground(), mine.Background()) +
                         ", shown " + Describe(seen.glyph, seen.foreground, seen.background) + "\n";
            }
        }
    }
    // Hidden on one side and visible on the other are opposites, so equal flags mean a mismatch.
    if (cursor &&
        (own.ScreenColumn() != shown.cursor_column || own.ScreenRow() != shown.cursor_row ||
         own.Shape().hidden == shown.cursor_visible)) {
        ++count;
        cells += "  cursor: own " + std::to_string(own.ScreenColumn()) + "," +
                 std::to_string(own.ScreenRow()) + (own.Shape().hidden ? " hidden" : " shown") +
                 ", shown " + std::to_string(shown.cursor_column) + "," +
                 std::to_string(shown.cursor_row) + (shown.cursor_visible ? " shown" : " hidden") +
                 "\n";
    }
    if (count == 0) {
        return {};
    }
    return std::to_string(count) + " differences (foreground/background in DOS numbers):\n" +
           cells + "own screen:" + ScreenDump(own) + "terminal:" + shown.Dump();
}

std::string WaitForScreen(const TmuxSession& session, const TextScreen& own,
                          std::chrono::milliseconds timeout, bool cursor) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::string differences =
            Differences(own, ShownScreen::Of(session), TextScreen::kRows, cursor);
        // The deadline is tested after the comparison, so even a zero timeout looks once, and a
        // timeout returns the latest differences. Cells and cursor come from separate tmux calls;
        // a mismatch from a screen changing between them clears on a later round.
        if (differences.empty() || std::chrono::steady_clock::now() > deadline) {
            return differences;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
