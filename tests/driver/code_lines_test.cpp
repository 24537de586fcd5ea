// The result file's header, the finishing of long code lines at each step's
// start, and the end of a run: the file's last lines and the final display.

#include <gtest/gtest.h>

#include "support/interview_harness.h"
#include "support/screen_text.h"

namespace {

using harness::InterviewRun;

constexpr int kHeaderLines = 3;

// A code line of the given length that starts with a blank, as every line
// does, and whose characters tell their positions apart.
std::string CodeOf(std::size_t length, char first = 'a') {
    std::string line = " ";
    for (std::size_t i = 1; i < length; ++i) {
        line += static_cast<char>(first + static_cast<char>(i % 26));
    }
    return line;
}

std::vector<std::string> CodeLinesOfFile(const InterviewRun& run) {
    const std::vector<std::string> lines = run.File();
    return {lines.begin() + kHeaderLines, lines.end()};
}

TEST(WriteHeader, TitleDateAndAuthor) {
    struct Case {
        Date today;
        std::string utf8_user;
        std::string date_line;
    };
    const Case cases[] = {
        {{1999, 12, 9}, "Tester", "                     Создано: 9-12-1999"},
        {{2000, 1, 1}, "Tester", "                     Создано: 1-1-2000"},
        {{12345, 10, 31}, "Tester", "                     Создано: 31-10-12345"},
    };
    for (const Case& c : cases) {
        InterviewRun run({}, {}, c.today, c.utf8_user);
        const std::vector<std::string> lines = run.File();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "                     Pundarvell Encoder ");
        EXPECT_EQ(cp866::ToUtf8(lines[1]), c.date_line);
        EXPECT_EQ(cp866::ToUtf8(lines[2]), "                  Автоp кода: Tester");
    }
}

TEST(WriteHeader, SeventyCharacterNameMakesAHundredCharacterLine) {
    const std::string name(70, 'N');
    InterviewRun run({}, {}, {}, name);
    EXPECT_EQ(run.File()[2].size(), 100u);
    EXPECT_EQ(run.File()[2].substr(30), name);
}

// BeginStep sees the previous step's category: a line past 65 characters is
// finished unless that category is 40 to 45.
TEST(BeginStep, FinishesLinesLongerThanSixtyFive) {
    struct Case {
        std::size_t length;
        int previous_category;
        bool finished;
    };
    const Case cases[] = {
        {65, 39, false}, {66, 39, true},  {84, 39, true},  {66, 0, true},   {66, 40, false},
        {66, 41, false}, {66, 42, false}, {66, 43, false}, {66, 44, false}, {66, 45, false},
        {90, 45, false}, {66, 46, true},  {200, 47, true},
    };
    for (const Case& c : cases) {
        const std::string code = CodeOf(c.length);
        InterviewRun run({});
        RunState& state = run.State();
        state.CodeLine.Assign(code);
        state.CategoryNo = static_cast<std::uint8_t>(c.previous_category);
        BeginStep(state);
        const TextScreen& screen = run.Screen();
        EXPECT_EQ(RowUtf8(screen, 18), "Ваш Geek-код:") << ScreenDump(screen);
        // The screen shows at most 70 characters of a line, whole or not.
        EXPECT_EQ(screen.RowText(19), (code.substr(0, 70) + std::string(80, ' ')).substr(0, 80))
            << c.length << " after " << c.previous_category << ScreenDump(screen);
        if (c.finished) {
            EXPECT_EQ(CodeLinesOfFile(run), std::vector<std::string>{"GC:" + code});
            EXPECT_EQ(state.LineNo, 2);
            EXPECT_EQ(state.CodeLines[0], code.substr(0, 70));
            EXPECT_TRUE(state.CodeLine.Empty());
        } else {
            EXPECT_TRUE(CodeLinesOfFile(run).empty())
                << c.length << " after " << c.previous_category;
            EXPECT_EQ(state.LineNo, 1);
            EXPECT_EQ(state.CodeLine, code);
        }
    }
}

