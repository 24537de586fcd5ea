// The catalogue tool as a program: build, dump and check on files in a
// fresh folder, and the sample catalogue that the build makes.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "catalogue_text.h"
#include "console/cp866.h"
#include "driver/catalogue.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// Splits the bytes of a record file into consecutive slices of kRecordSize and decodes each, so
// element n of the result is slot n + 1.
std::vector<CategoryRecord> DecodeAll(const std::string& bytes) {
    std::vector<CategoryRecord> records;
    // The bound looks at the end of the slice, so a trailing partial record is dropped without a
    // word: 610 bytes with records of 609 give one record. Tests that care about the exact length
    // must compare sizes themselves.
    for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
        records.push_back(DecodeRecord(std::string_view(bytes).substr(at, kRecordSize)));
    }
    return records;
}

// Compares two record files field by field after decoding, so a failure names the slot and entry
// instead of a byte offset. A difference in bytes that the views do not show is not reported.
void ExpectSameRecords(const std::string& actual, const std::string& expected) {
    // Equal sizes mean equal record counts, which keeps e[n] in range below. In a helper this
    // assertion returns only from the helper; the calling test goes on, marked as failed.
    ASSERT_EQ(actual.size(), expected.size());
    const auto a = DecodeAll(actual);
    const auto e = DecodeAll(expected);
    for (std::size_t n = 0; n < a.size(); ++n) {
        const std::string slot = "slot " + std::to_string(n + 1);
        EXPECT_EQ(a[n].Abbrev.View(), e[n].Abbrev.View()) << slot;
        EXPECT_EQ(a[n].Title.View(), e[n].Title.View()) << slot;
        // Code() and Text() count entries from 1, while the ValueCodes and ValueTexts arrays count
        // from 0.
        for (int i = 1; i <= kEntryCount; ++i) {
            EXPECT_EQ(a[n].Code(i).View(), e[n].Code(i).View()) << slot << " entry " << i;
            EXPECT_EQ(a[n].Text(i).View(), e[n].Text(i).View()) << slot << " entry " << i;
        }
    }
}

// Round trip on the real sample: the records become source text through dump, build turns that
// text back into records, and the decoded fields must match the starting ones.
TEST(CatalogueToolTest, SampleCatalogueSurvivesDumpAndBuild) {
    TempDir dir;
    const std::string sample = ReadPath(PUNDARVELL_SAMPLE_DAT);
    // Pins the sample to 71 whole records, 71 * 609 = 43239 bytes. Adding or removing a slot in
    // the sample means changing this number too.
    ASSERT_EQ(sample.size(), 71 * kRecordSize);
    const ProgramRun dump = RunTool(dir, {"dump", PUNDARVELL_SAMPLE_DAT});
    ASSERT_EQ(dump.exit_code, 0) << dump.err;
    // The tool prints the dump on standard output, so the test saves it as the source file that
    // build reads next.
    dir.WriteFile("dumped.txt", dump.out);
    const ProgramRun build = RunTool(dir, {"build", "dumped.txt", "rebuilt.dat"});
    ASSERT_EQ(build.exit_code, 0) << build.err;
    ExpectSameRecords(dir.ReadFile("rebuilt.dat"), sample);
}

TEST(CatalogueToolTest, SampleCatalogueAndItsSourcePassCheck) {
    TempDir dir;
    for (const std::string& path : {std::string(PUNDARVELL_SAMPLE_DAT),
                                    std::string(PUNDARVELL_SOURCE_DIR) + "/data/geek_in.txt"}) {
        const ProgramRun check = RunTool(dir, {"check", path});
        EXPECT_EQ(check.exit_code, 0) << path << "\n" << check.out << check.err;
        // Warnings leave the exit code at 0, so only an empty output shows that the sample has no
        // ladder findings either.
        EXPECT_EQ(check.out, "") << path;
    }
}

