// The result and catalogue files through the real binary: names that reach
// the catalogue by another path, names that cannot be created, a catalogue
// that is no file or a pipe, result files that are devices or pipes, and a
// result file whose first write fails.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/own_run.h"
#include "support/paced_keys.h"
#include "support/pane_test.h"
#include "support/program_in_pane.h"
#include "support/sample_run.h"
#include "support/screen_capture.h"
#include "support/tmux_keys.h"

namespace {

namespace fs = std::filesystem;

const std::string kCatalogueMissing = "не существует или не найден!..";
const std::string kCannotCreate = "' не может быть создан!..";
const std::string kIsTheCatalogue = "Так нельзя!.. :) Укажите";

struct FileCase {
    const char* name;
    std::function<void(const fs::path&)> prepare;  // in the run's folder, beside the sample
    std::string result_option;                     // the -f word
    int exit_code;
    std::string shown;       // text the pane shows after the end
    bool whole_run = false;  // the sample run to its end, else only to the first write
};

void Fifo(const fs::path& path) {
    ::mkfifo(path.c_str(), 0600);
}

const std::string kBanner = "Pundarvell ver 5.1";

void Nothing(const fs::path&) {}

std::vector<FileCase> FileCases() {
    return {
        {"DevFull", Nothing, "-f/dev/full", 101, "Runtime error 101 at "},
        {"DotSlash", Nothing, "-f./geek_in.dat", 0, kIsTheCatalogue},
        {"Symlink",
         [](const fs::path& dir) { fs::create_symlink("geek_in.dat", dir / "soft.res"); },
         "-fsoft.res", 0, kIsTheCatalogue},
        {"HardLink",
         [](const fs::path& dir) { fs::create_hard_link(dir / "geek_in.dat", dir / "hard.res"); },
         "-fhard.res", 0, kIsTheCatalogue},
        {"DotDot", [](const fs::path& dir) { fs::create_directory(dir / "sub"); },
         "-fsub/../geek_in.dat", 0, kIsTheCatalogue},
        {"MissingFolder", Nothing, "-fnowhere/x.res", 0, "Файл 'nowhere/x.res" + kCannotCreate},
        {"FolderAsResult", [](const fs::path& dir) { fs::create_directory(dir / "out"); }, "-fout",
         0, "Файл 'out" + kCannotCreate},
        {"CatalogueIsAFolder",
         [](const fs::path& dir) {
             fs::remove(dir / "geek_in.dat");
             fs::create_directory(dir / "geek_in.dat");
         },
         "", 0, kCatalogueMissing},
        {"CatalogueLinkToNothing",
         [](const fs::path& dir) {
             fs::remove(dir / "geek_in.dat");
             fs::create_symlink("nowhere.dat", dir / "geek_in.dat");
         },
         "", 0, kCatalogueMissing},
        // Nothing may block the start or flood the read-back of the end.
        {"CatalogueIsAFifo",
         [](const fs::path& dir) {
             fs::remove(dir / "geek_in.dat");
             Fifo(dir / "geek_in.dat");
         },
         "", 0, kCatalogueMissing},
        {"FifoAsResult", [](const fs::path& dir) { Fifo(dir / "out.fifo"); }, "-fout.fifo", 0,
         "Файл 'out.fifo" + kCannotCreate},
        {"TerminalAsResult", Nothing, "-f/dev/tty", 0, "Файл '/dev/tty" + kCannotCreate},
        {"DevNullDiscards", Nothing, "-f/dev/null", 0, kBanner, true},
        {"DevZeroReadsBackWhatWasWritten", Nothing, "-f/dev/zero", 0, kBanner, true},
    };
}

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.name;
}

class ResultAndCatalogueFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(ResultAndCatalogueFiles, EndAsTheyShould) {
    ASSERT_TRUE(TmuxInstalled());
    const FileCase& c = GetParam();
    const std::string catalogue = SampleCatalogue();
    TempDir dir;
    dir.WriteFile("geek_in.dat", catalogue);
    c.prepare(dir.Path());
    const ProgramInPane pane(dir, PaneOptions{.arguments = "-s -h " + c.result_option});
    if (c.whole_run) {
        ASSERT_TRUE(pane.WaitForNamePrompt()) << pane.Session().Capture();
        const KeyScript keys = KeyScript(SampleRunKeys().keys).Enter();
        ASSERT_EQ(SendPaced(pane.Session(), keys, 0, keys.Keys().size(),
                            {.catalogue = catalogue,
                             .words = {"-s", "-h", c.result_option},
                             .today = LocalDate()}),
                  "");
    } else if (c.exit_code != 0) {
        // An empty name and the pause: the header is the first write.
        ASSERT_TRUE(pane.WaitForNamePrompt()) << pane.Session().Capture();
        SendScript(pane.Session(), KeyScript().Enter(2));
    }
    const std::optional<int> exit_code = pane.WaitForExit();
    ASSERT_TRUE(exit_code.has_value()) << pane.Session().Capture();
    EXPECT_EQ(*exit_code, c.exit_code);
    // What the program showed stays in sight: a last screen that reaches
    // row 25 gives that row to the shell instead of scrolling.
    const std::string shown = ShownScreen::Of(pane.Session()).Dump();
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
    if (fs::is_regular_file(dir.Path() / "geek_in.dat")) {
        EXPECT_EQ(dir.ReadFile("geek_in.dat"), catalogue) << "the catalogue is never written";
    }
    EXPECT_FALSE(dir.Exists("geek.res"));
}

