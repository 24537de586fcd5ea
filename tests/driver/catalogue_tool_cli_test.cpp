// The catalogue tool's manners as a command: --help and --version on
// standard output, usage errors on standard error with exit code 2, and
// every error named by the program with the system's reason.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/version.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

const std::string kName = "pundarvell-catalogue: ";

TEST(CatalogueToolCommandLine, HelpAndVersionAnswerOnStandardOutput) {
    TempDir dir;
    const ProgramRun help = RunTool(dir, {"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("usage: pundarvell-catalogue build SOURCE OUT.dat\n", 0), 0u)
        << help.out;
    EXPECT_NE(help.out.find("man pundarvell-catalogue"), std::string::npos) << help.out;
    const ProgramRun version = RunTool(dir, {"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, "pundarvell-catalogue " + std::string(ProgramVersion()) + "\n");
}

TEST(CatalogueToolCommandLine, AnyOtherFormIsAUsageErrorOnStandardError) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const Case cases[] = {
        {{}, "no command given"},
        {{"frobnicate", "x"}, "unknown command \"frobnicate\""},
        {{"check"}, "wrong arguments for check"},
        {{"build", "only.txt"}, "wrong arguments for build"},
        {{"explain", "a", "b", "c"}, "wrong arguments for explain"},
        {{"--help", "check"}, "wrong arguments for --help"},
        {{"-h"}, "unknown command \"-h\""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const ProgramRun run = RunTool(dir, c.args);
        EXPECT_EQ(run.exit_code, 2) << c.reason;
        EXPECT_EQ(run.out, "") << c.reason;
        EXPECT_EQ(run.err.rfind(kName + c.reason + "\nusage: pundarvell-catalogue build", 0), 0u)
            << run.err;
    }
}

TEST(CatalogueToolCommandLine, ErrorsNameTheProgramTheFileAndTheReason) {
    const std::string missing = std::strerror(ENOENT);
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"check", "x.txt"}, "cannot open x.txt: " + missing},
        {{"build", "x.txt", "x.dat"}, "cannot open x.txt: " + missing},
        {{"dump", "x.dat"}, "cannot open x.dat: " + missing},
        {{"explain", "x.res", "cat.txt"}, "cannot open x.res: " + missing},
        {{"explain", "--block", "x.res"}, "cannot open x.res: " + missing},
        {{"explain", "geek.res", "x.txt"}, "cannot open x.txt: " + missing},
        {{"build", "cat.txt", "no/such/folder/x.dat"},
         "cannot create no/such/folder/x.dat: " + missing},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.WriteFile("cat.txt", "[1]\nletters: d\n");
        dir.WriteFile("geek.res", "GC: d\r\n");
        const ProgramRun run = RunTool(dir, c.args);
        EXPECT_EQ(run.exit_code, 1) << c.error;
        EXPECT_EQ(run.err, kName + c.error + "\n");
    }
}

// Outside a folder with geek_in.dat, explain says how to name a catalogue
// and where the sample is: beside the program in the build tree.
TEST(CatalogueToolCommandLine, ExplainWithoutACatalogueNamesTheSample) {
    TempDir dir;
    dir.WriteFile("geek.res", "GC: d\r\n");
    const ProgramRun run = RunTool(dir, {"explain", "geek.res"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err.rfind(kName + "cannot open geek_in.dat: " + std::strerror(ENOENT) + "\n", 0),
              0u)
        << run.err;
    EXPECT_NE(run.err.find("pundarvell-catalogue explain RESULT CATALOGUE"), std::string::npos)
        << run.err;
    const std::string sample = std::filesystem::canonical(PUNDARVELL_SAMPLE_DAT).string();
    EXPECT_NE(run.err.find(kName + "the sample catalogue is " + sample + "\n"), std::string::npos)
        << run.err;
}

// Output that cannot be written is an error too, with its reason.
TEST(CatalogueToolCommandLine, AFullStandardOutputIsAnError) {
    TempDir dir;
    const ProgramRun run = RunProgram(
        dir,
        {"/bin/sh", "-c", std::string("'") + PUNDARVELL_CATALOGUE_TOOL + "' --help >/dev/full"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, kName + "cannot write the standard output: " + std::strerror(ENOSPC) + "\n");
}

// An output that is an input by any name, or no regular file, is refused
// before anything is written, and a FIFO without a reader is not waited
// for (the tool runs under timeout, which would end it with 124).
TEST(CatalogueToolCommandLine, AnOutputThatIsAnInputOrNoFileIsRefused) {
    const std::string source = "[1]\nletters: d\ntitle: Dress\n  + | Neat\n";
    struct Case {
        const char* output;
        std::string error;
    };
    const Case cases[] = {
        {"cat.txt", "cannot write cat.txt: it is the file read, cat.txt"},
        {"./cat.txt", "cannot write ./cat.txt: it is the file read, cat.txt"},
        {"hard.txt", "cannot write hard.txt: it is the file read, cat.txt"},
        {"soft.txt", "cannot write soft.txt: it is the file read, cat.txt"},
        {"out.fifo", "cannot write out.fifo: not a regular file"},
        {"/dev/null", "cannot write /dev/null: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        TempDir dir;
        dir.WriteFile("cat.txt", source);
        std::filesystem::create_hard_link(dir.Path() / "cat.txt", dir.Path() / "hard.txt");
        std::filesystem::create_symlink("cat.txt", dir.Path() / "soft.txt");
        ASSERT_EQ(::mkfifo((dir.Path() / "out.fifo").c_str(), 0600), 0);
        const ProgramRun run = RunProgram(dir, {"/usr/bin/timeout", "5", PUNDARVELL_CATALOGUE_TOOL,
                                                "build", "cat.txt", c.output});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.err, kName + c.error + "\n");
        EXPECT_EQ(dir.ReadFile("cat.txt"), source) << "the source was written";
    }
}

// A text quoted in a message is cut to a readable length, and the cut is
// marked; the whole length is still told.
TEST(CatalogueToolCommandLine, OverlongTextsAreQuotedCut) {
    TempDir dir;
    dir.WriteFile("cat.txt",
                  "[1]\nletters: d\ntitle: " + std::string(1'000'000, 'T') + "\n  + | Neat\n");
    const ProgramRun run = RunTool(dir, {"build", "cat.txt", "out.dat"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "cat.txt:3: slot 1: title \"" + std::string(100, 'T') +
                           "\"... has 1000000 characters, at most 80\n");
    EXPECT_FALSE(dir.Exists("out.dat"));
}

TEST(CatalogueToolCommandLine, DumpOfASourceSaysSo) {
    TempDir dir;
    dir.WriteFile("cat.txt", "[1]\nletters: d\ntitle: Dress\n  + | Neat\n");
    const ProgramRun run = RunTool(dir, {"dump", "cat.txt"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, kName +
                           "cat.txt is a catalogue source, not a record file: dump prints a record "
                           "file as source (build turns a source into one)\n");
}

}  // namespace
