// Codes as people paste them, read by Geek Code 3.12 and the sample
// catalogue: every form of reading_forms.tsv field by field, codes in the
// shapes mail gives them, result files read by the catalogue first, and
// garbage that must come back as unknown tokens, never as an exception.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "driver/code_reading.h"
#include "driver/code_reading_json.h"
#include "driver/geek_code_grammar.h"
#include "driver/geek_code_ladders.h"
#include "sample_whole_run.h"

namespace {

using sample_run::SampleCatalogue;

// One line per reading line, "level text", so a failure message shows the nesting. The tests also
// search this string for expected phrases.
std::string Lines(const TokenReading& reading) {
    std::string text;
    for (const ReadingLine& line : reading.lines) {
        text += std::to_string(line.level) + " " + line.text + "\n";
    }
    return text;
}

// The catalogue holds its titles in CP866 while readings are UTF-8, so a title is converted before
// it can be searched for in a reading.
std::string Title(int slot) {
    return cp866::ToUtf8(SampleCatalogue()[slot].Title);
}

// Splits a table line at its tabs. Both tables, reading_forms.tsv and readings.tsv, go through
// here.
std::vector<std::string> Columns(const std::string& line) {
    std::vector<std::string> columns;
    std::istringstream in(line);
    for (std::string column; std::getline(in, column, '\t');) {
        columns.push_back(column);
    }
    // getline yields no column after a trailing tab and none for cells left off the end, so a
    // short row is padded with empty texts. That makes every index from 0 to 11 valid for the
    // callers; a thirteenth column would be dropped.
    columns.resize(12);
    return columns;
}

// A row of reading_forms.tsv: 0 the word, 1 known, 2 source, 3 category, 4 rating, 5 prefix, 6
// marks, 7 wants, 8 range, 9 flavours, 10 fields, 11 a piece of the meaning. ExpectedJson uses 0
// to 10, the test itself uses 11.
struct FormRow {
    std::vector<std::string> columns;
    const std::string& Word() const { return columns[0]; }
};

std::vector<FormRow> FormRows() {
    std::ifstream in(std::string(PUNDARVELL_SOURCE_DIR) + "/tests/support/reading_forms.tsv");
    std::vector<FormRow> rows;
    for (std::string line; std::getline(in, line);) {
        // Empty lines and lines starting with "#" are no rows, so a form that itself begins with
        // "#" could not be listed.
        if (!line.empty() && !line.starts_with('#')) {
            rows.push_back({Columns(line)});
        }
    }
    return rows;
}

// "@h!", "@C++++", "@UL", "@GCS", "@$", "@s+:" (a height), "@s:-" (a weight):
// the 3.12 table's own text for it, looked up without the reader's grammar.
std::string TableText(const std::string& reference) {
    // Drops the "@". The lookups below run from the most exact to the most general, and the first
    // hit wins, so their order decides what a reference means.
    const std::string what = reference.substr(1);
    if (!GeneralModifierMeaning(what).empty()) {
        return std::string(GeneralModifierMeaning(what));
    }
    // Whole forms come before the split into letters and rating, so a form with its own entry gets
    // that text and not the text of a rung.
    for (const GeekCodeLadder& ladder : GeekCodeLadders()) {
        if (const GeekCodeForm* form = ladder.Form(what)) {
            return std::string(form->meaning);
        }
    }
    // Only two characters qualify: "UL" looks up flavour "L", while "UL++" goes on to the ladders.
    if (what.size() == 2 && what.starts_with('U') && FindUnixFlavour(what.substr(1)) != nullptr) {
        return std::string(FindUnixFlavour(what.substr(1))->meaning);
    }
    // The letters end at the first sign or colon: "C++++" splits into "C" and "++++". Without any
    // sign find_first_of gives npos, and min turns it into the full length, so "GCS" stays whole,
    // finds no ladder and is looked up as type field "CS".
    const std::size_t signs = std::min(what.find_first_of("+-:"), what.size());
    const GeekCodeLadder* ladder = FindLadder(what.substr(0, signs));
    if (ladder == nullptr && what.starts_with('G') && FindTypeField(what.substr(1)) != nullptr) {
        return std::string(FindTypeField(what.substr(1))->meaning);
    }
    // Only "s" carries two ratings around a colon. "s+:" leaves "+:", colon at 1, so "+" is a
    // height on the first scale; "s:-" leaves ":-", colon at 0, so "-" is a weight on the second.
    // Without a colon substr takes the whole rating.
    const std::string rating = what.substr(signs);
    const std::size_t colon = rating.find(':');
    const bool weight = colon == 0 && ladder != nullptr && ladder->letters == "s";
    const std::optional<int> height =
        ladder == nullptr ? std::nullopt
                          : ladder->Height(weight ? rating.substr(1) : rating.substr(0, colon));
    // A missing ladder leaves the height empty too, so past this point the ladder is not null. The
    // text returned names the bad reference in the failure message of the caller.
    if (!height) {
        return "(no such form: " + what + ")";
    }
    return std::string(weight ? ladder->SecondRung(*height) : ladder->Rung(*height));
}

// "~" is null, "\"\"" the empty text, anything else the text itself.
std::string Expected(const std::string& column) {
    // null is written without quotes, which keeps an absent field apart from one that is present
    // but empty.
    if (column == "~") {
        return "null";
    }
    // A column of two quotes is already the JSON empty text and passes as it is. Other text is
    // quoted but not escaped, so a cell with a quote or backslash has to be written the way the
    // JSON shows it.
    return column == "\"\"" ? column : "\"" + column + "\"";
}

// Turns "a,b" into ["a","b"] and an empty cell into [].
std::string FieldsJson(const std::string& column) {
    std::string json = "[";
    std::istringstream in(column);
    for (std::string field; std::getline(in, field, ',');) {
        // The text holds only the opening bracket before the first field, so a size above 1 means
        // a comma is due.
        json += (json.size() > 1 ? ",\"" : "\"") + field + "\"";
    }
    return json + "]";
}

// The JSON fields of a token in the order the reading writes them.
std::string ExpectedJson(const FormRow& row) {
    const std::vector<std::string>& c = row.columns;
    // The object is left without its closing brace: the test searches for this text inside the
    // whole JSON, so further members may follow "fields". The known column goes in bare because it
    // is a JSON true or false; source, wants and range pass through Expected because they may be
    // null.
    return "{\"word\":\"" + c[0] + "\",\"known\":" + c[1] + ",\"source\":" + Expected(c[2]) +
           ",\"category\":\"" + c[3] + "\",\"rating\":\"" + c[4] + "\",\"prefix\":\"" + c[5] +
           "\",\"marks\":\"" + c[6] + "\",\"wants\":" + Expected(c[7]) +
           ",\"range\":" + Expected(c[8]) + ",\"flavours\":\"" + c[9] +
           "\",\"fields\":" + FieldsJson(c[10]);
}

// Each row is checked twice: its fields against the JSON, and its last column against the meaning
// in words.
TEST(CodeReading, EveryFormReadsFieldByField) {
    const Catalogue catalogue = SampleCatalogue();
    for (const FormRow& row : FormRows()) {
        const CodeReading reading = ReadCode(catalogue, row.Word());
        // A form has to stay one token; the assertion also guards the front() below.
        ASSERT_EQ(reading.tokens.size(), 1u) << row.Word();
        const TokenReading& token = reading.tokens.front();
        const std::string json = ReadingJson(reading);
        EXPECT_NE(json.find(ExpectedJson(row)), std::string::npos)
            << row.Word() << "\nwanted " << ExpectedJson(row) << "\nin     " << json;
        const std::string& meaning = row.columns[11];
        // An "@" cell is resolved to the 3.12 table's wording, so the row need not repeat it;
        // other cells are searched for literally.
        const std::string piece = meaning.starts_with('@') ? TableText(meaning) : meaning;
        EXPECT_NE(Meaning(token).find(piece), std::string::npos)
            << row.Word() << ": \"" << piece << "\" not in\n"
            << Lines(token);
    }
}

// A bare letter with "?" or "!" is what the interview writes when only the
// mark is ticked: the catalogue's default rung is never read as ticked.
TEST(CodeReading, ABareLetterWithAMarkIsNoTickedRungInTheProgramsOwnCode) {
    const Catalogue catalogue = SampleCatalogue();
    for (const char* word : {"V?", "h!", "y?", "K?", "V!"}) {
        // The "GC: " label and the CR LF give the word the shape of a line the program writes,
        // which is what makes the catalogue its source.
        const CodeReading reading = ReadCode(catalogue, std::string("GC: ") + word + "\r\n");
        ASSERT_EQ(reading.tokens.size(), 1u) << word;
        const std::string lines = Lines(reading.tokens.front());
        EXPECT_EQ(reading.tokens.front().source, "catalogue") << word;
        EXPECT_NE(lines.find("значение не отмечено"), std::string::npos) << word << "\n" << lines;
    }
    // Besides saying that no value is ticked, the reading of "h!" must carry the text of the mark
    // itself.
    const CodeReading housing = ReadCode(catalogue, "GC: h!\r\n");
    EXPECT_NE(Lines(housing.tokens.front()).find(std::string(MarkReading("h", "!"))),
              std::string::npos)
        << Lines(housing.tokens.front());
}

TEST(CodeReading, TheProgramsDollarGetsThe312ReadingUnderIt) {
    const CodeReading reading = ReadCode(SampleCatalogue(), "GC: C+$\r\n");
    ASSERT_EQ(reading.tokens.size(), 1u);
    const std::string lines = Lines(reading.tokens.front());
    EXPECT_NE(lines.find(std::string(GeneralModifierMeaning("$"))), std::string::npos) << lines;
}

// Every word of the text is once in the reading: a token or set aside.
void ExpectEveryWordOnce(const std::string& what, const CodeReading& reading,
                         const std::vector<std::string>& words) {
    // Compares counts, not sets, so a word lost, invented or read twice shows up, and a word that
    // really occurs twice must be found twice.
    std::map<std::string, int> counts;
    for (const TokenReading& token : reading.tokens) {
        ++counts[token.token];
    }
    for (const std::string& skipped : reading.skipped) {
        // One set-aside entry may hold several words, so it is split at blanks: "Geek Code:"
        // counts as "Geek" and "Code:". Tokens are counted whole.
        std::istringstream in(skipped);
        for (std::string word; in >> word;) {
            ++counts[word];
        }
    }
    std::map<std::string, int> wanted;
    for (const std::string& word : words) {
        ++wanted[word];
    }
    EXPECT_EQ(counts, wanted) << what;
}

TEST(CodeReading, CodesAreFoundInTheShapesMailGivesThem) {
    const Catalogue catalogue = SampleCatalogue();
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> tokens;  // the words read as the code, in order
        // nullptr means that no version may be reported.
        const char* version;
    };
    const std::string code = "GCS d- s+:+ a33 C++$ UL++>+++ P+";
    // The code above split at its blanks. Cases that expect this list demand the same tokens in
    // the same order, whatever quoting, wrapping or encoding surrounds them.
    const std::vector<std::string> words = {"GCS", "d-", "s+:+", "a33", "C++$", "UL++>+++", "P+"};
    const Case cases[] = {
        {"a block",
         "-----BEGIN GEEK CODE BLOCK-----\nVersion: 3.12\n" + code +
             "\n------END GEEK CODE BLOCK------\n",
         words, "3.12"},
        {"quoted twice, five dashes at the end",
         "> > -----BEGIN GEEK CODE BLOCK-----\n> > Version: 3.1\n> > " + code +
             "\n>> -----END GEEK CODE BLOCK-----\n",
         words, "3.1"},
        {"dash-escaped in signed mail",
         "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA1\n\n- -----BEGIN GEEK CODE "
         "BLOCK-----\nVersion 3.12\n" +
             code +
             "\n- ------END GEEK CODE BLOCK------\n-----BEGIN PGP SIGNATURE-----\n"
             "Version: GnuPG v1\n\niD8DBQE+abc=\n-----END PGP SIGNATURE-----\n",
         words, "3.12"},
        {"quoted-printable with soft breaks and =2D",
         "=2D=2D=2D=2D=2DBEGIN GEEK CODE BLOCK=2D=2D=2D=2D=2D\nVersion: 3.12\nGCS d=2D s+:+ a33 "
         "C++$ UL=\n++>+++ P+\n=2D=2D=2D=2D=2D=2DEND GEEK CODE BLOCK=2D=2D=2D=2D=2D=2D\n",
         words, "3.12"},
        {"typographic dashes and a frame of asterisks",
         "***** BEGIN GEEK CODE BLOCK *****\n* GCS d\u2013 s+:+ a33 *\n* C++$ UL++>+++ P+ "
         "*\n***** END GEEK CODE BLOCK *****\n",
         words, nullptr},
        {"wrapped over lines with tabs, a signature around it",
         "-- \nВася Пупкин, Fido 2:5020/9999\n-----BEGIN GEEK CODE BLOCK-----\nVersion: 3.12 "
         "GCS\td- s+:+\n a33 C++$\n\tUL++>+++ P+\n------END GEEK CODE BLOCK------\n",
         words, "3.12"},
        {"one line with a label and punctuation", "Geek Code: " + code + ".", {}, nullptr},
        {"a label with a version", "X-GC-3.12: " + code, words, "3.12"},
        {"CP866 bytes around a bare code",
         cp866::FromUtf8("Мой код: ") + "\n" + code + "\n",
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        const CodeReading reading = ReadCode(catalogue, c.text);
        std::vector<std::string> tokens;
        for (const TokenReading& token : reading.tokens) {
            tokens.push_back(token.token);
        }
        // An empty list means the tokens are not compared here, only the version; the labelled
        // line gets its own checks after the loop.
        if (!c.tokens.empty()) {
            EXPECT_EQ(tokens, c.tokens) << c.what << "\n" << ReadingJson(reading);
            EXPECT_TRUE(reading.AllKnown()) << c.what << "\n" << ReadingJson(reading);
        }
        // Both sides turn a missing version into "none", so one comparison covers present and
        // absent versions.
        EXPECT_EQ(reading.version.value_or("none"), c.version ? c.version : "none") << c.what;
    }
    const CodeReading labelled = ReadCode(catalogue, "Geek Code: " + code + ".");
    ASSERT_EQ(labelled.tokens.size(), words.size());
    // The full stop stays part of the last token, yet the token must still read as known.
    EXPECT_EQ(labelled.tokens.back().token, "P+.");
    EXPECT_TRUE(labelled.AllKnown()) << ReadingJson(labelled);
    // Nine words against the seven tokens asserted above: the two words of the label have to turn
    // up among the skipped ones.
    ExpectEveryWordOnce("labelled", labelled,
                        {"Geek", "Code:", "GCS", "d-", "s+:+", "a33", "C++$", "UL++>+++", "P+."});
}

// The codes of foreign_codes/, as their authors wrote them, and what a
// careful 3.12 reader takes each token for (readings.tsv).
struct ForeignCode {
    // The name without ".txt", which the test appends.
    std::string file;
    // "-" stands for a code that states no version; the test puts the same sign in place of a
    // missing one, so each file needs a version row.
    std::string version;
    // In the order of the text, because the test looks for them from left to right.
    std::vector<std::pair<std::string, std::string>> words;  // each with its expected reading
};

std::vector<ForeignCode> ForeignCodes() {
    std::ifstream in(std::string(PUNDARVELL_SOURCE_DIR) +
                     "/tests/support/foreign_codes/readings.tsv");
    std::vector<ForeignCode> codes;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> columns = Columns(line);
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        // A new entry starts when the file name differs from the previous row's, so the rows of
        // one file must stand together.
        if (codes.empty() || codes.back().file != columns[0]) {
            codes.push_back({columns[0], "", {}});
        }
        // "version" in the second column is reserved for this row and cannot be a word of a code.
        if (columns[1] == "version") {
            codes.back().version = columns[2];
        } else {
            codes.back().words.emplace_back(columns[1], columns[2]);
        }
    }
    return codes;
}

