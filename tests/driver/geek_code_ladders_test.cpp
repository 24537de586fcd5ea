// The 3.12 table: every ladder whole, every form in its category, the
// names complete, the texts short and free of the author's sex, and the
// look-ups exact.

#include "driver/geek_code_ladders.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "driver/geek_code_312_readings.h"

namespace {

// Walks the whole ladder table, its forms, the Unix flavour and type field names, the general
// modifiers and the mark readings, and holds them to structural rules and to the limits set for
// the texts. AllTexts flattens each sentence into a labelled list, which the length and wording
// test then measures with CharacterCount and splits with CyrillicWords before GivesAwayTheSex
// judges each word. The other tests go to the table directly: they compare what a look-up returns
// with the entry the loop stands on, then try spellings that must find nothing. The tests share no
// mutable state and can run in any order.
struct Text {
    std::string where;
    std::string_view text;
};

// Every sentence of the table, named by where it stands.
std::vector<Text> AllTexts() {
    std::vector<Text> texts;
    for (const GeekCodeLadder& ladder : GeekCodeLadders()) {
        const std::string letters(ladder.letters);
        texts.push_back({letters + "'s title", ladder.title});
        // Rungs are stored from the top down, so index 0 in a label is the highest rating, not
        // height 0.
        for (std::size_t i = 0; i < ladder.rungs.size(); ++i) {
            texts.push_back({letters + "'s rung " + std::to_string(i), ladder.rungs[i]});
        }
        // Filled for "s" alone, so for the other ladders this loop adds nothing.
        for (std::size_t i = 0; i < ladder.second_rungs.size(); ++i) {
            texts.push_back(
                {letters + "'s second rung " + std::to_string(i), ladder.second_rungs[i]});
        }
        for (const GeekCodeForm& form : ladder.forms) {
            texts.push_back({std::string(form.written), form.meaning});
        }
    }
    for (const GeekCodeName& flavour : UnixFlavours()) {
        texts.push_back({"U" + std::string(flavour.letters), flavour.meaning});
    }
    for (const GeekCodeName& field : TypeFields()) {
        texts.push_back({"G" + std::string(field.letters), field.meaning});
    }
    // The same six signs are listed in the general modifiers test below; a sign added to one list
    // and not the other would miss either the text checks or the check for a distinct meaning.
    for (const std::string_view sign : {"@", "$", "?", "!", ">", "("}) {
        texts.push_back({"modifier " + std::string(sign), GeneralModifierMeaning(sign)});
    }
    for (const geek_code_312::MarkText& mark : geek_code_312::kMarkTexts) {
        texts.push_back(
            {std::string(mark.letters) + " with " + std::string(mark.mark), mark.reading});
    }
    return texts;
}

// The characters of a UTF-8 text, not its bytes.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        // A UTF-8 continuation byte has the top bits 10, so masking with 0xC0 and skipping 0x80
        // counts only the first byte of each character: "Я" is two bytes and adds 1.
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// The Cyrillic words of a UTF-8 text (the letters U+0400 to U+047F).
std::vector<std::string> CyrillicWords(std::string_view text) {
    // Begins with one empty word so that back() is valid from the first byte on; the last element
    // is the word being built.
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Lead bytes 0xD0 and 0xD1 cover exactly U+0400 to U+047F, each in two bytes. The bounds
        // check leaves out a lead byte that ends the text without its second half.
        if ((lead == 0xD0 || lead == 0xD1) && i + 1 < text.size()) {
            words.back() += text.substr(i, 2);
            ++i;
        } else if (!words.back().empty()) {
            // A new word is opened only after a finished one, so a run of separators gives no
            // empty words: in "Я — Билл" the first blank opens the slot, and the dash and the
            // second blank leave it alone.
            words.emplace_back();
        }
    }
    // A text that ends in a separator or in Latin letters, such as "Гейтс, DOS", leaves an opened
    // but unused word behind.
    if (words.back().empty()) {
        words.pop_back();
    }
    return words;
}

// The past tense and the short adjectives that give away the speaker's
// sex, by the endings they have; the nouns our texts use that end so.
constexpr std::string_view kPastEndings[] = {"ал",  "ял",  "ел",  "ил",  "ыл",  "ул",
                                             "ёл",  "ала", "яла", "ела", "ила", "ыла",
                                             "ула", "ёла", "шла", "гла", "лся", "лась"};
