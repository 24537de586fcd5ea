// The Windows edition's real console under wine, in a tmux pane: start-up
// screens and colours, a whole interview, two runs in one folder, the
// endings, the size notice and the tone, each held against the program's
// own run on the scripted device, with the console's modes, cursor and
// attribute compared before and after the run in the same console.
//
// What wine cannot show: its console keeps VT sequences as text in its
// buffer, so the program writes cells there and the VT path is proved only
// natively (the delta writer's tests); it does not pass a resized pane on to
// the console, so the enlargement comes from the probe setting the console's
// size, not from the window; and its Beep sends the terminal a bell in place
// of a 100 Hz tone.

#include <gtest/gtest.h>

#include <thread>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "console/size_notice.h"
#include "console/used_cells.h"
#include "support/own_run.h"
#include "support/paced_keys.h"
#include "support/sample_run.h"
#include "support/screen_capture.h"
#include "support/screen_text.h"
#include "support/tmux_keys.h"
#include "wine_pane.h"

namespace {

constexpr int kLightRed = 12, kLightGreen = 10, kCyan = 3;

// wine parks a hidden cursor in the pane's corner, so the cursor's place is
// compared only where it shows.
std::string WaitForOwnScreen(const TmuxSession& session, const TextScreen& own) {
    return WaitForScreen(session, own, std::chrono::seconds(30), !own.Shape().hidden);
}

class WineEdition : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = WineProgramInPane::Missing(); !missing.empty()) {
            FAIL() << missing << "; the Windows edition's tests need it";
        }
    }

    // Ends the run, then holds the exit code, the console's state and the
    // last screen (with the prompt's line below it) against the own run.
    static void ExpectEnding(const WineProgramInPane& pane, const OwnRun& own, int exit_code) {
        const std::optional<int> ended = pane.WaitForExit(std::chrono::seconds(45));
        ASSERT_TRUE(ended.has_value()) << pane.Session().Capture();
        EXPECT_EQ(*ended, exit_code);
        EXPECT_NE(pane.ConsoleBefore(), "(no report)");
        EXPECT_EQ(pane.ConsoleAfter(), pane.ConsoleBefore()) << "the console handed back";
        const int last_row = LastUsedRow(own.screen);
        const bool at_bottom = last_row == TextScreen::kRows;
        const ShownScreen shown = ShownScreen::Of(pane.Session());
        EXPECT_EQ(Differences(own.screen, shown, at_bottom ? last_row - 1 : last_row, false), "");
        EXPECT_EQ(pane.Session().Row(at_bottom ? last_row : last_row + 1),
                  "rc=" + std::to_string(exit_code))
            << shown.Dump();
    }
};

TEST_F(WineEdition, StartsWithTheNamePromptInItsColours) {
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    const OwnRun own = RunOwn(SampleCatalogue(), {}, {"-s", "-h"}, LocalDate());
    const WineProgramInPane pane(dir);
    ASSERT_EQ(WaitForOwnScreen(pane.Session(), own.screen), "");
    SendScript(pane.Session(), KeyScript().CtrlC());
    ExpectEnding(pane, RunOwn(SampleCatalogue(), KeyScript().CtrlC(), {"-s", "-h"}, LocalDate()),
                 255);
}

