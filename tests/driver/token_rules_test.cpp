// The token rules and the interview's special steps, each case a whole
// interview over a small fixture catalogue answered by a key script.

#include <gtest/gtest.h>

#include "driver/token_rules.h"
#include "support/interview_harness.h"
#include "support/screen_text.h"

namespace {

using harness::Answers;
using harness::ListAnswer;
using harness::Professions;
using harness::Record;
using harness::Slots;

// Letters Q, codes ++, +, (empty), -, -- and then ";": five values.
CategoryRecord Q() {
    return Record("Q", {"++", "+", "", "-", "--"});
}

// Slots 47, 48 and 49 belong to the answers x, y and z. Letters and codes differ in each, so a
// token such as "Yay1" shows both which variant was asked and which entry was taken.
Slots SexVariants() {
    return {{47, Record("Xa", {"x1", "x2", "x3"}, "Variant x")},
            {48, Record("Ya", {"y1", "y2", "y3"}, "Variant y")},
            {49, Record("Za", {"z1", "z2", "z3"}, "Variant z")}};
}

// Lists are keyed by category number, and a category left out takes the harness's default answer.
// The default sex "x" leads to slot 47, so fixtures without that slot get no last question.
Answers Lists(std::map<int, KeyScript> lists, std::string sex = "x") {
    Answers answers;
    answers.lists = std::move(lists);
    answers.sex = std::move(sex);
    return answers;
}

Answers Sex(std::string sex) {
    return Lists({}, std::move(sex));
}

// Everything but the professions keeps its default, so the rest of the code line stays " a30 c5".
Answers Ticked(std::vector<int> professions) {
    Answers answers;
    answers.professions = std::move(professions);
    return answers;
}

struct Case {
    const char* name;
    Slots slots;
    Answers answers;
    // Starts with a blank because each token is written with one in front. The a30 and c5 in each
    // expectation come from the age and years answers, which no case changes.
    std::string code_line;
};

std::vector<Case> Cases() {
    // Has a visible third code, unlike Q, whose entry 3 is empty: an unanswered list shows up here
    // as "Rc", where with Q only the letter is left.
    const CategoryRecord abc = Record("R", {"a", "b", "c"});
    // Has no letters of its own, so what is written comes from the codes and whatever the step
    // itself adds, like the "g" of step 26.
    const CategoryRecord six = Record("", {"a", "b", "c", "d", "e", "f"});
    return {
        // The years come at step 6: categories 1, 2, 40, 41 and 3 stand before them.
        {"plain 22", {{4, Q()}}, Lists({{4, ListAnswer(5, {2}, 2)}}), " G a30 c5 Q+*"},
        {"plain nothing takes entry 3", {{4, Q()}}, {}, " G a30 c5 Q"},
        {"plain 05", {{4, Q()}}, Lists({{4, ListAnswer(5, {}, 5)}}), " G a30 c5 Q>"},
        {"plain 01", {{4, abc}}, Lists({{4, ListAnswer(3, {}, 1)}}), " G a30 c5 Rc?"},
        {"plain 4 with 5", {{4, Q()}}, Lists({{4, ListAnswer(5, {4}, 5)}}), " G a30 c5 Q>-"},
        {"sign 1", {{33, Q()}}, Lists({{33, ListAnswer(5, {1})}}), " G a30 c5 Q+"},
        {"sign 15", {{33, Q()}}, Lists({{33, ListAnswer(5, {1}, 5)}}), " G a30 c5 Q>+"},
        {"sign 31", {{33, Q()}}, Lists({{33, ListAnswer(5, {3}, 1)}}), " G a30 c5 Q-?"},
        {"sign nothing", {{33, Q()}}, {}, " G a30 c5 Q"},
        {"sign 05", {{33, Q()}}, Lists({{33, ListAnswer(5, {}, 5)}}), " G a30 c5 Q>"},
        {"sign 2 with 3", {{33, Q()}}, Lists({{33, ListAnswer(5, {2}, 3)}}), " G a30 c5 Q!"},
        {"sign value 4 is the digit",
         {{33, Q()}},
         Lists({{33, ListAnswer(5, {4}, 2)}}),
         " G a30 c5 4"},
        {"36 offers three lines",
         {{36, Q()}},
         Lists({{36, ListAnswer(3, {3}, 1)}}),
         " G a30 c5 Q-?"},
        {"40 then 41",
         {{40, Record("S", {"++", "+", "", "-", "--"})}, {41, Q()}},
         Lists({{40, ListAnswer(5, {2})}, {41, ListAnswer(5, {4})}}),
         " G a30 S+:- c5"},
        {"41 mark behind the code",
         {{40, Q()}, {41, abc}},
         Lists({{41, ListAnswer(3, {2}, 5)}}),
         " G a30 Q:b> c5"},
        {"41 nothing takes entry 3", {{40, Q()}, {41, abc}}, {}, " G a30 Q:c c5"},
        {"43 ticked",
         {{42, Q()}, {43, abc}},
         Lists({{43, ListAnswer(3, {1}, 2)}}),
         " G a30 c5 Q:a*"},
        {"43 modifier only",
         {{42, Q()}, {43, abc}},
         Lists({{43, ListAnswer(3, {}, 7)}}),
         " G a30 c5 Q:c%"},
        {"45 after 44",
         {{44, Q()}, {45, Record("Z", {"p", "q", "r"})}},
         Lists({{44, ListAnswer(5, {1})}, {45, ListAnswer(3, {1})}}),
         " G a30 c5 Q++:+"},
        {"45 nothing",
         {{44, Q()}, {45, Record("Z", {"p", "q", "r"})}},
         Lists({{44, ListAnswer(5, {1})}}),
         " G a30 c5 Q++:"},
        {"45 with 5",
         {{44, Q()}, {45, Record("Z", {"p", "q", "r"})}},
         Lists({{44, ListAnswer(5, {1})}, {45, ListAnswer(3, {3}, 5)}}),
         " G a30 c5 Q++:>-"},
        {"step 26 lines 2 and 5",
         {{39, six}},
         Lists({{39, ListAnswer(6, {2, 5})}}),
         " G a30 c5 gbe"},
        {"step 26 all six",
         {{39, six}},
         Lists({{39, ListAnswer(6, {1, 2, 3, 4, 5, 6})}}),
         " G a30 c5 gabcdef"},
        {"step 26 nothing", {{39, six}}, {}, " G a30 c5 g"},
        {"step 26 line beyond a short list",
         {{39, Record("", {"a", "b", "c", "d"})}},
         Lists({{39, ListAnswer(6, {1, 5})}}),
         " G a30 c5 ga"},
        {"six values give no mark", {{4, six}}, Lists({{4, ListAnswer(6, {2}, 3)}}), " G a30 c5 b"},
        {"hidden entry keeps the numbering",
         {{4, Record("H", {"a", "FF", "b"})}},
         Lists({{4, ListAnswer(2, {2})}}),
         " G a30 c5 HFF"},
        {"category 5 asked once", {{5, Q()}}, Lists({{5, ListAnswer(5, {1})}}), " G a30 c5 Q++"},
        {"no profession", Professions(), {}, " G a30 c5"},
        {"professions 1 and 22", Professions(), Ticked({1, 22}), " GPa/Pv a30 c5"},
        {"profession 14 alone", Professions(), Ticked({14}), " GPn a30 c5"},
        {"sex x", SexVariants(), Sex("x"), " G a30 c5 Xax3"},
        {"sex y", SexVariants(), Lists({{48, ListAnswer(3, {1})}}, "y"), " G a30 c5 Yay1"},
        {"sex z", SexVariants(), Sex("z"), " G a30 c5 Zaz3"},
        {"slot 47 not loaded", {{48, Q()}, {49, Q()}}, Sex("y"), " G a30 c5"},
        {"empty catalogue", {}, {}, " G a30 c5"},
    };
}

TEST(TokenRules, AnswersBecomeTokens) {
    for (const Case& c : Cases()) {
        // The script is built from the same slots the interview runs over, as the keys needed
        // depend on which questions come up.
        const KeyScript keys = harness::InterviewKeys(c.slots, c.answers);
        harness::InterviewRun run(c.slots, keys);
        // -1 is what a completed interview returns. Stopping here keeps a half-written code from
        // being compared.
        ASSERT_EQ(run.Interview(), -1) << c.name << ScreenDump(run.Screen());
        EXPECT_EQ(run.CodeLine(), c.code_line) << c.name;
        // A leftover key would mean that the interview asked less than the script answers, even
        // where the code line happens to match.
        EXPECT_EQ(run.Device().KeysLeft(), 0u) << c.name;
        for (const auto& [slot, record] : c.slots) {
            // Slots after 45 are left out because the sex variants exclude one another: only the
            // one chosen is asked.
            if (slot <= 45) {
                EXPECT_FALSE(run.State().catalogue.Pending(slot)) << c.name << " slot " << slot;
            }
        }
    }
}

// Modifier line k of a question shows one modifier's description, and its
// tick writes that modifier's mark: each of the seven lines ticked in turn
// beside value 2 of the last question, whose screen stays.
TEST(TokenRules, EachModifierLineWritesTheMarkItDescribes) {
    struct ModifierCase {
        int line;
        const char* token;  // the last question's token
        const char* description;
    };
    const ModifierCase cases[] = {
        {1, " Xax2?", "Вы не можете высказать своего мнения по этому вопpосу"},
        {2, " Xax2*", "Ваше отношение не стандаpтно, ни один ваpиант вам не подходит"},
        {3, " Xax2!", "Вы не хотите сообщать сведения по этому вопросу и не хотите обсуждать его"},
        {4, " Xax2$", "Характеристика вынуждена и не совпадает с вашим внутренним стремлением"},
        {5, " Xa>x2", "Хаpактеpистика не соответствует действительности, но желаема вами"},
        {6, " Xax2@", "Характеристика непостоянна и меняется в зависимости от каких-то условий"},
        {7, " Xax2%", "Вы не имеете физической или физиологической возможности в данном аспекте"},
    };
    const Slots slots = SexVariants();
    for (const ModifierCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The default sex x makes slot 47 the last question, so its list is what remains on the
        // screen.
        harness::InterviewRun run(
            slots, harness::InterviewKeys(slots, Lists({{47, ListAnswer(3, {2}, c.line)}})));
        ASSERT_EQ(run.Interview(), -1) << ScreenDump(run.Screen());
        // The expected token includes its leading blank, so the match covers the whole last token
        // and not just the tail of a longer one.
        EXPECT_TRUE(run.CodeLine().ends_with(c.token)) << run.CodeLine();
        // Values on rows 2 to 4, the legend on row 5, modifier line k on row 5 + k.
        EXPECT_TRUE(RowUtf8(run.Screen(), 5 + c.line).ends_with(std::string("- ") + c.description))
            << ScreenDump(run.Screen());
        // At takes the column first and the row second, while RowUtf8 takes only the row.
        EXPECT_EQ(run.Screen().At(2, 5 + c.line).character, 0xFE) << "the tick stands there";
    }
}

// The last question stays on the screen: its top line, its shown values and
// the legend on the rows its choice list used.
TEST(QuestionScreen, ShowsTheVariantAndItsValues) {
    const Slots slots = SexVariants();
    harness::InterviewRun run(slots, harness::InterviewKeys(slots, Sex("z")));
    ASSERT_EQ(run.Interview(), -1);
    const TextScreen& screen = run.Screen();
    EXPECT_EQ(RowUtf8(screen, 1), "Variant z (Za)") << ScreenDump(screen);
    EXPECT_EQ(screen.At(1, 1).Foreground(), 11);
    // The ">" in front is the list's pointer, still on the first line because nothing was moved or
    // ticked.
    EXPECT_EQ(RowUtf8(screen, 2), "> text 1 (z1)") << ScreenDump(screen);
    EXPECT_EQ(RowUtf8(screen, 4), "  text 3 (z3)") << ScreenDump(screen);
    EXPECT_EQ(RowUtf8(screen, 5), "    Дополнительные значения..") << ScreenDump(screen);
    EXPECT_EQ(screen.At(3, 5).Foreground(), 9);
    EXPECT_EQ(CellsUtf8(screen, 3, 6, 2), "- ");
    EXPECT_EQ(screen.At(3, 6).Foreground(), 1);
    // The legend on row 5 plus seven modifier lines ends on row 12, so row 13 must be blank.
    EXPECT_EQ(RowUtf8(screen, 12),
              "  - Вы не имеете физической или физиологической возможности в данном аспекте");
    EXPECT_EQ(RowUtf8(screen, 13), "");
}

// A record without ";" lists all seven entries; the next question clears
// the rows the seven-line list used, plus one.
TEST(QuestionScreen, ClearsTheRowsOfTheLongerListBefore) {
    // The final false leaves out the ";" that would end the list. "Short" keeps it and so shows a
    // single value.
    const Slots slots = {{28, Record("L", {"1", "2", "3", "4", "5", "6", "7"}, "Long", false)},
                         {29, Record("S", {"1"}, "Short")}};
    harness::InterviewRun run(slots, harness::InterviewKeys(slots, {}));
    ASSERT_EQ(run.Interview(), -1);
    // Both lists are answered with nothing and take entry 3: that is "3" in the first record and
    // empty in the second, which leaves the bare "S".
    EXPECT_EQ(run.CodeLine(), " G a30 c5 L3 S");
    const TextScreen& screen = run.Screen();
    EXPECT_EQ(RowUtf8(screen, 1), "Short (S)") << ScreenDump(screen);
    EXPECT_EQ(RowUtf8(screen, 3), "    Дополнительные значения..") << ScreenDump(screen);
    // The long list filled rows 1 to 16: title, seven values, legend on row 9 and seven modifiers.
    // The short one ends on row 10, so rows 11 to 16 would keep old text if not cleared, and row
    // 17 is the one extra.
    for (int row = 11; row <= 17; ++row) {
        EXPECT_EQ(RowUtf8(screen, row), "") << "row " << row << ScreenDump(screen);
    }
}

// Where the list's count is fixed the rows follow it: category 38 shows
// only the first three of five values, step 26 pads four values with two
// blank rows, so the legend meets the list's header line. Each screen is
// taken while its list waits for a key.
TEST(QuestionScreen, FixedCountsKeepRowsBesideTheirLines) {
    const Slots slots = {{38, Q()}, {39, Record("", {"a", "b", "c", "d"})}};
    // Enter passes the professions, then the age and the years are typed, which brings the run to
    // the list of category 38 with no keys left.
    const KeyScript to_38 = KeyScript().Enter().Type("30").Enter().Type("5").Enter();
    struct Stop {
        KeyScript keys;
        int legend_row;
        std::string last_value_row;
    };
    // The legend row is the title, the value rows and one more: 1 + 3 + 1 = 5 for category 38 and
    // 1 + 6 + 1 = 8 for step 26. The second stop adds an Enter to a copy of the keys, answering
    // category 38 to reach category 39.
    const Stop stops[] = {{to_38, 5, "  text 3 ()"}, {KeyScript(to_38).Enter(), 8, ""}};
    for (const Stop& stop : stops) {
        harness::InterviewRun run(slots, stop.keys);
        // Running out of keys is intended here: the exception ends the interview while the list
        // waits, and the screen stays as drawn for the checks below.
        EXPECT_THROW(run.Interview(), ScriptExhausted);
        const TextScreen& screen = run.Screen();
        EXPECT_EQ(RowUtf8(screen, stop.legend_row), "    Дополнительные значения..")
            << ScreenDump(screen);
        // The row above the legend tells the two cases apart: the third value with its empty code
        // for category 38, and a blank padding row for step 26.
        EXPECT_EQ(RowUtf8(screen, stop.legend_row - 1), stop.last_value_row) << ScreenDump(screen);
    }
}

}  // namespace