// Compared as whole words with case counting, so each case form and capitalised spelling a text
// uses needs its own entry.
constexpr std::string_view kNounsSoEnding[] = {"Оракул", "Оракула", "правила", "раздел", "Сериал",
                                               "сериал", "сериала", "сила",    "стул"};
// Matched whole because their endings are not in the list above; an ending as short as that of
// "рад" would also catch many ordinary nouns.
constexpr std::string_view kGenderedWords[] = {
    "сам",    "сама",   "рад",     "рада",    "готов",    "готова",   "должен",
    "должна", "уверен", "уверена", "доволен", "довольна", "согласен", "согласна",
    "женат",  "мог",    "смог",    "одинок",  "одинока",  "счастлив", "счастлива"};

// The order matters: the nouns are let through first, since "сериал" would otherwise be caught by
// the ending "ал". Plurals pass without an exception, as "читали" ends in "ли", and so does the
// impersonal "довелось", as only "лась" is listed.
bool GivesAwayTheSex(const std::string& word) {
    for (const std::string_view noun : kNounsSoEnding) {
        if (word == noun) {
            return false;
        }
    }
    for (const std::string_view gendered : kGenderedWords) {
        if (word == gendered) {
            return true;
        }
    }
    for (const std::string_view ending : kPastEndings) {
        if (word.ends_with(ending)) {
            return true;
        }
    }
    return false;
}

TEST(GeekCodeLadders, EveryLadderHasATextForEachRungFromTopToBottom) {
    for (const GeekCodeLadder& ladder : GeekCodeLadders()) {
        SCOPED_TRACE(std::string(ladder.letters));
        // Heights run from top down to minus bottom with zero between them, hence the extra 1: a
        // top of 5 and a bottom of 3 would need 9 rungs.
        const auto rungs = static_cast<std::size_t>(ladder.top + ladder.bottom + 1);
        EXPECT_EQ(ladder.rungs.size(), rungs);
        EXPECT_EQ(ladder.second_rungs.size(), ladder.letters == "s" ? rungs : 0);
        for (int height = -ladder.bottom; height <= ladder.top; ++height) {
            EXPECT_NE(ladder.Rung(height), "") << height;
            EXPECT_EQ(!ladder.SecondRung(height).empty(), ladder.letters == "s") << height;
        }
        EXPECT_EQ(ladder.Rung(ladder.top), ladder.rungs.front());
        EXPECT_EQ(ladder.Rung(-ladder.bottom), ladder.rungs.back());
        // One step beyond either end must give an empty text, not the nearest rung.
        EXPECT_EQ(ladder.Rung(ladder.top + 1), "");
        EXPECT_EQ(ladder.Rung(-ladder.bottom - 1), "");
        EXPECT_NE(ladder.title, "");
        EXPECT_NE(ladder.name, "");
    }
    const GeekCodeLadder* shape = FindLadder("s");
    ASSERT_NE(shape, nullptr);
    EXPECT_NE(shape->Rung(0), shape->SecondRung(0)) << "height and weight each their own";
}

// A form is its category's letters with something after them (dx, z**) or
// "!" before them (!d, !z+); the ratings off the ladder are the former.
TEST(GeekCodeLadders, FormsAreTheirCategorysAndAgreeWithTheOtherRatings) {
    for (const GeekCodeLadder& ladder : GeekCodeLadders()) {
        std::set<std::string_view> after_letters;
        for (const GeekCodeForm& form : ladder.forms) {
            SCOPED_TRACE(std::string(form.written));
            EXPECT_NE(form.meaning, "");
            // Compares addresses, so the look-up must return this very entry; two forms spelled
            // alike in one ladder would fail here.
            EXPECT_EQ(ladder.Form(form.written), &form);
            const bool bang = form.written.starts_with('!');
            const std::string_view rest = form.written.substr(bang ? 1 : 0);
            // Has to stop the test on failure, because the substr calls below cut off the letters
            // on the strength of it.
            ASSERT_TRUE(rest.starts_with(ladder.letters));
            // Forms with "!" in front stay out of the comparison, since the ladder's others list
            // holds only what follows the letters: "dpu" gives "pu", "!d" gives nothing.
            if (!bang) {
                EXPECT_TRUE(ladder.IsOtherForm(rest.substr(ladder.letters.size())));
                after_letters.insert(rest.substr(ladder.letters.size()));
            }
        }
        std::string_view others = ladder.others;
        std::set<std::string_view> listed;
        while (!others.empty()) {
            // find returns npos for the last piece, and min turns that into the end of the text.
            // The min two lines down likewise keeps remove_prefix within the text when no blank
            // follows.
            const std::size_t blank = std::min(others.find(' '), others.size());
            listed.insert(others.substr(0, blank));
            others.remove_prefix(std::min(blank + 1, others.size()));
        }
        // Equal sets catch a difference both ways: a form the list lacks and a listed rating
        // without a form. Order does not count.
        EXPECT_EQ(listed, after_letters) << ladder.letters;
    }
}

