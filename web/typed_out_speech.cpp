#include "web/typed_out_speech.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "web/spoken_text.h"

namespace {

// A row's text not heard yet: columns first to last (1-based), blanks
// around it left out.
struct Piece {
    int row = 0;
    int first = 0;
    int last = 0;
    // The last column typed on the row: beyond `last` where blanks were
    // typed after the text.
    int typed = 0;
    // Nothing more comes at its end: the program has gone on to another row.
    bool done = false;
};

// Where the text heard is cut: after this column of this piece.
struct Cut {
    std::size_t piece = 0;
    int column = 0;
};

bool IsStop(char c) {
    return c == '.' || c == '!' || c == '?';
}

char At(const std::string& row, int column) {
    return row[static_cast<std::size_t>(column - 1)];
}

// Where a row's new text starts: after the settled text it goes on from,
// else at its start.
std::size_t NewTextStart(const std::string& was, const std::string& now) {
    const std::size_t end = was.find_last_not_of(' ');
    if (end == std::string::npos || now.compare(0, end + 1, was, 0, end + 1) != 0) {
        return 0;
    }
    return end + 1;
}

// The rows the program has left first, top to bottom, then the cursor's.
std::vector<Piece> Unheard(const TextScreen& settled, const TextScreen& shown, TypedOut& typed) {
    std::vector<Piece> pieces;
    std::vector<Piece> at_cursor;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        const auto index = static_cast<std::size_t>(row - 1);
        const std::string was = settled.RowText(row);
        const std::string now = shown.RowText(row);
        if (was != now) {
            const std::size_t start = NewTextStart(was, now);
            typed.new_from[index] =
                typed.written[index] ? std::min(typed.new_from[index], start) : start;
            typed.written[index] = true;
        }
        const std::size_t end = now.find_last_not_of(' ');
        if (!typed.written[index] || end == std::string::npos) {
            continue;
        }
        const std::size_t from = now.find_first_not_of(
            ' ', std::max(typed.new_from[index], static_cast<std::size_t>(typed.heard[index])));
        if (from == std::string::npos || from > end) {
            continue;
        }
        Piece piece{row, static_cast<int>(from) + 1, static_cast<int>(end) + 1,
                    TextScreen::kColumns + 1, true};
        if (row == shown.ScreenRow()) {
            piece.typed = shown.ScreenColumn() - 1;
            piece.done = false;
            at_cursor.push_back(piece);
        } else {
            pieces.push_back(piece);
        }
    }
    pieces.insert(pieces.end(), at_cursor.begin(), at_cursor.end());
    return pieces;
}

// A word spelled out letter by letter ("v e l l": three letters at least)
// ends just before this blank, the first of two.
bool EndsSpacedWord(const std::string& text, int column) {
    if (column < 6 || At(text, column) != ' ' || At(text, column + 1) != ' ') {
        return false;
    }
    return IsLetter(At(text, column - 1)) && At(text, column - 2) == ' ' &&
           IsLetter(At(text, column - 3)) && At(text, column - 4) == ' ' &&
           IsLetter(At(text, column - 5));
}

bool HoldsStop(const std::string& text, int last) {
    for (int column = 1; column < last; ++column) {
        if (IsStop(At(text, column)) && At(text, column + 1) == ' ') {
            return true;
        }
    }
    return false;
}

// A word broken over the row's end: a letter, then the hyphen.
bool EndsInHyphen(const std::string& text, int last) {
    return last > 1 && At(text, last) == '-' && IsLetter(At(text, last - 1));
}

// The column where the word that ends at `last` begins.
int WordStart(const std::string& text, int last) {
    int start = last;
    while (start > 1 && At(text, start - 1) != ' ') {
        --start;
    }
    return start;
}

// The last place the text may be cut now: after a stop followed by a typed
// blank or the row's end, after a spelled-out word and the two blanks
// after it, or at the end of a row the program is done with where no
// sentence began after a stop (its start would be cut off its end), before
// the part of a word the row's hyphen breaks.
std::optional<Cut> LastCut(const TextScreen& shown, const std::vector<Piece>& pieces) {
    std::optional<Cut> cut;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        const std::string text = shown.RowText(piece.row) + ' ';
        for (int column = piece.first; column <= piece.last; ++column) {
            const bool blank_typed_after = column < piece.typed || piece.done;
            const bool stop = IsStop(At(text, column)) && At(text, column + 1) == ' ';
            const bool spaced = column + 1 < piece.typed && EndsSpacedWord(text, column + 1);
            if ((stop && blank_typed_after) || spaced) {
                cut = Cut{i, column};
            }
        }
        if (piece.done && !HoldsStop(text, piece.last)) {
            const int end =
                EndsInHyphen(text, piece.last) ? WordStart(text, piece.last) - 1 : piece.last;
            if (end >= piece.first) {
                cut = Cut{i, end};
            }
        }
    }
    return cut;
}

// The program's texts line words up with two blanks ("за  подсказками"):
// heard, one is as good.
std::string WithSingleBlanks(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ' || out.empty() || out.back() != ' ') {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string TypedOutSpeech(const TextScreen& settled, const TextScreen& shown, TypedOut& typed,
                           bool all) {
    const std::vector<Piece> pieces = Unheard(settled, shown, typed);
    std::optional<Cut> cut;
    if (all && !pieces.empty()) {
        cut = Cut{pieces.size() - 1, pieces.back().last};
    } else {
        cut = LastCut(shown, pieces);
    }
    if (!cut) {
        return {};
    }
    std::string said;
    bool hyphen_pending = false;
    for (std::size_t i = 0; i <= cut->piece; ++i) {
        const Piece& piece = pieces[i];
        const int last = i == cut->piece ? cut->column : piece.last;
        const std::string text = shown.RowText(piece.row);
        std::string_view cells =
            std::string_view(text).substr(static_cast<std::size_t>(piece.first - 1),
                                          static_cast<std::size_t>(last - piece.first + 1));
        cells = cells.substr(0, cells.find_last_not_of(' ') + 1);
        const bool joins = hyphen_pending && IsLowercase(cells.front());
        if (!said.empty() && !joins) {
            said += '\n';
        } else if (joins) {
            said.pop_back();  // the hyphen
        }
        hyphen_pending = EndsInHyphen(text, last);
        said += SpokenRow(shown, piece.row, cells);
        typed.heard[static_cast<std::size_t>(piece.row - 1)] = last;
    }
    return WithSingleBlanks(said);
}
