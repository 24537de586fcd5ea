// check and build on copies of the sample catalogue, each spoiled by the
// slip of a catalogue author: every slip is found at its line, once, and
// the sample itself stays clean.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "catalogue_text.h"
#include "driver/catalogue.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using Changes = std::vector<std::pair<std::string, std::string>>;  // text, its replacement

// The sample with each change made at the first place after the one before.
std::string Spoiled(const std::string& sample, const Changes& changes) {
    // The changes must be listed in the order of their places in the file, because the search does
    // not go back.
    std::string source = sample;
    std::size_t from = 0;
    for (const auto& [text, replacement] : changes) {
        const std::size_t at = source.find(text, from);
        // A gtest ASSERT needs a function returning void, so the failure is recorded here and the
        // early return keeps replace() from getting npos.
        EXPECT_NE(at, std::string::npos) << text;
        if (at == std::string::npos) {
            return source;
        }
        source.replace(at, text.size(), replacement);
        // Going on behind the replacement keeps a change from matching what the one before it
        // wrote. In the swap of the sex slots, the first "y" becomes "x", and the second change
        // must find the next original "x", not that new one.
        from = at + replacement.size();
    }
    return source;
}

// "sample.txt:LINE: " for the line that holds the text; a letters line is
// named by the title that follows it, since most letters repeat.
std::string At(const std::string& source, const std::string& line_text) {
    // The letters line is expected directly above its title, hence the 1 taken off. To point at
    // the title line itself, pass a part of it that does not begin with "title".
    const int line = LineOf(source, line_text) - (line_text.starts_with("title") ? 1 : 0);
    return "sample.txt:" + std::to_string(line) + ": ";
}

// The baseline for the tests below: with no output here, whatever check prints for a spoiled copy
// comes from the change made to it.
TEST(CheckOfTheSample, SampleIsClean) {
    TempDir dir;
    dir.WriteFile("sample.txt", SampleSource());
    const ProgramRun check = RunTool(dir, {"check", "sample.txt"});
    EXPECT_EQ(check.exit_code, 0) << check.err;
    EXPECT_EQ(check.out, "");
}

