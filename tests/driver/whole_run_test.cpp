// Whole runs of the program on the scripted device over the sample
// catalogue, from the command line to the exit code: the result file's
// bytes and the last screens.

#include <gtest/gtest.h>

#include <filesystem>

#include "sample_whole_run.h"
#include "support/screen_text.h"

namespace {

using harness::ListAnswer;
using sample_run::RunSample;
using sample_run::SampleAnswers;
using sample_run::SampleCatalogue;
using sample_run::SampleKeys;
using sample_run::WholeRun;

const std::vector<std::string> kHeader = {
    "                     Pundarvell Encoder ",
    "                     Создано: 9-12-1999",
    "                  Автоp кода: Вася",
};
const std::string kFirstLine =
    "GC: GCS/E/O a30 d+* H s++:-> C c5 ms U nc>+ M L P E w O V W N o K FN BB";
const std::string kSecondLine =
    "GC: SC DI gdob PS PE Y pi pc: mo:- PGP t 5 X D R r x++% tv b e h G 2K>";
const std::string kClosingLine = std::string(50, ' ') + "Pundarvell team ";

// UTF-8 lines as the file's CP866 bytes with CR LF.
std::string FileBytes(const std::vector<std::string>& utf8_lines) {
    std::string bytes;
    for (const std::string& line : utf8_lines) {
        bytes += cp866::FromUtf8(line) + "\r\n";
    }
    return bytes;
}

std::vector<std::string> With(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// Step 37's token, the last of the interview, takes the second line past
// 65 characters: step 49 finishes it and the last code line is empty.
TEST(WholeRun, SampleWritesTheWholeCode) {
    const Catalogue catalogue = SampleCatalogue();
    const WholeRun run = RunSample(KeyScript(SampleKeys(SampleAnswers(catalogue))).Enter());
    EXPECT_EQ(run.exit_code, 0) << ScreenDump(run.screen);
    EXPECT_EQ(run.keys_left, 0u);
    EXPECT_EQ(run.file, FileBytes(With(kHeader, {kFirstLine, kSecondLine, "GC:", kClosingLine})));
    EXPECT_EQ(RowUtf8(run.screen, 1).rfind("Pundarvell ver 5.1 ", 0), 0u) << ScreenDump(run.screen);
    EXPECT_EQ(RowUtf8(run.screen, 2), "") << ScreenDump(run.screen);
    EXPECT_EQ(RowUtf8(run.screen, 25),
              " P u n d a r v e l l [encoder] Pundarvell team  GeekCode for Вася")
        << ScreenDump(run.screen);
}

// Slot 1's second code ("+") with a length byte above the code's maximum:
// the fill behind it is zeros, and the text ends at the first of them, so
// the file is the same as over the sample and holds no zero byte.
TEST(WholeRun, OverlongLengthByteBringsNoFillIntoTheFile) {
    const Catalogue catalogue = SampleCatalogue();
    std::string bytes = sample_run::SampleBytes();
    const std::size_t second_code = 84 + 4;
    ASSERT_EQ(bytes.substr(second_code, 4), std::string("\x01+\0\0", 4));
    bytes[second_code] = 9;
    const WholeRun run = RunSample(KeyScript(SampleKeys(SampleAnswers(catalogue))).Enter(), bytes);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.file.find('\0'), std::string::npos);
    EXPECT_EQ(run.file, FileBytes(With(kHeader, {kFirstLine, kSecondLine, "GC:", kClosingLine})));
}

// The display of the written file, taken while the Enter prompt waits.
TEST(WholeRun, SampleShowsTheWrittenFile) {
    const Catalogue catalogue = SampleCatalogue();
    const WholeRun run = RunSample(SampleKeys(SampleAnswers(catalogue)));
    ASSERT_TRUE(run.wanted_more_keys) << ScreenDump(run.screen);
    struct Row {
        int row;
        std::string text;
        int foreground;
    };
    const Row rows[] = {
        {1, "Код был успешно записан в файл 'geek.res'..", 10},
        {2, "", 7},
        {3, "                     Pundarvell Encoder", 13},
        {4, kHeader[1], 13},
        {5, kHeader[2], 13},
        {6, kFirstLine, 3},
        {7, kSecondLine, 3},
        {8, "GC:", 3},
        {9, kClosingLine.substr(0, 65), 3},
        {10, "", 7},
        {23, "", 7},
        {24, "Hажмите 'Enter' для пpодолжения, 'ESC' для выхода...", 3},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(RowUtf8(run.screen, r.row), r.text) << "row " << r.row << ScreenDump(run.screen);
        if (!r.text.empty()) {
            const int last = static_cast<int>(cp866::FromUtf8(r.text).size());
            EXPECT_EQ(run.screen.At(last, r.row).Foreground(), r.foreground) << "row " << r.row;
        }
    }
}

// ESC in a category list ends the run through the exit routine: the file
// keeps the header and the lines finished so far, nothing more.
TEST(WholeRun, EscInACategoryListKeepsTheFinishedLines) {
    const Catalogue catalogue = SampleCatalogue();
    harness::Answers answers = SampleAnswers(catalogue);
    answers.lists[33] = KeyScript().Esc();
    const WholeRun run = RunSample(SampleKeys(answers));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.file, FileBytes(With(kHeader, {kFirstLine})));
    EXPECT_EQ(RowUtf8(run.screen, 1).rfind("Pundarvell ver 5.1 ", 0), 0u) << ScreenDump(run.screen);
    for (int row = 2; row <= 25; ++row) {
        EXPECT_EQ(RowUtf8(run.screen, row), "") << "row " << row << ScreenDump(run.screen);
    }
}

}  // namespace
