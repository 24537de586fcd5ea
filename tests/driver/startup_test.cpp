/*
 * Drives the program from its options to the first question on a scripted device, in a temporary
 * folder, and checks the screen, the exit code and the files left behind. The early tests cover
 * start-ups that stop at a warning; those on the StartUpRun fixture go on to the name prompt, the
 * greeting, the pause and the status line. A script that runs dry is the usual way to stop: the
 * run reports that it wanted more keys, and the screen last shown is the one that was waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "console/cp866.h"
#include "console/scripted_device.h"
#include "driver/catalogue.h"
#include "driver/startup.h"
#include "support/run_until_end.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// One start-up that must stop at a warning: prepare fills the empty folder before the run, words
// are the arguments, and lines are the rows expected on the screen.
struct WarningCase {
    const char* name;
    std::function<void(const TempDir&)> prepare;
    std::vector<std::string> words;
    std::vector<std::string> lines;  // UTF-8, from the top row
    const char* result_file;         // must exist afterwards, or nullptr
};

TEST(StartUp, WarningScreensEndWithZeroAndTouchNoFile) {
    // An empty catalogue is enough for these cases: it exists and can be opened, and it holds zero
    // records, so no record can be cut short.
    const auto catalogue = [](const TempDir& dir) { dir.WriteFile("geek_in.dat", ""); };
    const std::vector<std::string> missing = {
        "Внимание!.. Файл 'geek_in.dat' не существует или не найден!..",
        "Без него выполнение пpогpаммы не возможно!..",
        "Этот файл должен лежать в каталоге с запускаемой пpогpаммой!.."};
    const std::vector<std::string> self = {
        "Внимание!.. Вы пытаетесь записать код в pабочий файл 'geek_in.dat'..",
        "Так нельзя!.. :) Укажите дpугой файл для кода!.. "};
    const WarningCase cases[] = {
        {"no catalogue", [](const TempDir&) {}, {}, missing, nullptr},
        {"catalogue is a folder",
         [](const TempDir& d) { fs::create_directory(d.Path() / "geek_in.dat"); },
         {},
         missing,
         nullptr},
        {"result into a missing folder",
         catalogue,
         {"-fnowhere/out.txt"},
         {"Внимание!.. Файл 'nowhere/out.txt' не может быть создан!.."},
         nullptr},
        {"result name is a folder",
         [&](const TempDir& d) {
             // The catalogue has to be there, or the run would stop at the warning about the
             // missing file instead of the one under test.
             catalogue(d);
             fs::create_directory(d.Path() / "box");
         },
         {"-fbox"},
         {"Внимание!.. Файл 'box' не может быть создан!.."},
         nullptr},
        {"result over the catalogue", catalogue, {"-fgeek_in.dat"}, self, nullptr},
        {"result over a missing catalogue",
         [](const TempDir&) {},
         {"-fgeek_in.dat"},
         self,
         nullptr},
        {"catalogue by another path", catalogue, {"-f./geek_in.dat"}, self, nullptr},
        {"catalogue through ..",
         [&](const TempDir& d) {
             catalogue(d);
             fs::create_directory(d.Path() / "sub");
         },
         {"-fsub/../geek_in.dat"},
         self,
         nullptr},
        {"catalogue through a symbolic link",
         [&](const TempDir& d) {
             catalogue(d);
             // The link's target is relative and so is resolved from the folder that holds the
             // link, which makes it the catalogue beside it.
             fs::create_symlink("geek_in.dat", d.Path() / "alias.res");
         },
         {"-falias.res"},
         self,
         nullptr},
        {"catalogue through a hard link",
         [&](const TempDir& d) {
             // A hard link can only be made to an existing file, so the catalogue is written
             // first. The link is a second name for the same file, with no path that leads back to
             // the first, so comparing resolved names would not find the match.
             catalogue(d);
             fs::create_hard_link(d.Path() / "geek_in.dat", d.Path() / "hard.res");
         },
         {"-fhard.res"},
         self,
         nullptr},
    };
    for (const WarningCase& c : cases) {
        // The run gets no folder, only relative file names, so the TempDir must exist before it
        // and outlive it.
        TempDir dir;
        c.prepare(dir);
        ScriptedDevice device;
        Console console(device);
        const RunOutcome outcome = RunUntilEnd(console, c.words);
        EXPECT_EQ(outcome.exit_code, 0) << c.name;
        const TextScreen& screen = device.LastShown();
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            std::string expected = c.lines[i];
            // RowUtf8 returns a row without its trailing blanks, so the expected line loses its
            // own. Were it all blanks, find_last_not_of would give npos, npos + 1 is 0, and the
            // whole string would go.
            expected.erase(expected.find_last_not_of(' ') + 1);
            EXPECT_EQ(RowUtf8(screen, static_cast<int>(i) + 1), expected)
                << c.name << ScreenDump(screen);
            EXPECT_EQ(screen.At(1, static_cast<int>(i) + 1).Foreground(), 7) << c.name;
        }
        // The row below the warning must be empty, so an additional line fails the case.
        EXPECT_EQ(RowUtf8(screen, static_cast<int>(c.lines.size()) + 1), "") << c.name;
        EXPECT_FALSE(dir.Exists("geek.res")) << c.name;
    }
}

// A -f name that lost characters code page 866 lacks is refused, showing
// each lost one as '?', rather than creating a file the user did not name;
// a lost character in front of the name changes no name and is no refusal.
TEST(StartUp, ResultNameWithCharactersCodePage866Lacks) {
    // Exactly one of refused and created is filled in each case, and an empty refused selects the
    // branch that expects a running program.
    struct Case {
        std::vector<std::string> words;
        std::string refused;  // the name in the warning (UTF-8), or empty
        std::string created;  // the file made instead, or empty
    };
    // A lost character still takes one place, and the name starts at the third: "é-fout.txt" is
    // read as "?-fout.txt" and gives "fout.txt", "✓x-fout.txt" gives "-fout.txt". Only the name
    // finally kept counts, so a later plain "-f" lifts the refusal, and so does the cut to 70
    // characters when the lost one is the 71st.
    const Case cases[] = {
        {{"-fcafé.txt"}, "caf?.txt", ""},
        {{"-fкод✓✓.txt"}, "код??.txt", ""},
        {{"é-fout.txt"}, "", "fout.txt"},
        {{"✓x-fout.txt"}, "", "-fout.txt"},
        {{"-fout.txt"}, "", "out.txt"},
        {{"-fcafé.txt", "-fplain.txt"}, "", "plain.txt"},
        {{"-f" + std::string(70, 'n') + "é"}, "", std::string(70, 'n')},
    };
    for (const Case& c : cases) {
        const std::string shown = c.words.front();
        TempDir dir;
        dir.WriteFile("geek_in.dat", "");
        ScriptedDevice device;
        Console console(device);
        const RunOutcome outcome = RunUntilEnd(console, c.words);
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            files.push_back(entry.path().filename().string());
        }
        // A directory iterator promises no order, so both lists are sorted before they are
        // compared.
        std::sort(files.begin(), files.end());
        if (!c.refused.empty()) {
            EXPECT_EQ(outcome.exit_code, 0) << shown;
            EXPECT_EQ(RowUtf8(device.LastShown(), 1),
                      "Внимание!.. Файл '" + c.refused + "' не может быть создан!..")
                << shown << ScreenDump(device.LastShown());
            EXPECT_EQ(files, std::vector<std::string>{"geek_in.dat"}) << shown;
        } else {
            // No keys are scripted, so wanting one shows that the run got past the file checks to
            // a prompt.
            EXPECT_TRUE(outcome.wanted_more_keys) << shown << ScreenDump(device.LastShown());
            std::vector<std::string> expected = {c.created, "geek_in.dat"};
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(files, expected) << shown;
        }
    }
}

TEST(StartUp, SecondLineOfTheSelfWarningEndsWithABlank) {
    TempDir dir;
    ScriptedDevice device;
    Console console(device);
    RunUntilEnd(console, {"-fgeek_in.dat"});
    // Read by cells because RowUtf8 drops trailing blanks. The text has 49 characters with its
    // closing blank, and the fiftieth cell lies just past it.
    EXPECT_EQ(CellsUtf8(device.LastShown(), 1, 2, 50),
              "Так нельзя!.. :) Укажите дpугой файл для кода!..  ");
}

// Keeps the folder for the whole test while RunWith builds a new device and console for each run,
// so a second run in one test finds the files of the first. Both objects outlive the run so that
// the test can look at the screen afterwards.
class StartUpRun : public ::testing::Test {
protected:
    void SetUp() override { dir_.WriteFile("geek_in.dat", ""); }

    // The default words switch off the splash and the intro, which makes the name prompt the first
    // thing to take keys.
    RunOutcome RunWith(const KeyScript& keys,
                       const std::vector<std::string>& words = {"-s", "-h"}) {
        device_ = std::make_unique<ScriptedDevice>(keys);
        console_ = std::make_unique<Console>(*device_);
        return RunUntilEnd(*console_, words);
    }
    const TextScreen& Shown() const { return device_->LastShown(); }

    TempDir dir_;
    std::unique_ptr<ScriptedDevice> device_;
    // Declared after the device it refers to, so it is destroyed before it.
    std::unique_ptr<Console> console_;
};

TEST_F(StartUpRun, NamePromptGreetingAndEnterPromptInPlace) {
    // The one Enter ends the name; the pause after the greeting then finds no key, which freezes
    // the screen there.
    const RunOutcome outcome = RunWith(KeyScript().Type("Вася").Enter());
    ASSERT_TRUE(outcome.wanted_more_keys);
    const TextScreen& s = Shown();
    EXPECT_EQ(CellsUtf8(s, 10, 2, 33), "  Пpедставьтесь, пожалуйста: Вася") << ScreenDump(s);
    EXPECT_EQ(s.At(12, 2).Foreground(), 3);
    // The prompt fills 29 cells from column 10, so the name begins at column 39.
    EXPECT_EQ(s.At(39, 2).Foreground(), 10) << "the name echoes in light green";
    EXPECT_EQ(RowUtf8(s, 18), "         Пpиятно познакомиться, Вася!!!..") << ScreenDump(s);
    EXPECT_EQ(s.At(10, 18).Foreground(), 3);
    EXPECT_EQ(RowUtf8(s, 19), "         Hажмите 'Enter' для пpодолжения, 'ESC' для выхода...");
    EXPECT_EQ(RowUtf8(s, 25), "") << "no title screen: row 25 stays empty";
    EXPECT_TRUE(dir_.Exists("geek.res")) << "the result file is created before anything is shown";
    // 85 characters at 160 ms make 13600 ms. The greeting counts 33, one more than its 32 visible
    // characters. As this is the whole clock, the name prompt and the typing of the name add
    // nothing.
    EXPECT_EQ(device_->ClockMs(), (33u + 52u) * 160u)
        << "greeting and Enter prompt typed at 160 ms a character";
}

TEST_F(StartUpRun, StatusLineAfterEnter) {
    // The first Enter ends the name, the second leaves the pause.
    const RunOutcome outcome = RunWith(KeyScript().Type("Вася").Enter(2));
    ASSERT_TRUE(outcome.wanted_more_keys);
    const TextScreen& s = Shown();
    EXPECT_EQ(RowUtf8(s, 24), "Hажмите Space для отметки, Enter для пpодолжения, ESC для выхода...")
        << ScreenDump(s);
    EXPECT_EQ(RowUtf8(s, 25).substr(0, 31), " P u n d a r v e l l [encoder] ");
    // 48 cells from column 32 end at column 79, the last one the status line may use.
    EXPECT_EQ(CellsUtf8(s, 32, 25, 48), "Pundarvell team  GeekCode for Вася              ");
    EXPECT_EQ(s.At(1, 25).Foreground(), 12);
    EXPECT_EQ(s.At(1, 25).Background(), 3);
    EXPECT_EQ(s.At(32, 25).Foreground(), 10);
    EXPECT_EQ(s.At(80, 25).Background(), 0) << "column 80 is never written";
    const int help_colours[][2] = {{1, 13},  {9, 14},  {14, 13}, {28, 10},
                                   {33, 13}, {51, 12}, {54, 13}};
    for (const auto& [column, colour] : help_colours) {
        EXPECT_EQ(s.At(column, 24).Foreground(), colour) << "key-help column " << column;
    }
}

TEST_F(StartUpRun, EmptyNameIsIncognitoWithoutGreeting) {
    const RunOutcome outcome = RunWith(KeyScript().Enter(2));
    ASSERT_TRUE(outcome.wanted_more_keys);
    EXPECT_EQ(CellsUtf8(Shown(), 32, 25, 48), "Pundarvell team  GeekCode for Инкогнито         ");
    EXPECT_NE(dir_.ReadFile("geek.res").find(std::string("Автоp кода: Инкогнито"_cp866) + "\r\n"),
              std::string::npos);
}

TEST_F(StartUpRun, EmptyNameStillTypesTheEnterPromptOnWindowRow18) {
    // A single Enter leaves the run at the pause. The greeting's row stays empty and the prompt
    // does not move up into it.
    RunWith(KeyScript().Enter());
    EXPECT_EQ(RowUtf8(Shown(), 18), "");
    EXPECT_EQ(RowUtf8(Shown(), 19),
              "         Hажмите 'Enter' для пpодолжения, 'ESC' для выхода...");
}

TEST_F(StartUpRun, LongNameKeepsSeventyCharactersForTheCode) {
    // Two different letters make the cut visible: 70 characters are 40 times a and 30 times b.
    const std::string name = std::string(40, 'a') + std::string(40, 'b');
    RunWith(KeyScript().Type(name).Enter());
    // The greeting's fixed part takes 23 cells from column 10, and 38 letters of the name bring it
    // to column 70. The 62nd cell, column 71, must be blank.
    EXPECT_EQ(CellsUtf8(Shown(), 10, 18, 62), "Пpиятно познакомиться, " + name.substr(0, 38) + " ")
        << "the greeting is cut at the window's right edge" << ScreenDump(Shown());
    EXPECT_EQ(CellsUtf8(Shown(), 1, 19, 16), "         Hажмите");

    // A second run, since the first stopped at the pause, before the header with the author's name
    // is written.
    RunWith(KeyScript().Type(name).Enter(2));
    const std::string author = std::string(18, ' ') + std::string("Автоp кода: "_cp866);
    EXPECT_NE(dir_.ReadFile("geek.res").find(author + name.substr(0, 70) + "\r\n"),
              std::string::npos);
}

TEST_F(StartUpRun, EscAtThePauseClearsAndWritesTheBanner) {
    const RunOutcome outcome = RunWith(KeyScript().Type("Вася").Enter().Esc());
    EXPECT_EQ(outcome.exit_code, 0);
    const TextScreen& s = Shown();
    EXPECT_EQ(RowUtf8(s, 1).substr(0, 18), "Pundarvell ver 5.1") << ScreenDump(s);
    for (int row = 2; row <= 25; ++row) {
        EXPECT_EQ(RowUtf8(s, row), "") << row;
    }
    EXPECT_EQ(s.ScreenRow(), 2);
    // The file is created before the name prompt, but its header is written only once the pause is
    // passed.
    EXPECT_EQ(dir_.ReadFile("geek.res"), "") << "the file stays, empty";
}

TEST_F(StartUpRun, CtrlCEndsWith255AndCaretC) {
    const RunOutcome outcome = RunWith(KeyScript().Type("Ва").CtrlC());
    EXPECT_EQ(outcome.exit_code, 255);
    // 29 cells of prompt, two letters and the two of "^C" make the 33.
    EXPECT_EQ(CellsUtf8(Shown(), 10, 2, 33), "  Пpедставьтесь, пожалуйста: Ва^C");
}

TEST_F(StartUpRun, ShortCatalogueRecordIsRuntimeError100) {
    // Three whole records and one byte, so the fourth read comes up short.
    dir_.WriteFile("geek_in.dat", std::string(kRecordSize * 3 + 1, '\0'));
    const RunOutcome outcome = RunWith(KeyScript());
    EXPECT_EQ(outcome.exit_code, 100);
    // What follows "at " is not compared; only the full stop that closes the line is.
    EXPECT_EQ(RowUtf8(Shown(), 1).substr(0, 21), "Runtime error 100 at ") << ScreenDump(Shown());
    EXPECT_EQ(RowUtf8(Shown(), 1).back(), '.');
}

}  // namespace