// Warnings leave the exit code 0; a missing end of the list is an error.
TEST(CheckOfTheSample, FindsEachSlipAtItsLine) {
    // One slip and all that check must print about it. The label goes into the failure messages,
    // since the cases share one loop.
    struct Case {
        const char* what;
        Changes changes;
        // Listed in the order check prints them, because the whole output is compared as one list.
        // Two findings may share a line, as for the hidden entry in Cyrillic.
        std::vector<std::pair<std::string, std::string>> findings;  // a line's text, the finding
        int exit_code = 0;
    };
    const std::string sample = SampleSource();
    // The entry with the empty code. Without this line the entry below moves up to third place,
    // and its "-" becomes the default.
    const std::string computers = "      | Компьютер - просто инструмент для работы\n";
    // A further entry is added straight after this one to bring the list to six values.
    const std::string bald = "  --  | Голова бритая и блестит под лампой дневного света\n";
    // Used in two ways: as the line before the ";" entry that gets removed, and with its code
    // changed. substr(4) drops the two blanks, the "-" and one blank, so "  --" put in front keeps
    // the column width.
    const std::string licensed = "  -   | Только лицензионные программы, честное слово\n";
    // The common end of the two findings about a Cyrillic "Р" in slot 22, one in the letters and
    // one in a code.
    const std::string look_alike =
        ", a Cyrillic letter that looks like the Latin \"P\": the code carries its CP866 byte, "
        "which no reader takes for that letter";
    const std::string own_letters = ", and a reader cannot tell this category's tokens from those";
    // Several replacements hold Cyrillic letters that look the same as Latin ones on the screen,
    // such as "С" (U+0421) for "C". Retyped in Latin, such a change would alter nothing and its
    // case would fail for want of a finding. The texts to be replaced must match the sample to the
    // blank.
    const Case cases[] = {
        {"the sex slots' letters swapped",
         {{"letters: y\n", "letters: x\n"}, {"letters: x\n", "letters: y\n"}},
         {{"title: Интимная жизнь: мужчина",
           "slot 47 (x): letters \"x\" write a man as a woman: Geek Code 3.12 writes a man as "
           "\"y\""},
          {"title: Интимная жизнь: женщина",
           "slot 48 (y): letters \"y\" write a woman as a man: Geek Code 3.12 writes a woman as "
           "\"x\""}}},
        {"two asked slots with the same letters",
         {{"letters: BB\n", "letters: FN\n"}},
         {{"title: BBS",
           "slot 16 (FN): letters \"FN\" are slot 15's too: a reader cannot tell "
           "the two categories' tokens apart"}}},
        {"a category of our own lettered like a 3.12 one",
         {{"letters: SC\n", "letters: dm\n"}},
         {{"title: Демосцена",
           "slot 17 (dm): letters \"dm\" begin with \"d\", dress in Geek Code 3.12: a reader "
           "takes the tokens of this category of our own for a form of dress"}}},
        {"a default that is not the empty middle",
         {{computers, ""}},
         {{"  -   | Калькулятор",
           "slot 3 (C): entry 3, the default when nothing is ticked, has "
           "the code \"-\" instead of the empty middle: a user who ticks "
           "nothing is written on that rung"}}},
        {"a Cyrillic C for computers",
         {{"letters: C\n", "letters: С\n"}},
         {{"title: Компьютеры в вашей жизни",
           "slot 3 (С): letters \"С\" hold \"С\" (U+0421), a Cyrillic letter that looks like "
           "the Latin \"C\": the code carries its CP866 byte, which no reader takes for that "
           "letter"}}},
        {"a Cyrillic E for Emacs",
         {{"letters: E\n", "letters: Е\n"}},
         {{"title: Редактор Emacs",
           "slot 7 (Е): letters \"Е\" hold \"Е\" (U+0415), a Cyrillic letter that looks like "
           "the Latin \"E\": the code carries its CP866 byte, which no reader takes for that "
           "letter"}}},
        {"a Cyrillic Р in PGP's letters",
         {{"letters: PG\n", "letters: РG\n"}},
         {{"title: PGP", "slot 22 (РG): letters \"РG\" hold \"Р\" (U+0420)" + look_alike}}},
        {"a Cyrillic Р in PGP's code",
         {{"  P++ |", "  Р++ |"}},
         {{"  Р++ |", "slot 22 (PG): code \"Р++\" holds \"Р\" (U+0420)" + look_alike}}},
        // The program hides only the Latin AA: a Cyrillic one is a sixth value.
        {"a hidden entry in Cyrillic",
         {{bald, bald + "  АА  | Скрытая строка\n"}},
         {{"  АА  |",
           "slot 2 (H): six values: a list of six is asked without the modifiers, so no "
           "modifier can be ticked in this category"},
          {"  АА  |",
           "slot 2 (H): code \"АА\" holds \"А\" (U+0410), a Cyrillic letter that looks like "
           "the Latin \"A\": the code carries its CP866 byte, which no reader takes for that "
           "letter"}}},
        {"letters that look like no Latin ones",
         {{"letters: FN\n", "letters: ФН\n"}},
         {{"title: FidoNet",
           "slot 15 (ФН): letters \"ФН\" hold \"Ф\" (U+0424), which is no ASCII character: the "
           "code carries its CP866 byte, which no reader decodes"}}},
        {"the age's letter",
         {{"letters: H\n", "letters: a\n"}},
         {{"title: Причёска",
           "slot 2 (a): letters \"a\" are the program's own: it writes the age as \" a\" and the "
           "number" +
               own_letters}}},
        {"the years' letter",
         {{"letters: ms\n", "letters: c\n"}},
         {{"title: MS-DOS",
           "slot 4 (c): letters \"c\" are the program's own: it writes the years with computers "
           "as \" c\" and the number" +
               own_letters}}},
        {"the multi-value step's letter",
         {{"letters: FN\n", "letters: g\n"}},
         {{"title: FidoNet",
           "slot 15 (g): letters \"g\" are the program's own: it writes the multi-value step "
           "(slot 39) as \" g\" and the ticked codes" +
               own_letters}}},
        {"six values in a plain category",
         {{bald, bald + "  --- | Ни волоска, и так было всегда\n"}},
         {{"  --- | Ни волоска",
           "slot 2 (H): six values: a list of six is asked without the modifiers, so no "
           "modifier can be ticked in this category"}}},
        {"two professions with the same letters",
         {{"letters: CM\n", "letters: CS\n"}},
         {{"title: Управление компьютерами",
           "slot 52 (CS): letters \"CS\" are slot 50's too: a reader cannot tell the two "
           "professions apart"}}},
        {"a profession's letters that are no 3.12 type",
         {{"letters: MD\n", "letters: XX\n"}},
         {{"title: Медицина",
           "slot 57 (XX): letters \"XX\" are no type field of Geek Code 3.12: a reader finds no "
           "field named by \"GXX\""}}},
        {"a 3.12 sign category's code above what it writes",
         {{"  +   | Смотрю каждый день", "  ++  | Смотрю каждый день"}},
         {{"  ++  | Смотрю каждый день",
           "slot 33 (tv): code \"++\" is shown, but a sign category writes \"+\" for its first "
           "value, whatever its code"}}},
        {"our own sign category's code below what it writes",
         {{licensed, "  --" + licensed.substr(4)}},
         {{"  --  | Только лицензионные",
           "slot 35 (pi): code \"--\" is shown, but a sign category writes \"-\" for its third "
           "value, whatever its code"}}},
        {"our own ladder upside down",
         {{"  ++  | Помню", "  --  | Помню"},
          {"  +   | Пишу свои", "  -   | Пишу свои"},
          {"  -   | Набираю", "  +   | Набираю"},
          {"  --  | DOS?", "  ++  | DOS?"}},
         {{"  --  | Помню",
           "slot 4 (ms): the values are listed upside down, from \"--\" up to \"++\": a ladder "
           "runs from the most \"+\" down to the most \"-\""}}},
        {"our own ladder out of order",
         {{"  ++  | Держу свою BBS", "  +   | Держу свою BBS"},
          {"  +   | Звоню на местные", "  ++  | Звоню на местные"}},
         {{"  ++  | Звоню на местные",
           "slot 16 (BB): code \"++\" is out of the order of this category's ladder: it is "
           "listed below \"+\", a lower rung"}}},
        {"a missing end of the list",
         {{licensed + "  ;   |\n", licensed}},
         {{licensed,
           "slot 35: no \";\" entry ends the list, so all seven entries are listed, the empty "
           "ones too"}},
         1},
    };
    for (const Case& c : cases) {
        // Each case starts again from the unspoiled sample, so slips do not add up.
        const std::string source = Spoiled(sample, c.changes);
        TempDir dir;
        dir.WriteFile("sample.txt", source);
        const ProgramRun check = RunTool(dir, {"check", "sample.txt"});
        EXPECT_EQ(check.exit_code, c.exit_code) << c.what << ": " << check.err;
        std::vector<std::string> expected;
        for (const auto& [line_text, finding] : c.findings) {
            // The line is looked up in the spoiled text, not in the sample: a removed or added
            // entry shifts the lines below it. With the empty-code entry gone, "Калькулятор"
            // stands one line higher than in the sample.
            expected.push_back(At(source, line_text) + finding);
        }
        // Comparing the full list also fails on a finding too many, such as the same slip reported
        // twice.
        EXPECT_EQ(Lines(check.out), expected) << c.what;
    }
}