INSTANTIATE_TEST_SUITE_P(Files, ResultAndCatalogueFiles, ::testing::ValuesIn(FileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A name of one of the program's own descriptors reaches what it holds
// open, the catalogue among them, though no such name exists before the
// program runs. Which number the catalogue gets is the program's business:
// every small one is tried, and one of them must be the catalogue's.
class DescriptorNames : public ::testing::TestWithParam<std::string> {};

TEST_P(DescriptorNames, NeverReachTheCatalogue) {
    ASSERT_TRUE(TmuxInstalled());
    const std::string catalogue = SampleCatalogue();
    bool refused_as_the_catalogue = false;
    for (int descriptor = 3; descriptor <= 9; ++descriptor) {
        const std::string name = GetParam() + std::to_string(descriptor);
        TempDir dir;
        dir.WriteFile("geek_in.dat", catalogue);
        const ProgramInPane pane(dir, PaneOptions{.arguments = "-s -h -f" + name});
        const std::optional<int> exit_code = pane.WaitForExit();
        ASSERT_TRUE(exit_code.has_value()) << name << "\n" << pane.Session().Capture();
        const std::string shown = ShownScreen::Of(pane.Session()).Dump();
        EXPECT_EQ(*exit_code, 0) << name << "\n" << shown;
        EXPECT_EQ(dir.ReadFile("geek_in.dat"), catalogue) << name << ": the catalogue was written";
        const bool as_catalogue = shown.find(kIsTheCatalogue) != std::string::npos;
        EXPECT_TRUE(as_catalogue || shown.find(name + kCannotCreate) != std::string::npos)
            << name << "\n"
            << shown;
        refused_as_the_catalogue |= as_catalogue;
    }
    EXPECT_TRUE(refused_as_the_catalogue) << "no descriptor of the catalogue was named";
}

INSTANTIATE_TEST_SUITE_P(Files, DescriptorNames, ::testing::Values("/dev/fd/", "/proc/self/fd/"),
                         [](const auto& info) {
                             return info.param == "/dev/fd/" ? "DevFd" : "ProcSelfFd";
                         });

// Two runs in one folder: the second meets the result file the first
// still writes, is refused with the warning, and changes nothing in it.
TEST(ResultFile, IsHeldByOneRunAtATime) {
    ASSERT_TRUE(TmuxInstalled());
    TempDir first_dir;
    first_dir.WriteFile("geek_in.dat", SampleCatalogue());
    const ProgramInPane first(first_dir);
    ASSERT_TRUE(first.WaitForNamePrompt()) << first.Session().Capture();
    first.Session().Type("First");
    SendScript(first.Session(), KeyScript().Enter());
    // The greeting and the prompt type themselves out first.
    ASSERT_TRUE(first.Session().WaitFor("для выхода...", std::chrono::seconds(30)))
        << first.Session().Capture();
    SendScript(first.Session(), KeyScript().Enter());
    ASSERT_TRUE(first.Session().WaitFor("Geek")) << first.Session().Capture();
    const std::string header = first_dir.ReadFile("geek.res");
    ASSERT_NE(header.find("First"), std::string::npos) << header;

    TempDir second_dir;
    const std::string in_first_folder = "cd " + ShellQuoted(first_dir.Path().string()) +
                                        " && exec " + ShellQuoted(PUNDARVELL_BINARY) + " -s -h";
    const ProgramInPane second(
        second_dir,
        PaneOptions{.program = "/bin/sh", .arguments = "-c " + ShellQuoted(in_first_folder)});
    const std::optional<int> exit_code = second.WaitForExit();
    ASSERT_TRUE(exit_code.has_value()) << second.Session().Capture();
    EXPECT_EQ(*exit_code, 0);
    const std::string shown = ShownScreen::Of(second.Session()).Dump();
    EXPECT_NE(shown.find("Файл 'geek.res" + kCannotCreate), std::string::npos) << shown;
    EXPECT_EQ(first_dir.ReadFile("geek.res"), header) << "the second run changed the file";
    EXPECT_EQ(second.SettingsAfter(), second.SettingsBefore());
}

}  // namespace
