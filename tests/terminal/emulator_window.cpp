/*
 * Starts a virtual X server, runs a terminal emulator on it with the program inside, and turns xwd
 * dumps of the emulator's window into pixels that can be searched by colour. The display name
 * comes back through a pipe and the window id through a file in the run's folder; both are needed
 * before a picture can be taken. Picture() is meant to be polled, since it gives nothing until the
 * window exists and has been focused by an earlier call. The box functions then relate pixel
 * positions to text cells.
 */
#include "emulator_window.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace std::chrono_literals;

std::string MissingTools(const std::string& emulator) {
    for (const std::string& tool :
         {std::string("Xvfb"), emulator, std::string("xwd"), std::string("xdotool")}) {
        if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0) {
            return tool + " is not installed; the " + emulator + " picture needs Xvfb, " +
                   emulator + ", xwd and xdotool (scripts/install-deps test)";
        }
    }
    return {};
}

Child::Child(const std::vector<std::string>& argv, const std::string& dir) {
    pid_ = fork();
    if (pid_ == 0) {
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        // execvp finds the end of the arguments by this null pointer.
        args.push_back(nullptr);
        if (chdir(dir.c_str()) == 0) {
            execvp(args[0], args.data());
        }
        // Reached when chdir or execvp fails. _exit skips the exit handlers and stdio buffers
        // copied from the parent, which exit() would run and flush a second time.
        _exit(127);
    }
}

Child::~Child() {
    // After a failed fork pid_ is -1, and kill(-1, ...) would signal every process this user may
    // signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

VirtualDisplay::VirtualDisplay(const std::string& dir) {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]),
                                             "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                    dir);
    // Must follow the fork, which hands the server its copy. With this copy left open, the read
    // below would never see end of file if the server died without writing.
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

namespace {

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Without the unsigned cast a byte of 0x80 or more could sign-extend and overwrite the
        // higher bits.
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

}  // namespace

std::optional<WindowPicture> ReadXwd(const std::string& bytes) {
    // Fields 0 to 24 of four bytes each are read below, so 100 bytes are the least that holds
    // them.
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
    // The pixels follow the header, whose size includes the window's name, and a colour map of 12
    // bytes an entry: header 107 with 256 entries gives 107 + 3072 = 3179.
    const std::size_t start = header + field(19) * 12;
    if (!zpixmap || field(11) != 32 || field(14) != 0xFF0000 ||
        bytes.size() < start + bytes_per_line * static_cast<std::size_t>(picture.height)) {
        return std::nullopt;
    }
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Rows are bytes_per_line apart, which may be more than width * 4 when they are
            // padded.
            const std::size_t at = start + static_cast<std::size_t>(y) * bytes_per_line +
                                   static_cast<std::size_t>(x) * 4;
            std::uint32_t value = 0;
            for (int i = 0; i < 4; ++i) {
                // Puts the most significant byte first in either order: 33 22 11 00 stored LSB
                // first becomes 0x00112233.
                const auto byte = static_cast<unsigned char>(
                    bytes[at + static_cast<std::size_t>(lsb_first ? 3 - i : i)]);
                value = value << 8 | byte;
            }
            picture.pixels.push_back(value & 0xFFFFFF);
        }
    }
    return picture;
}

Box Where(const WindowPicture& picture, std::uint32_t colour) {
    Box box;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) == colour) {
                // An empty box's extreme edges let the first match set all four. Matches at (3,5)
                // and (7,2) give {3, 2, 7, 5}, edges included.
                box = Box{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                          std::max(box.bottom, y)};
            }
        }
    }
    return box;
}

bool Inside(const Box& inner, const Box& outer) {
    // An empty box would pass the four comparisons through its extreme defaults, so it is refused
    // first.
    return !inner.Empty() && inner.left >= outer.left && inner.right <= outer.right &&
           inner.top >= outer.top && inner.bottom <= outer.bottom;
}

Box CellOf(const WindowPicture& picture, int column, int row, int inner_border) {
    constexpr int kColumns = 80;
    constexpr int kRows = 25;
    // Columns and rows count from 1. For a 484x329 window with border 1 and inner_border 2, cells
    // are 6x13 and edge is 3, so column 2, row 1 is {9, 3, 14, 15}.
    const int edge = picture.border + inner_border;
    const int width = (picture.window_width - 2 * inner_border) / kColumns;
    const int height = (picture.window_height - 2 * inner_border) / kRows;
    const int left = edge + (column - 1) * width;
    const int top = edge + (row - 1) * height;
    return Box{left, top, left + width - 1, top + height - 1};
}

EmulatorWindow::EmulatorWindow(const TempDir& dir, const std::vector<std::string>& emulator,
                               const std::vector<std::string>& variables)
    : dir_(dir), display_(dir.Path().string()) {
    if (display_.Name().empty()) {
        return;
    }
    std::vector<std::string> command = {
        "env", "-u", "COLORTERM", "-u", "MLTERM", "DISPLAY=" + display_.Name(), "LANG=C.UTF-8"};
    command.insert(command.end(), emulator.begin(), emulator.end());
    command.insert(command.end(), {"-e", "env"});
    command.insert(command.end(), variables.begin(), variables.end());
    // The rename makes `window` appear only once its id is complete, as Picture() takes its
    // existence for readiness. The binary is the shell's $0, and exec puts it in the shell's
    // place.
    command.insert(
        command.end(),
        {"sh", "-c", "echo $WINDOWID > window.new && mv window.new window; exec \"$0\" -s -h",
         PUNDARVELL_BINARY});
    terminal_.emplace(command, dir.Path().string());
}

std::optional<WindowPicture> EmulatorWindow::Picture() {
    if (!dir_.Exists("window")) {
        return std::nullopt;
    }
    const std::string on_display = "DISPLAY=" + display_.Name();
    const std::string window = std::to_string(std::stoul(dir_.ReadFile("window")));
    // The call that sets the focus returns no picture even on success, leaving the emulator time
    // to redraw; a failed attempt is repeated on the next call.
    if (!focused_) {
        const std::string focus = on_display + " timeout 5 xdotool windowfocus --sync " + window;
        focused_ = std::system(focus.c_str()) == 0;
        std::this_thread::sleep_for(200ms);
        return std::nullopt;
    }
    const std::string command = "cd " + dir_.Path().string() + " && " + on_display +
                                " xwd -silent -out shot.xwd -id " + window;
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    return ReadXwd(dir_.ReadFile("shot.xwd"));
}

bool EmulatorWindow::Key(const std::string& keysym) const {
    // No window is named, so the key goes wherever the focus is: Picture() must have set it first.
    const std::string command =
        "DISPLAY=" + display_.Name() + " timeout 5 xdotool key --clearmodifiers " + keysym;
    return std::system(command.c_str()) == 0;
}