// The sample is read as 3.12 reads it: one wrong code in it is found.
TEST(CheckOfTheSample, HasNo312FindingUntilACodeIsWrong) {
    TempDir dir;
    // Only the code column changes: "  ?" replaces the first three characters, and substr(3) keeps
    // the rest with its spacing.
    const std::string perl_minus = "  -   | А чем он лучше awk и sed?";
    const std::string source =
        Spoiled(SampleSource(), {{perl_minus, "  ?" + perl_minus.substr(3)}});
    dir.WriteFile("sample.txt", source);
    const ProgramRun check = RunTool(dir, {"check", "sample.txt"});
    // A code that is not on the 3.12 ladder is a warning, so the exit code stays 0 although
    // something is printed.
    EXPECT_EQ(check.exit_code, 0);
    // substr(6) starts at the "|", past the code, so the text is still found after "-" has become
    // "?".
    EXPECT_EQ(Lines(check.out),
              std::vector<std::string>{At(source, perl_minus.substr(6)) +
                                       "slot 6 (P): code \"?\" is not a rung of Perl in Geek "
                                       "Code 3.12"});
}

// A character that code page 866 lacks is named by check as by build.
TEST(CheckOfTheSample, NamesTheCharacterCodePage866Lacks) {
    // The change goes into a title, which must be turned into CP866 for the record file; the em
    // dash has no byte there.
    const std::string source =
        Spoiled(SampleSource(), {{"title: Телевизор\n", "title: Телевизор — ящик\n"}});
    // The search text leaves out "title: ", so At gives the title's own line and not the letters
    // line above it.
    const std::string expected =
        At(source, "Телевизор —") + "\"—\" (U+2014) is a character that code page 866 lacks\n";
    TempDir dir;
    dir.WriteFile("sample.txt", source);
    // Both commands must stop with the same message on the error stream, unlike the findings about
    // slips, which check prints to standard output.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"check", "sample.txt"},
          std::vector<std::string>{"build", "sample.txt", "sample.dat"}}) {
        const ProgramRun run = RunTool(dir, command);
        EXPECT_EQ(run.exit_code, 1) << command[0];
        EXPECT_EQ(run.err, expected) << command[0];
    }
    // Looked at after both runs: a build that fails must leave no record file behind.
    EXPECT_FALSE(dir.Exists("sample.dat"));
}

