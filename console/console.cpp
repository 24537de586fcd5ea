/*
 * Joins a text screen in memory to a device. Writes change the screen, with bells passed to the
 * device at once, and Show hands the screen over; GetKey and WaitMs call it before they block, so
 * the user sees the current state. ReadLine builds its editing on GetKey and Write.
 */
#include "console/console.h"

#include "console/endings.h"
#include "console/key_codes.h"
#include "console/numbers.h"

using namespace keys;

void Console::Write(std::string_view cp866_text) {
    for (int bells = screen_.Write(cp866_text); bells > 0; --bells) {
        device_.Bell();
    }
}

void Console::WriteNumber(long value) {
    Write(ToText(value));
}

void Console::WriteLine(std::string_view cp866_text) {
    Write(cp866_text);
    Write("\r\n");
}

std::uint8_t Console::GetKey() {
    // The second half of an extended key comes from here, without another device read.
    if (pending_scan_ >= 0) {
        const auto scan = static_cast<std::uint8_t>(pending_scan_);
        pending_scan_ = -1;
        return scan;
    }
    Show();
    const Key key = device_.ReadKey();
    if (key.code == kCtrlBreak) {
        throw BreakRequested{};
    }
    if (key.code == 0) {
        pending_scan_ = key.scan;
    }
    return key.code;
}

void Console::WaitMs(unsigned milliseconds) {
    Show();
    device_.WaitMs(milliseconds);
}

// Takes back the last echoed character, also across a wrap to the row above.
void Console::EraseLastEcho() {
    if (screen_.CursorColumn() > 1) {
        Write("\b \b");
        return;
    }
    // At column 1 the character ends the row above: in a window 80 wide, from row 5 the blank goes
    // to column 80 of row 4. Writing it moves the cursor on, hence the second move.
    const int width = screen_.Window().Width();
    const int row = screen_.CursorRow() - 1;
    screen_.MoveCursor(width, row);
    Write(" ");
    screen_.MoveCursor(width, row);
}

DosString<255> Console::ReadLine() {
    DosString<255> line;
    const auto append = [&](char c) {
        // A character past the limit is neither stored nor echoed, so each erase matches one
        // stored character.
        if (line.Length() < kLineInputMax) {
            line.Append(c);
            Write(c);
        }
    };
    for (;;) {
        const std::uint8_t key = GetKey();
        if (key == 0) {
            GetKey();  // the scan code of an extended key: ignored here
        } else if (key == kEnter) {
            break;
        } else if (key == kBackspace || key == kCtrlS) {
            if (!line.Empty()) {
                line.RemoveLast();
                EraseLastEcho();
            }
        } else if (key == kEsc || key == kCtrlA) {
            for (; !line.Empty(); line.RemoveLast()) {
                EraseLastEcho();
            }
        } else if (key == kCtrlD || key == kCtrlF) {
            // Recall from the previous line: one character, or all the rest.
            do {
                // With "abcd" as the previous line and "ab" typed, Ctrl-D adds "c" and Ctrl-F adds
                // "cd".
                if (line.Length() >= previous_line_.Length()) {
                    break;
                }
                append(previous_line_.At(line.Length() + 1));
            } while (key == kCtrlF && line.Length() < kLineInputMax);
        } else if (key >= ' ') {
            append(static_cast<char>(key));
        }
    }
    // An empty line is kept too, and leaves nothing to recall next time.
    previous_line_ = line;
    WriteLine();
    return line;
}
