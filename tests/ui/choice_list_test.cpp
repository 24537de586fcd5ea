/*
 * Plays scripted keys to ChoiceList and checks what it returns and what it leaves on the screen.
 * Keys go in through a ScriptedDevice, the list draws on a Console over that device, and the tests
 * then read the console's screen and the device's record of tones, shown frames and unread keys. A
 * table covers movement and ticking in both list modes; separate tests cover colours, cursor,
 * window and the two ways Esc ends the program. Each script must end in Enter or Esc, the keys
 * that finish a list.
 */
#include "ui/choice_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/endings.h"
#include "console/scripted_device.h"
#include "support/screen_text.h"

namespace {

// Negative where char is signed, so it is cast to std::uint8_t before it is compared with a cell's
// character.
constexpr char kTick = '\xFE';

// The device must be declared before the console: members are built in that order, and the console
// is built on the device.
struct Harness {
    explicit Harness(const KeyScript& keys) : device(keys), console(device) {}
    ScriptedDevice device;
    Console console;
};

// The list lines (1 = screen row 2) whose column 1 shows the marker.
std::vector<int> MarkerLines(const TextScreen& screen) {
    // All rows are searched and every hit is kept, so a marker left behind by a move shows up as a
    // second element.
    std::vector<int> lines;
    for (int row = 2; row <= TextScreen::kRows; ++row) {
        if (screen.At(1, row).character == '>') {
            lines.push_back(row - 1);
        }
    }
    return lines;
}

struct Case {
    const char* name;
    int count;
    // How many values may be ticked at once. A modifier has a single slot of its own and takes
    // nothing from this.
    int limit;
    ListMode mode;
    KeyScript keys;  // Enter is added at the end
    // A category answer is the ticked values' digits, then the modifier's: value 2 with modifier 3
    // gives "23", and a modifier without a value has 0 before it, "03". A plain answer is each
    // ticked line's number and a blank, then one more blank: "2 5 14  ", or " " for no ticks.
    std::string answer;
    int marker_line;
    // One for each refused tick. A line that takes no tick at all, such as a modifier at count 6,
    // stays silent.
    std::size_t tones;
};

const ListMode kCat = ListMode::kCategory;
const ListMode kPlain = ListMode::kPlain;

// Moves skip the heading, so with count 3 Down(3) goes 2, 3, 5. The typed capitals act because the
// PC's codes for up, left, right and down are 72, 75, 77 and 80, the letters H, K, M and P;
// likewise Alt+D has the code 32, which is Space.
const std::vector<Case> kCases = {
    // Movement: values 1-3, heading 4, modifiers 5-11 for count 3.
    {"down past heading", 3, 1, kCat, KeyScript().Down(3), "", 5, 0},
    {"up past heading", 3, 1, kCat, KeyScript().Down(3).Up(), "", 3, 0},
    {"up from first wraps to last modifier", 3, 1, kCat, KeyScript().Up(), "", 11, 0},
    {"down from last wraps to first", 3, 1, kCat, KeyScript().Up().Down(), "", 1, 0},
    {"right and left move like down and up", 3, 1, kCat, KeyScript().Right(3).Left(), "", 3, 0},
    {"typed capitals move", 3, 1, kCat, KeyScript().Type("PPMK"), "", 3, 0},
    {"typed H from first wraps", 3, 1, kCat, KeyScript().Type("H"), "", 11, 0},
    {"lower case and digits do nothing", 3, 1, kCat, KeyScript().Type("hpkm5"), "", 1, 0},
    {"other extended keys do nothing", 3, 1, kCat, KeyScript().Extended(71).Extended(79), "", 1, 0},
    {"plain list passes no line", 14, 22, kPlain, KeyScript().Down(14), " ", 15, 0},
    {"plain list wraps up", 14, 22, kPlain, KeyScript().Up(), " ", 22, 0},
    {"plain list wraps down", 14, 22, kPlain, KeyScript().Down(22), " ", 1, 0},
    // No values: the heading is line 1, modifiers 2-8.
    {"no values: start on first modifier", 0, 1, kCat, KeyScript(), "", 2, 0},
    {"no values: up from first modifier", 0, 1, kCat, KeyScript().Up(), "", 8, 0},
    {"no values: down from last modifier", 0, 1, kCat, KeyScript().Up().Down(), "", 2, 0},
    {"no values: a modifier alone", 0, 1, kCat, KeyScript().Down().Space(), "02", 3, 0},
    // Tick rules.
    {"value ticked", 3, 1, kCat, KeyScript().Space(), "1", 1, 0},
    {"second value refused", 3, 1, kCat, KeyScript().Space().Down().Space(), "1", 2, 1},
    {"untick gives the slot back", 3, 1, kCat, KeyScript().Space(2).Down().Space(), "2", 2, 0},
    {"modifier alone", 3, 1, kCat, KeyScript().Down(5).Space(), "03", 7, 0},
    {"value and modifier", 3, 1, kCat, KeyScript().Down().Space().Down(4).Space(), "23", 7, 0},
    {"second value with fifth modifier", 3, 1, kCat, KeyScript().Down().Space().Down(6).Space(),
     "25", 9, 0},
    {"second modifier refused", 3, 3, kCat, KeyScript().Down(3).Space().Down().Space(), "01", 6, 1},
    {"modifier unticked", 3, 1, kCat, KeyScript().Down(3).Space(2), "", 5, 0},
    {"a modifier does not use up the limit", 3, 1, kCat, KeyScript().Down(3).Space().Up(3).Space(),
     "11", 1, 0},
    {"Alt+D ticks like Space", 3, 1, kCat, KeyScript().Extended(' '), "1", 1, 0},
    {"several values", 6, 6, kCat, KeyScript().Space().Down(3).Space().Down(2).Space(), "146", 6,
     0},
    {"count 6: modifier lines take no tick", 6, 6, kCat,
     KeyScript().Space().Down(3).Space().Down(2).Space().Down().Space(), "146", 8, 0},
    {"count 6: nor does the last one", 6, 6, kCat, KeyScript().Up().Space(), "", 14, 0},
    {"value beyond the limit refused", 6, 2, kCat,
     KeyScript().Space().Down().Space().Down().Space(), "12", 3, 1},
    {"nothing ticked", 3, 1, kCat, KeyScript(), "", 1, 0},
    {"plain lines 2, 5 and 14", 14, 22, kPlain,
     KeyScript().Down().Space().Down(3).Space().Down(9).Space(), "2 5 14  ", 14, 0},
    {"plain beyond the limit refused", 0, 1, kPlain, KeyScript().Space().Down().Space(), "1  ", 2,
     1},
    {"plain untick", 14, 22, kPlain, KeyScript().Space(2), " ", 1, 0},
};

TEST(ChoiceList, KeyScripts) {
    for (const Case& c : kCases) {
        // Enter is added to a copy, since the table is const.
        Harness h(KeyScript(c.keys).Enter());
        const DosString<255> answer = ChoiceList(h.console, static_cast<std::uint8_t>(c.count),
                                                 static_cast<std::uint8_t>(c.limit), c.mode);
        const TextScreen& screen = h.console.Screen();
        EXPECT_EQ(answer.Str(), c.answer) << c.name << ScreenDump(screen);
        EXPECT_EQ(MarkerLines(screen), std::vector<int>{c.marker_line})
            << c.name << ScreenDump(screen);
        EXPECT_EQ(h.device.Tones().size(), c.tones) << c.name;
        for (const ToneEvent& tone : h.device.Tones()) {
            EXPECT_EQ(tone.hertz, 100u) << c.name;
            EXPECT_EQ(tone.stop_ms - tone.start_ms, 1000u) << c.name;
        }
        // Keys left over would mean that the list ended before its Enter.
        EXPECT_EQ(h.device.KeysLeft(), 0u) << c.name;
    }
}

TEST(ChoiceList, CellsColoursAndCursor) {
    // count 3: value 2 on screen row 3, modifier 3 (line 7) on row 8.
    Harness h(KeyScript().Down().Space().Down(4).Space().Enter());
    const DosString<255> answer = ChoiceList(h.console, 3, 1, ListMode::kCategory);
    const TextScreen& screen = h.console.Screen();
    ASSERT_EQ(answer, "23");
    EXPECT_EQ(screen.At(2, 3), (Cell{static_cast<std::uint8_t>(kTick), 12})) << ScreenDump(screen);
    EXPECT_EQ(screen.At(2, 8), (Cell{static_cast<std::uint8_t>(kTick), 9})) << ScreenDump(screen);
    EXPECT_EQ(screen.At(1, 8), (Cell{'>', 3}));
    // The marker began here; leaving must blank the cell.
    EXPECT_EQ(screen.At(1, 2), (Cell{' ', 3}));
    for (int row = 2; row <= 12; ++row) {
        if (row != 3 && row != 8) {
            EXPECT_EQ(screen.At(2, row).character, ' ') << "row " << row << ScreenDump(screen);
        }
    }
    // The hardware cursor is hidden while the list waits, restored after it.
    EXPECT_TRUE(h.device.LastShown().Shape().hidden);
    EXPECT_EQ(screen.Shape(), (CursorShape{16, 14, false}));
    EXPECT_EQ(screen.Foreground(), 3);
    // Eleven lines from row 2 end at row 12. The window and colour 3 stay in force after the
    // return, so the caller goes on from them.
    EXPECT_EQ(screen.Window(), (WindowRect{1, 2, 3, 12}));
}

TEST(ChoiceList, PlainTicksAreLightRed) {
    Harness h(KeyScript().Up().Space().Enter());
    ASSERT_EQ(ChoiceList(h.console, 14, 22, ListMode::kPlain), "22  ");
    EXPECT_EQ(h.console.Screen().At(2, 23), (Cell{static_cast<std::uint8_t>(kTick), 12}))
        << ScreenDump(h.console.Screen());
}

TEST(ChoiceList, EscInCategoryListLeavesWithBanner) {
    // Space comes first so that there is a tick for the exit to clear away.
    Harness h(KeyScript().Space().Esc());
    try {
        ChoiceList(h.console, 3, 1, ListMode::kCategory);
        // Without this an ordinary return would skip the catch and its check unnoticed.
        FAIL() << "ESC returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exit_code, 0);
    }
    const TextScreen& screen = h.console.Screen();
    EXPECT_EQ(RowUtf8(screen, 1).rfind("Pundarvell ver 5.1 ", 0), 0u) << ScreenDump(screen);
    for (int row = 2; row <= TextScreen::kRows; ++row) {
        EXPECT_EQ(RowUtf8(screen, row), "") << "row " << row << ScreenDump(screen);
    }
}

TEST(ChoiceList, EscInPlainListEndsWithoutBanner) {
    Harness h(KeyScript().Space().Down().Esc());
    try {
        ChoiceList(h.console, 14, 22, ListMode::kPlain);
        FAIL() << "ESC returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exit_code, 0);
    }
    const TextScreen& screen = h.console.Screen();
    EXPECT_EQ(RowUtf8(screen, 1), "") << ScreenDump(screen);
    EXPECT_EQ(screen.At(2, 2).character, static_cast<std::uint8_t>(kTick)) << ScreenDump(screen);
    EXPECT_EQ(screen.At(1, 3).character, '>') << ScreenDump(screen);
    EXPECT_EQ(screen.Window(), (WindowRect{1, 2, 3, 23}));
    EXPECT_TRUE(screen.Shape().hidden);
}

}  // namespace