TEST(CatalogueToolTest, OddRecordsSurviveDumpAndBuild) {
    // Blanks at the ends, quotes, bars, control bytes and empty slots inside;
    // letters and codes hold no blank or control byte, which build refuses.
    CategoryRecord odd;
    odd.Abbrev.Assign("\"\\");
    // The text is 11 characters long, with a control byte first, a tab in the middle and a blank
    // at the end, so dump has to write it in a form that loses none of them.
    odd.Title.Assign(std::string("\x01 tab\there ", 11));
    // Most of these codes have a meaning of their own in a source: the bar separates code from
    // description, # starts a comment, [ opens a slot header and a quote opens a quoted text. The
    // empty fourth code must come back as an entry, too.
    const char* codes[] = {"|", "#", "[", "", "FF", ";", "\"x"};
    // The last text gives its length because a string built from a plain literal would stop at the
    // zero byte and come out empty.
    const std::string texts[] = {"a | b", "", " lead", "\"q\"", "\\", "", std::string("\0\xFF", 2)};
    // The loop is bounded by kEntryCount, not by the arrays, so codes and texts must each hold
    // that many elements.
    for (std::size_t i = 0; i < kEntryCount; ++i) {
        odd.ValueCodes[i].Assign(codes[i]);
        odd.ValueTexts[i].Assign(texts[i]);
    }
    TempDir dir;
    // The odd record sits in slot 2 between two empty ones. The last empty slot must be written as
    // well: were it dropped on the way, the rebuilt file would have 1218 bytes instead of 1827 and
    // fail the size comparison.
    const std::string bytes =
        EncodeRecord(CategoryRecord{}) + EncodeRecord(odd) + EncodeRecord(CategoryRecord{});
    dir.WriteFile("odd.dat", bytes);
    const ProgramRun dump = RunTool(dir, {"dump", "odd.dat"});
    ASSERT_EQ(dump.exit_code, 0) << dump.err;
    dir.WriteFile("odd.txt", dump.out);
    const ProgramRun build = RunTool(dir, {"build", "odd.txt", "again.dat"});
    ASSERT_EQ(build.exit_code, 0) << build.err << "\n" << dump.out;
    ExpectSameRecords(dir.ReadFile("again.dat"), bytes);
}

// Builds a small source and reads the records back, to show how source lines map to entries and
// that a bare slot header still yields a record.
TEST(CatalogueToolTest, BuildWritesEverySlotUpToTheLast) {
    TempDir dir;
    dir.WriteFile("small.txt",
                  "# two slots\n[1]\nletters: d\ntitle: Одежда\n  ++ | Костюм\n     | Как все\n"
                  "  ;  |\n\n[2]\n");
    const ProgramRun build = RunTool(dir, {"build", "small.txt", "small.dat"});
    ASSERT_EQ(build.exit_code, 0) << build.err;
    const auto records = DecodeAll(dir.ReadFile("small.dat"));
    // Slot 2 has a header and nothing else, yet it takes a full record, because a slot's place in
    // the file is its number.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Abbrev.View(), "d");
    // The source is UTF-8 while the record holds code page 866, so the expected text is converted
    // before the comparison.
    EXPECT_EQ(records[0].Title.View(), "Одежда"_cp866);
    // A line with nothing before its bar is an entry with an empty code. It counts as entry 2 and
    // pushes the ; to entry 3.
    EXPECT_EQ(records[0].Code(2).View(), "");
    EXPECT_EQ(records[0].Text(2).View(), "Как все"_cp866);
    EXPECT_EQ(records[0].Code(3).View(), ";");
    EXPECT_TRUE(records[1].Title.Empty());
}

