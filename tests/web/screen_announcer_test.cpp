// The screen reader's announcer: what it says when the program waits for
// a key, from the screen before and the screen now. The lists are drawn by
// the program's own choice list over a question screen written as the
// interview writes one; the whole run goes through the sample catalogue.

#include "web/screen_announcer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "console/colours.h"
#include "console/cp866.h"
#include "console/endings.h"
#include "console/scripted_device.h"
#include "driver/interview.h"
#include "driver/token_rules.h"
#include "support/run_until_end.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "ui/choice_list.h"
#include "ui/screen.h"
#include "ui/title_screen.h"
#include "web/spoken_text.h"

namespace {

// The scripted device, with the announcer kept as the web device keeps it:
// what it says is logged at every key the program waits for.
class AnnouncingDevice final : public Device {
public:
    explicit AnnouncingDevice(const KeyScript& keys) : scripted_(keys) {}

    void Show(const TextScreen& screen) override {
        scripted_.Show(screen);
        shown_ = screen;
    }
    Key ReadKey() override {
        heard.push_back(announcer_.Settle(shown_));
        const Key key = scripted_.ReadKey();
        announcer_.KeyPressed(key);
        return key;
    }
    // While the program types text out, what it has finished, with the
    // time the typing has taken so far.
    void WaitMs(unsigned milliseconds) override {
        if (std::string said = announcer_.Typing(shown_); !said.empty()) {
            typed.push_back({typing_ms, said});
        }
        scripted_.WaitMs(milliseconds);
        typing_ms += milliseconds;
    }
    void ToneOn(unsigned hertz) override {
        announcer_.ToneSounded();
        scripted_.ToneOn(hertz);
    }
    void ToneOff() override { scripted_.ToneOff(); }
    void Bell() override { scripted_.Bell(); }
    Date Today() override { return scripted_.Today(); }