// The shipped program writes cells under wine; pundarvell-vt.exe, the same
// edition on the VT path that Windows 10 and later take, turns the console's
// VT processing on and off again. Wine's console garbles a screen drawn so
// once it redraws from its cells, so the first frame's prompt, the ending
// and the console handed back as found are what both are held to.
TEST_F(WineEdition, EachOutputPathHandsTheConsoleBack) {
    struct Case {
        const char* program;
        bool vt;
    };
    constexpr unsigned kVtProcessing = 0x0004;  // ENABLE_VIRTUAL_TERMINAL_PROCESSING
    for (const Case c : {Case{"pundarvell.exe", false}, Case{"pundarvell-vt.exe", true}}) {
        SCOPED_TRACE(c.program);
        TempDir dir;
        dir.WriteFile("geek_in.dat", SampleCatalogue());
        const WineProgramInPane pane(dir, WineOptions{.program = c.program, .watch_modes = true});
        ASSERT_TRUE(pane.Session().WaitFor("Пpедставьтесь")) << pane.Session().Capture();
        SendScript(pane.Session(), KeyScript().CtrlC());
        const std::optional<int> ended = pane.WaitForExit(std::chrono::seconds(45));
        ASSERT_TRUE(ended.has_value()) << pane.Session().Capture();
        EXPECT_EQ(*ended, 255);
        const std::vector<unsigned> modes = pane.OutputModesDuring();
        EXPECT_EQ(std::any_of(modes.begin(), modes.end(),
                              [&](unsigned mode) { return (mode & kVtProcessing) != 0; }),
                  c.vt);
        EXPECT_NE(pane.ConsoleBefore(), "(no report)");
        EXPECT_EQ(pane.ConsoleAfter(), pane.ConsoleBefore()) << "the console handed back";
    }
}

TEST_F(WineEdition, TitleScreenShowsItsStripAndTitle) {
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    const WineProgramInPane pane(dir, WineOptions{.arguments = "-h"});
    ASSERT_TRUE(
        pane.Session().WaitFor("P u n d a r v e l l   E n c o d e r", std::chrono::seconds(30)))
        << pane.Session().Capture();
    const ShownScreen shown = ShownScreen::Of(pane.Session());
    EXPECT_EQ(shown.RowUtf8(8).substr(21), "P u n d a r v e l l   E n c o d e r") << shown.Dump();
    EXPECT_EQ(shown.At(22, 8).foreground, kLightGreen);
    EXPECT_EQ(shown.At(2, 25).glyph, U'P') << shown.Dump();
    EXPECT_EQ(shown.At(2, 25).foreground, kLightRed);
    EXPECT_EQ(shown.At(2, 25).background, kCyan) << "light cyan behind text shows as cyan";
    SendScript(pane.Session(), KeyScript().CtrlC());
    const std::optional<int> ended = pane.WaitForExit();
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, 255);
    EXPECT_EQ(pane.ConsoleAfter(), pane.ConsoleBefore());
}

// --help answers in the console's own UTF-16 (Cyrillic whatever its code
// page), before anything is opened: the last result file stays.
TEST_F(WineEdition, HelpAnswersInTheConsoleAndOpensNothing) {
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    dir.WriteFile("geek.res", "kept");
    const WineProgramInPane pane(dir, WineOptions{.arguments = "--help"});
    const std::optional<int> ended = pane.WaitForExit();
    ASSERT_TRUE(ended.has_value()) << pane.Session().Capture();
    EXPECT_EQ(*ended, 0);
    EXPECT_EQ(pane.Session().Row(1), "Использование: pundarvell [-s] [-h] [-fИМЯ]");
    EXPECT_EQ(dir.ReadFile("geek.res"), "kept");
    EXPECT_EQ(pane.ConsoleAfter(), pane.ConsoleBefore());
}

// In a console of its own (a double click), the warning screen waits for a
// key before the window would close, as it stands; in a console it shares
// (a command prompt's) it ends at once, as the endings' table holds. The
// usage points to the README beside the program, as Windows has no man.
TEST_F(WineEdition, WarningWaitsForAKeyInAConsoleOfItsOwn) {
    TempDir dir;
    const WineProgramInPane pane(dir, WineOptions{.own_console = true});
    ASSERT_TRUE(pane.Session().WaitFor("не существует или не найден")) << pane.Session().Capture();
    EXPECT_FALSE(pane.WaitForExit(std::chrono::seconds(2)).has_value())
        << "ended without a key: " << pane.Session().Capture();
    EXPECT_NE(pane.Session().Capture().find(
                  "Этот файл должен лежать в каталоге с запускаемой пpогpаммой!.."),
              std::string::npos);
    pane.Session().SendKeys("x");
    const std::optional<int> ended = pane.WaitForExit();
    ASSERT_TRUE(ended.has_value()) << pane.Session().Capture();
    EXPECT_EQ(*ended, 0);
}