// Runs build on one broken source per case and checks the line blamed, a fragment of the message,
// the exit code and that no output file appears.
TEST(CatalogueToolTest, BuildRefusesABadSourceAtItsLine) {
    struct Case {
        const char* what;
        std::string source;
        int line;
        const char* message;
    };
    // One character more than the 70 a description may have.
    const std::string long_text(71, 'x');
    std::string eight_entries = "[1]\n";
    for (int i = 1; i <= 8; ++i) {
        eight_entries += "  " + std::to_string(i) + " | entry\n";
    }
    const Case cases[] = {
        {"character outside CP866", "[1]\ntitle: Вот — тире\n", 2,
         "\"—\" (U+2014) is a character that code page 866 lacks"},
        {"bare tab inside a code", "[1]\n  +\t+ | x\n", 2,
         "the control character TAB (U+0009) must be written as \\x09 inside quotes"},
        {"bytes that are not UTF-8", "[1]\ntitle: \xC0\xC1\n", 2, "bytes that are not UTF-8"},
        {"letters too long", "[1]\nletters: abc\n", 2,
         "letters \"abc\" has 3 characters, at most 2"},
        {"title too long", "[1]\n\ntitle: " + std::string(81, 't') + "\n", 3, "at most 80"},
        {"code too long", "[1]\n  ++++ | x\n", 2, "code \"++++\" has 4 characters, at most 3"},
        {"description too long", "[1]\n  + | " + long_text + "\n", 2, "at most 70"},
        {"slot zero", "[0]\n", 1, "slot 0 is outside 1 to 80"},
        {"slot beyond 80", "[1]\n[81]\n", 2, "slot 81 is outside 1 to 80"},
        {"duplicate slot", "[1]\n[2]\n[2]\n", 3, "slot 2 given twice (first at line 2)"},
        {"gap", "[1]\n# gap\n[3]\n", 3, "slot 2 is missing"},
        {"eight entries", eight_entries, 9, "slot 1 has more than 7 entries"},
        {"line without a bar", "[1]\n  ++ Костюм\n", 2, "expected \"code | description\""},
        {"text before any slot", "letters: d\n[1]\n", 1, "before the first slot header"},
        {"letters twice", "[1]\nletters: a\nletters: b\n", 3, "letters given twice"},
        {"unclosed quote", "[1]\ntitle: \"open\n", 2, "closing quote"},
        {"unknown escape", "[1]\n  \"\\q\" | x\n", 2, "unknown escape"},
        {"bad header", "[x1]\n", 1, "slot header"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder, so the check that bad.dat does not exist cannot be upset
        // by an earlier case.
        TempDir dir;
        dir.WriteFile("bad.txt", c.source);
        const ProgramRun build = RunTool(dir, {"build", "bad.txt", "bad.dat"});
        EXPECT_EQ(build.exit_code, 1) << c.what;
        const std::string prefix = "bad.txt:" + std::to_string(c.line) + ": ";
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the file and line.
        EXPECT_EQ(build.err.rfind(prefix, 0), 0u) << c.what << ": " << build.err;
        EXPECT_NE(build.err.find(c.message), std::string::npos) << c.what << ": " << build.err;
        EXPECT_FALSE(dir.Exists("bad.dat")) << c.what;
    }
}

// Letters of a category of our own, different in every asked slot but the
// second halves of the colon pairs, which share their first half's token.
std::string OwnLetters(int n) {
    // Slots 41, 43 and 45 take the letters of the slot before them: 40 and 41 both give "qn".
    const int first = (n == 41 || n == 43 || n == 45) ? n - 1 : n;
    // The alphabet has 52 letters, so the slot must be from 1 to 52. ValidSource asks for none
    // above 49.
    return std::string("q") + "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"[first - 1];
}

// Letters of the professions 50 to 71: 3.12 types, each once.
constexpr const char* kProfessionLetters[] = {"CS", "IT", "CM", "CC", "E", "M", "S",  "MD",
                                              "ED", "TW", "B",  "J",  "H", "L", "SS", "LS",
                                              "MU", "FA", "MC", "G",  "U", "O"};

// A catalogue of slots 1 to last that passes check: plain ladders, sign
// triples, six codes for 39, professions from 50; overrides replace the
// lines of a slot's block.
std::string ValidSource(const std::map<int, std::string>& overrides = {}, int last = 71) {
    // Gives the default block of a slot without its header. The order of the tests matters: slots
    // above 71 must be sorted out before the profession branch, or n - 50 would run past the 22
    // profession letters.
    const auto body = [](int n) -> std::string {
        if ((n >= 33 && n <= 38) || n == 45) {
            return "letters: " + OwnLetters(n) +
                   "\ntitle: Sign\n  + | Yes\n    | Neither\n  - | No\n  ; |\n";
        }
        // Six values and the closing ; fill all seven entries a slot can have.
        if (n == 39) {
            return "letters: g\ntitle: Many\n a | A\n b | B\n c | C\n d | D\n e | E\n f | F\n ; "
                   "|\n";
        }
        if (n == 46 || n > 71) {
            return "";
        }
        // Professions have letters and a title but no entries. Slot 60, for example, takes index
        // 10, which is "B".
        if (n >= 50) {
            return "letters: " + std::string(kProfessionLetters[n - 50]) + "\ntitle: Profession\n";
        }
        // The empty code stands third because check wants entry 3, the default, to be shown; the
        // cases for slots 8 and 41 in CheckFindsEachBrokenRule break that rule.
        return "letters: " + OwnLetters(n) +
               "\ntitle: Plain\n  ++ | Much\n  +  | Some\n     | Average\n  -  | Little\n  ;  |\n";
    };
    std::string source;
    for (int n = 1; n <= last; ++n) {
        const auto override = overrides.find(n);
        // The header comes from the loop and never from an override, so slots stay consecutive
        // whatever is replaced. An override for a slot above last has no effect.
        source += "[" + std::to_string(n) + "]\n" +
                  (override != overrides.end() ? override->second : body(n)) + "\n";
    }
    return source;
}

// Breaks one rule at a time in an otherwise valid catalogue and expects exactly the listed
// findings, in order, on standard output.
TEST(CatalogueToolTest, CheckFindsEachBrokenRule) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> findings;  // one fragment per expected finding line
    };
    // As long as a description may be, so the finding for slot 5 is about the width of the whole
    // line and not the length of the field. The titles of 74 and 72 characters below likewise stay
    // within their limit of 80.
    const std::string seventy(70, 'x');
    // The closing ; is not counted as a value: +, none, - and x make four in slot 36, and a to e
    // make five in slot 39. Ending the catalogue at slot 47 gives two findings, one for each of
    // the missing slots 48 and 49.
    const Case cases[] = {
        {"sign category with four values",
         ValidSource({{36, "  + | a\n    | b\n  - | c\n  x | d\n  ; |\n"}}),
         {"slot 36: a sign category shows exactly three values (+, none, -), not 4"}},
        {"rider with two values",
         ValidSource({{45, "  + | a\n  - | c\n  ; |\n"}}),
         {"slot 45: a sign category shows exactly three values"}},
        {"multi-value category with five",
         ValidSource({{39, " a | A\n b | B\n c | C\n d | D\n e | E\n ; |\n"}}),
         {"slot 39: the multi-value category shows exactly six values, not 5"}},
        {"sex variants missing",
         ValidSource({}, 47),
         {"slot 47: slot 47 is filled but slot 48", "slot 47: slot 47 is filled but slot 49"}},
        {"profession letters too long",
         ValidSource({{52, "letters: ABC\ntitle: P\n"}}),
         {"slot 52: letters \"ABC\" has 3 characters, at most 2"}},
        {"value line too wide",
         ValidSource({{5, "  +++ | " + seventy + "\n  + | a\n    | b\n  ; |\n"}}),
         {"slot 5: value line of entry 1"}},
        {"top line too wide",
         ValidSource({{6, "letters: qz\ntitle: " + std::string(74, 't') +
                              "\n  ++ | a\n  + | b\n    | c\n  ; |\n"}}),
         {"slot 6: top line"}},
        {"profession line too wide",
         ValidSource({{60, "letters: B\ntitle: " + std::string(72, 'p') + "\n"}}),
         {"slot 60: profession line"}},
        {"shown entry behind a hidden one",
         ValidSource({{7, "  ++ | a\n  FF | b\n     | c\n  ; |\n"}}),
         {"slot 7: entry 3 is shown behind a hidden entry"}},
        {"hidden default entry",
         ValidSource({{8, "  ++ | a\n  +  | b\n  AA | c\n  ; |\n"}}),
         {"slot 8: entry 3, the default"}},
        {"colon category without entry 3",
         ValidSource({{41, "  + | a\n  - | b\n  ; |\n"}}),
         {"slot 41: entry 3, the default"}},
        {"list without an end",
         ValidSource({{9, "  ++ | a\n  + | b\n    | c\n"}}),
         {"slot 9: no \";\" entry ends the list"}},
        {"code too long",
         ValidSource({{10, "  ++++ | a\n  + | b\n    | c\n  ; |\n"}}),
         {"slot 10: code \"++++\" has 4 characters"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.WriteFile("cat.txt", c.source);
        const ProgramRun check = RunTool(dir, {"check", "cat.txt"});
        EXPECT_EQ(check.exit_code, 1) << c.what;
        const std::vector<std::string> lines = Lines(check.out);
        // The exact count makes a stray extra finding fail the case, and it keeps c.findings[i] in
        // range in the loop below.
        ASSERT_EQ(lines.size(), c.findings.size()) << c.what << ":\n" << check.out << check.err;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].rfind("cat.txt:", 0), 0u) << c.what << ": " << lines[i];
            EXPECT_NE(lines[i].find(c.findings[i]), std::string::npos)
                << c.what << ": " << lines[i];
        }
    }
}

