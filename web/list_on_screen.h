#pragma once
// The choice list as the screen shows it, for the announcer: while the
// program waits in a list, the current window is the list's own strip of
// columns 1 to 3 from row 2 (one row a line), the cursor is hidden, the
// marker ">" stands in column 1 of the marked line and a tick "■" in column
// 2 of each ticked one. The texts begin in column 3; the heading over the
// modifiers, the one line that takes no tick, is the only one in light blue.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_screen.h"

struct ListLine {
    std::string text;  // CP866, without the blanks around it
    bool ticked = false;
    bool modifier = false;  // below the heading
    friend bool operator==(const ListLine&, const ListLine&) = default;
};

struct ListOnScreen {
    std::string title;            // the question's top row, CP866, trimmed
    std::vector<ListLine> lines;  // the lines that take the marker, top to bottom
    std::size_t marked = 0;       // index into lines
    bool has_heading = false;     // a category list: values, then modifiers
    int values = 0;               // lines above the heading (all lines without one)

    int Modifiers() const { return static_cast<int>(lines.size()) - values; }
    const ListLine& Marked() const { return lines[marked]; }
    int TickedValues() const;
    // The same question: the same title and line texts, ticks aside.
    bool SameQuestion(const ListOnScreen& other) const;
};

// Nothing when the screen does not show a list waiting for a key.
std::optional<ListOnScreen> ListOn(const TextScreen& screen);

// Text without the blanks around it.
std::string Trimmed(std::string_view cp866_text);
// A row's characters from a column on, trimmed.
std::string TrimmedCells(const TextScreen& screen, int row, int first_column = 1);
