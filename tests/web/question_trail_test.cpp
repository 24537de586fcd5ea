// Where the previous question starts: the whole program on the sample
// catalogue, its screens and keys noted as the web device notes them; a
// fresh run given the keys before that start must wait on that question.

#include "web/question_trail.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/scripted_device.h"
#include "support/run_until_end.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace {

// The scripted device, with every key kept in the trail beforehand and every
// screen noted with the number of keys read so far.
class TrailDevice final : public Device {
public:
    explicit TrailDevice(const KeyScript& keys) : scripted_(keys) {
        for (const Key key : keys.Keys()) {
            trail.Kept(key);
        }
    }

    void Show(const TextScreen& screen) override {
        scripted_.Show(screen);
        trail.Shown(read, screen);
    }
    Key ReadKey() override {
        const Key key = scripted_.ReadKey();
        ++read;
        return key;
    }
    void WaitMs(unsigned milliseconds) override { scripted_.WaitMs(milliseconds); }
    void ToneOn(unsigned hertz) override { scripted_.ToneOn(hertz); }
    void ToneOff() override { scripted_.ToneOff(); }
    void Bell() override { scripted_.Bell(); }
    Date Today() override { return scripted_.Today(); }

    QuestionTrail trail;
    std::size_t read = 0;

private:
    ScriptedDevice scripted_;
};

const std::vector<std::string> kQuestionsOnly = {"-s", "-h"};

// The name, the greeting's pause, the first profession, the age.
KeyScript ToTheFirstCategory() {
    return KeyScript().Type("Вася").Enter(2).Space().Enter().Type("30").Enter();
}

// Then every list as it is, the years with a computer, and the lists up to
// the sex question.
KeyScript ToTheSexQuestion() {
    return ToTheFirstCategory().Enter(5).Type("5").Enter().Enter(34);
}

struct Case {
    std::string_view name;
    std::vector<std::string> words;
    KeyScript keys;
    std::optional<std::size_t> start;  // of the previous question; nothing for none
    std::string_view asked;            // on the screen a run of the keys before it waits on
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class PreviousQuestionTest : public testing::TestWithParam<Case> {};

TEST_P(PreviousQuestionTest, StartsWhereThatQuestionWasAsked) {
    const Case& c = GetParam();
    TempDir dir;
    std::ifstream sample(PUNDARVELL_SAMPLE_DAT, std::ios::binary);
    dir.WriteFile("geek_in.dat", std::string(std::istreambuf_iterator<char>(sample), {}));

    TrailDevice device(c.keys);
    Console console(device);
    if (!RunUntilEnd(console, c.words).wanted_more_keys) {
        device.trail.Ended(device.read);
    }
    const std::optional<std::size_t> start = device.trail.PreviousQuestion(device.read);
    ASSERT_EQ(start, c.start) << ScreenDump(console.Screen());
    if (!start) {
        return;
    }
    KeyScript before;
    for (const Key key : device.trail.FirstKeys(*start)) {
        key.code == 0 ? before.Extended(key.scan) : before.Char(key.code);
    }
    ScriptedDevice replayed(before);
    Console again(replayed);
    ASSERT_TRUE(RunUntilEnd(again, c.words).wanted_more_keys);
    std::string shown;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        shown += RowUtf8(again.Screen(), row) + "\n";
    }
    EXPECT_NE(shown.find(c.asked), std::string::npos) << ScreenDump(again.Screen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviousQuestionTest,
    testing::Values(
        Case{"NothingBeforeTheNameIsGiven", kQuestionsOnly, KeyScript().Type("Ва"), {}, ""},
        Case{"TheNameFromItsGreeting", kQuestionsOnly, KeyScript().Type("Вася").Enter(), 0,
             "Пpедставьтесь, пожалуйста:"},
        Case{"TheNameFromTheProfessions", kQuestionsOnly, KeyScript().Type("Вася").Enter(2), 0,
             "Пpедставьтесь, пожалуйста:"},
        Case{"TheProfessionsFromAHalfTypedAge", kQuestionsOnly,
             KeyScript().Type("Вася").Enter(2).Down().Space().Enter().Type("3"), 6,
             "Ваша пpофессия..."},
        Case{"TheAgeFromTheFirstCategory", kQuestionsOnly, ToTheFirstCategory(), 8,
             "Сколько вам лет?"},
        Case{"TheFirstCategoryFromTheNext", kQuestionsOnly,
             ToTheFirstCategory().Down().Space().Enter(), 11, "Одежда"},
        // A refused age asked anew is the same question.
        Case{"TheAgeFromItsRefusal", kQuestionsOnly,
             KeyScript().Type("Вася").Enter(2).Space().Enter().Type("12a").Enter(), 8,
             "Сколько вам лет?"},
        Case{"TheAgeFromItsSecondAsking", kQuestionsOnly,
             KeyScript().Type("Вася").Enter(2).Space().Enter().Type("12a").Enter(2).Type("3"), 8,
             "Сколько вам лет?"},
        Case{"TheAgeNotItsSecondAsking", kQuestionsOnly,
             KeyScript()
                 .Type("Вася")
                 .Enter(2)
                 .Space()
                 .Enter()
                 .Type("12a")
                 .Enter(2)
                 .Type("30")
                 .Enter(),
             8, "Сколько вам лет?"},
        Case{"TheYearsFromTheListAfterThem", kQuestionsOnly,
             ToTheFirstCategory().Enter(5).Type("5").Enter(), 16,
             "Сколько лет вы пpоpаботали с компьютеpом?"},
        Case{"TheSexFromItsList", kQuestionsOnly, ToTheSexQuestion().Type("y").Enter(), 52,
             "Какого вы пола?"},
        Case{"TheSexFromItsSmile", kQuestionsOnly, ToTheSexQuestion().Type("z").Enter(), 52,
             "Какого вы пола?"},
        // A run ended by ESC in a list goes back to that list.
        Case{"TheListEndedIn", kQuestionsOnly, ToTheFirstCategory().Down().Esc(), 11, "Одежда"},
        // The title's pause is no question: the name is the first.
        Case{"NothingBeforeTheNameAfterTheTitle", {"-h"}, KeyScript().Enter().Type("Ва"), {}, ""},
        Case{"TheNameAfterTheTitle",
             {"-h"},
             KeyScript().Enter().Type("Вася").Enter(2),
             1,
             "Пpедставьтесь, пожалуйста:"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
