// Reading a written code back with the catalogue tool: the result file of a
// scripted whole run over the sample catalogue, explained token by token,
// and the same code as a block for a signature.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "console/cp866.h"
#include "driver/interview.h"
#include "sample_whole_run.h"
#include "support/program_run.h"

namespace {

using sample_run::RunSample;
using sample_run::SampleAnswers;
using sample_run::SampleCatalogue;
using sample_run::SampleKeys;

std::string Utf8(std::string_view cp866_text) {
    return cp866::ToUtf8(cp866_text);
}

std::string Heading(const CategoryRecord& record) {
    return Utf8(record.Title) + " (" + Utf8(record.Abbrev) + ")";
}

// The result file of a whole run that ends at the final Enter.
std::string ResultOf(const harness::Answers& answers) {
    const auto run = RunSample(KeyScript(SampleKeys(answers)).Enter());
    EXPECT_EQ(run.exit_code, 0);
    return run.file;
}

// The lines the explanation gives a token: its own and the ones indented
// below it, up to the next token or code line.
std::string TokenBlock(const std::string& explanation, const std::string& token) {
    std::istringstream in(explanation);
    std::string block;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        const bool token_line = line.starts_with("  ") && line[2] != ' ';
        if (token_line || !line.starts_with("  ")) {
            inside = token_line && line.substr(2, token.size() + 1) == token + " ";
        }
        if (inside) {
            block += line + "\n";
        }
    }
    return block;
}

ProgramRun ExplainFile(const std::string& result_bytes, std::vector<std::string> options = {}) {
    TempDir dir;
    std::filesystem::copy_file(PUNDARVELL_SAMPLE_DAT, dir.Path() / "geek_in.dat");
    dir.WriteFile("geek.res", result_bytes);
    options.insert(options.begin(), "explain");
    options.emplace_back("geek.res");
    return RunTool(dir, options);
}

struct TokenCase {
    std::string token;
    std::vector<int> slots;  // the categories it reads as, in order
};

// Every token of the sample run, with the categories that composed it.
const std::vector<TokenCase> kSampleTokens = {
    {"d+*", {1}}, {"H", {2}},     {"s++:->", {40, 41}}, {"C", {3}},         {"ms", {4}},
    {"U", {5}},   {"nc>+", {38}}, {"M", {36}},          {"L", {32}},        {"P", {6}},
    {"E", {7}},   {"w", {8}},     {"O", {9}},           {"V", {10}},        {"W", {11}},
    {"N", {12}},  {"o", {13}},    {"K", {14}},          {"FN", {15}},       {"BB", {16}},
    {"SC", {17}}, {"DI", {18}},   {"gdob", {39}},       {"PS", {19}},       {"PE", {20}},
    {"Y", {21}},  {"pi", {35}},   {"pc:", {42, 43}},    {"mo:-", {44, 45}}, {"PGP", {22}},
    {"t", {23}},  {"5", {24}},    {"X", {25}},          {"D", {34}},        {"R", {26}},
    {"r", {27}},  {"x++%", {48}}, {"tv", {33}},         {"b", {28}},        {"e", {29}},
    {"h", {30}},  {"G", {31}},    {"2K>", {37}},
};

TEST(Explain, EveryTokenOfAWholeRunReadsAsItsCategory) {
    const Catalogue catalogue = SampleCatalogue();
    const ProgramRun explained = ExplainFile(ResultOf(SampleAnswers(catalogue)));
    const std::string& out = explained.out;
    ASSERT_EQ(explained.exit_code, 0) << out << explained.err;
    EXPECT_EQ(out.find("неизвестн"), std::string::npos) << out;
    for (const TokenCase& c : kSampleTokens) {
        const std::string block = TokenBlock(out, c.token);
        std::size_t at = 0;
        for (const int slot : c.slots) {
            at = block.find(Heading(catalogue[slot]), at);
            EXPECT_NE(at, std::string::npos) << c.token << " as slot " << slot << "\n" << block;
        }
    }
}

// Values and marks: a plain code with its mark, a colon half with ">"
// behind, a sign with ">" in front, the multi-value codes, the professions.
TEST(Explain, ValuesAndModifiersAreDescribed) {
    const Catalogue catalogue = SampleCatalogue();
    const std::string out = ExplainFile(ResultOf(SampleAnswers(catalogue))).out;
    const auto text = [&](int slot, int entry) { return Utf8(catalogue[slot].Text(entry)); };
    const auto modifier = [](std::string_view mark) {
        return std::string(mark) + " " + Utf8(ModifierText(mark));
    };
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"d+*", {Heading(catalogue[1]) + " — " + text(1, 2), modifier("*")}},
        {"s++:->", {text(40, 1), Heading(catalogue[41]) + " — " + text(41, 4), modifier(">")}},
        {"nc>+", {Heading(catalogue[38]) + " — " + text(38, 1), modifier(">")}},
        {"gdob", {"d — " + text(39, 1), "o — " + text(39, 3), "b — " + text(39, 6)}},
        {"GCS/E/O",
         {"Профессии", "CS — " + Utf8(catalogue[50].Title), "E — " + Utf8(catalogue[54].Title),
          "O — " + Utf8(catalogue[71].Title)}},
        {"a30", {"Возраст — 30"}},
        {"c5", {"Лет за компьютером — 5"}},
    };
    for (const auto& [token, expected] : cases) {
        const std::string block = TokenBlock(out, token);
        std::size_t at = 0;
        for (const std::string& piece : expected) {
            at = block.find(piece, at);
            EXPECT_NE(at, std::string::npos) << token << ": " << piece << "\n" << block;
        }
    }
}

