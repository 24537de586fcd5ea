#pragma once
// The readable source form of a catalogue (UTF-8 text, see data/README.md)
// and its parsed model. Texts in the model are CP866 bytes, kept whole: the
// field maxima are checked afterwards, so that a check can report them too.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "driver/catalogue.h"

struct SourceEntry {
    std::string code;
    std::string text;
    int line = 0;  // 0 when the entry comes from a record file
};

struct SourceSlot {
    int number = 0;
    int line = 0;  // the line of its "[n]"
    std::string letters;
    int letters_line = 0;
    std::string title;
    int title_line = 0;
    std::vector<SourceEntry> entries;  // at most seven, in record order
    // From a record file: the fields whose length byte is above the maximum.
    std::vector<OverlongField> overlong;
};

// Slots in ascending order without gaps: slots[i].number == i + 1, because
// the record file is positional and slot n is its record n.
struct SourceCatalogue {
    std::vector<SourceSlot> slots;
};

// A source that cannot be read as a catalogue, at the line given; the
// reader of the file names it in `path`.
struct SourceError : std::runtime_error {
    SourceError(int line_number, const std::string& message)
        : std::runtime_error(message), line(line_number) {}
    int line;
    std::string path;
};

SourceCatalogue ParseSource(std::string_view utf8_text);

// The source form of a catalogue; ParseSource of it gives the same texts.
std::string PrintSource(const SourceCatalogue& catalogue);
