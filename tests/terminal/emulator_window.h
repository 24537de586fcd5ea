#pragma once
// A real terminal emulator running the program on a virtual X server of its
// own, and pictures of its window as xwd takes them, read back as pixels.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

// Empty when Xvfb, xwd, xdotool and the emulator are installed; else which
// is missing.
std::string MissingTools(const std::string& emulator);

// A child process, ended (SIGTERM) and reaped when the object goes.
class Child {
public:
    // Runs argv[0] from PATH in `dir`, with the descriptors of this process.
    Child(const std::vector<std::string>& argv, const std::string& dir);
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();

private:
    pid_t pid_ = -1;
};

// An X server of its own on a free display, which it names through a pipe.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& dir);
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

std::optional<WindowPicture> ReadXwd(const std::string& bytes);

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

// Where the picture has the colour.
Box Where(const WindowPicture& picture, std::uint32_t colour);
bool Inside(const Box& inner, const Box& outer);

// The pixels of one cell of the window's 80x25, from the top-left corner,
// for a window with `inner_border` pixels between its edge and the text.
Box CellOf(const WindowPicture& picture, int column, int row, int inner_border);

// An emulator's command for an 80x25 window (before its -e), started on its
// own display in `dir`, running the program with -s -h and `variables`
// (NAME=value) as a terminal sets them for its programs (xterm drops a
// COLORTERM of its own environment).
class EmulatorWindow {
public:
    EmulatorWindow(const TempDir& dir, const std::vector<std::string>& emulator,
                   const std::vector<std::string>& variables = {});
    // Empty when the X server did not start.
    const std::string& Display() const { return display_.Name(); }
    // Once the window is there and has the focus (xterm takes it from the
    // pointer; without a window manager the others draw an unfocused
    // cursor as an outline), its picture; none while it is not.
    std::optional<WindowPicture> Picture();
    // Types an X key (a keysym name such as Return) into the focused window.
    bool Key(const std::string& keysym) const;

private:
    const TempDir& dir_;
    VirtualDisplay display_;
    std::optional<Child> terminal_;
    bool focused_ = false;
};
