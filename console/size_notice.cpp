#include "console/size_notice.h"

#include <algorithm>
#include <string_view>

#include "console/cp866.h"
#include "console/text_screen.h"

namespace {

std::string Size(int columns, int rows) {
    return std::to_string(columns) + "x" + std::to_string(rows);
}

// The Russian paragraph, then the English one, each starting a line; at
// 80 columns each is one line.
std::vector<std::string> Paragraphs(int columns, int rows) {
    const std::string needed = Size(TextScreen::kColumns, TextScreen::kRows);
    const std::string has = Size(columns, rows);
    // Appended rather than initialised from a literal: clang 14 (the fuzz
    // build's compiler) crashes on a string variable initialised from one.
    std::string russian = "Pundarvell";
    russian.append(" нужен терминал "_cp866).append(needed);
    russian.append(", а тут "_cp866).append(has);
    russian.append(". Увеличьте окно; Ctrl-C - выход."_cp866);
    return {
        russian,
        "Pundarvell needs an " + needed + " terminal, this is " + has +
            ". Enlarge it; Ctrl-C quits.",
    };
}

// Words are split at single blanks by hand: a string stream would bring the
// whole locale machinery into the statically linked editions.
void Wrap(std::string_view paragraph, std::size_t width, std::vector<std::string>& lines) {
    std::string line;
    for (std::size_t start = 0; start < paragraph.size();) {
        const std::size_t end = std::min(paragraph.find(' ', start), paragraph.size());
        const std::string_view word = paragraph.substr(start, end - start);
        start = end + 1;
        if (word.empty() || word.size() > width) {
            continue;
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line.append(line.empty() ? "" : " ").append(word);
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
}

}  // namespace

std::vector<std::string> SizeNoticeLines(int columns, int rows) {
    std::vector<std::string> lines;
    if (columns <= 0 || rows <= 0) {
        return lines;
    }
    for (const std::string& paragraph : Paragraphs(columns, rows)) {
        Wrap(paragraph, static_cast<std::size_t>(columns), lines);
    }
    if (lines.size() > static_cast<std::size_t>(rows)) {
        lines.resize(static_cast<std::size_t>(rows));
    }
    return lines;
}
