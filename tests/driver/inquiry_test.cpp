// --help and --version: answered on standard output before anything is
// opened, while every other word keeps the option rules.

#include <gtest/gtest.h>

#include "console/command_line.h"
#include "console/cp866.h"
#include "driver/inquiry.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// Compared whole, newline included, with the answer of InquiryAnswer, but only as the beginning of
// what the built program prints.
const std::string kVersion = std::string("pundarvell ") + PUNDARVELL_VERSION + "\n";
// UTF-8, as the program prints it. InquiryAnswer returns its text in code page 866, so the
// in-process test converts this prefix before comparing.
constexpr std::string_view kUsageStart = "Использование: pundarvell";

enum class Asks { kNothing, kHelp, kVersion };

std::string Shown(const std::vector<std::string>& words) {
    std::string shown;
    for (const auto& word : words) {
        shown += "[" + word + "]";
    }
    return shown;
}

TEST(InquiryAnswer, OnlyAWordStandingAloneAsks) {
    struct Case {
        std::vector<std::string> words;
        Asks asks;
    };
    // Words count, not arguments: "-s --version" in one argument still asks, while "-f--version"
    // is a single word and does not. With both inquiries present the first decides, so
    // "--version", "--help" gives the version. Case matters too.
    const Case cases[] = {
        {{"--help"}, Asks::kHelp},
        {{"--version"}, Asks::kVersion},
        {{"-s", "--help"}, Asks::kHelp},
        {{"-s --version"}, Asks::kVersion},  // one argument, two words
        {{"--version", "--help"}, Asks::kVersion},
        {{"-help"}, Asks::kNothing},
        {{"x--help"}, Asks::kNothing},
        {{"--help=1"}, Asks::kNothing},
        {{"--HELP"}, Asks::kNothing},
        {{"-fout --version"}, Asks::kVersion},
        {{"-f--version"}, Asks::kNothing},
        {{}, Asks::kNothing},
    };
    for (const Case& c : cases) {
        const auto answer = InquiryAnswer(CommandLine(c.words));
        switch (c.asks) {
            case Asks::kNothing:
                EXPECT_FALSE(answer.has_value()) << Shown(c.words);
                break;
            case Asks::kHelp:
                // ASSERT rather than EXPECT, since the next line dereferences the optional.
                ASSERT_TRUE(answer.has_value()) << Shown(c.words);
                EXPECT_TRUE(answer->starts_with(cp866::FromUtf8(kUsageStart))) << Shown(c.words);
                break;
            case Asks::kVersion:
                // An empty optional compares unequal to a string, so a missing answer fails here
                // without a separate check.
                EXPECT_EQ(answer, kVersion) << Shown(c.words);
                break;
        }
    }
}

// The run's start empties the result file; asking must not.
TEST(InquiryAnswer, TheProgramAnswersOnStandardOutputAndLeavesTheResultFile) {
    struct Case {
        const char* word;
        int exit_code;
        std::string out_start;
        std::string err_start;
    };
    const Case cases[] = {
        {"--help", 0, std::string(kUsageStart), ""},
        {"--version", 0, kVersion, ""},
        // A run: it refuses a standard output that is no terminal.
        {"-help", 1, "", "pundarvell: standard input and output must be a terminal"},
    };
    const std::string earlier = "GC: GCS d+ s++:->\r\n";
    for (const Case& c : cases) {
        // A new folder for each case, so the result file checked below was written by this pass
        // alone.
        const TempDir dir;
        dir.WriteFile("geek_in.dat", std::string(609, '\0'));
        dir.WriteFile("geek.res", earlier);
        const ProgramRun run = RunProgram(dir, {PUNDARVELL_BINARY, c.word});
        EXPECT_EQ(run.exit_code, c.exit_code) << c.word;
        EXPECT_TRUE(run.out.starts_with(c.out_start)) << c.word << ": " << run.out;
        EXPECT_TRUE(run.err.starts_with(c.err_start)) << c.word << ": " << run.err;
        // Every text starts with an empty prefix, so the line above passes for the two inquiries
        // whatever they print. This one demands that their error output is empty, and that the
        // refused run's is not.
        EXPECT_EQ(run.err.empty(), c.err_start.empty()) << c.word << ": " << run.err;
        EXPECT_EQ(dir.ReadFile("geek.res"), earlier) << c.word;
    }
}

TEST(InquiryAnswer, TheUsageNamesTheManualPage) {
    const auto answer = InquiryAnswer(CommandLine(std::vector<std::string>{"--help"}));
    ASSERT_TRUE(answer.has_value());
    // The newline in the pattern requires the page name to end its line.
    EXPECT_NE(answer->find("man pundarvell\n"), std::string::npos);
    EXPECT_TRUE(answer->ends_with("\n"));
}

}  // namespace
