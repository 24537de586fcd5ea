// Whole runs of the program on the scripted device over the sample
// catalogue, from the command line to the exit code: the result file's
// bytes and the last screens.

#include <gtest/gtest.h>

#include <filesystem>

#include "driver/startup.h"
#include "interview_harness.h"
#include "support/run_until_end.h"
#include "support/screen_text.h"

namespace {

using harness::ListAnswer;

// The sample catalogue as the program loads it, to know its lists' counts.
Catalogue SampleCatalogue() {
    RecordFile file(kRecordSize);
    EXPECT_EQ(file.Open(PUNDARVELL_SAMPLE_DAT), 0);
    Catalogue catalogue;
    LoadCatalogue(file, catalogue);
    return catalogue;
}

harness::Slots LoadedSlots(const Catalogue& catalogue) {
    harness::Slots slots;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (catalogue.Pending(slot)) {
            slots[slot] = catalogue[slot];
        }
    }
    return slots;
}

// The number of value lines a record shows.
int ShownCount(const CategoryRecord& record) {
    int shown = 0;
    for (int i = 1; i <= ListedEntryCount(record); ++i) {
        shown += IsHiddenCode(record.Code(i)) ? 0 : 1;
    }
    return shown;
}

// A few professions, values and modifiers ticked, sex y; every other list
// is answered with Enter alone.
harness::Answers SampleAnswers(const Catalogue& catalogue) {
    harness::Answers answers;
    answers.professions = {1, 5, 22};
    answers.sex = "y";
    const auto count = [&](int category) { return ShownCount(catalogue[category]); };
    answers.lists = {
        {1, ListAnswer(count(1), {2}, 2)},   {40, ListAnswer(count(40), {1})},
        {41, ListAnswer(count(41), {4}, 5)}, {38, ListAnswer(3, {1}, 5)},
        {39, ListAnswer(6, {1, 3, 6})},      {45, ListAnswer(3, {3})},
        {48, ListAnswer(count(48), {1}, 7)}, {37, ListAnswer(3, {}, 5)},
    };
    return answers;
}

// The program's start: the name, the pause after the greeting.
KeyScript StartKeys() {
    return KeyScript().Type("Вася").Enter().Enter();
}

struct WholeRun {
    int exit_code = -1;
    bool wanted_more_keys = false;
    std::size_t keys_left = 0;
    std::string file;
    TextScreen screen;
};

WholeRun RunSample(const KeyScript& keys) {
    TempDir dir;
    std::filesystem::copy_file(PUNDARVELL_SAMPLE_DAT, dir.Path() / "geek_in.dat");
    ScriptedDevice device(keys);
    Console console(device);
    WholeRun run;
    const RunOutcome outcome = RunUntilEnd(console, {"-s", "-h"});
    run.exit_code = outcome.exit_code;
    run.wanted_more_keys = outcome.wanted_more_keys;
    run.keys_left = device.KeysLeft();
    run.file = dir.ReadFile("geek.res");
    run.screen = console.Screen();
    return run;
}

KeyScript SampleKeys(const harness::Answers& answers) {
    const Catalogue catalogue = SampleCatalogue();
    return KeyScript(StartKeys()).Then(harness::InterviewKeys(LoadedSlots(catalogue), answers));
}

const std::vector<std::string> kHeader = {
    "                     Pundarvell Encoder ",
    "                     Создано: 9-12-1999",
    "                  Автоp кода: Вася",
};
const std::string kFirstLine =
    "GC: GCS/E/O a30 d+* H s++:-> C c5 DO U NC>+ M L P E w O V W N o K FN BB";
const std::string kSecondLine =
    "GC: dm DI gdob PS PE Y wz pc: mo:- PGP t 5 X D R r x++% tv b e++ h G 2K>";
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
