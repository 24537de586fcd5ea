// The bench scene drawn through our own Console and TerminalDevice, step for
// step as the peers in peers/ draw it, so that the bytes each sends to the
// terminal can be set side by side:
//   a 20-line list with the marker ">" on its first line; a key; a line of
//   52 Cyrillic characters typed at row 23 from column 10, each character
//   light cyan, a wait, then cyan, a wait; then the marker one line down per
//   key until ESC.
// Usage: device_scene [step_ms], 80 ms per step unless given (bytes do not
// depend on it, so the bench runs it shorter).

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "console/colours.h"
#include "console/console.h"
#include "console/cp866.h"
#include "console/endings.h"
#include "terminal/terminal_device.h"

namespace {

constexpr int kListLines = 20;
constexpr int kListTop = 2;      // screen row of list line 1
constexpr int kLineColumn = 10;  // screen column of the typed line's first character
constexpr int kLineRow = 23;
constexpr std::uint8_t kEscape = 27;
constexpr std::string_view kTypedLine =
    "Съешь же этих мягких французских булок, да выпей чаю"_cp866;

unsigned StepMs(int argc, char** argv) {
    unsigned step_ms = 80;
    if (argc > 1) {
        std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), step_ms);
    }
    return step_ms;
}

void DrawList(Console& console) {
    console.SetForeground(colour::kCyan);
    for (int line = 1; line <= kListLines; ++line) {
        console.MoveCursor(3, kListTop + line - 1);
        console.Write("Строка списка номер "_cp866);
        console.WriteNumber(line);
    }
    console.MoveCursor(1, kListTop);
    console.Write('>');
}

void TypeLine(Console& console, unsigned step_ms) {
    for (std::size_t i = 0; i < kTypedLine.size(); ++i) {
        for (const int foreground : {colour::kLightCyan, colour::kCyan}) {
            console.MoveCursor(kLineColumn + static_cast<int>(i), kLineRow);
            console.SetForeground(foreground);
            console.Write(kTypedLine[i]);
            console.WaitMs(step_ms);
        }
    }
}

// An extended key (0 and its scan code) counts as one key.
bool NextKeyIsEscape(Console& console) {
    const std::uint8_t key = console.GetKey();
    if (key == 0) {
        console.GetKey();
    }
    return key == kEscape;
}

// One line down per key, from the last line back to the first.
void MoveMarker(Console& console) {
    console.SetForeground(colour::kCyan);
    for (int line = 1; !NextKeyIsEscape(console);) {
        console.MoveCursor(1, kListTop + line - 1);
        console.Write(' ');
        line = line % kListLines + 1;
        console.MoveCursor(1, kListTop + line - 1);
        console.Write('>');
    }
}

void RunScene(Console& console, unsigned step_ms) {
    console.ResetScreen();
    DrawList(console);
    NextKeyIsEscape(console);
    TypeLine(console, step_ms);
    MoveMarker(console);
    console.Show();
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    try {
        TerminalDevice device;
        Console console(device);
        RunScene(console, StepMs(argc, argv));
        return 0;
    } catch (const NotATerminal& refusal) {
        std::fprintf(stderr, "device_scene: %s\n", refusal.what());
        return 1;
    } catch (const BreakRequested&) {
        return 255;
    } catch (const TerminatedBySignal& ending) {
        return 128 + ending.signal_number;
    }
}