    struct Typed {
        long long ms;
        std::string text;
        friend bool operator==(const Typed&, const Typed&) = default;
    };
    std::vector<std::string> heard;
    std::vector<Typed> typed;
    long long typing_ms = 0;

private:
    ScriptedDevice scripted_;
    ScreenAnnouncer announcer_;
    // A default TextScreen until the first Show, so a key wait before any drawing settles on that
    // one.
    TextScreen shown_;
};

// One line of a list. The text is UTF-8 and is converted to CP866 before it is drawn; the code is
// handed on as it is, so it has to be plain ASCII. Both are views, here of string literals, which
// live as long as the program.
struct Option {
    std::string_view utf8_text;
    std::string_view code;
};

// The question screen of a category list (with the heading and the seven
// modifiers) or of a plain list, as the interview writes them.
void WriteQuestion(Console& console, std::string_view utf8_title, const std::vector<Option>& values,
                   bool category) {
    // The title has row 1 to itself, and the list gets its own window from column 3, row 2.
    // ChoiceList then works in that second window, which is still set when this function returns,
    // so the title must be written first.
    console.SetWindow(1, 1, 79, 1);
    console.SetForeground(colour::kLightCyan);
    console.Write(cp866::FromUtf8(utf8_title));
    console.SetWindow(3, 2, 79, 23);
    console.SetForeground(colour::kCyan);
    for (const Option& value : values) {
        ShowOption(console, cp866::FromUtf8(value.utf8_text), value.code);
    }
    // A plain list ends with its values; the heading and the modifiers belong to category lists.
    if (!category) {
        return;
    }
    // The heading is a row between the values and the modifiers that the cursor passes over. With
    // the two values of kClothes, Down twice goes from value 1 to value 2 and then to modifier 1
    // of 7, as MovesPassTheHeading expects.
    console.SetForeground(colour::kLightBlue);
    console.WriteLine("  Дополнительные значения.."_cp866);
    for (std::size_t mark = 0; mark < 7; ++mark) {
        console.SetForeground(colour::kBlue);
        console.Write("- ");
        console.WriteLine(ModifierText(ModifierMarks[mark]));
    }
}

const std::vector<Option> kClothes = {{"Костюм", "++"}, {"Брюки", "+"}};
// Six values serve two limits: with 6, ticking a modifier is refused; with 2, the third tick among
// the values is refused.
const std::vector<Option> kSix = {{"a", "a"}, {"b", "b"}, {"c", "c"},
                                  {"d", "d"}, {"e", "e"}, {"f", "f"}};
const std::vector<Option> kPlain = {{"Первый", "A"}, {"Второй", "B"}, {"Третий", "C"}};

struct ListCase {
    std::string_view name;
    std::string_view utf8_title;
    // A reference, so the list must outlive the test parameters. The lists above are at namespace
    // scope for that reason; a braced temporary here would be gone before the test body runs.
    const std::vector<Option>& values;
    ListMode mode;
    // In a category list, the number of values that may be ticked together: with 1 the second tick
    // is refused, with 2 the third. The plain case passes 11 with three values and expects 11
    // items to be announced, the last of them a blank row.
    std::uint8_t limit;
    // Must not hold a key that ends the list, because the test expects ChoiceList to stop by
    // running out of keys. Heard needs one entry more than there are keys here: Down(2).Up() is
    // three keys and four announcements.
    KeyScript keys;
    std::vector<std::string> heard;  // one announcement a key the list waits for
};

// A new question is announced in full: the title, the number of values and of modifiers, then the
// line under the cursor with its code, its place and its tick. Later moves say the last part
// alone, and a tick says just its new state.
const std::string kClothesStart =
    "Одежда (d). 2 значения и 7 дополнительных. Костюм (++), 1 из 2, не отмечено";

class ListAnnouncementTest : public testing::TestWithParam<ListCase> {};

// Draws the question, then lets the real ChoiceList run until the script is empty. ScriptExhausted
// is the normal end here: it comes from the read after the last key, when the announcement for
// that key is already logged. A list that returned by itself would fail the test.
TEST_P(ListAnnouncementTest, SaysOnlyWhatTheKeyChanged) {
    const ListCase& c = GetParam();
    AnnouncingDevice device(c.keys);
    Console console(device);
    WriteQuestion(console, c.utf8_title, c.values, c.mode == ListMode::kCategory);
    const auto count = static_cast<std::uint8_t>(c.values.size());
    EXPECT_THROW(ChoiceList(console, count, c.limit, c.mode), ScriptExhausted);
    EXPECT_EQ(device.heard, c.heard) << ScreenDump(console.Screen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListAnnouncementTest,
    testing::Values(
        ListCase{
            "NewQuestion", "Одежда (d)", kClothes, ListMode::kCategory, 1, {}, {kClothesStart}},
        ListCase{"MovesPassTheHeading",
                 "Одежда (d)",
                 kClothes,
                 ListMode::kCategory,
                 1,
                 KeyScript().Down(2).Up(),
                 {kClothesStart, "Брюки (+), 2 из 2, не отмечено",
                  "Вы не можете высказать своего мнения по этому вопросу, дополнительное 1 из "
                  "7, не отмечено",
                  "Брюки (+), 2 из 2, не отмечено"}},
        ListCase{"TickAndUntick",
                 "Одежда (d)",
                 kClothes,
                 ListMode::kCategory,
                 1,
                 KeyScript().Space(2),
                 {kClothesStart, "отмечено", "снято"}},
        ListCase{"MarkedLineSaysItIsTicked",
                 "Одежда (d)",
                 kClothes,
                 ListMode::kCategory,
                 1,
                 KeyScript().Space().Down().Up(),
                 {kClothesStart, "отмечено", "Брюки (+), 2 из 2, не отмечено",
                  "Костюм (++), 1 из 2, отмечено"}},
        ListCase{"SecondValueRefused",
                 "Одежда (d)",
                 kClothes,
                 ListMode::kCategory,
                 1,
                 KeyScript().Space().Down().Space(),
                 {kClothesStart, "отмечено", "Брюки (+), 2 из 2, не отмечено",
                  "Отметить можно только одно значение: сначала снимите прежнюю отметку."}},
        ListCase{"SecondModifierRefused",
                 "Одежда (d)",
                 kClothes,
                 ListMode::kCategory,
                 1,
                 KeyScript().Up().Space().Up().Space(),
                 {kClothesStart,
                  // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one answer in two pieces
                  "Вы не имеете физической или физиологической возможности в данном аспекте, "
                  "дополнительное 7 из 7, не отмечено",
                  "отмечено",
                  "Характеристика непостоянна и меняется в зависимости от каких-то условий, "
                  "дополнительное 6 из 7, не отмечено",
                  "Отметить можно только одно дополнительное значение: сначала снимите прежнюю "
                  "отметку."}},
        ListCase{"ModifierOfASixValueListRefused",
                 "Шесть (g)",
                 kSix,
                 ListMode::kCategory,
                 6,
                 KeyScript().Up().Space(),
                 {"Шесть (g). 6 значений и 7 дополнительных. a (a), 1 из 6, не отмечено",
                  "Вы не имеете физической или физиологической возможности в данном аспекте, "
                  "дополнительное 7 из 7, не отмечено",
                  "В этом вопросе дополнительные значения не отмечаются."}},
        ListCase{
            "SeveralValuesThenRefusedAtTheLimit",
            "Шесть (g)",
            kSix,
            ListMode::kCategory,
            2,
            KeyScript().Space().Down().Space().Down().Space(),
            {"Шесть (g). 6 значений и 7 дополнительных. a (a), 1 из 6, не отмечено", "отмечено",
             "b (b), 2 из 6, не отмечено", "отмечено", "c (c), 3 из 6, не отмечено",
             "Отметить можно не больше 2 значений: сначала снимите одну из отметок."}},
        // The title's Latin "p" is heard as the Cyrillic letter.
        ListCase{"PlainListWrapsUp",
                 "Ваша пpофессия...",
                 kPlain,
                 ListMode::kPlain,
                 11,
                 KeyScript().Up(),
                 {"Ваша профессия... 11 пунктов. Первый (A), 1 из 11, не отмечено",
                  "пустая строка, 11 из 11, не отмечено"}}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

using Rows = std::vector<std::string_view>;

// Two screens and what is heard between them. Where the change lies matters as much as the change:
// a character added right before the cursor is heard alone, as "В" in TypedCharacter, while "Один"
// becoming "Один!" on row 1 with the cursor on row 2 is heard as the whole row.
struct TextCase {
    std::string_view name;
    Rows before;  // UTF-8 rows from the top, the cursor left behind the last
    Rows after;
    std::string heard;
    std::string_view then = {};  // written after the rows of after: "\b \b" rubs out
};

// Builds a screen without a device. Cursor positions count from 1, column first, hence the + 1 on
// the row. Each row is placed explicitly, so an empty row still takes up its line.
TextScreen Written(const Rows& rows, std::string_view then = {}) {
    TextScreen screen;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        screen.MoveCursor(1, static_cast<int>(row) + 1);
        screen.Write(cp866::FromUtf8(rows[row]));
    }
    // Written as raw bytes, without conversion, so it must be ASCII. After "Имя: Ва" the cursor is
    // at column 8; "\b \b" steps back to 7, blanks the "а" and steps back again, leaving "Имя: В"
    // with the cursor at column 7.
    screen.Write(then);
    return screen;
}

class TextAnnouncementTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextAnnouncementTest, SaysTheChangedRowsOrTheTypedCharacters) {
    const TextCase& c = GetParam();
    const TextScreen after = Written(c.after, c.then);
    EXPECT_EQ(Announcement(Written(c.before), after, {}), c.heard) << ScreenDump(after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextAnnouncementTest,
    testing::Values(TextCase{"Unchanged", {"Имя: Вася"}, {"Имя: Вася"}, ""},
                    TextCase{"TypedCharacter", {"Имя: "}, {"Имя: В"}, "В"},
                    TextCase{"TypedBlank", {"Имя: В"}, {"Имя: В "}, "пробел"},
                    TextCase{"RubbedOut", {"Имя: Ва"}, {"Имя: Ва"}, "стёрто а", "\b \b"},
                    // The Latin H of the program's prompt is heard as Cyrillic.
                    TextCase{"NewRowsInFull",
                             {},
                             {"Hажмите 'Enter'", "", "  Привет  "},
                             "Нажмите 'Enter'\nПривет"},
                    TextCase{"ChangeAwayFromTheCursor", {"Один", "Два"}, {"Один!", "Два"}, "Один!"},
                    // The written file's code is heard token for token.
                    TextCase{"CodeRowsAsWritten",
                             {},
                             {"Автоp кода: Вася", "GC: GCS d e h r y", " P u n d a r v e l l"},
                             "Автор кода: Вася\nGC: GCS d e h r y\nPundarvell"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Both screens hold the same characters and cursor position and differ in the foreground colour
// alone, so the comparison has to go by characters, not by whole cells.
TEST(TextAnnouncementTest, ColoursAloneSayNothing) {
    TextScreen before;
    before.Write("Geek");
    TextScreen after;
    after.SetForeground(colour::kYellow);
    after.Write("Geek");
    EXPECT_EQ(Announcement(before, after, {}), "");
}

TEST(SpokenTextTest, LookAlikesInsideRussianWordsAndSpacedOutWords) {
    struct Case {
        std::string_view cp866;
        std::string utf8;
    };
    // The inputs hold Latin H, p, a, e, o, c, x and y where Russian needs Cyrillic.
    const Case cases[] = {
        {"Hажмите 'Enter' для пpодолжения"_cp866, "Нажмите 'Enter' для продолжения"},
        {"Хаpактеpистика"_cp866, "Характеристика"},
        {"мaмa, oкнo, cыp, xоp, yм, eль"_cp866, "мама, окно, сыр, хор, ум, ель"},
        {"Pundarvell team, Geek-код, GCS/E/O a30 d+*"_cp866,
         "Pundarvell team, Geek-код, GCS/E/O a30 d+*"},
        {"2:5020/1818.101 a30 и в"_cp866, "2:5020/1818.101 a30 и в"},
        // Spaced-out words are joined; two single letters are left as they are.
        {"P u n d a r v e l l   E n c o d e r"_cp866, "Pundarvell   Encoder"},
        {" P u n d a r v e l l [encoder] П p и в e т"_cp866, " Pundarvell [encoder] Привет"},
        {"a b, x y z1"_cp866, "a b, x y z1"},
        {"x y z wq"_cp866, "xyz wq"},
        // Single letters that are no word, as a Geek Code's tokens, stay apart.
        {"M L P E w O V W N o K FN"_cp866, "M L P E w O V W N o K FN"},
        {"t 5 X D R r x++% tv"_cp866, "t 5 X D R r x++% tv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpokenText(c.cp866), c.utf8) << cp866::ToUtf8(c.cp866);
    }
}

TEST(CodeAnnouncementTest, TheCodeAreaOrTheWrittenFile) {
    ScriptedDevice device;
    Console console(device);
    EXPECT_EQ(CodeAnnouncement(console.Screen()), "Кода на экране пока нет.");
    ShowCode(console, " GCS/E/O a30 d+*", 1);
    ShowCode(console, " H s++:-> b e h r y", 2);
    EXPECT_EQ(CodeAnnouncement(console.Screen()),
              "Ваш Geek-код: GCS/E/O a30 d+* H s++:-> b e h r y");

    console.ResetScreen();
    console.WriteLine("Автоp кода: Вася"_cp866);
    console.WriteLine("GC: GCS/E/O a30");
    console.WriteLine("GC: PGP t");
    console.WriteLine("GC:");
    EXPECT_EQ(CodeAnnouncement(console.Screen()), "Ваш Geek-код: GCS/E/O a30 PGP t");
}

// A prompt typed out and waiting at its end is one sentence, heard whole.
TEST(ScreenAnnouncerTest, TypedOutPromptIsHeardWholeWhenItWaits) {
    AnnouncingDevice device(KeyScript().Enter());
    Console console(device);
    console.SetWindow(1, 1, 80, 24);
    WaitEnter(console);
    EXPECT_THROW(console.GetKey(), ScriptExhausted);
    EXPECT_TRUE(device.typed.empty()) << device.typed.front().text;
    EXPECT_EQ(device.heard, (std::vector<std::string>{
                                "Нажмите 'Enter' для продолжения, 'ESC' для выхода...", ""}));
}

using Typed = std::vector<AnnouncingDevice::Typed>;

// The title: the strip at once, then each spelled-out word once typed, the
// version once the program goes on from its row; the prompt when it waits.
TEST(ScreenAnnouncerTest, TheTitleIsHeardWordByWordAsItTypes) {
    AnnouncingDevice device(KeyScript().Enter());
    Console console(device);
    console.ResetScreen();
    Splash(console);
    EXPECT_EQ(device.typed, (Typed{{0, "Pundarvell [encoder]: Pundarvell team"},
                                   {6000, "Pundarvell"},
                                   {10500, "Encoder"},
                                   {19430, "Ver 5.1 - 09 Dec 99"}}));
    EXPECT_EQ(device.heard,
              (std::vector<std::string>{"Нажмите 'Enter' для продолжения, 'ESC' для выхода..."}));
}

// The introduction, typed out for a minute and a half: heard as it types,
// a sentence at a time, or a row where a sentence goes on below; the words
// the rows break with a hyphen are heard whole. No silence is longer than
// ten seconds, no piece longer than a row or two.
TEST(ScreenAnnouncerTest, TheIntroductionIsHeardInSentencesAndRows) {
    AnnouncingDevice device{KeyScript()};
    Console console(device);
    console.ResetScreen();
    console.SetWindow(10, 2, 70, 23);
    Intro(console);
    EXPECT_THROW(console.GetKey(), ScriptExhausted);
    std::vector<std::string> texts;
    long long silence = 0;
    long long last = 0;
    for (const auto& [ms, text] : device.typed) {
        texts.push_back(text);
        silence = std::max(silence, ms - last);
        last = ms;
        EXPECT_LE(text.size(), 300u) << text;
    }
    silence = std::max(silence, device.typing_ms - last);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Эта программа поможет написать Ваш собственный Geek-код!",
                         "Пробелом выбирайте нужные пункты, жмите Enter чтобы",
                         "закончить выбор..",
                         "Следите за подсказками!..",
                         "Иногда бывает\nвозможным выбор сразу нескольких пунктов!..",
                         "Каждый параметр может иметь только одно дополнительное",
                         "значение, которое почти всегда можно выбрать в",
                         "'дополнительных параметрах'..",
                         "Они везде одинаковы!..",
                         "Если у вас возникнут какие-нить трудности, вы всегда",
                         "можете связаться с автором этого продукта...",
                         "Баг репорты направляйте на любой из предложенных адресов:",
                         "2:5020/1818.101",
                         "2:5030/3217.127",
                     }));
    EXPECT_EQ(device.heard, (std::vector<std::string>{"2:463/1024.1999"}));
    EXPECT_LE(silence, 10000);
}

// A new screen drawn at once over an old one, then the prompt typed again
// under it: the screen is heard as soon as the typing starts, its code token
// for token, and the prompt, the same as before, once it waits.
TEST(ScreenAnnouncerTest, AScreenDrawnBeforeATypedPromptIsHeardAtOnce) {
    AnnouncingDevice device(KeyScript().Enter(2));
    Console console(device);
    console.SetWindow(1, 1, 80, 24);
    console.Write("Вопрос"_cp866);
    WaitEnter(console);
    console.Write("Код был успешно записан в файл 'geek.res'.."_cp866);
    console.MoveCursor(1, 3);
    console.Write("GC: GCS d e h r y");
    WaitEnter(console);
    EXPECT_EQ(device.typed,
              (Typed{{0, "Вопрос"},
                     {8320, "Код был успешно записан в файл 'geek.res'..\nGC: GCS d e h r y"}}));
    const std::string prompt = "Нажмите 'Enter' для продолжения, 'ESC' для выхода...";
    EXPECT_EQ(device.heard, (std::vector<std::string>{prompt, prompt}));
}

// The sample catalogue from the name prompt to the first category list.
TEST(ScreenAnnouncerTest, WholeRunFromTheNamePrompt) {
    TempDir dir;
    std::ifstream sample(PUNDARVELL_SAMPLE_DAT, std::ios::binary);
    dir.WriteFile("geek_in.dat", std::string(std::istreambuf_iterator<char>(sample), {}));
    // Twelve keys in all: one letter, a backspace, two letters, two Enters, Down, Space, Enter,
    // two digits and Enter. With the wait that finds the script empty this makes the 13
    // announcements checked below; a key added here shifts the indexes after it.
    AnnouncingDevice device(KeyScript()
                                .Type("Я")
                                .Backspace()
                                .Type("Ян")
                                .Enter(2)
                                .Down()
                                .Space()
                                .Enter()
                                .Type("30")
                                .Enter());
    Console console(device);
    const RunOutcome outcome = RunUntilEnd(console, {"-s", "-h"});
    ASSERT_TRUE(outcome.wanted_more_keys);
    const std::vector<std::string>& heard = device.heard;
    // Has to stop the test on failure, because the checks below index heard up to 12.
    ASSERT_EQ(heard.size(), 13u);
    EXPECT_EQ(heard[0], "Представьтесь, пожалуйста:");
    EXPECT_EQ(std::vector<std::string>(heard.begin() + 1, heard.begin() + 5),
              (std::vector<std::string>{"Я", "стёрто Я", "Я", "н"}));
    EXPECT_TRUE(heard[5].find("Нажмите 'Enter' для продолжения") != std::string::npos) << heard[5];
    EXPECT_TRUE(heard[6].starts_with("Ваша профессия... 22 пункта. ")) << heard[6];
    EXPECT_TRUE(heard[6].ends_with(", 1 из 22, не отмечено")) << heard[6];
    EXPECT_TRUE(heard[7].ends_with(", 2 из 22, не отмечено")) << heard[7];
    EXPECT_EQ(heard[8], "отмечено");
    // The two digits are typed one by one, so they are heard as two entries, "3" and "0".
    EXPECT_EQ(heard[10] + heard[11], "30");
    // Checks the form of the announcement and leaves out title and counts of values, which depend
    // on the sample catalogue.
    EXPECT_TRUE(heard[12].find(" и 7 дополнительных. ") != std::string::npos &&
                heard[12].find(", 1 из ") != std::string::npos &&
                heard[12].ends_with(", не отмечено"))
        << heard[12];
}

}  // namespace
