/*
 * Decides when a stored screen reaches the window: Show keeps it and draws it or leaves it to
 * Flush, while Resized switches between the screen and the size notice.
 */
#include "console/windowed_device.h"

#include "console/key_codes.h"
#include "console/size_notice.h"

void WindowedDevice::Show(const TextScreen& screen) {
    Poll();
    last_screen_ = screen;
    has_screen_ = true;
    if (!too_small_) {
        // Set before the key check, so that a screen held back by waiting keys is still there for
        // a later Flush.
        draw_pending_ = true;
        if (Keys().Empty()) {
            Flush();
        }
    }
}

void WindowedDevice::Flush() {
    if (draw_pending_) {
        DrawLast();
    }
}

void WindowedDevice::Resized(int columns, int rows) {
    too_small_ = columns < TextScreen::kColumns || rows < TextScreen::kRows;
    if (too_small_) {
        draw_pending_ = false;  // drawn when the window is large enough again
        ShowNotice(SizeNoticeLines(columns, rows), columns, rows);
    } else if (has_screen_) {
        DrawLast();
    }
}

void WindowedDevice::Typed(Key key, bool typed_behind_notice) {
    if (!typed_behind_notice || key.code == keys::kCtrlBreak) {
        Keys().Push(key);
    }
}

void WindowedDevice::DrawLast() {
    draw_pending_ = false;
    Draw(last_screen_);
}
