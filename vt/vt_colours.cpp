#include "vt/vt_colours.h"

#include <array>

namespace {

// DOS numbers blue, green, cyan, red... where ANSI numbers red, green,
// yellow, blue...: DOS colour n is ANSI colour kAnsi[n & 7].
constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// Codes gather as "ESC [ a ; b ; c" until the closing "m".
void AppendCode(std::string& codes, int code) {
    codes += codes.empty() ? "\x1b[" : ";";
    codes += std::to_string(code);
}

void ChangeForeground(std::string& codes, Pen& pen, int foreground, int colours) {
    const bool bright = foreground >= 8;
    const int ansi = kAnsi[static_cast<std::size_t>(foreground & 7)];
    if (colours >= 16) {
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

}  // namespace

void AppendPenChange(std::string& out, Pen& pen, int foreground, int background, int colours) {
    std::string codes;
    if (foreground >= 0) {
        ChangeForeground(codes, pen, foreground, colours);
    }
    if (background != pen.background) {
        AppendCode(codes, 40 + kAnsi[static_cast<std::size_t>(background & 7)]);
        pen.background = background;
    }
    if (!codes.empty()) {
        out += codes;
        out += 'm';
    }
}

void AppendPenReset(std::string& out, Pen& pen) {
    out += "\x1b[0;37;40m";
    pen = Pen{7, 0, false};
}
