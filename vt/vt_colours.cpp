#include "vt/vt_colours.h"

#include <array>

#include "console/vga_palette.h"

namespace {

// DOS numbers blue, green, cyan, red... where ANSI numbers red, green,
// yellow, blue...: DOS colour n is ANSI colour kAnsi[n & 7].
constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// Codes gather as "ESC [ a ; b ; c" until the closing "m".
void AppendCode(std::string& codes, int code) {
    codes += codes.empty() ? "\x1b[" : ";";
    codes += std::to_string(code);
}

// 38 (foreground) or 48 (background), 2, and the colour's red, green and
// blue; semicolons, which every terminal of direct colour reads, where the
// colons of the standard are still unknown to some.
void AppendDirect(std::string& codes, int selector, int colour) {
    const Rgb& rgb = kVgaPalette[static_cast<std::size_t>(colour)];
    for (const int code : {selector, 2, int{rgb.red}, int{rgb.green}, int{rgb.blue}}) {
        AppendCode(codes, code);
    }
}

void ChangeForeground(std::string& codes, Pen& pen, int foreground, int colours) {
    const bool bright = foreground >= 8;
    const int ansi = kAnsi[static_cast<std::size_t>(foreground & 7)];
    if (colours >= kDirectColours) {
        if (foreground != pen.foreground) {
            AppendDirect(codes, 38, foreground);
        }
    } else if (colours >= 16) {
        if (foreground != pen.foreground) {
            AppendCode(codes, (bright ? 90 : 30) + ansi);
        }
    } else {
        if (bright != pen.bold) {
            AppendCode(codes, bright ? 1 : 22);
            pen.bold = bright;
        }
        if (pen.foreground < 0 || (foreground & 7) != (pen.foreground & 7)) {
            AppendCode(codes, 30 + ansi);
        }
    }
    pen.foreground = foreground;
}

void ChangeBackground(std::string& codes, Pen& pen, int background, int colours) {
    if (background == pen.background) {
        return;
    }
    if (colours >= kDirectColours) {
        AppendDirect(codes, 48, background & 7);
    } else {
        AppendCode(codes, 40 + kAnsi[static_cast<std::size_t>(background & 7)]);
    }
    pen.background = background;
}

}  // namespace

void AppendPenChange(std::string& out, Pen& pen, int foreground, int background, int colours) {
    std::string codes;
    if (foreground >= 0) {
        ChangeForeground(codes, pen, foreground, colours);
    }
    ChangeBackground(codes, pen, background, colours);
    if (!codes.empty()) {
        out += codes;
        out += 'm';
    }
}

void AppendPenReset(std::string& out, Pen& pen, int colours) {
    std::string codes = "\x1b[0";
    pen = Pen{};
    ChangeForeground(codes, pen, 7, colours);
    ChangeBackground(codes, pen, 0, colours);
    out += codes;
    out += 'm';
}
