// `cmake --install` into a fresh prefix: where each file lands, and the
// installed programs run from there, away from the build tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell_command.h"
#include "support/pane_test.h"
#include "support/program_in_pane.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so two files can be compared exactly. A file that
// cannot be opened reads as an empty string, not as an error, so a caller that must tell the two
// apart checks for the file first.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// GoogleTest builds a new fixture object for each test, so each one installs into a prefix of its
// own and can change nothing that another test sees.
class InstalledCopy : public ::testing::Test {
protected:
    void SetUp() override {
        // The build directory must already hold a finished build, as the install step only copies
        // from it. All three paths are quoted because they pass through a shell.
        const CommandResult install = RunShellCommand(
            ShellQuoted(PUNDARVELL_CMAKE) + " --install " + ShellQuoted(PUNDARVELL_BUILD_DIR) +
            " --prefix " + ShellQuoted(prefix_.Path().string()));
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with half an install.
        ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
    }

    // `relative` must not begin with a slash: joining an absolute path would drop the prefix and
    // point at the system's own files.
    fs::path Installed(const std::string& relative) const { return prefix_.Path() / relative; }

    // What a user does before the first run: the program reads its
    // catalogue from the current folder only.
    void CopySampleInto(const TempDir& dir) const {
        // copy_file throws when the target already exists, so call this once for a folder.
        fs::copy_file(Installed("share/pundarvell/geek_in.dat"), dir.Path() / "geek_in.dat");
    }

    // Only the program is set here; the other options keep their defaults, and a test may add to
    // them before it opens the pane.
    PaneOptions InstalledProgram() const {
        return PaneOptions{.program = Installed("bin/pundarvell").string()};
    }

private:
    TempDir prefix_;
};

TEST_F(InstalledCopy, PutsEveryFileUnderItsDirectory) {
    struct Case {
        const char* path;
        bool executable;
    };
    for (const Case& c : {Case{"bin/pundarvell", true}, Case{"bin/pundarvell-catalogue", true},
                          Case{"share/pundarvell/geek_in.dat", false},
                          Case{"share/man/man1/pundarvell.1.gz", false},
                          Case{"share/man/man1/pundarvell-catalogue.1.gz", false},
                          Case{"share/doc/pundarvell/copyright", false},
                          Case{"share/doc/pundarvell/changelog.gz", false}}) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(fs::is_regular_file(Installed(c.path)));
        // The execute bit for others is the strictest one to ask for: mode 0755 leaves 0001 after
        // the mask and counts as executable, 0644 leaves 0. A program that only its owner could
        // run would fail here.
        const fs::perms others_execute =
            fs::status(Installed(c.path)).permissions() & fs::perms::others_exec;
        EXPECT_EQ(others_execute != fs::perms::none, c.executable);
    }
    EXPECT_EQ(ReadAll(Installed("share/pundarvell/geek_in.dat")), ReadAll(PUNDARVELL_SAMPLE_DAT));
}

TEST_F(InstalledCopy, ManualPagesAreTheBuildsCopiesCompressed) {
    // The loop variable is a std::string, not a const char*, so that the paths below can be joined
    // with +.
    for (const std::string page : {"pundarvell.1", "pundarvell-catalogue.1"}) {
        SCOPED_TRACE(page);
        // The unpacked text is compared, not the .gz bytes, since a gzip header can carry a name
        // and a time. With -dc the installed file stays as it is.
        const CommandResult unpacked = RunShellCommand(
            "gzip -dc " + ShellQuoted(Installed("share/man/man1/" + page + ".gz").string()));
        ASSERT_EQ(unpacked.exit_code, 0) << unpacked.err;
        EXPECT_EQ(unpacked.out, ReadAll(fs::path(PUNDARVELL_BUILD_DIR) / "man" / page));
    }
}

TEST_F(InstalledCopy, CatalogueToolFindsTheInstalledSampleClean) {
    const CommandResult check =
        RunShellCommand(ShellQuoted(Installed("bin/pundarvell-catalogue").string()) + " check " +
                        ShellQuoted(Installed("share/pundarvell/geek_in.dat").string()));
    EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
    EXPECT_EQ(check.out, "");
}

// Away from geek_in.dat, explain names the sample where it was installed.
TEST_F(InstalledCopy, CatalogueToolNamesTheInstalledSampleWhenTheFolderHasNone) {
    const TempDir dir;
    dir.WriteFile("geek.res", "GC: d\r\n");
    const CommandResult explain = RunShellCommand(
        ShellQuoted(Installed("bin/pundarvell-catalogue").string()) + " explain geek.res");
    EXPECT_EQ(explain.exit_code, 1);
    EXPECT_NE(explain.err.find(Installed("share/pundarvell/geek_in.dat").string()),
              std::string::npos)
        << explain.err;
}

