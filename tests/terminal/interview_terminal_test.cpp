// A run of the real binary over the sample catalogue in tmux, held cell by
// cell against the program's own screen at each checkpoint, under terminals
// of 256 colours, of direct colour and of eight (bright shown as bold), for the sanitized
// test build and the Release build that ships.

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "program_builds.h"
#include "support/own_run.h"
#include "support/paced_keys.h"
#include "support/pane_test.h"
#include "support/program_in_pane.h"
#include "support/sample_run.h"
#include "support/screen_capture.h"

namespace {

constexpr int kCyan = 3, kLightCyan = 11, kLightRed = 12;

// The choice list's marker stands in column 1 of row k + 1 for list line
// k, the ticks in column 2, and the text from column 3.
void ExpectListMarks(const ShownScreen& shown, int lines, int cursor_line,
                     const std::vector<int>& ticked) {
    for (int line = 1; line <= lines; ++line) {
        const ShownCell& marker = shown.At(1, line + 1);
        EXPECT_EQ(marker.glyph, line == cursor_line ? U'>' : U' ') << "line " << line;
        const bool tick = std::find(ticked.begin(), ticked.end(), line) != ticked.end();
        EXPECT_EQ(shown.At(2, line + 1).glyph, tick ? U'■' : U' ') << "line " << line;
    }
    EXPECT_EQ(shown.At(1, cursor_line + 1).foreground, kCyan);
    EXPECT_FALSE(shown.cursor_visible) << "the marker stands for the cursor";
}

class SampleRunInTerminal : public ::testing::TestWithParam<std::tuple<const char*, ProgramBuild>> {
};

TEST_P(SampleRunInTerminal, ShowsTheProgramsOwnScreenAtEveryCheckpoint) {
    ASSERT_TRUE(TmuxInstalled());
    const auto& [term, build] = GetParam();
    ASSERT_EQ(MissingProgram(build), "");
    const std::string catalogue = SampleCatalogue();
    const SampleRun run = SampleRunKeys();
    const Date today = LocalDate();
    TempDir dir;
    dir.WriteFile("geek_in.dat", catalogue);
    const ProgramInPane pane(dir, PaneOptions{.program = build.program, .term = term});
    std::size_t sent = 0;
    for (const Checkpoint& checkpoint : run.checkpoints) {
        SCOPED_TRACE(checkpoint.name);
        ASSERT_EQ(SendPaced(pane.Session(), run.keys, sent, checkpoint.keys,
                            {.catalogue = catalogue, .today = today}),
                  "");
        sent = checkpoint.keys;
        const OwnRun own =
            RunOwn(catalogue, FirstKeys(run.keys, checkpoint.keys), {"-s", "-h"}, today);
        ASSERT_EQ(own.exit_code, -1) << "the program still waits at this checkpoint";
        ASSERT_EQ(WaitForScreen(pane.Session(), own.screen), "");

        const ShownScreen shown = ShownScreen::Of(pane.Session());
        if (checkpoint.name == "professions ticked") {
            ExpectListMarks(shown, 22, 4, {2, 4});
            EXPECT_EQ(shown.At(2, 3).foreground, kLightRed);
            EXPECT_EQ(shown.At(2, 5).foreground, kLightRed);
        }
        if (checkpoint.name == "first category ticked") {
            EXPECT_EQ(shown.RowUtf8(1), "Одежда: как вы обычно одеты (d)") << shown.Dump();
            for (int column = 1; column <= 31; ++column) {
                EXPECT_EQ(shown.At(column, 1).foreground, kLightCyan) << "column " << column;
            }
            // Value 2 and, past the legend on line 6, modifier 2 on line 8.
            ExpectListMarks(shown, 13, 8, {2, 8});
            EXPECT_EQ(shown.At(2, 3).foreground, kLightRed);
            EXPECT_EQ(shown.At(2, 9).foreground, 9) << "a modifier's tick is light blue";
            // Bright colours as SGR 90-97 where the terminal has 16, as bold where
            // it has 8, as the VGA's 24-bit values where it has direct colour.
            const std::string raw = pane.Session().CaptureCells();
            const bool direct = std::string(term) == "xterm-direct";
            const bool eight = !direct && std::string(term) != "xterm-256color";
            EXPECT_EQ(raw.find("\x1b[1m") != std::string::npos, eight);
            EXPECT_EQ(raw.find("\x1b[9") != std::string::npos, !eight && !direct);
            EXPECT_EQ(raw.find("38;2;85;255;255") != std::string::npos, direct);
        }
    }
}

// 256 colours; direct colour (the entry's RGB); eight with bold for bright,
// where the writer erases (xterm, linux) and where it may not, lacking
// background erase (screen).
INSTANTIATE_TEST_SUITE_P(Terms, SampleRunInTerminal,
                         ::testing::Combine(::testing::Values("xterm-256color", "xterm-direct",
                                                              "xterm", "linux", "screen"),
                                            ::testing::ValuesIn(kProgramBuilds)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
