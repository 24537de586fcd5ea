// The screenshot tool as a program: shots of whole runs over the sample
// catalogue become PNG files that show the program's text; a wrong shot
// list or shot is named and nothing is written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cell_pixels.h"
#include "console/cp866.h"
#include "png_decode.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// The tool on shots.txt in the folder, writing into its "out" folder.
ProgramRun Shoot(const TempDir& dir, const std::string& shots) {
    dir.WriteFile("shots.txt", shots);
    return RunProgram(dir, {PUNDARVELL_SCREENSHOT_TOOL, "--catalogue", PUNDARVELL_SAMPLE_DAT,
                            "shots.txt", "out"});
}

// The UTF-8 text's characters on consecutive cells from (column, row).
void ExpectText(const IndexedImage& image, const PsfFont& font, int column, int row,
                std::string_view utf8, std::uint8_t foreground) {
    for (std::size_t at = 0; at < utf8.size(); ++column) {
        const char32_t shown = cp866::DecodeUtf8(utf8, at);
        EXPECT_TRUE(CellShows(image, font, column, row, shown, foreground, 0)) << utf8;
    }
}

TEST(ScreenshotToolTest, ShotsBecomePicturesOfTheScreen) {
    TempDir dir;
    const ProgramRun run = Shoot(dir,
                                 "shot prompt\n"
                                 "options -s -h\n"
                                 "type Вася\n"
                                 "shot title\n"
                                 "shot farewell\n"
                                 "esc\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (const char* name : {"prompt", "title", "farewell"}) {
        const DecodedPng png = DecodePng(dir.ReadFile(std::string("out/") + name + ".png"));
        ASSERT_TRUE(png.ok) << name;
        EXPECT_TRUE(png.indexed) << name;
        EXPECT_EQ(png.palette_size, 16) << name;
        EXPECT_EQ(png.image.width, 720) << name;
        EXPECT_EQ(png.image.height, 400) << name;
    }
    // The name prompt in the window from column 10, the name typed after it.
    const PsfFont font = PsfFont::Load(PUNDARVELL_SCREENSHOT_FONT);
    const IndexedImage prompt = DecodePng(dir.ReadFile("out/prompt.png")).image;
    ExpectText(prompt, font, 10, 2, "  Пpедставьтесь, пожалуйста: ", 3);
    ExpectText(prompt, font, 39, 2, "Вася", 10);
    // Esc on the title screen ends the run with the banner on top.
    const IndexedImage farewell = DecodePng(dir.ReadFile("out/farewell.png")).image;
    ExpectText(farewell, font, 1, 1, "Pundarvell ver 5.1", 7);
}

TEST(ScreenshotToolTest, WrongShotsAreNamedAndWriteNothing) {
    const struct Case {
        std::string shots;
        std::string message;
        std::string not_written;
    } cases[] = {
        {"shot a\nenter\nfly 3\n", "shots.txt:3: unknown word 'fly'", "out/a.png"},
        {"shot a\nenter\nshot b\nesc\nenter\n", "shots.txt:3: shot 'b': the run ended",
         "out/b.png"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const ProgramRun run = Shoot(dir, c.shots);
        EXPECT_EQ(run.exit_code, 1) << c.shots;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.shots << " gave: " << run.err;
        EXPECT_FALSE(dir.Exists(c.not_written)) << c.shots;
    }
}

}  // namespace
