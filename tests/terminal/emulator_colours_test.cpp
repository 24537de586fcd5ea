// The colours in a real terminal emulator on a virtual X server: xterm with
// a theme that redefines its palette (a grey black, a green of its own) and
// COLORTERM=truecolor, as the terminals of direct colour set it, shows the
// VGA's own colours at the professions list: its black background and the
// status strip's cyan and light green, cell by cell as the program's own
// screen has them, and nowhere the theme's.

#include <gtest/gtest.h>

#include <chrono>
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

// Every cell of the rows against the program's screen; the first that
// differs, with its place, or empty.
std::string Differences(const WindowPicture& picture, const TextScreen& own) {
    for (int row = 1; row <= TextScreen::kRows; ++row) {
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

TEST(EmulatorColours, ThemedXtermOfDirectColourShowsTheVgasOwnAtTheList) {
    for (const std::string tool : {"Xvfb", "xterm", "xwd", "xdotool"}) {
        if (!HasCommand(tool)) {
            GTEST_SKIP() << tool << " is not installed; the picture needs Xvfb, xterm, xwd "
                         << "and xdotool";
        }
    }
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    EmulatorWindow window(dir, ThemedXterm(), {"COLORTERM=truecolor"});
    ASSERT_FALSE(window.Display().empty()) << "Xvfb did not start";
    const KeyScript to_list = KeyScript().Enter().Enter();
    const TextScreen prompt = RunOwn(SampleCatalogue(), KeyScript()).screen;
    const TextScreen list = RunOwn(SampleCatalogue(), to_list).screen;
    // The prompt first (keys typed before it would meet the line
    // discipline), then no name and the pause after the greeting.
    std::string difference = "no picture of the window";
    const auto shows = [&](const TextScreen& own, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(200ms);
            if (const std::optional<WindowPicture> picture = window.Picture()) {
                difference = Differences(*picture, own);
                if (difference.empty()) {
                    return true;
                }
            }
        }
        return false;
    };
    ASSERT_TRUE(shows(prompt, 20s)) << "at the name prompt: " << difference;
    ASSERT_TRUE(window.Key("Return"));
    // The greeting types itself out before its pause.
    ASSERT_TRUE(shows(RunOwn(SampleCatalogue(), KeyScript().Enter()).screen, 20s))
        << "at the greeting's pause: " << difference;
    ASSERT_TRUE(window.Key("Return"));
    EXPECT_TRUE(shows(list, 10s)) << "at the professions list: " << difference;
    EXPECT_EQ(list.At(40, 25).Background(), 3) << "the status strip is cyan";
}

}  // namespace