// The file gets every finished line whole. On the screen the code rows 1 to
// 5 keep the last five finished lines (a line from the sixth on scrolls them
// up by one), the line being assembled stands on row 6, the key-help row,
// and the status strip is never written over.
TEST(BeginStep, SixAndMoreFinishedLines) {
    const std::size_t lengths[] = {80, 66, 75, 66, 90, 67, 70};
    InterviewRun run({});
    RunState& state = run.State();
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        codes.push_back(CodeOf(lengths[i], static_cast<char>('a' + i)));
        state.CodeLine.Assign(codes.back());
        state.CategoryNo = 1;
        BeginStep(state);
    }
    state.CodeLine.Assign(" being assembled");
    BeginStep(state);

    std::vector<std::string> expected;
    for (const std::string& code : codes) {
        expected.push_back("GC:" + code);
    }
    EXPECT_EQ(CodeLinesOfFile(run), expected);
    EXPECT_EQ(state.LineNo, 8);
    const TextScreen& screen = run.Screen();
    for (int row = 1; row <= 5; ++row) {
        const std::string& shown = codes[static_cast<std::size_t>(row + 1)];
        EXPECT_EQ(screen.RowText(18 + row),
                  (shown.substr(0, 70) + std::string(80, ' ')).substr(0, 80))
            << "code row " << row << ScreenDump(screen);
    }
    EXPECT_EQ(CellsUtf8(screen, 1, 24, 16), " being assembled") << ScreenDump(screen);
    EXPECT_EQ(RowUtf8(screen, 25),
              " P u n d a r v e l l [encoder] Pundarvell team  GeekCode for Tester")
        << ScreenDump(screen);
}

std::string ClosingLine() {
    return std::string(50, ' ') + "Pundarvell team ";
}

// The end of a run over an empty catalogue, seen while the Enter prompt
// waits: the success line, an empty line, the header in light magenta, the
// code and the closing line in cyan.
TEST(FinishRun, ShowsTheWrittenFile) {
    const KeyScript keys = harness::InterviewKeys({}, {});
    InterviewRun run({}, keys);
    ASSERT_EQ(run.Interview(), -1);
    EXPECT_THROW(run.Finish(), ScriptExhausted);
    EXPECT_EQ(CodeLinesOfFile(run), (std::vector<std::string>{"GC: G a30 c5", ClosingLine()}));
    EXPECT_EQ(ClosingLine().size(), 66u);

    const TextScreen& screen = run.Screen();
    struct Row {
        int row;
        std::string text;
        int foreground;
    };
    const Row rows[] = {
        {1, "Код был успешно записан в файл 'geek.res'..", 10},
        {2, "", -1},
        {3, "                     Pundarvell Encoder", 13},
        {4, "                     Создано: 9-12-1999", 13},
        {5, "                  Автоp кода: Tester", 13},
        {6, "GC: G a30 c5", 3},
        {7, ClosingLine().substr(0, 65), 3},
        {8, "", -1},
        {24, "Hажмите 'Enter' для пpодолжения, 'ESC' для выхода...", 3},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(RowUtf8(screen, r.row), r.text) << "row " << r.row << ScreenDump(screen);
        if (r.foreground >= 0) {
            EXPECT_EQ(screen.At(1, r.row).Foreground(), r.foreground) << "row " << r.row;
            const int last = static_cast<int>(cp866::FromUtf8(r.text).size());
            EXPECT_EQ(screen.At(last, r.row).Foreground(), r.foreground) << "row " << r.row;
        }
    }
}

TEST(FinishRun, EnterLeavesWithTheBannerOverTheClearedRows) {
    InterviewRun run({}, KeyScript(harness::InterviewKeys({}, {})).Enter());
    ASSERT_EQ(run.Interview(), -1);
    EXPECT_EQ(run.Finish(), 0);
    const TextScreen& screen = run.Screen();
    EXPECT_EQ(RowUtf8(screen, 1).rfind("Pundarvell ver 5.1 ", 0), 0u) << ScreenDump(screen);
    for (int row = 2; row <= 24; ++row) {
        EXPECT_EQ(RowUtf8(screen, row), "") << "row " << row << ScreenDump(screen);
    }
    EXPECT_EQ(RowUtf8(screen, 25).rfind(" P u n d a r v e l l [encoder] ", 0), 0u);
    EXPECT_EQ(run.FileBytes().substr(run.FileBytes().size() - 68), ClosingLine() + "\r\n");
}

// Step 48's token takes the line past 65 characters; step 49, which asks
// nothing, still finishes it, so the file's last code line is "GC:" alone.
TEST(FinishRun, LineFinishedAtStepFortyNineLeavesAnEmptyLastLine) {
    harness::Slots slots = harness::Professions();
    slots[37] = harness::Record("QQ", {"+", "", "-"});
    harness::Answers answers;
    for (int line = 1; line <= 19; ++line) {
        answers.professions.push_back(line);
    }
    answers.lists[37] = harness::ListAnswer(3, {1});
    InterviewRun run(slots, KeyScript(harness::InterviewKeys(slots, answers)).Enter());
    ASSERT_EQ(run.Interview(), -1);
    EXPECT_EQ(run.Finish(), 0);
    const std::string code =
        " GPa/Pb/Pc/Pd/Pe/Pf/Pg/Ph/Pi/Pj/Pk/Pl/Pm/Pn/Po/Pp/Pq/Pr/Ps a30 c5 QQ+";
    EXPECT_EQ(CodeLinesOfFile(run), (std::vector<std::string>{"GC:" + code, "GC:", ClosingLine()}));
}

}  // namespace
