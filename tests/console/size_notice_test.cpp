/*
 * Pins down how the notice about a too small terminal is wrapped and shortened for a given window.
 * One test compares exact lines at chosen sizes; the other sweeps 80 widths by 25 heights and
 * compares the words with those of a very wide window. The expected text is written in UTF-8 and
 * converted, because the notice comes back in CP866.
 */
#include "console/size_notice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/cp866.h"

namespace {

// CP866 spends one byte on a character, so a converted line's size() is also its width in columns.
std::vector<std::string> Cp866Lines(const std::vector<std::string>& utf8_lines) {
    std::vector<std::string> lines;
    for (const auto& line : utf8_lines) {
        lines.push_back(cp866::FromUtf8(line));
    }
    return lines;
}

// Splitting on whitespace drops the line breaks, so differently wrapped notices can be compared
// word by word.
std::vector<std::string> Words(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const auto& line : lines) {
        std::istringstream in(line);
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
    }
    return words;
}

TEST(SizeNotice, RussianThenEnglishWrappedToTheWindow) {
    struct Case {
        int columns;
        int rows;
        std::vector<std::string> lines;  // UTF-8
    };
    const Case cases[] = {
        {80,
         24,
         {"Pundarvell нужен терминал 80x25, а тут 80x24. Увеличьте окно; Ctrl-C - выход.",
          "Pundarvell needs an 80x25 terminal, this is 80x24. Enlarge it; Ctrl-C quits."}},
        {40,
         10,
         {"Pundarvell нужен терминал 80x25, а тут", "40x10. Увеличьте окно; Ctrl-C - выход.",
          "Pundarvell needs an 80x25 terminal, this", "is 40x10. Enlarge it; Ctrl-C quits."}},
        // Too few rows: the first lines, whole.
        {30, 2, {"Pundarvell нужен терминал", "80x25, а тут 30x2. Увеличьте"}},
        {10, 3, {"Pundarvell", "нужен", "терминал"}},
        // Words wider than the window are left out, never cut.
        {5, 4, {"нужен", "а тут", "5x4.", "окно;"}},
        {1, 1, {"а"}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SizeNoticeLines(c.columns, c.rows), Cp866Lines(c.lines))
            << c.columns << "x" << c.rows;
    }
}

// At every small size: within the window, and made only of whole words of
// the full notice, in their order.
TEST(SizeNotice, FitsEverySizeWithWholeWords) {
    const std::string wide_size = "1000x1000";
    const std::vector<std::string> wide = Words(SizeNoticeLines(1000, 1000));
    for (int columns = 1; columns <= 80; ++columns) {
        for (int rows = 1; rows <= 25; ++rows) {
            const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
            std::vector<std::string> whole = wide;
            // The size carries punctuation, as in "80x24.", so it is replaced inside the word. The
            // required 80x25 does not match and stays.
            for (std::string& word : whole) {
                if (const auto at = word.find(wide_size); at != std::string::npos) {
                    word.replace(at, wide_size.size(), size);
                }
            }
            const std::vector<std::string> lines = SizeNoticeLines(columns, rows);
            ASSERT_LE(lines.size(), static_cast<std::size_t>(rows)) << size;
            // Walks the full notice once: skipped words are allowed, reordered or repeated ones
            // are not. At 5x4, "Pundarvell" is passed over to reach "нужен".
            std::size_t next = 0;
            for (const std::string& word : Words(lines)) {
                while (next < whole.size() && whole[next] != word) {
                    ++next;
                }
                ASSERT_LT(next, whole.size()) << size << ": " << word;
                ++next;
            }
            for (const std::string& line : lines) {
                ASSERT_LE(line.size(), static_cast<std::size_t>(columns)) << size;
                ASSERT_FALSE(line.empty()) << size;
            }
        }
    }
}

}  // namespace
