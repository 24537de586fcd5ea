// The colours in a real terminal emulator on a virtual X server: xterm with
// a theme that redefines its palette (a grey black, a green of its own) and
// COLORTERM=truecolor, as the terminals of direct colour set it, shows the
// VGA's own colours at the professions list: its black background and the
// status strip's cyan and light green, cell by cell as the program's own
// screen has them, and nowhere the theme's. With a light theme, what an ESC
// leaves below the banner is the theme's own white, where the shell writes.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/used_cells.h"
#include "console/vga_palette.h"
#include "emulator_window.h"
#include "support/own_run.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

constexpr int kInnerBorder = 2;
constexpr std::uint32_t kThemeBlack = 0x1D1F21;

std::uint32_t Vga(int colour) {
    const Rgb& rgb = kVgaPalette[static_cast<std::size_t>(colour)];
    return static_cast<std::uint32_t>(rgb.red << 16 | rgb.green << 8 | rgb.blue);
}

// A theme of the kind the emulators ship: all sixteen palette colours near
// the VGA's but none of them it.
std::vector<std::string> ThemedXterm() {
    const char* theme[16] = {"#1D1F21", "#CC6666", "#B5BD68", "#F0C674", "#81A2BE", "#B294BB",
                             "#8ABEB7", "#C5C8C6", "#666666", "#D54E53", "#B9CA4A", "#E7C547",
                             "#7AA6DA", "#C397D8", "#70C0B1", "#EAEAEA"};
    std::vector<std::string> command = {"xterm", "-geometry", "80x25", "-b",     "2",
                                        "-bg",   "#1D1F21",   "-fg",   "#C5C8C6"};
    for (int colour = 0; colour < 16; ++colour) {
        command.insert(command.end(),
                       {"-xrm", "XTerm*color" + std::to_string(colour) + ": " + theme[colour]});
    }
    return command;
}

// What differs between the cell in the picture and the program's cell:
// a blank shows its background alone, a glyph its foreground somewhere
// and its background around; empty when it matches.
std::string CellDifference(const WindowPicture& picture, const Box& box, const Cell& cell) {
    const std::uint32_t background = Vga(cell.Background());
    const std::uint32_t foreground = Vga(cell.Foreground());
    bool glyph_seen = false;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            const std::uint32_t pixel = picture.At(x, y);
            if (pixel == kThemeBlack) {
                return "the theme's black";
            }
            if (!ShowsGlyph(cell) && pixel != background) {
                return "a blank not in the VGA's background";
            }
            glyph_seen = glyph_seen || pixel == foreground;
        }
    }
    if (ShowsGlyph(cell) && !glyph_seen) {
        return "a glyph not in the VGA's foreground";
    }
    return picture.At(box.left, box.top) == background ? "" : "a corner not in the background";
}

// Every cell of rows 1 to last_row against the program's screen; the first
// that differs, with its place, or empty.
std::string Differences(const WindowPicture& picture, const TextScreen& own,
                        int last_row = TextScreen::kRows) {
    for (int row = 1; row <= last_row; ++row) {
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            const Box box = CellOf(picture, column, row, kInnerBorder);
            const std::string difference = CellDifference(picture, box, own.At(column, row));
            if (!difference.empty()) {
                return difference + " at " + std::to_string(column) + "," + std::to_string(row);
            }
        }
    }
    return {};
}

// Pictures of the window until one passes the check (empty when it does),
// within the time; the last check's words when none does.
std::string AwaitPicture(EmulatorWindow& window,
                         const std::function<std::string(const WindowPicture&)>& check,
                         std::chrono::seconds limit) {
    std::string difference = "no picture of the window";
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(200ms);
        if (const std::optional<WindowPicture> picture = window.Picture()) {
            difference = check(*picture);
            if (difference.empty()) {
                return {};
            }
        }
    }
    return difference;
}

std::string AwaitScreen(EmulatorWindow& window, const TextScreen& own, std::chrono::seconds limit) {
    return AwaitPicture(
        window, [&](const WindowPicture& picture) { return Differences(picture, own); }, limit);
}

TEST(EmulatorColours, ThemedXtermOfDirectColourShowsTheVgasOwnAtTheList) {
    ASSERT_EQ(MissingTools("xterm"), "");
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    EmulatorWindow window(dir, ThemedXterm(), {"COLORTERM=truecolor"});
    ASSERT_FALSE(window.Display().empty()) << "Xvfb did not start";
    const TextScreen list = RunOwn(SampleCatalogue(), KeyScript().Enter().Enter()).screen;
    // The prompt first (keys typed before it would meet the line
    // discipline), then no name and the pause after the greeting, which
    // types itself out first.
    ASSERT_EQ(AwaitScreen(window, RunOwn(SampleCatalogue(), KeyScript()).screen, 20s), "")
        << "at the name prompt";
    ASSERT_TRUE(window.Key("Return"));
    ASSERT_EQ(AwaitScreen(window, RunOwn(SampleCatalogue(), KeyScript().Enter()).screen, 20s), "")
        << "at the greeting's pause";
    ASSERT_TRUE(window.Key("Return"));
    EXPECT_EQ(AwaitScreen(window, list, 10s), "") << "at the professions list";
    EXPECT_EQ(list.At(40, 25).Background(), 3) << "the status strip is cyan";
}

// ESC at the pause clears the screen and writes the banner on the top row;
// the rows below, where the shell's prompt comes, are left in the theme's
// white, not the program's black.
TEST(EmulatorColours, LightThemeGetsItsOwnColoursBelowTheBannerAfterEsc) {
    ASSERT_EQ(MissingTools("xterm"), "");
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    // -hold keeps the window with what the program left; direct colour
    // lets the program's own cells be told by their VGA values.
    EmulatorWindow window(
        dir,
        {"xterm", "-geometry", "80x25", "-b", "2", "-bg", "#FFFFFF", "-fg", "#000000", "-hold"},
        {"COLORTERM=truecolor"});
    ASSERT_FALSE(window.Display().empty()) << "Xvfb did not start";
    ASSERT_EQ(AwaitScreen(window, RunOwn(SampleCatalogue(), KeyScript()).screen, 20s), "")
        << "at the name prompt";
    ASSERT_TRUE(window.Key("Return"));
    ASSERT_EQ(AwaitScreen(window, RunOwn(SampleCatalogue(), KeyScript().Enter()).screen, 20s), "")
        << "at the greeting's pause";
    ASSERT_TRUE(window.Key("Escape"));
    const TextScreen left = RunOwn(SampleCatalogue(), KeyScript().Enter().Esc()).screen;
    const auto below_banner_white = [&](const WindowPicture& picture) -> std::string {
        const std::string banner = Differences(picture, left, 1);
        if (!banner.empty()) {
            return "the banner: " + banner;
        }
        for (int row = 2; row <= TextScreen::kRows; ++row) {
            for (int column = 1; column <= TextScreen::kColumns; ++column) {
                const Box box = CellOf(picture, column, row, kInnerBorder);
                // The shell's cursor, xterm's own, may stand at the start of row 2.
                const bool cursor = row == 2 && column == 1;
                if (!cursor && picture.At(box.left, box.top) != 0xFFFFFF) {
                    return "not the theme's white at " + std::to_string(column) + "," +
                           std::to_string(row);
                }
            }
        }
        return {};
    };
    EXPECT_EQ(AwaitPicture(window, below_banner_white, 10s), "");
}

}  // namespace