std::string FileText(const std::string& path) {
    // Binary mode keeps line ends and foreign bytes as they are in the file. A file that cannot be
    // opened gives an empty text, which the caller asserts against.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Unknown is counted apart from wrong: a token the reader admits not knowing differs from one it
// misreads.
enum class Verdict { kRight, kWrong, kUnknown };

// Each piece of the expectation in the reading, none of the "!" ones; an
// "unknown" token must read unknown.
Verdict Judge(const TokenReading& token, const std::string& expected, std::string& why) {
    if (expected == "unknown") {
        // Set before the verdict is known; the caller prints it only when the verdict is not
        // right.
        why = "no such rung, yet read as known";
        return token.known ? Verdict::kWrong : Verdict::kRight;
    }
    if (!token.known) {
        why = "left unknown";
        return Verdict::kUnknown;
    }
    const std::string meaning = Meaning(token);
    std::istringstream pieces(expected);
    for (std::string piece; std::getline(pieces, piece, '&');) {
        // Trims the blanks around "&". A piece of nothing but blanks would make substr throw, so
        // each piece needs some text.
        piece = piece.substr(piece.find_first_not_of(' '));
        piece = piece.substr(0, piece.find_last_not_of(' ') + 1);
        // Only a leading "!" negates: "!@C+" forbids the table's text for "C+", while "@h!" asks
        // for the text of "h!".
        const bool absent = piece.starts_with('!');
        std::string text = absent ? piece.substr(1) : piece;
        // Text in front of "@" is kept and the rest, to the end of the piece, is looked up, so a
        // literal "@" cannot be expected.
        if (const std::size_t at = text.find('@'); at != std::string::npos) {
            text = text.substr(0, at) + TableText(text.substr(at));
        }
        // Fails in both directions: a forbidden text that is found (true == true) and a wanted
        // text that is missing (false == false). The first such piece decides.
        if ((meaning.find(text) != std::string::npos) == absent) {
            why = (absent ? "says \"" : "lacks \"") + text + "\"";
            return Verdict::kWrong;
        }
    }
    return Verdict::kRight;
}

// Not a count of tests: how the reader fares on codes people write. It
// prints the share of tokens read right, read wrong and left unknown, and
// fails on any token read wrong or left unknown, on a word of a frame or
// a label read as a token, and on a token that is not found at all.
TEST(CodeReading, ForeignCodesReadAsTheirAuthorsMeantThem) {
    const Catalogue catalogue = SampleCatalogue();
    const std::vector<ForeignCode> codes = ForeignCodes();
    ASSERT_FALSE(codes.empty());
    std::map<Verdict, std::size_t> counts;
    std::size_t stray = 0;
    for (const ForeignCode& code : codes) {
        const std::string text = FileText(std::string(PUNDARVELL_SOURCE_DIR) +
                                          "/tests/support/foreign_codes/" + code.file + ".txt");
        ASSERT_FALSE(text.empty()) << code.file;
        const CodeReading reading = ReadCode(catalogue, text);
        EXPECT_EQ(reading.version.value_or("-"), code.version) << code.file;
        // Index of the first token not yet matched or reported. With tokens GCS, X, d- and
        // expected words GCS, d-, the search for d- starts at 1 and stops at 2; X is reported as
        // stray and next becomes 3.
        std::size_t next = 0;
        for (const auto& [word, expected] : code.words) {
            std::size_t at = next;
            while (at < reading.tokens.size() && reading.tokens[at].token != word) {
                ++at;
            }
            if (at == reading.tokens.size()) {
                // next stays where it is, so one missing word does not spoil the search for those
                // after it. Counting it as unknown keeps the total equal to the number of expected
                // words.
                ++counts[Verdict::kUnknown];
                ADD_FAILURE() << code.file << ": \"" << word << "\" not found in the text";
                continue;
            }
            for (; next < at; ++next) {
                ++stray;
                ADD_FAILURE() << code.file << ": \"" << reading.tokens[next].token
                              << "\" is no token of the code";
            }
            std::string why;
            const Verdict verdict = Judge(reading.tokens[at], expected, why);
            ++counts[verdict];
            EXPECT_TRUE(verdict == Verdict::kRight)
                << code.file << ": " << word << " " << why << "\n"
                << Lines(reading.tokens[at]);
            next = at + 1;
        }
        // Tokens left after the last expected word are strays as well.
        for (; next < reading.tokens.size(); ++next) {
            ++stray;
            ADD_FAILURE() << code.file << ": \"" << reading.tokens[next].token
                          << "\" is no token of the code";
        }
    }
    // operator[] creates a zero for a verdict that never occurred, so the sum needs no checks.
    // Strays stay outside the total, as they match no expected word.
    const double total = static_cast<double>(counts[Verdict::kRight] + counts[Verdict::kWrong] +
                                             counts[Verdict::kUnknown]);
    const auto share = [&](Verdict verdict) {
        return 100.0 * static_cast<double>(counts[verdict]) / total;
    };
    std::printf(
        "foreign codes: %zu codes, %.0f tokens: %.1f %% read right, %.1f %% read wrong "
        "(%zu), %.1f %% unknown (%zu); %zu words of frames or labels read as tokens\n",
        codes.size(), total, share(Verdict::kRight), share(Verdict::kWrong),
        counts[Verdict::kWrong], share(Verdict::kUnknown), counts[Verdict::kUnknown], stray);
}

TEST(CodeReading, ResultFilesReadByTheCatalogueAndSayWhatIsOdd) {
    const Catalogue catalogue = SampleCatalogue();
    const std::string header = "  Geek Code\r\n  04.01.2027\r\n  Вася\r\n";
    const std::string cp866_header =
        "  Geek Code\r\n  04.01.2027\r\n  " + cp866::FromUtf8("Вася") + "\r\n";
    // Three header lines, two code lines and the closing line: d+*, H and C are the only tokens,
    // so the closing line must yield none.
    const CodeReading cp866_file = ReadCode(
        catalogue, cp866_header + "GC: d+* H\r\nGC: C\r\n" + std::string(50, ' ') + "maker\r\n");
    EXPECT_TRUE(cp866_file.result_file);
    // The message is evaluated only when the check fails, and then there is a first note to show.
    EXPECT_TRUE(cp866_file.notes.empty()) << cp866_file.notes.front();
    EXPECT_EQ(cp866_file.header.size(), 3u);
    ASSERT_EQ(cp866_file.tokens.size(), 3u);
    EXPECT_NE(Lines(cp866_file.tokens[1]).find(Title(2)), std::string::npos);
    const CodeReading utf8_file = ReadCode(catalogue, header + "GC: d+*\r\n");
    // The same header left in UTF-8 still reads, but earns one note naming the encoding.
    ASSERT_EQ(utf8_file.notes.size(), 1u);
    EXPECT_NE(utf8_file.notes.front().find("UTF-8"), std::string::npos);
    // A control character no category can hold: unknown, and said so.
    const CodeReading control = ReadCode(catalogue, "GC: x++\x1c\r\n");
    ASSERT_EQ(control.tokens.size(), 1u);
    EXPECT_FALSE(control.tokens.front().known);
    EXPECT_FALSE(control.tokens.front().lines.empty());
    // An empty line and a line without its label: together they give one note, and the words C++
    // and W are still read, which makes four tokens.
    const CodeReading broken = ReadCode(catalogue, "GC: d+* H\r\n\r\nC++ W\r\n");
    ASSERT_EQ(broken.notes.size(), 1u);
    EXPECT_NE(broken.notes.front().find("не строка \"GC:\""), std::string::npos);
    EXPECT_EQ(broken.tokens.size(), 4u);
}

TEST(CodeReading, EmptyTextsAndGarbageSaySo) {
    const Catalogue catalogue = SampleCatalogue();
    for (const std::string text : {"", " \n\t\r\n ", "-----\n*****\n"}) {
        const CodeReading reading = ReadCode(catalogue, text);
        EXPECT_TRUE(reading.tokens.empty()) << text;
        ASSERT_EQ(reading.notes.size(), 1u) << text;
        // A reading without tokens must not count as all known, or an empty text would pass for a
        // perfect code.
        EXPECT_FALSE(reading.AllKnown());
    }
    const std::string garbage = std::string("\x01\x7f ??? \xff\xfe") + " 日本 <b>x</b> \"\\";
    const CodeReading reading = ReadCode(catalogue, garbage);
    // Split at blanks: the two control characters, the question marks, the two bytes that are not
    // UTF-8, the Japanese word, the tagged x, and the quote with its backslash. Each stays a
    // token, although none is known.
    EXPECT_EQ(reading.tokens.size(), 6u) << ReadingJson(reading);
    for (const TokenReading& token : reading.tokens) {
        EXPECT_FALSE(token.known) << token.token;
        // Even an unknown token has to carry some line of explanation.
        EXPECT_FALSE(token.lines.empty()) << token.token;
    }
}

}  // namespace
