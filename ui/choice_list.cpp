#include "ui/choice_list.h"

#include <array>

#include "console/colours.h"
#include "console/endings.h"
#include "console/key_codes.h"
#include "console/numbers.h"
#include "ui/screen.h"

namespace {

using keys::kEnter;
using keys::kEsc;
using keys::kSpace;
constexpr char kTickMark = '\xFE';  // "■" in code page 866
constexpr int kMarkerColour = colour::kCyan;
constexpr int kValueTickColour = colour::kLightRed;
constexpr int kModifierTickColour = colour::kLightBlue;
// A category list with this many values is the multi-value step: its
// modifier lines take no tick at all.
constexpr std::uint8_t kModifierlessCount = 6;

// One call's state. Lines are numbered from 1; the flags cover every line
// number an 8-bit length can reach, so no key can index past them.
class ListState {
public:
    ListState(Console& console, std::uint8_t count, std::uint8_t limit, ListMode mode)
        : console_(console),
          count_(count),
          limit_(limit),
          category_(mode == ListMode::kCategory),
          length_(static_cast<std::uint8_t>(count + 8)),
          cursor_(FirstLine()),
          previous_(cursor_) {}

    void Start() {
        console_.SetWindow(1, 2, 3, length_ + 1);
        console_.SetForeground(kMarkerColour);
        HideCursor(console_);
        console_.MoveCursor(1, cursor_);
        console_.Write('>');
    }

    // Handles one key; returns false once the key was Enter.
    bool HandleKey(std::uint8_t key) {
        if (key == kEsc) {
            End();
        }
        Move(key);
        DrawMarker();
        if (key == kSpace) {
            Toggle();
        }
        console_.SetForeground(kMarkerColour);
        return key != kEnter;
    }

    DosString<255> Answer() const {
        DosString<255> answer;
        for (int line = 1; line <= length_; ++line) {
            if (!ticked_[line]) {
                continue;
            }
            if (!category_) {
                answer.Append(ToText(line));
                answer.Append(' ');
            } else if (line <= count_) {
                answer.Append(ToText(line));
            } else {
                if (answer.Empty()) {
                    answer.Append('0');
                }
                answer.Append(ToText(line - count_ - 1));
            }
        }
        if (!category_) {
            answer.Append(' ');
        }
        return answer;
    }

private:
    [[noreturn]] void End() {
        if (category_) {
            Leave(console_, LeaveClear::kClearScreen);
        }
        EndProgram(0);
    }

    // The scan codes of Down/Right and Up/Left, which typed capitals match too.
    static int Step(std::uint8_t key) {
        if (key == scan::kDown || key == scan::kRight) {
            return 1;
        }
        if (key == scan::kUp || key == scan::kLeft) {
            return -1;
        }
        return 0;
    }

    void Move(std::uint8_t key) {
        const int step = Step(key);
        if (step == 0) {
            return;
        }
        cursor_ = Wrapped(cursor_ + step);
        // The heading over the modifiers is passed over in the direction of
        // travel. Only with no value lines does that step leave the list
        // (Up from the first modifier onto line 0); wrapping once more then
        // lands on the last modifier, so the cursor never rests on the
        // heading or outside the list.
        if (category_ && cursor_ == HeaderLine()) {
            cursor_ = Wrapped(cursor_ + step);
        }
    }

    int Wrapped(int line) const {
        if (line > length_) {
            return 1;
        }
        if (line < 1) {
            return length_;
        }
        return line;
    }

    int HeaderLine() const { return count_ + 1; }

    // Line 1, unless a category list without values has its heading there:
    // the cursor then starts on the first modifier.
    int FirstLine() const { return category_ && HeaderLine() == 1 ? 2 : 1; }

    void DrawMarker() {
        console_.SetForeground(kMarkerColour);
        console_.MoveCursor(1, previous_);
        console_.Write(' ');
        console_.MoveCursor(1, cursor_);
        console_.Write('>');
        previous_ = cursor_;
    }

    void Toggle() {
        const bool modifier = category_ && cursor_ > count_;
        if (modifier && count_ == kModifierlessCount) {
            return;
        }
        std::uint8_t& ticks = modifier ? modifier_ticks_ : value_ticks_;
        const std::uint8_t allowed = modifier ? 1 : limit_;
        if (ticked_[cursor_]) {
            --ticks;
            ticked_[cursor_] = false;
            DrawTick(' ', kMarkerColour);
        } else if (ticks < allowed) {
            ++ticks;
            ticked_[cursor_] = true;
            DrawTick(kTickMark, modifier ? kModifierTickColour : kValueTickColour);
        } else {
            Beep(console_);
        }
    }

    void DrawTick(char mark, int colour) {
        console_.SetForeground(colour);
        console_.MoveCursor(2, cursor_);
        console_.Write(mark);
    }

    Console& console_;
    const std::uint8_t count_;
    const std::uint8_t limit_;
    const bool category_;
    const std::uint8_t length_;
    std::array<bool, 256> ticked_{};
    std::uint8_t value_ticks_ = 0;
    std::uint8_t modifier_ticks_ = 0;
    int cursor_;
    int previous_;
};

}  // namespace

DosString<255> ChoiceList(Console& console, std::uint8_t count, std::uint8_t limit, ListMode mode) {
    ListState list(console, count, limit, mode);
    list.Start();
    while (list.HandleKey(console.GetKey())) {
    }
    RestoreCursor(console);
    return list.Answer();
}