// Letters and codes go into the code line of geek.res: a control byte or a
// blank in them would split the line or a token. build refuses them, check
// reports them, in slots of 3.12 categories and of our own alike.
TEST(CheckOfTheSample, BuildAndCheckRefuseControlBytesAndBlanksInLettersAndCodes) {
    // Here a case has exactly one finding. line_text must be text that the change leaves in place,
    // since it is looked up in the spoiled source.
    struct Case {
        const char* what;
        Changes changes;
        std::string line_text;
        std::string finding;
    };
    const std::string breaks = ": written into the code line, it would break the token apart";
    // The doubled backslash puts the escape itself, such as \x0d, into the catalogue text, where
    // it stands in quotes. The finding writes it back with capital hex digits, and for CR LF it
    // names just the first byte. Quotes also keep the blank at the end of "M ", while the unquoted
    // "+ ;" holds its blank in the middle.
    const Case cases[] = {
        {"CR LF in a code of our own",
         {{"  ++  | Сисоп узла", "  \"\\x0d\\x0a+\" | Сисоп узла"}},
         "Сисоп узла",
         "slot 15: code \"\\x0D\\x0A+\" holds the control byte CR (0x0D)" + breaks},
        {"a blank in a 3.12 code",
         {{"  --  | Футболки", "  + ; | Футболки"}},
         "Футболки",
         "slot 1: code \"+ ;\" holds a blank" + breaks},
        {"CR LF as 3.12 letters",
         {{"letters: PG\n", "letters: \"\\x0d\\x0a\"\n"}},
         "title: PGP",
         "slot 22: letters \"\\x0D\\x0A\" hold the control byte CR (0x0D)" + breaks},
        {"LF in letters of our own",
         {{"letters: nc\n", "letters: \"n\\x0a\"\n"}},
         "title: Norton",
         "slot 38: letters \"n\\x0A\" hold the control byte LF (0x0A)" + breaks},
        {"a tab in a 3.12 code",
         {{"  ++  | Несколько конференций", "  \"+\\x09\" | Несколько конференций"}},
         "Несколько конференций",
         "slot 12: code \"+\\x09\" holds the control byte TAB (0x09)" + breaks},
        {"ESC in a code of our own",
         {{"  ++  | Выделенная линия", "  \"\\x1b+\" | Выделенная линия"}},
         "Выделенная линия",
         "slot 44: code \"\\x1B+\" holds the control byte ESC (0x1B)" + breaks},
        {"another C0 byte in letters of our own",
         {{"letters: SC\n", "letters: \"S\\x01\"\n"}},
         "title: Демосцена",
         "slot 17: letters \"S\\x01\" hold the control byte 0x01" + breaks},
        {"a no-break space in a 3.12 code",
         {{"  +   | Техникум", "  \"+\\xff\" | Техникум"}},
         "Техникум",
         "slot 29: code \"+\\xFF\" holds a no-break space (0xFF)" + breaks},
        {"a blank in a profession's letters",
         {{"letters: MD\n", "letters: \"M \"\n"}},
         "title: Медицина",
         "slot 57: letters \"M \" hold a blank" + breaks},
    };
    const std::string sample = SampleSource();
    for (const Case& c : cases) {
        const std::string source = Spoiled(sample, c.changes);
        // The line break at the end makes this the complete output, so a second finding for the
        // same slip would fail the comparison.
        const std::string expected = At(source, c.line_text) + c.finding + "\n";
        TempDir dir;
        dir.WriteFile("sample.txt", source);
        // The same text is expected from both commands, but build gives it on the error stream as
        // the reason for its refusal, and check on standard output as a finding.
        const ProgramRun build = RunTool(dir, {"build", "sample.txt", "sample.dat"});
        EXPECT_EQ(build.exit_code, 1) << c.what;
        EXPECT_EQ(build.err, expected) << c.what;
        // A refused build must not leave a record file with the bad token in it.
        EXPECT_FALSE(dir.Exists("sample.dat")) << c.what;
        const ProgramRun check = RunTool(dir, {"check", "sample.txt"});
        // Unlike the warnings in the slip cases above, a byte that breaks the code line makes
        // check fail as well.
        EXPECT_EQ(check.exit_code, 1) << c.what;
        EXPECT_EQ(check.out, expected) << c.what;
    }
}

