/*
 * Reads a choice list back from the cells of a screen. ListOn first checks the window and the
 * cursor, then walks the window's rows, sorting each into heading, value or modifier by whether
 * the heading has been met yet. The result is a snapshot with texts still in CP866, which can be
 * compared with another through SameQuestion.
 */
#include "web/list_on_screen.h"

#include <algorithm>

#include "console/colours.h"

namespace {

constexpr int kMarkerColumn = 1;
constexpr int kTickColumn = 2;
constexpr int kTextColumn = 3;
constexpr std::uint8_t kMarker = '>';
constexpr std::uint8_t kTick = 0xFE;  // "■" in code page 866

bool IsListWindow(const TextScreen& screen) {
    const WindowRect& window = screen.Window();
    return window.x1 == kMarkerColumn && window.x2 == kTextColumn && window.y1 == 2 &&
           screen.Shape().hidden;
}

// The first character that is not a blank decides by its colour; a wholly blank row is no heading.
bool IsHeading(const TextScreen& screen, int row) {
    for (int column = kTextColumn; column <= TextScreen::kColumns; ++column) {
        const Cell& cell = screen.At(column, row);
        if (cell.character != ' ') {
            return cell.Foreground() == colour::kLightBlue;
        }
    }
    return false;
}

// A modifier line's text begins with a dash that is no part of its meaning.
std::string LineText(const TextScreen& screen, int row, bool modifier) {
    // The window ends at column 3, so the text is taken from the whole screen row, up to its right
    // edge.
    std::string text = TrimmedCells(screen, row, kTextColumn);
    if (modifier && text.starts_with("- ")) {
        text.erase(0, 2);
    }
    return text;
}

}  // namespace

std::string Trimmed(std::string_view cp866_text) {
    const std::size_t first = cp866_text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  ab " first is 2 and the last character is at 3, so the length is 3 - 2 + 1 = 2.
    return std::string(cp866_text.substr(first, cp866_text.find_last_not_of(' ') - first + 1));
}

std::string TrimmedCells(const TextScreen& screen, int row, int first_column) {
    return Trimmed(
        std::string_view(screen.RowText(row)).substr(static_cast<std::size_t>(first_column - 1)));
}

int ListOnScreen::TickedValues() const {
    return static_cast<int>(std::count_if(lines.begin(), lines.begin() + values,
                                          [](const ListLine& line) { return line.ticked; }));
}

bool ListOnScreen::SameQuestion(const ListOnScreen& other) const {
    const auto same_text = [](const ListLine& a, const ListLine& b) { return a.text == b.text; };
    // With both ends given, std::equal also fails on lists of different length.
    return title == other.title && has_heading == other.has_heading &&
           std::equal(lines.begin(), lines.end(), other.lines.begin(), other.lines.end(),
                      same_text);
}

std::optional<ListOnScreen> ListOn(const TextScreen& screen) {
    if (!IsListWindow(screen)) {
        return std::nullopt;
    }
    ListOnScreen list;
    list.title = TrimmedCells(screen, 1);
    int markers = 0;
    for (int row = screen.Window().y1; row <= screen.Window().y2; ++row) {
        // The heading is not stored, so below it an index into lines is one less than the row's
        // offset in the window.
        if (!list.has_heading && IsHeading(screen, row)) {
            list.has_heading = true;
            continue;
        }
        if (screen.At(kMarkerColumn, row).character == kMarker) {
            ++markers;
            // Taken before the push below, the size is the index this row's line is about to get.
            list.marked = list.lines.size();
        }
        list.lines.push_back({LineText(screen, row, list.has_heading),
                              screen.At(kTickColumn, row).character == kTick, list.has_heading});
        list.values += list.has_heading ? 0 : 1;
    }
    // Exactly one marker is required; this also keeps Marked() from indexing an empty list.
    if (markers != 1) {
        return std::nullopt;
    }
    return list;
}