TEST(GeekCodeLadders, EveryFormWithASenseOfItsOwnIsThere) {
    const std::vector<std::pair<std::string_view, std::string_view>> forms = {
        {"d", "!d"}, {"d", "dx"}, {"d", "dpu"}, {"d", "d?"}, {"a", "a?"},   {"a", "!a"},
        {"P", "P!"}, {"N", "N*"}, {"t", "t*"},  {"R", "R*"}, {"tv", "!tv"}, {"e", "e*"},
        {"h", "h!"}, {"h", "h*"}, {"r", "!r"},  {"r", "r*"}, {"r", "r%"}};
    // The test above checks only the forms that are present; naming them here makes the removal of
    // one fail.
    for (const auto& [letters, written] : forms) {
        const GeekCodeLadder* ladder = FindLadder(letters);
        ASSERT_NE(ladder, nullptr) << letters;
        EXPECT_NE(ladder->Form(written), nullptr) << written;
    }
    for (const std::string sex : {"x", "y", "z"}) {
        const GeekCodeLadder* ladder = FindLadder(sex);
        ASSERT_NE(ladder, nullptr) << sex;
        for (const std::string& written :
             {sex + "*", sex + "**", sex + "?", "!" + sex, "!" + sex + "+"}) {
            EXPECT_NE(ladder->Form(written), nullptr) << written;
        }
        EXPECT_EQ(ladder->rungs.size(), FindLadder("z")->rungs.size());
    }
    // The place of the sign counts: "!d" is a form and "d!" is not.
    EXPECT_EQ(FindLadder("d")->Form("d!"), nullptr);
    EXPECT_EQ(FindLadder("x")->Form("z*"), nullptr) << "each sex letter writes its own";
}

TEST(GeekCodeLadders, TheTwelveUnixFlavoursAndTheTwentyEightTypeFields) {
    const std::vector<std::pair<std::span<const GeekCodeName>, std::size_t>> lists = {
        {UnixFlavours(), 12}, {TypeFields(), 28}};
    for (const auto& [names, size] : lists) {
        std::set<std::string_view> letters;
        for (const GeekCodeName& name : names) {
            EXPECT_NE(name.meaning, "") << name.letters;
            letters.insert(name.letters);
        }
        EXPECT_EQ(names.size(), size);
        EXPECT_EQ(letters.size(), size) << "each letters once";
    }
    std::string flavours;
    for (const GeekCodeName& flavour : UnixFlavours()) {
        flavours += flavour.letters;
        EXPECT_EQ(FindUnixFlavour(flavour.letters), &flavour);
    }
    // Joins the letters in table order, so this also fixes the order of the flavours, not just
    // which ones there are.
    EXPECT_EQ(flavours, FindLadder("U")->flavours) << "the letters Unix passes over";
    for (const std::string_view field : {"!", "AT", "CS", "MU", "TW"}) {
        EXPECT_NE(FindTypeField(field), nullptr) << field;
    }
    EXPECT_EQ(FindTypeField("cs"), nullptr);
    EXPECT_EQ(FindTypeField("X"), nullptr);
    EXPECT_EQ(FindUnixFlavour("l"), nullptr);
    EXPECT_EQ(FindUnixFlavour("UL"), nullptr) << "the letter after the U";
}