// A record file can hold any byte: check reports a code with CR LF in it,
// as the program would write it into geek.res.
TEST(CheckOfTheSample, ReportsControlBytesInARecordFile) {
    // Starts from the built sample, because a single code is to be overwritten in place and the
    // rest must stay as it is.
    std::string records = ReadPath(PUNDARVELL_SAMPLE_DAT);
    constexpr int kSlot = 15;
    constexpr std::size_t kFirstCode = 84;  // entry 1's length byte in its record
    // Slots count from 1 and the records lie one after another, so slot 15 begins after 14 whole
    // records; kFirstCode is the offset within its own.
    const std::size_t at = (kSlot - 1) * kRecordSize + kFirstCode;
    // Stops the test if the file is shorter than expected, before replace() is given a position
    // outside it.
    ASSERT_LT(at + 4, records.size());
    // The length byte 3, then the code's three bytes CR, LF and "+". Four bytes replace four, so
    // the offsets of all later fields and records stay the same.
    records.replace(at, 4, std::string("\x03\r\n+", 4));
    TempDir dir;
    dir.WriteFile("cat.dat", records);
    const ProgramRun check = RunTool(dir, {"check", "cat.dat"});
    EXPECT_EQ(check.exit_code, 1);
    // A record file has no text lines, so the finding names the file and the slot without a line
    // number. The whole output is compared, which shows that the other slots give no finding.
    EXPECT_EQ(check.out,
              "cat.dat: slot 15: code \"\\x0D\\x0A+\" holds the control byte CR (0x0D): written "
              "into the code line, it would break the token apart\n");
}

}  // namespace
