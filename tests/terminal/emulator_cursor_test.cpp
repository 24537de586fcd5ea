// The cursor in real terminal emulators (xterm, rxvt-unicode, st) on a
// virtual X server: at the name prompt it shows as the light grey underline
// the program asked for, in the cell where the program's own screen has it,
// on the program's black screen (where xterm's and rxvt-unicode's own
// cursors, in their default black foreground, would not show at all).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/own_run.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

bool HasCommand(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process, ended (SIGTERM) and reaped when the object goes.
class Child {
public:
    // Runs argv[0] from PATH in `dir`, with the descriptors of this process.
    Child(const std::vector<std::string>& argv, const std::string& dir) {
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<char*> args;
            for (const std::string& arg : argv) {
                args.push_back(const_cast<char*>(arg.c_str()));
            }
            args.push_back(nullptr);
            if (chdir(dir.c_str()) == 0) {
                execvp(args[0], args.data());
            }
            _exit(127);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

// An X server of its own on a free display, which it names through a pipe.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& dir) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]),
                                                 "-screen", "0", "640x480x24", "-nolisten", "tcp"},
                        dir);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            name_ = ":" + number;
        }
    }
    // Empty when the server did not start.
    const std::string& Name() const { return name_; }

private:
    std::optional<Child> server_;
    std::string name_;
};

// A window's picture as xwd writes it (ZPixmap, 32 bits a pixel), and the
// window's size and border, which the picture includes.
struct WindowPicture {
    int width = 0;
    int height = 0;
    int window_width = 0;
    int window_height = 0;
    int border = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::optional<WindowPicture> ReadXwd(const std::string& bytes) {
    if (bytes.size() < 100) {
        return std::nullopt;
    }
    const auto field = [&](int index) {
        return BigEndian(bytes, static_cast<std::size_t>(index) * 4);
    };
    const std::uint32_t header = field(0);
    const bool zpixmap = field(2) == 2;
    const bool lsb_first = field(7) == 0;
    const std::uint32_t bytes_per_line = field(12);
    WindowPicture picture;
    picture.width = static_cast<int>(field(4));
    picture.height = static_cast<int>(field(5));
    picture.window_width = static_cast<int>(field(20));
    picture.window_height = static_cast<int>(field(21));
    picture.border = static_cast<int>(field(24));
    const std::size_t start = header + field(19) * 12;
    if (!zpixmap || field(11) != 32 || field(14) != 0xFF0000 ||
        bytes.size() < start + bytes_per_line * static_cast<std::size_t>(picture.height)) {
        return std::nullopt;
    }
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t at = start + static_cast<std::size_t>(y) * bytes_per_line +
                                   static_cast<std::size_t>(x) * 4;
            std::uint32_t value = 0;
            for (int i = 0; i < 4; ++i) {
                const auto byte = static_cast<unsigned char>(
                    bytes[at + static_cast<std::size_t>(lsb_first ? 3 - i : i)]);
                value = value << 8 | byte;
            }
            picture.pixels.push_back(value & 0xFFFFFF);
        }
    }
    return picture;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

// Where the picture has the colour.
Box Where(const WindowPicture& picture, std::uint32_t colour) {
    Box box;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) == colour) {
                box = Box{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                          std::max(box.bottom, y)};
            }
        }
    }
    return box;
}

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

// The pixels of one cell of the window's 80x25, from the top-left corner.
Box CellOf(const WindowPicture& picture, int column, int row) {
    const int edge = picture.border + kInnerBorder;
    const int width = (picture.window_width - 2 * kInnerBorder) / TextScreen::kColumns;
    const int height = (picture.window_height - 2 * kInnerBorder) / TextScreen::kRows;
    const int left = edge + (column - 1) * width;
    const int top = edge + (row - 1) * height;
    return Box{left, top, left + width - 1, top + height - 1};
}

bool Inside(const Box& inner, const Box& outer) {
    return !inner.Empty() && inner.left >= outer.left && inner.right <= outer.right &&
           inner.top >= outer.top && inner.bottom <= outer.bottom;
}

class EmulatorCursor : public testing::TestWithParam<Emulator> {};

TEST_P(EmulatorCursor, NamePromptShowsTheGreyUnderlineInItsCell) {
    const Emulator& emulator = GetParam();
    for (const std::string tool : {"Xvfb", emulator.name, "xwd", "xdotool"}) {
        if (!HasCommand(tool)) {
            FAIL() << tool << " is not installed; the " << emulator.name << " picture needs Xvfb, "
                   << emulator.name << ", xwd and xdotool (scripts/install-deps test)";
        }
    }
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    const VirtualDisplay display(dir.Path().string());
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    const std::string on_display = "DISPLAY=" + display.Name();
    std::vector<std::string> command = {"env", on_display, "LANG=C.UTF-8"};
    command.insert(command.end(), emulator.command.begin(), emulator.command.end());
    command.insert(
        command.end(),
        {"-e", "sh", "-c", "echo $WINDOWID > window.new && mv window.new window; exec \"$0\" -s -h",
         PUNDARVELL_BINARY});
    const Child terminal(command, dir.Path().string());

    const TextScreen own = RunOwn(SampleCatalogue(), KeyScript()).screen;
    ASSERT_FALSE(own.Shape().hidden);
    // The cursor blinks, and stands elsewhere before the prompt: pictures
    // are taken until one shows it in the prompt's cell.
    std::optional<WindowPicture> picture;
    Box cursor;
    Box cell;
    bool focused = false;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!Inside(cursor, cell) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        if (!dir.Exists("window")) {
            continue;
        }
        const std::string window = std::to_string(std::stoul(dir.ReadFile("window")));
        // Without a window manager only xterm takes the focus from the
        // pointer; the others draw an unfocused cursor as an outline.
        if (!focused) {
            const std::string focus =
                on_display + " timeout 5 xdotool windowfocus --sync " + window;
            focused = std::system(focus.c_str()) == 0;
            std::this_thread::sleep_for(200ms);
            continue;
        }
        const std::string command = "cd " + dir.Path().string() + " && " + on_display +
                                    " xwd -silent -out shot.xwd -id " + window;
        if (std::system(command.c_str()) != 0) {
            continue;
        }
        picture = ReadXwd(dir.ReadFile("shot.xwd"));
        if (picture) {
            cursor = Where(*picture, kGrey);
            cell = CellOf(*picture, own.ScreenColumn(), own.ScreenRow());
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

}  // namespace
