// The cursor in real terminal emulators (xterm, rxvt-unicode, st, mlterm)
// on a virtual X server: at the name prompt it shows as the light grey
// underline the program asked for, in the cell where the program's own
// screen has it, on the program's black screen (where xterm's and
// rxvt-unicode's own cursors, in their default black foreground, would not
// show at all); in mlterm, which ignores the cursor's colour, as its own
// block over the cell.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "emulator_window.h"
#include "support/own_run.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kGrey = 0xAAAAAA;
// The pixels between the window's edge and the text: xterm's and
// rxvt-unicode's -b, st's built-in border.
constexpr int kInnerBorder = 2;

// An emulator and its options for an 80x25 window with that border and no
// scroll bar, before its -e.
struct Emulator {
    const char* name;
    std::vector<std::string> command;
};

const Emulator kEmulators[] = {
    {"xterm", {"xterm", "-geometry", "80x25", "-b", std::to_string(kInnerBorder)}},
    {"urxvt", {"urxvt", "+sb", "-geometry", "80x25", "-b", std::to_string(kInnerBorder)}},
    {"st", {"st", "-g", "80x25"}},
};

class EmulatorCursor : public testing::TestWithParam<Emulator> {};

TEST_P(EmulatorCursor, NamePromptShowsTheGreyUnderlineInItsCell) {
    const Emulator& emulator = GetParam();
    ASSERT_EQ(MissingTools(emulator.name), "");
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    EmulatorWindow window(dir, emulator.command);
    ASSERT_FALSE(window.Display().empty()) << "Xvfb did not start";

    const TextScreen own = RunOwn(SampleCatalogue(), KeyScript()).screen;
    ASSERT_FALSE(own.Shape().hidden);
    // The cursor blinks, and stands elsewhere before the prompt: pictures
    // are taken until one shows it in the prompt's cell.
    std::optional<WindowPicture> picture;
    Box cursor;
    Box cell;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!Inside(cursor, cell) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        if (auto taken = window.Picture()) {
            picture = std::move(taken);
            cursor = Where(*picture, kGrey);
            cell = CellOf(*picture, own.ScreenColumn(), own.ScreenRow(), kInnerBorder);
        }
    }
    ASSERT_TRUE(picture.has_value()) << "no picture of the window";
    ASSERT_TRUE(Inside(cursor, cell)) << "no light grey cursor in the prompt's cell in 20 s";
    const int width = cell.right - cell.left + 1;
    const int height = cell.bottom - cell.top + 1;
    EXPECT_GE(cursor.right - cursor.left + 1, width / 2) << "as wide as the cell";
    EXPECT_GE(cursor.top, cell.top + height / 2) << "in the cell's lower half: an underline";
    EXPECT_LE(cursor.bottom - cursor.top + 1, height / 3);
}

INSTANTIATE_TEST_SUITE_P(Emulators, EmulatorCursor, testing::ValuesIn(kEmulators),
                         [](const testing::TestParamInfo<Emulator>& info) {
                             return std::string(info.param.name);
                         });

// mlterm draws an underline in its own foreground, black on the program's
// black, whatever colour it is asked for: it is left its own block, which
// fills the prompt's cell with a colour that shows on black.
TEST(EmulatorCursor, MltermShowsItsBlockAtTheNamePrompt) {
    ASSERT_EQ(MissingTools("mlterm"), "");
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    // mlterm's window has no border of its own between its edge and the text.
    EmulatorWindow window(dir, {"mlterm", "-g", "80x25"});
    ASSERT_FALSE(window.Display().empty()) << "Xvfb did not start";
    const TextScreen own = RunOwn(SampleCatalogue(), KeyScript()).screen;
    int lit = 0;
    int area = 0;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while ((area == 0 || lit < area / 2) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        const std::optional<WindowPicture> picture = window.Picture();
        if (!picture) {
            continue;
        }
        const Box cell = CellOf(*picture, own.ScreenColumn(), own.ScreenRow(), 0);
        area = (cell.right - cell.left + 1) * (cell.bottom - cell.top + 1);
        lit = 0;
        for (int y = cell.top; y <= cell.bottom; ++y) {
            for (int x = cell.left; x <= cell.right; ++x) {
                const std::uint32_t pixel = picture->At(x, y);
                // Light: each of red, green and blue past the middle.
                lit += (pixel >> 16 & 0xFF) > 0x80 && (pixel >> 8 & 0xFF) > 0x80 &&
                               (pixel & 0xFF) > 0x80
                           ? 1
                           : 0;
            }
        }
    }
    ASSERT_GT(area, 0) << "no picture of the window";
    EXPECT_GE(lit, area / 2) << "no light cursor over most of the prompt's cell in 20 s";
}

}  // namespace
