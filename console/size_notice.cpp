#include "console/size_notice.h"

#include <sstream>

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
    russian.append(", а этот "_cp866).append(has);
    russian.append(". Увеличьте окно; Ctrl-C - выход."_cp866);
    return {
        russian,
        "Pundarvell needs an " + needed + " terminal, this is " + has +
            ". Enlarge it; Ctrl-C quits.",
    };
}

void Wrap(const std::string& paragraph, std::size_t width, std::vector<std::string>& lines) {
    std::istringstream words(paragraph);
    std::string line;
    for (std::string word; words >> word;) {
        if (word.size() > width) {
            continue;
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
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