// An empty name, then ESC at the pause after it: the result file is created
// in the run folder before the pause and stays empty.
TEST_F(InstalledCopy, ProgramAsksTheNameBesideACopyOfTheSample) {
    // Without tmux the test fails; it is not skipped.
    ASSERT_TRUE(TmuxInstalled());
    const TempDir dir;
    CopySampleInto(dir);
    const ProgramInPane pane(dir, InstalledProgram());
    ASSERT_TRUE(pane.WaitForNamePrompt()) << pane.Session().Capture();
    pane.Session().SendKeys("Enter");
    // ESC is sent only once the pause's text is on the screen, so that the pause is what reads it.
    ASSERT_TRUE(pane.Session().WaitFor("'ESC' для выхода")) << pane.Session().Capture();
    pane.Session().SendKeys("Escape");
    const std::optional<int> exit_code = pane.WaitForExit();
    ASSERT_TRUE(exit_code.has_value()) << pane.Session().Capture();
    EXPECT_EQ(*exit_code, 0);
    // The existence check comes first so that a missing file is not taken for an empty one.
    ASSERT_TRUE(dir.Exists("geek.res"));
    EXPECT_EQ(dir.ReadFile("geek.res"), "");
}

// No key is sent: the program has to end by itself, and with exit code 0 although the catalogue is
// missing.
TEST_F(InstalledCopy, ProgramWarnsInAFolderWithoutTheCatalogue) {
    ASSERT_TRUE(TmuxInstalled());
    const TempDir dir;
    const ProgramInPane pane(dir, InstalledProgram());
    const std::optional<int> exit_code = pane.WaitForExit();
    ASSERT_TRUE(exit_code.has_value()) << pane.Session().Capture();
    EXPECT_EQ(*exit_code, 0);
    // Captured after the exit, so the text holds both the warning and what is printed below it.
    const std::string shown = pane.Session().Capture();
    EXPECT_NE(shown.find("Внимание!.. Файл 'geek_in.dat' не существует или не найден!.."),
              std::string::npos)
        << shown;
    // Some letters in this text are Latin p among the Cyrillic ones; copy the string instead of
    // retyping it, or the search finds nothing.
    EXPECT_NE(shown.find("Этот файл должен лежать в каталоге с запускаемой пpогpаммой!.."),
              std::string::npos)
        << shown;
    EXPECT_FALSE(dir.Exists("geek.res"));
    // Once the terminal is the shell's again, below the warning: where the
    // installed sample lies.
    const std::size_t hint = shown.find("pundarvell: образец каталога: ");
    // This check is needed beside the next one: npos is the largest size_t, so a hint that was not
    // found would still compare as greater than the warning's position.
    EXPECT_NE(hint, std::string::npos) << shown;
    EXPECT_GT(hint, shown.find("Этот файл должен лежать")) << shown;
}

// The line on standard error names the installed copy and the command that
// copies it into the folder.
TEST_F(InstalledCopy, ProgramNamesTheInstalledSampleOnStandardError) {
    ASSERT_TRUE(TmuxInstalled());
    const TempDir dir;
    PaneOptions options = InstalledProgram();
    // The redirection is added to the arguments, so it relies on a shell reading the command line;
    // `err` is then read back from the run folder.
    options.arguments += " 2>err";
    const ProgramInPane pane(dir, options);
    ASSERT_TRUE(pane.WaitForExit().has_value()) << pane.Session().Capture();
    // The expected path has its symbolic links resolved, so a temporary folder reached through a
    // link still gives the path the program prints.
    const std::string copy = fs::canonical(Installed("share/pundarvell/geek_in.dat")).string();
    // The whole file is compared, so any further output on standard error fails the test.
    EXPECT_EQ(dir.ReadFile("err"), "pundarvell: образец каталога: " + copy +
                                       "; скопируйте его сюда: cp " + copy + " .\n");
    // The warning still shows in the pane with standard error redirected, so the two messages
    // travel by different streams.
    const std::string shown = pane.Session().Capture();
    EXPECT_NE(shown.find("Этот файл должен лежать в каталоге с запускаемой пpогpаммой!.."),
              std::string::npos)
        << shown;
}

// The usage names the installed copy and the command that copies it.
TEST_F(InstalledCopy, UsageNamesTheInstalledSample) {
    const std::string copy = fs::canonical(Installed("share/pundarvell/geek_in.dat")).string();
    const CommandResult help =
        RunShellCommand(ShellQuoted(Installed("bin/pundarvell").string()) + " --help");
    EXPECT_EQ(help.exit_code, 0) << help.err;
    EXPECT_NE(help.out.find("Образец каталога: " + copy +
                            "; скопируйте его в свой каталог:\n  cp " + copy + " .\n"),
              std::string::npos)
        << help.out;
    // The pointer to the manual page has to be the last line, with nothing printed after it.
    EXPECT_TRUE(help.out.ends_with("Подробнее: man pundarvell\n")) << help.out;
}

}  // namespace
