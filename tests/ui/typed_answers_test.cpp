/*
 * Checks the questions that are answered by typing: which texts are accepted, what number they
 * give, and which message or remark follows. Most of it is a table that one test walks, feeding
 * the keys of each case to AskTyped and comparing the result, the unread keys and row 3. Messages
 * are wiped by the pause after them, so the RecordingDevice keeps the shown screens and ShownWith
 * and RowEverWritten search that history instead of the final screen.
 */
#include "ui/typed_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/endings.h"
#include "console/scripted_device.h"
#include "support/recording_device.h"
#include "support/screen_text.h"

namespace {

// A message is cleared again by the pause that follows it, so only the
// shown screens hold it: every shown screen whose row starts with the text
// in the colour.
std::vector<const TextScreen*> ShownWith(const RecordingDevice& device, int row,
                                         const std::string& utf8, int colour) {
    // RowText gives CP866 bytes, so the wanted text is converted once before the search.
    const std::string expected = cp866::FromUtf8(utf8);
    std::vector<const TextScreen*> found;
    for (const TextScreen& screen : device.Shown()) {
        const bool text = screen.RowText(row).rfind(expected, 0) == 0;
        // Only the cell in column 1 is tested for the colour, even when it is a blank, as in the
        // remark " :-) ".
        if (text && screen.At(1, row).Foreground() == colour) {
            // Points into the device's list of shown screens, so use the result before the device
            // shows anything more.
            found.push_back(&screen);
        }
    }
    return found;
}

bool RowEverWritten(const RecordingDevice& device, int row) {
    for (const TextScreen& screen : device.Shown()) {
        if (!RowUtf8(screen, row).empty()) {
            return true;
        }
    }
    return false;
}

// Keep device declared before console, which is built from it.
struct Harness {
    explicit Harness(const KeyScript& keys) : device(keys), console(device) {}
    RecordingDevice device;
    Console console;
};

// Stops before the position, which each case adds: the place, counted from 1, of the first
// character that could not be read. "12a" gives 3, "7 " gives 2 and an empty answer gives 1.
constexpr const char* kNumberRefusal =
    "Давайте попpобуем еще pаз!.. (по-моему, вас глючит где-то на позиции ";
constexpr const char* kPausePrompt = "Hажмите 'Enter' для пpодолжения, 'ESC' для выхода...";

struct Case {
    TypedKind kind;
    const char* typed;  // "\r" is Enter; every pause needs its own
    int result;
    std::string row3;  // message or remark seen on row 3, empty for none
    int row3_colour;
};

// In "12a\r\r7\r" the first Enter sends the answer, the second ends the pause after the refusal,
// and "7\r" answers the repeated question. A remark pauses too, so 16 years needs two Enters where
// 15 needs one. Leading blanks are accepted for a number but not for a letter; trailing blanks are
// refused for both.
const std::vector<Case> kCases = {
    {TypedKind::kYears, "15\r", 15, "", 0},
    {TypedKind::kYears, "16\r\r", 16, "СЕРЬЕЗHО?!.. 8-) ", 12},
    {TypedKind::kYears, "-3\r\r", -3, "СЕРЬЕЗHО?!.. 8-) ", 12},
    {TypedKind::kYears, "12a\r\r7\r", 7, std::string(kNumberRefusal) + "3.. )", 12},
    {TypedKind::kYears, "\r\r0\r", 0, std::string(kNumberRefusal) + "1.. )", 12},
    {TypedKind::kAge, " 7\r", 7, "", 0},
    {TypedKind::kAge, "7 \r\r8\r", 8, std::string(kNumberRefusal) + "2.. )", 12},
    {TypedKind::kAge, "12a\r\r30\r", 30, std::string(kNumberRefusal) + "3.. )", 12},
    {TypedKind::kAge, "40000\r", -25536, "", 0},
    {TypedKind::kAge, "70000\r", 4464, "", 0},
    {TypedKind::kAge, "$1F\r", 31, "", 0},
    {TypedKind::kAge, "0\r", 0, "", 0},
    {TypedKind::kSex, "x\r", 1, "", 0},
    {TypedKind::kSex, "y\r", 2, "", 0},
    {TypedKind::kSex, "z\r\r", 3, " :-) ", 14},
    {TypedKind::kSex, "X\r\rx\r", 1,
     "Давайте попpобуем еще pаз!.. Вы вводите какое-то непонятное 'X' :( ", 12},
    {TypedKind::kSex, "z \r\rz\r\r", 3,
     "Давайте попpобуем еще pаз!.. Вы вводите какое-то непонятное 'z ' :( ", 12},
    {TypedKind::kSex, " y\r\ry\r", 2,
     "Давайте попpобуем еще pаз!.. Вы вводите какое-то непонятное ' y' :( ", 12},
};

TEST(AskTyped, Answers) {
    for (const Case& c : kCases) {
        const std::string name = std::string("typed \"") + c.typed + "\"";
        Harness h(KeyScript().Type(c.typed));
        // A pause too many runs out of keys; one too few leaves keys over.
        int result = 0;
        ASSERT_NO_THROW(result = AskTyped(h.console, c.kind)) << name;
        // Numbers keep their low 16 bits, read as signed: 40000 - 65536 = -25536 and 70000 - 65536
        // = 4464. "$1F" is hexadecimal, 16 + 15 = 31.
        EXPECT_EQ(result, c.result) << name << ScreenDump(h.console.Screen());
        EXPECT_EQ(h.device.KeysLeft(), 0u) << name;
        if (c.row3.empty()) {
            EXPECT_FALSE(RowEverWritten(h.device, 3)) << name;
        } else {
            const auto seen = ShownWith(h.device, 3, c.row3, c.row3_colour);
            ASSERT_FALSE(seen.empty()) << name << ScreenDump(h.console.Screen());
            // The prompt is typed one character at a time, so only the last matching screen holds
            // all of it.
            EXPECT_EQ(RowUtf8(*seen.back(), 4), kPausePrompt) << name << ScreenDump(*seen.back());
        }
    }
}

TEST(AskTyped, LayoutAndColours) {
    Harness h(KeyScript().Type("15\r"));
    // Two marks test the edges of the window that AskTyped sets, columns 1 to 79 and rows 1 to 17:
    // the one in column 80 must survive, the one on row 5 must be cleared.
    h.console.MoveCursor(80, 1);
    h.console.Write("Q");
    h.console.MoveCursor(1, 5);
    h.console.Write("Q");
    ASSERT_EQ(AskTyped(h.console, TypedKind::kYears), 15);
    const TextScreen& screen = h.console.Screen();
    const std::string prompt = "Сколько лет вы пpоpаботали с компьютеpом? ";
    // The prompt fills columns 1 to 42, "(c)" 43 to 45 and the blanks 46 to 79, which puts the Q
    // in column 80.
    EXPECT_EQ(RowUtf8(screen, 1), prompt + "(c)" + std::string(34, ' ') + "Q")
        << ScreenDump(screen);
    EXPECT_EQ(RowUtf8(screen, 2), "15") << ScreenDump(screen);
    EXPECT_EQ(RowUtf8(screen, 5), "") << ScreenDump(screen);
    EXPECT_EQ(screen.At(1, 1).Foreground(), 11);
    EXPECT_EQ(screen.At(43, 1).Foreground(), 7);
    EXPECT_EQ(screen.At(1, 2).Foreground(), 3);
    EXPECT_EQ(screen.Window(), (WindowRect{1, 1, 79, 17}));
}

TEST(AskTyped, EscAtThePauseLeaves) {
    // "z" is a valid answer, but its remark is followed by a pause, and that is where Esc is read.
    Harness h(KeyScript().Type("z\r").Esc());
    try {
        AskTyped(h.console, TypedKind::kSex);
        FAIL() << "ESC returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exit_code, 0);
    }
    EXPECT_EQ(RowUtf8(h.console.Screen(), 1).rfind("Pundarvell ver 5.1 ", 0), 0u)
        << ScreenDump(h.console.Screen());
}

}  // namespace