TEST(GeekCodeLadders, LettersAreFoundExactlyAndCaseCounts) {
    std::set<std::string_view> letters;
    for (const GeekCodeLadder& ladder : GeekCodeLadders()) {
        letters.insert(ladder.letters);
        // The address must be that of the entry itself, so a second ladder with the same letters
        // would fail.
        EXPECT_EQ(FindLadder(ladder.letters), &ladder);
    }
    EXPECT_EQ(letters.size(), GeekCodeLadders().size());
    EXPECT_EQ(FindLadder("PGP")->letters, "PGP");
    EXPECT_EQ(FindLadder("tv")->letters, "tv");
    // Among these are a prefix of real letters ("PG"), letters with a rating attached ("dx") and
    // other cases of "tv" and "PGP"; none may fall back to a near match.
    for (const std::string_view none : {"c", "l", "TV", "Pgp", "", "PG", "dx", "GCS"}) {
        EXPECT_EQ(FindLadder(none), nullptr) << none;
    }
    const GeekCodeLadder& unix = *FindLadder("U");
    // Height passes over the flavour letters and counts the signs: "LU++++" is 4. Five pluses lie
    // above this ladder's top and mixed signs name no rung, so both give no height.
    EXPECT_EQ(unix.Height("L++"), 2);
    EXPECT_EQ(unix.Height("LU++++"), 4);
    EXPECT_EQ(unix.Height("++++"), 4);
    EXPECT_EQ(unix.Height("+++++"), std::nullopt);
    EXPECT_EQ(unix.Height("---"), -3);
    EXPECT_EQ(unix.Height("+-"), std::nullopt);
}

TEST(GeekCodeLadders, MarksReadTheir312WayOnlyWhere312SaysSo) {
    EXPECT_NE(MarkReading("h", "!"), "");
    EXPECT_NE(MarkReading("z", "*"), "");
    EXPECT_NE(MarkReading("y", "?"), "");
    EXPECT_EQ(MarkReading("V", "?"), "");
    EXPECT_EQ(MarkReading("h", "?"), "");
    EXPECT_EQ(MarkReading("C", "!"), "");
    EXPECT_EQ(MarkReading("D", "?"), "") << "case counts: d? is dress's";
    // Each such mark is one of the category's forms as 3.12 writes it.
    for (const geek_code_312::MarkText& mark : geek_code_312::kMarkTexts) {
        for (const GeekCodeLadder& ladder : GeekCodeLadders()) {
            // The category is found by asking for the reading under each ladder's letters and
            // comparing texts; "h" with "!" then has to exist as the form "h!".
            if (MarkReading(ladder.letters, mark.mark) == mark.reading) {
                const std::string written = std::string(ladder.letters) + std::string(mark.mark);
                EXPECT_NE(ladder.Form(written), nullptr) << written;
            }
        }
    }
}

TEST(GeekCodeLadders, GeneralModifiersEachHaveTheirOwnMeaning) {
    std::set<std::string_view> meanings;
    for (const std::string_view sign : {"@", "$", "?", "!", ">", "("}) {
        EXPECT_NE(GeneralModifierMeaning(sign), "") << sign;
        meanings.insert(GeneralModifierMeaning(sign));
    }
    // A set of six from six signs means that no two share a meaning.
    EXPECT_EQ(meanings.size(), 6U);
    EXPECT_EQ(GeneralModifierMeaning("*"), "");
    EXPECT_EQ(GeneralModifierMeaning(")"), "");
}

TEST(GeekCodeLadders, TextsAreShortAndDoNotGiveAwayTheAuthorsSex) {
    for (const auto& [where, text] : AllTexts()) {
        EXPECT_NE(text, "") << where;
        // Measured in characters because a Cyrillic letter takes two bytes: a text of 70 such
        // letters is 140 bytes long and still fits.
        EXPECT_LE(CharacterCount(text), 70U) << where << ": " << text;
        for (const std::string& word : CyrillicWords(text)) {
            EXPECT_FALSE(GivesAwayTheSex(word)) << where << ": \"" << word << "\" in " << text;
        }
    }
}

// The check's own table, tried on words it must catch and must let pass.
TEST(GeekCodeLadders, TheSexCheckCatchesThePastTenseAndLetsNounsPass) {
    for (const std::string word : {"ушёл", "ушла", "был", "была", "читал", "прочитала", "остался",
                                   "осталась", "рад", "готова"}) {
        EXPECT_TRUE(GivesAwayTheSex(word)) << word;
    }
    for (const std::string word : {"читаю", "довелось", "читали", "сериал", "Оракула", "живу"}) {
        EXPECT_FALSE(GivesAwayTheSex(word)) << word;
    }
    EXPECT_EQ(CyrillicWords("Я — Билл Гейтс, DOS"),
              (std::vector<std::string>{"Я", "Билл", "Гейтс"}));
}

}  // namespace
