// Every way a run of the real binary can end, in a pane of its own: the
// exit code, the terminal handed back as it was (settings, autowrap, a
// visible cursor in the terminal's own style and colour, default colours)
// and the last screen left readable, with the shell's line below it; for
// the sanitized test build and the Release build that ships.

#include <signal.h>

#include <gtest/gtest.h>

#include <tuple>

#include "console/used_cells.h"
#include "cursor_look_bytes.h"
#include "program_builds.h"
#include "support/own_run.h"
#include "support/paced_keys.h"
#include "support/pane_test.h"
#include "support/program_in_pane.h"
#include "support/sample_run.h"
#include "support/screen_capture.h"
#include "support/screen_text.h"

namespace {

enum class Catalogue { kSample, kMissing, kShortRecord };

struct Ending {
    const char* name;
    Catalogue catalogue;
    std::vector<std::string> words;  // after -s -h
    KeyScript keys;
    int signal_number;  // sent at the name prompt once the keys are in; 0 for none
    int exit_code;
};

std::optional<std::string> CatalogueBytes(Catalogue kind) {
    switch (kind) {
        case Catalogue::kSample:
            return SampleCatalogue();
        case Catalogue::kMissing:
            return std::nullopt;
        case Catalogue::kShortRecord:
            return SampleCatalogue().substr(0, 3 * 609 + 1);
    }
    return std::nullopt;
}

std::vector<Ending> Endings() {
    KeyScript normal_end = SampleRunKeys().keys;
    normal_end.Enter();
    return {
        {"NormalEnd", Catalogue::kSample, {}, normal_end, 0, 0},
        {"EscAtThePause", Catalogue::kSample, {}, KeyScript().Enter().Esc(), 0, 0},
        {"EscInTheProfessions", Catalogue::kSample, {}, KeyScript().Enter(2).Esc(), 0, 0},
        {"EscInACategoryList",
         Catalogue::kSample,
         {},
         KeyScript().Enter(3).Type("30").Enter().Esc(),
         0,
         0},
        {"NoCatalogue", Catalogue::kMissing, {}, {}, 0, 0},
        {"ResultNotCreated", Catalogue::kSample, {"-fno/such/x.res"}, {}, 0, 0},
        {"ResultIsTheCatalogue", Catalogue::kSample, {"-fgeek_in.dat"}, {}, 0, 0},
        {"ShortRecord", Catalogue::kShortRecord, {}, {}, 0, 100},
        {"CtrlC", Catalogue::kSample, {}, KeyScript().CtrlC(), 0, 255},
        {"Sigterm", Catalogue::kSample, {}, {}, SIGTERM, 128 + SIGTERM},
        {"Sighup", Catalogue::kSample, {}, {}, SIGHUP, 128 + SIGHUP},
        {"SigintFromOutside", Catalogue::kSample, {}, {}, SIGINT, 255},
    };
}

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class RunEnding : public ::testing::TestWithParam<std::tuple<Ending, ProgramBuild>> {};

TEST_P(RunEnding, HandsTheTerminalBackAndLeavesTheLastScreen) {
    ASSERT_TRUE(TmuxInstalled());
    const auto& [ending, build] = GetParam();
    ASSERT_EQ(MissingProgram(build), "");
    std::vector<std::string> words = {"-s", "-h"};
    words.insert(words.end(), ending.words.begin(), ending.words.end());
    const std::optional<std::string> catalogue = CatalogueBytes(ending.catalogue);
    const Date today = LocalDate();
    // A SIGINT from outside ends the run as Ctrl-C does.
    const KeyScript own_keys =
        ending.signal_number == SIGINT ? KeyScript(ending.keys).CtrlC() : ending.keys;
    const OwnRun own = RunOwn(catalogue, own_keys, words, today);
    if (ending.signal_number == 0 || ending.signal_number == SIGINT) {
        ASSERT_EQ(own.exit_code, ending.exit_code) << ScreenDump(own.screen);
    }

    TempDir dir;
    if (catalogue) {
        dir.WriteFile("geek_in.dat", *catalogue);
    }
    const ProgramInPane pane(dir, PaneOptions{.program = build.program,
                                              .arguments = CommandLineOf(words),
                                              .record_output = true});
    const TmuxSession& session = pane.Session();
    if (!ending.keys.Keys().empty() || ending.signal_number != 0) {
        ASSERT_TRUE(pane.WaitForNamePrompt()) << session.Capture();
    }
    ASSERT_EQ(SendPaced(session, ending.keys, 0, ending.keys.Keys().size(),
                        {.catalogue = catalogue, .words = words, .today = today}),
              "");
    if (ending.signal_number != 0) {
        ASSERT_EQ(WaitForScreen(session, RunOwn(catalogue, ending.keys, words, today).screen), "");
        ASSERT_EQ(kill(pane.Pid(), ending.signal_number), 0);
    }
    const std::optional<int> exit_code = pane.WaitForExit(std::chrono::seconds(45));
    ASSERT_TRUE(exit_code.has_value()) << session.Capture();
    EXPECT_EQ(*exit_code, ending.exit_code);

    EXPECT_FALSE(pane.SettingsBefore().empty());
    EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
    EXPECT_EQ(session.Format("#{cursor_flag} #{wrap_flag}"), "1 1") << "cursor shown, autowrap on";
    // The cursor's own style and colour come back after the last style the
    // program asked for.
    const std::string output = pane.Output();
    const std::size_t look_reset = output.rfind(kXtermLookReset);
    ASSERT_NE(look_reset, std::string::npos);
    EXPECT_NE(output.find(kCursorColour), std::string::npos);
    for (const std::string_view style : {kUnderlineStyle, kBlockStyle}) {
        const std::size_t asked = output.rfind(style);
        EXPECT_TRUE(asked == std::string::npos || asked < look_reset) << style.substr(1);
    }

    // The shell writes on the row below the last screen; when that screen
    // reaches the pane's bottom row, the shell takes that row (the status
    // strip) rather than scrolling the top row out of sight.
    const int last_row = LastUsedRow(own.screen);
    const bool at_bottom = last_row == TextScreen::kRows;
    const ShownScreen shown = ShownScreen::Of(session);
    EXPECT_EQ(Differences(own.screen, shown, at_bottom ? last_row - 1 : last_row, false), "");
    const int shell_row = at_bottom ? last_row : last_row + 1;
    const std::string rc_line = "rc=" + std::to_string(ending.exit_code);
    EXPECT_EQ(session.Row(shell_row), rc_line) << shown.Dump();
    const ShownScreen pane_now = ShownScreen::Of(session);
    for (int column = 1; column <= static_cast<int>(rc_line.size()); ++column) {
        EXPECT_TRUE(pane_now.At(column, shell_row).default_colours) << "column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, RunEnding,
                         ::testing::Combine(::testing::ValuesIn(Endings()),
                                            ::testing::ValuesIn(kProgramBuilds)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
