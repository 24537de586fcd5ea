/*
 * Feeds a Console with scripted keys and checks the line it returns, the echo left on its screen
 * and the raw codes of single keys. The script is the only source of input, and reading past its
 * end throws ScriptExhausted, so a script that lacks an Enter ends a test instead of blocking it.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/cp866.h"
#include "console/endings.h"
#include "console/scripted_device.h"
#include "support/screen_text.h"

namespace {

struct Case {
    const char* name;
    KeyScript first_line;  // typed (and ended with Enter) before the line under test
    KeyScript keys;
    const char* expected;  // UTF-8
};

KeyScript Keys() {
    return KeyScript();
}

TEST(ReadLine, EditsLikeDos) {
    const Case cases[] = {
        {"plain typing", Keys(), Keys().Type("Вася").Enter(), "Вася"},
        {"backspace deletes one", Keys(), Keys().Type("abc").Backspace().Enter(), "ab"},
        {"ctrl-s deletes one", Keys(), Keys().Type("abc").Char(19).Enter(), "ab"},
        {"esc empties the line", Keys(), Keys().Type("abc").Esc().Type("d").Enter(), "d"},
        {"ctrl-a empties the line", Keys(), Keys().Type("abc").Char(1).Enter(), ""},
        {"extended keys are ignored", Keys(),
         Keys().Type("a").Left().Extended(' ').Type("b").Enter(), "ab"},
        {"other controls are ignored", Keys(), Keys().Type("a").Char(9).Char(2).Enter(), "a"},
        {"ctrl-d recalls the next character of the previous line", Keys().Type("hello"),
         Keys().Type("j").Char(4).Char(4).Enter(), "jel"},
        {"ctrl-f recalls the rest of the previous line", Keys().Type("hello"),
         Keys().Type("ja").Char(6).Enter(), "jallo"},
        {"recall stops at the end of the previous line", Keys().Type("hi"),
         Keys().Type("abc").Char(4).Char(6).Enter(), "abc"},
    };
    for (const Case& c : cases) {
        // Enter is added even after an empty first_line, so both ReadLine calls below have a line
        // to finish.
        ScriptedDevice device(KeyScript(c.first_line).Enter().Then(c.keys));
        Console console(device);
        // The result is dropped on purpose: this call uses up first_line and makes it the previous
        // line that Ctrl-D and Ctrl-F recall from. Recall goes by position: with "hello" before
        // it, "j" and two Ctrl-D give "jel".
        console.ReadLine();
        EXPECT_EQ(cp866::ToUtf8(console.ReadLine()), c.expected) << c.name;
        EXPECT_EQ(device.KeysLeft(), 0u) << c.name;
    }
}

TEST(ReadLine, TakesAtMost126CharactersAndEchoesThem) {
    ScriptedDevice device(KeyScript().Type(std::string(130, 'x')).Enter());
    Console console(device);
    console.SetWindow(1, 1, 80, 25);
    console.SetForeground(10);
    const DosString<255> line = console.ReadLine();
    // Of 130 typed characters 126 are kept, and they wrap as 80 on row 1 and 46 on row 2.
    EXPECT_EQ(line.Length(), 126u);
    EXPECT_EQ(RowUtf8(console.Screen(), 1), std::string(80, 'x'));
    EXPECT_EQ(RowUtf8(console.Screen(), 2), std::string(46, 'x'));
    EXPECT_EQ(console.Screen().At(1, 1).Foreground(), 10);
    EXPECT_EQ(console.CursorRow(), 3) << "Enter moves to the next line";
    EXPECT_EQ(console.CursorColumn(), 1);
}

TEST(ReadLine, BackspaceAcrossAWrappedRowErasesTheEcho) {
    ScriptedDevice device(KeyScript().Type(std::string(5, 'x')).Backspace(2).Enter());
    Console console(device);
    // Four columns make five characters wrap as 4 + 1. The first Backspace clears row 2, and the
    // second has to step back up to column 4 of row 1, which leaves "xxx".
    console.SetWindow(1, 1, 4, 5);
    EXPECT_EQ(console.ReadLine().Length(), 3u);
    EXPECT_EQ(RowUtf8(console.Screen(), 1), "xxx") << ScreenDump(console.Screen());
    EXPECT_EQ(RowUtf8(console.Screen(), 2), "");
}

TEST(GetKey, ExtendedKeyGivesZeroThenScanCodeAndCtrlCBreaks) {
    ScriptedDevice device(KeyScript().Down().Type("a").CtrlC());
    Console console(device);
    // One press of Down takes two reads, so the scan code must still be waiting after the 0.
    EXPECT_EQ(console.GetKey(), 0);
    EXPECT_EQ(console.GetKey(), 80);
    EXPECT_EQ(console.GetKey(), 'a');
    EXPECT_THROW(console.GetKey(), BreakRequested);
}

TEST(ScriptedDevice, RunningOutOfKeysIsReportedNotHung) {
    ScriptedDevice device;
    Console console(device);
    EXPECT_THROW(console.GetKey(), ScriptExhausted);
}

}  // namespace