// The other check tests build on this source: a finding in the defaults would turn up in each of
// their exact comparisons.
TEST(CatalogueToolTest, CheckOfAValidCatalogueIsClean) {
    TempDir dir;
    dir.WriteFile("cat.txt", ValidSource());
    const ProgramRun check = RunTool(dir, {"check", "cat.txt"});
    EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
}

// Ladder findings are warnings: printed with their line, the exit code
// stays 0 unless an error stands beside them.
TEST(CatalogueToolTest, CheckWarnsOfCodesOffTheir312Ladder) {
    struct Case {
        const char* what;
        int slot;
        std::string block;
        std::string marker;  // the description of the entry the finding names
        std::string finding;
    };
    const Case cases[] = {
        {"a rung the ladder lacks", 5,
         "letters: M\ntitle: Mac\n  +++ | too-high\n  +   | b\n      | c\n  ;   |\n", "too-high",
         "slot 5 (M): code \"+++\" is not a rung of the Macintosh in Geek Code 3.12"},
        {"a code of another category", 6,
         "letters: P\ntitle: Perl\n  +   | a\n  x   | dress-code\n      | c\n  ;   |\n",
         "dress-code", "slot 6 (P): code \"x\" is not a rung of Perl in Geek Code 3.12"},
        {"rungs out of order", 14,
         "letters: K\ntitle: Kibo\n  +   | a\n  ++  | upside-down\n      | c\n  ;   |\n",
         "upside-down",
         "slot 14 (K): code \"++\" is out of the order of Kibo in Geek Code 3.12: it is listed "
         "below \"+\", a lower rung"},
        {"a rung listed twice", 40,
         "letters: s\ntitle: Height\n  +   | a\n  +   | again\n      | c\n  ;   |\n", "again",
         "slot 40 (s): code \"+\" is out of the order of shape in Geek Code 3.12: it is listed "
         "below \"+\", the same rung"},
        {"PGP without the P its codes carry", 22,
         "letters: PG\ntitle: PGP\n  P++ | a\n  ++  | no-p\n  P   | c\n  ;   |\n", "no-p",
         "slot 22 (PG): code \"++\" is not a rung of PGP in Geek Code 3.12 (each code carries its "
         "\"P\")"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string source = ValidSource({{c.slot, c.block}});
        dir.WriteFile("cat.txt", source);
        const ProgramRun check = RunTool(dir, {"check", "cat.txt"});
        EXPECT_EQ(check.exit_code, 0) << c.what << ": " << check.err;
        // Comparing the whole list also proves that the swapped block causes no second finding.
        EXPECT_EQ(Lines(check.out),
                  std::vector<std::string>{"cat.txt:" + std::to_string(LineOf(source, c.marker)) +
                                           ": " + c.finding})
            << c.what;
    }
}

TEST(CatalogueToolTest, CheckTakesEvery312FormAndLeavesOurOwnCategories) {
    // Slot 39 uses the letters d again with codes a to f, and slot 52 uses P for a profession. The
    // empty output expected below shows that neither is measured against the ladder those letters
    // have elsewhere.
    const std::map<int, std::string> blocks = {
        {1,
         "letters: d\ntitle: Dress\n  ++  | a\n  pu  | b\n      | c\n  ?   | d\n  --- | e\n"
         "  ;   |\n"},
        {5, "letters: U\ntitle: Unix\n  L++ | a\n  S+  | b\n      | c\n  -   | d\n  ;   |\n"},
        {22, "letters: PG\ntitle: PGP\n  P++ | a\n  P+  | b\n  P   | c\n  P-  | d\n  ;   |\n"},
        {30, "letters: h\ntitle: Home\n  ++  | a\n  !   | b\n      | c\n  *   | d\n  ;   |\n"},
        {33, "letters: tv\ntitle: TV\n  +   | a\n      | b\n  -   | c\n  ;   |\n"},
        {39, "letters: d\ntitle: Many\n a | A\n b | B\n c | C\n d | D\n e | E\n f | F\n ; |\n"},
        {47, "letters: y\ntitle: Y\n  +   | a\n  **  | b\n      | c\n  ;   |\n"},
        {48, "letters: x\ntitle: X\n  ++  | a\n  +   | b\n      | c\n  -   | d\n  ;   |\n"},
        {49, "letters: z\ntitle: Z\n  ++  | a\n  +   | b\n      | c\n  --- | d\n  ;   |\n"},
        {52, "letters: P\ntitle: Philosophy\n"},
    };
    TempDir dir;
    dir.WriteFile("cat.txt", ValidSource(blocks));
    const ProgramRun check = RunTool(dir, {"check", "cat.txt"});
    EXPECT_EQ(check.exit_code, 0) << check.err;
    EXPECT_EQ(check.out, "");
}

// Puts a ladder warning in slot 5 beside an error in slot 36, which has two values instead of
// three. Both are printed, in slot order, and the error decides the exit code.
TEST(CatalogueToolTest, CheckKeepsItsExitCodeForErrorsBesideWarnings) {
    TempDir dir;
    dir.WriteFile("cat.txt",
                  ValidSource({{5, "letters: M\ntitle: Mac\n  +++ | a\n  + | b\n    | c\n  ; |\n"},
                               {36, "  + | a\n    | b\n  ; |\n"}}));
    const ProgramRun check = RunTool(dir, {"check", "cat.txt"});
    EXPECT_EQ(check.exit_code, 1);
    const std::vector<std::string> lines = Lines(check.out);
    ASSERT_EQ(lines.size(), 2u) << check.out;
    EXPECT_NE(lines[0].find("slot 5 (M): code \"+++\" is not a rung"), std::string::npos);
    EXPECT_NE(lines[1].find("slot 36: a sign category shows exactly three values"),
              std::string::npos);
}

TEST(CatalogueToolTest, CheckReadsRecordFilesToo) {
    TempDir dir;
    dir.WriteFile("cat.txt", ValidSource({{38, "  + | a\n  - | c\n  ; |\n"}}));
    // Build accepts this source although slot 38 breaks a rule of check, so the broken slot
    // reaches the record file.
    ASSERT_EQ(RunTool(dir, {"build", "cat.txt", "cat.dat"}).exit_code, 0);
    const ProgramRun check = RunTool(dir, {"check", "cat.dat"});
    EXPECT_EQ(check.exit_code, 1);
    // A record file has no source lines, so the finding gives the slot after the file name and no
    // line number.
    EXPECT_EQ(
        Lines(check.out),
        std::vector<std::string>{
            "cat.dat: slot 38: a sign category shows exactly three values (+, none, -), not 2"});
}

TEST(CatalogueToolTest, RecordFileOfOddSizeIsRefused) {
    TempDir dir;
    // One whole record and one stray byte make 610 bytes. DecodeAll would pass over that byte, but
    // the tool must refuse the file.
    dir.WriteFile("short.dat", EncodeRecord(CategoryRecord{}) + "x");
    for (const char* command : {"dump", "check"}) {
        const ProgramRun run = RunTool(dir, {command, "short.dat"});
        EXPECT_EQ(run.exit_code, 1) << command;
        EXPECT_NE(run.err.find("610 bytes is not a whole number of 609-byte records"),
                  std::string::npos)
            << command << ": " << run.err;
    }
}

}  // namespace