// "G" alone opens the code when no profession is ticked; the same letters
// later on are the category of slot 31.
TEST(Explain, TheInterviewOrderTellsTwoReadingsApart) {
    const Catalogue catalogue = SampleCatalogue();
    harness::Answers answers = SampleAnswers(catalogue);
    answers.professions = {};
    const std::string out = ExplainFile(ResultOf(answers)).out;
    const std::size_t first = out.find("\n  G ");
    const std::size_t second = out.find("\n  G ", first + 1);
    ASSERT_NE(second, std::string::npos) << out;
    const auto line_at = [&](std::size_t at) {
        return out.substr(at, out.find('\n', at + 1) - at);
    };
    EXPECT_NE(line_at(first).find("Профессии — не отмечены"), std::string::npos) << out;
    EXPECT_NE(line_at(second).find(Heading(catalogue[31])), std::string::npos) << out;
}

TEST(Explain, UnknownTokensAreNamedAndTheRestStillReads) {
    const Catalogue catalogue = SampleCatalogue();
    std::string result = ResultOf(SampleAnswers(catalogue));
    const std::size_t scene = result.find(" SC ");
    ASSERT_NE(scene, std::string::npos);
    result.insert(scene, " QQ+ d:+");
    const ProgramRun explained = ExplainFile(result);
    const std::string& out = explained.out;
    EXPECT_EQ(explained.exit_code, 1) << out;
    EXPECT_NE(TokenBlock(out, "QQ+").find("неизвестный токен \"QQ+\""), std::string::npos) << out;
    const std::string colon = TokenBlock(out, "d:+");
    EXPECT_NE(colon.find(Heading(catalogue[1])), std::string::npos) << out;
    EXPECT_NE(colon.find("неизвестная часть \":+\""), std::string::npos) << out;
    EXPECT_NE(TokenBlock(out, "SC").find(Heading(catalogue[17])), std::string::npos) << out;
}

// The program's marks are its own, but in some categories 3.12 gives the
// same mark a sense of its own: the reading says so beside the mark's own
// description, and only there; the block keeps the code as it is.
TEST(Explain, MarksThat312ReadsItsOwnWayGetThatReading) {
    const std::string file = cp866::FromUtf8("GC: C z* h!\r\n");
    const ProgramRun explained = ExplainFile(file);
    ASSERT_EQ(explained.exit_code, 0) << explained.out << explained.err;
    const std::string reading = "читатель Geek Code 3.12 поймёт";
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"C", "", ""},
        {"z*", "* " + Utf8(ModifierText("*")), "извращённые вкусы"},
        {"h!", "! " + Utf8(ModifierText("!")), "живёт с родителями"},
    };
    for (const auto& [token, ticked, sense] : cases) {
        const std::string block = TokenBlock(explained.out, token);
        ASSERT_NE(block, "") << token << "\n" << explained.out;
        if (sense.empty()) {
            EXPECT_EQ(block.find(reading), std::string::npos) << block;
            continue;
        }
        const std::size_t mark = block.find(ticked);
        EXPECT_NE(mark, std::string::npos) << block;
        const std::size_t other = block.find(reading + " \"" + token.substr(1) + "\"");
        EXPECT_GT(other, mark) << block;
        EXPECT_NE(block.find(sense, other), std::string::npos) << block;
    }
    EXPECT_NE(ExplainFile(file, {"--block"}).out.find("\nC z* h!\n"), std::string::npos);
}

TEST(Explain, BlockIsTheCodeBetweenTheGeekCodeLines) {
    const Catalogue catalogue = SampleCatalogue();
    const ProgramRun explained = ExplainFile(ResultOf(SampleAnswers(catalogue)), {"--block"});
    EXPECT_EQ(explained.exit_code, 0);
    EXPECT_EQ(explained.out,
              "-----BEGIN GEEK CODE BLOCK-----\n"
              "Version: 3.12\n"
              "GCS/E/O a30 d+* H s++:-> C c5 ms U nc>+ M L P E w O V W N o K FN BB\n"
              "SC DI gdob PS PE Y pi pc: mo:- PGP t 5 X D R r x++% tv b e h G 2K>\n"
              "------END GEEK CODE BLOCK------\n");
}

TEST(Explain, MissingFilesAndFilesWithoutCodeAreRefused) {
    TempDir dir;
    dir.WriteFile("geek.res", "GC: d\r\n");
    const ProgramRun no_catalogue = RunTool(dir, {"explain", "geek.res"});
    EXPECT_EQ(no_catalogue.exit_code, 1);
    EXPECT_NE(no_catalogue.err.find("geek_in.dat"), std::string::npos) << no_catalogue.err;
    const ProgramRun no_result = RunTool(dir, {"explain", "--block", "none.res"});
    EXPECT_EQ(no_result.exit_code, 1);
    EXPECT_NE(no_result.err.find("none.res"), std::string::npos) << no_result.err;
    dir.WriteFile("empty.res", "");
    const ProgramRun empty = RunTool(dir, {"explain", "--block", "empty.res"});
    EXPECT_EQ(empty.exit_code, 1);
    EXPECT_NE(empty.err.find("no code lines"), std::string::npos) << empty.err;
}

}  // namespace