// Run from wine's command prompt, the program leaves no read of its own
// waiting on the console when it ends: what is typed at the prompt next
// reaches the prompt whole.
TEST_F(WineEdition, CommandPromptGetsTheKeysTypedAfterTheProgram) {
    TempDir dir;
    TmuxSession session(WineEnvironment() + "exec wine cmd", dir.Path().string(), 80, 25);
    ASSERT_TRUE(session.WaitFor(">", std::chrono::seconds(30))) << session.Capture();
    // No catalogue here: the warning, and the end at once in a shared console.
    session.Type(std::string(PUNDARVELL_WINDOWS_BUILD) + "/pundarvell.exe -s -h");
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitFor("Этот файл должен лежать", std::chrono::seconds(30)))
        << session.Capture();
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the prompt is back
    session.Type("echo typed-after");
    session.SendKeys("Enter");
    EXPECT_TRUE(session.WaitFor("\ntyped-after", std::chrono::seconds(15))) << session.Capture();
}

TEST_F(WineEdition, UsagePointsToTheReadme) {
    TempDir dir;
    const WineProgramInPane pane(dir, WineOptions{.arguments = "--help"});
    ASSERT_TRUE(pane.WaitForExit().has_value()) << pane.Session().Capture();
    const std::string shown = pane.Session().Capture();
    EXPECT_NE(shown.find("Подробнее: README.txt"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("man pundarvell"), std::string::npos) << shown;
}

// The whole interview over the sample catalogue, held cell by cell against
// the own run at every checkpoint; the result file is the own run's, byte
// for byte.
TEST_F(WineEdition, WholeInterviewWritesTheSameResultFile) {
    const std::string catalogue = SampleCatalogue();
    const SampleRun run = SampleRunKeys();
    const Date today = LocalDate();
    TempDir dir;
    dir.WriteFile("geek_in.dat", catalogue);
    const WineProgramInPane pane(dir);
    std::size_t sent = 0;
    OwnRun own;
    for (const Checkpoint& checkpoint : run.checkpoints) {
        SCOPED_TRACE(checkpoint.name);
        ASSERT_EQ(SendPaced(pane.Session(), run.keys, sent, checkpoint.keys,
                            {.catalogue = catalogue, .today = today, .cursor = false}),
                  "");
        sent = checkpoint.keys;
        own = RunOwn(catalogue, FirstKeys(run.keys, checkpoint.keys), {"-s", "-h"}, today);
        ASSERT_EQ(own.exit_code, -1) << "the program still waits at this checkpoint";
        ASSERT_EQ(WaitForOwnScreen(pane.Session(), own.screen), "");
    }
    ASSERT_FALSE(own.result.empty());
    SendScript(pane.Session(), KeyScript().Enter());
    KeyScript all_keys = run.keys;
    const OwnRun ended = RunOwn(catalogue, all_keys.Enter(), {"-s", "-h"}, today);
    ExpectEnding(pane, ended, 0);
    EXPECT_EQ(dir.ReadFile("geek.res"), ended.result);
}

// Two runs in one folder: the second meets the result file the first holds
// open (its sharing mode lets no other handle write it), is refused with
// the warning and changes nothing in it; the first then writes its whole
// file as if alone.
TEST_F(WineEdition, ResultFileIsHeldByOneRunAtATime) {
    const std::string catalogue = SampleCatalogue();
    const SampleRun run = SampleRunKeys();
    const Date today = LocalDate();
    const auto question =
        std::find_if(run.checkpoints.begin(), run.checkpoints.end(),
                     [](const Checkpoint& c) { return c.name == "first category ticked"; });
    ASSERT_NE(question, run.checkpoints.end());
    TempDir folder;
    folder.WriteFile("geek_in.dat", catalogue);
    const WineProgramInPane first(folder);
    ASSERT_TRUE(first.Session().WaitFor("Пpедставьтесь", std::chrono::seconds(30)))
        << first.Session().Capture();
    ASSERT_EQ(SendPaced(first.Session(), run.keys, 0, question->keys,
                        {.catalogue = catalogue, .today = today, .cursor = false}),
              "");
    const OwnRun at_question =
        RunOwn(catalogue, FirstKeys(run.keys, question->keys), {"-s", "-h"}, today);
    ASSERT_EQ(WaitForOwnScreen(first.Session(), at_question.screen), "");
    const std::string held = folder.ReadFile("geek.res");
    ASSERT_FALSE(held.empty()) << "the first run has written its header";

    TempDir second_dir;
    const WineProgramInPane second(second_dir, WineOptions{.folder = folder.Path().string()});
    const std::optional<int> second_ended = second.WaitForExit(std::chrono::seconds(45));
    EXPECT_EQ(folder.ReadFile("geek.res"), held) << "the second run changed the file";
    ASSERT_TRUE(second_ended.has_value()) << second.Session().Capture();
    EXPECT_EQ(*second_ended, 0);
    EXPECT_TRUE(second.Session().WaitFor("Файл 'geek.res' не может быть создан!.."))
        << second.Session().Capture();
    EXPECT_EQ(second.ConsoleAfter(), second.ConsoleBefore());

    ASSERT_EQ(SendPaced(first.Session(), run.keys, question->keys, run.keys.Keys().size(),
                        {.catalogue = catalogue, .today = today, .cursor = false}),
              "");
    ASSERT_EQ(
        WaitForOwnScreen(first.Session(), RunOwn(catalogue, run.keys, {"-s", "-h"}, today).screen),
        "");
    SendScript(first.Session(), KeyScript().Enter());
    KeyScript all_keys = run.keys;
    const OwnRun ended = RunOwn(catalogue, all_keys.Enter(), {"-s", "-h"}, today);
    ExpectEnding(first, ended, 0);
    EXPECT_EQ(folder.ReadFile("geek.res"), ended.result);
}

struct Ending {
    const char* name;
    std::optional<std::string> catalogue;
    std::vector<std::string> words;  // after -s -h
    KeyScript keys;
    int exit_code;
    // The words of the own run where the host's file system differs from
    // wine's (which finds names whatever their case); empty when the same.
    std::vector<std::string> own_words = {};
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

std::vector<Ending> Endings() {
    const std::string sample = SampleCatalogue();
    return {
        {"EscAtThePause", sample, {}, KeyScript().Enter().Esc(), 0},
        {"EscInTheProfessions", sample, {}, KeyScript().Enter(2).Esc(), 0},
        {"NoCatalogue", std::nullopt, {}, {}, 0},
        {"ResultNotCreated", sample, {"-fno/such/x.res"}, {}, 0},
        {"ResultIsTheCatalogue", sample, {"-fgeek_in.dat"}, {}, 0},
        // The same file by another spelling: told by the volume serial
        // number and file index of the opened handles.
        {"ResultIsTheCatalogueInCapitals", sample, {"-fGEEK_IN.DAT"}, {}, 0, {"-fgeek_in.dat"}},
        {"ShortRecord", sample.substr(0, 3 * 609 + 1), {}, {}, 100},
        {"CtrlC", sample, {}, KeyScript().CtrlC(), 255},
    };
}

class WineEnding : public WineEdition, public ::testing::WithParamInterface<Ending> {};

TEST_P(WineEnding, HandsTheConsoleBackAndLeavesTheLastScreen) {
    const Ending& ending = GetParam();
    std::vector<std::string> words = {"-s", "-h"};
    std::vector<std::string> own_words = words;
    words.insert(words.end(), ending.words.begin(), ending.words.end());
    const auto& own_extra = ending.own_words.empty() ? ending.words : ending.own_words;
    own_words.insert(own_words.end(), own_extra.begin(), own_extra.end());
    const Date today = LocalDate();
    const OwnRun own = RunOwn(ending.catalogue, ending.keys, own_words, today);
    ASSERT_EQ(own.exit_code, ending.exit_code) << ScreenDump(own.screen);

    TempDir dir;
    if (ending.catalogue) {
        dir.WriteFile("geek_in.dat", *ending.catalogue);
    }
    const WineProgramInPane pane(dir, WineOptions{.arguments = CommandLineOf(words)});
    if (!ending.keys.Keys().empty()) {
        ASSERT_TRUE(pane.Session().WaitFor("Пpедставьтесь")) << pane.Session().Capture();
    }
    ASSERT_EQ(
        SendPaced(
            pane.Session(), ending.keys, 0, ending.keys.Keys().size(),
            {.catalogue = ending.catalogue, .words = own_words, .today = today, .cursor = false}),
        "");
    ExpectEnding(pane, own, ending.exit_code);
    if (ending.catalogue) {
        EXPECT_EQ(dir.ReadFile("geek_in.dat"), *ending.catalogue) << "the catalogue is untouched";
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, WineEnding, ::testing::ValuesIn(Endings()),
                         [](const auto& info) { return std::string(info.param.name); });

// The console is enlarged by the probe (wine does not pass the pane's new
// size on): the whole screen comes back, and the keys typed behind the
// notice are dropped.
TEST_F(WineEdition, SmallWindowShowsTheSizeNoticeUntilEnlarged) {
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    const WineProgramInPane pane(dir, WineOptions{.rows = 24, .can_enlarge = true});
    const std::vector<std::string> lines = SizeNoticeLines(80, 24);
    ASSERT_FALSE(lines.empty());
    ASSERT_TRUE(pane.Session().WaitFor(cp866::ToUtf8(lines.back()))) << pane.Session().Capture();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(pane.Session().Row(static_cast<int>(i) + 1), cp866::ToUtf8(lines[i]));
    }
    SendScript(pane.Session(), KeyScript().Type("x"));
    ASSERT_TRUE(pane.Session().WaitFor(cp866::ToUtf8(lines.back())));
    pane.Enlarge();
    const OwnRun own = RunOwn(SampleCatalogue(), {}, {"-s", "-h"}, LocalDate());
    ASSERT_EQ(WaitForOwnScreen(pane.Session(), own.screen), "") << "redrawn, the x dropped";
    SendScript(pane.Session(), KeyScript().CtrlC());
    ExpectEnding(pane, RunOwn(SampleCatalogue(), KeyScript().CtrlC(), {"-s", "-h"}, LocalDate()),
                 255);
}

// A tick beyond what the list takes is refused with the tone: under wine,
// Beep reaches the pane as one bell.
TEST_F(WineEdition, RefusedTickSoundsTheTone) {
    const std::string catalogue = SampleCatalogue();
    const SampleRun run = SampleRunKeys();
    const Date today = LocalDate();
    const auto ticked =
        std::find_if(run.checkpoints.begin(), run.checkpoints.end(),
                     [](const Checkpoint& c) { return c.name == "first category ticked"; });
    ASSERT_NE(ticked, run.checkpoints.end());
    const KeyScript before = FirstKeys(run.keys, ticked->keys);
    KeyScript refused = before;
    refused.Up(4).Space();  // value 3 (past the legend line), while value 2 is ticked
    const OwnRun own_before = RunOwn(catalogue, before, {"-s", "-h"}, today);
    const OwnRun own_after = RunOwn(catalogue, refused, {"-s", "-h"}, today);
    ASSERT_EQ(own_after.bells, own_before.bells + 1) << ScreenDump(own_after.screen);

    TempDir dir;
    dir.WriteFile("geek_in.dat", catalogue);
    const WineProgramInPane pane(dir, WineOptions{.record_output = true});
    ASSERT_TRUE(pane.Session().WaitFor("Пpедставьтесь")) << pane.Session().Capture();
    ASSERT_EQ(SendPaced(pane.Session(), refused, 0, before.Keys().size(),
                        {.catalogue = catalogue, .today = today, .cursor = false}),
              "");
    ASSERT_EQ(WaitForOwnScreen(pane.Session(), own_before.screen), "");
    const auto bells = [&pane] {
        const std::string output = pane.Output();
        return std::count(output.begin(), output.end(), '\a');
    };
    const auto bells_before = bells();
    SendScript(pane.Session(), refused, before.Keys().size());
    ASSERT_EQ(WaitForOwnScreen(pane.Session(), own_after.screen), "");
    EXPECT_EQ(bells() - bells_before, 1);
    SendScript(pane.Session(), KeyScript().CtrlC());
    const std::optional<int> ended = pane.WaitForExit();
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(pane.ConsoleAfter(), pane.ConsoleBefore());
}

// A result on the console or a port would write the code over the screen or
// into a line and then wait for ever: the result must be a file on a disk
// or the NUL device, anything else gets the warning that it cannot be
// created, and the run ends at once.
struct DeviceName {
    const char* name;
};

void PrintTo(const DeviceName& device, std::ostream* out) {
    *out << device.name;
}

class WineResultDevice : public WineEdition, public ::testing::WithParamInterface<DeviceName> {};

TEST_P(WineResultDevice, IsRefusedWithTheWarning) {
    const std::string name = GetParam().name;
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    const WineProgramInPane pane(dir, WineOptions{.arguments = "-s -h -f" + name});
    const std::optional<int> ended = pane.WaitForExit(std::chrono::seconds(45));
    ASSERT_TRUE(ended.has_value()) << pane.Session().Capture();
    EXPECT_EQ(*ended, 0);
    EXPECT_TRUE(pane.Session().WaitFor("Файл '" + name + "' не может быть создан!.."))
        << pane.Session().Capture();
    EXPECT_EQ(pane.ConsoleAfter(), pane.ConsoleBefore());
}

INSTANTIATE_TEST_SUITE_P(Devices, WineResultDevice,
                         ::testing::Values(DeviceName{"CON"}, DeviceName{"CONOUT$"},
                                           DeviceName{"COM1"}, DeviceName{"AUX"},
                                           DeviceName{"LPT1"}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, '$');
                             return name;
                         });

// The NUL device takes the code and discards it, as /dev/null does: the run
// goes on to the name prompt.
TEST_F(WineEdition, ResultOnTheNullDeviceIsAccepted) {
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    const WineProgramInPane pane(dir, WineOptions{.arguments = "-s -h -fnul"});
    ASSERT_TRUE(pane.Session().WaitFor("Пpедставьтесь", std::chrono::seconds(30)))
        << pane.Session().Capture();
    SendScript(pane.Session(), KeyScript().CtrlC());
    const std::optional<int> ended = pane.WaitForExit();
    ASSERT_TRUE(ended.has_value()) << pane.Session().Capture();
    EXPECT_EQ(*ended, 255);
}

// Closing the window: tmux takes the pane away, wine's console loses its
// terminal, and the run ends as at a closed terminal, with the hangup's
// exit code, rather than waiting for a key that cannot come.
TEST_F(WineEdition, ClosedWindowEndsWithTheHangupCode) {
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    const WineProgramInPane pane(dir);
    ASSERT_TRUE(pane.Session().WaitFor("Пpедставьтесь", std::chrono::seconds(30)))
        << pane.Session().Capture();
    pane.Session().KillPane();
    const std::optional<int> ended = pane.WaitForExit(std::chrono::seconds(20));
    ASSERT_TRUE(ended.has_value()) << "pundarvell.exe still runs after its window closed";
    EXPECT_EQ(*ended, 129);
}

}  // namespace
