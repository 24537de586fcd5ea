// The page's text mirror: the screen's 25 rows as UTF-8 lines.

#include "web/screen_mirror.h"

#include <gtest/gtest.h>

#include "console/cp866.h"

namespace {

TEST(ScreenMirrorTest, RowsAreUtf8LinesWithoutTrailingBlanks) {
    TextScreen screen;
    screen.MoveCursor(3, 1);
    screen.Write("Привет, Geek!  "_cp866);
    screen.MoveCursor(1, 2);
    screen.Write("\x10 \xC4\xB3");  // CP866 bytes: a pointer, two line pieces
    const std::string expected = "  Привет, Geek!\n► ─│" + std::string(23, '\n');
    EXPECT_EQ(MirrorText(screen), expected);
}

// A screen reader reads the mirror as it hears the announcements: the
// program's Latin look-alikes in Russian words are Cyrillic there too.
TEST(ScreenMirrorTest, LookAlikesAreCyrillic) {
    TextScreen screen;
    screen.Write("Hажмите 'Enter', Пpедставьтесь"_cp866);
    EXPECT_EQ(MirrorText(screen), "Нажмите 'Enter', Представьтесь" + std::string(24, '\n'));
}

TEST(ScreenMirrorTest, BlankScreenIsTwentyFiveEmptyLines) {
    EXPECT_EQ(MirrorText(TextScreen()), std::string(24, '\n'));
}

}  // namespace
