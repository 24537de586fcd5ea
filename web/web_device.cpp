#include "web/web_device.h"

#include <emscripten.h>

#include <ctime>

#include "console/endings.h"
#include "console/key_codes.h"
#include "render/vga_palette.h"
#include "web/screen_mirror.h"

// The page's side (web/page.js) of each device operation.
// clang-format off
EM_JS(void, PageDraw, (const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h), {
    PundarvellPage.draw(rgba, width, height, x, y, w, h);
});
EM_JS(void, PageCursor, (int x, int y, int w, int h, int red, int green, int blue, int visible), {
    PundarvellPage.cursor(x, y, w, h, "rgb(" + red + "," + green + "," + blue + ")", visible !== 0);
});
EM_JS(void, PageMirror, (const char* utf8_text), {
    PundarvellPage.mirror(UTF8ToString(utf8_text));
});
EM_ASYNC_JS(int, PageAwaitKey, (), {
    return await PundarvellPage.awaitKey();
});
EM_ASYNC_JS(int, PageWaitUntil, (double deadline_ms), {
    return await PundarvellPage.waitUntil(deadline_ms);
});
EM_JS(double, PageNow, (), {
    return performance.now();
});
EM_JS(void, PageToneOn, (int hertz), {
    PundarvellPage.toneOn(hertz);
});
EM_JS(void, PageToneOff, (), {
    PundarvellPage.toneOff();
});
EM_JS(void, PageBell, (), {
    PundarvellPage.bell();
});
// clang-format on

namespace {

// The page's answer to PageAwaitKey and PageWaitUntil when it dropped the run.
constexpr int kAbandoned = -1;

// A wait that follows the one before at once counts from that one's
// deadline, so that an animation takes the sum of its delays, not that plus
// every timer's lateness. Browser timers are late by more than the
// terminal's: chained ones are held to at least 4 ms, and a busy page's
// run later still.
constexpr double kBackToBackMs = 25;

}  // namespace

WebDevice::WebDevice(const PsfFont& font)
    : font_(font), image_(BlankScreenImage(font)), rgba_(image_.pixels.size() * 4, 0xFF) {}

void WebDevice::Paint(const TextScreen& screen, int row, int first_column, int last_column) {
    for (int column = first_column; column <= last_column; ++column) {
        PaintCell(image_, screen, font_, column, row);
    }
    const PixelRect first = CellRect(font_, first_column, row);
    const PixelRect last = CellRect(font_, last_column, row);
    const int width = last.x + last.width - first.x;
    for (int y = first.y; y < first.y + first.height; ++y) {
        for (int x = first.x; x < first.x + width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * image_.width + x);
            const Rgb& colour = kVgaPalette[image_.pixels[at]];
            rgba_[at * 4] = colour.red;
            rgba_[at * 4 + 1] = colour.green;
            rgba_[at * 4 + 2] = colour.blue;
        }
    }
    PageDraw(rgba_.data(), image_.width, image_.height, first.x, first.y, width, first.height);
}

void WebDevice::PlaceCursor(const TextScreen& screen) const {
    const PixelRect rect = CursorRect(screen, font_);
    const Rgb& colour =
        kVgaPalette[screen.At(screen.ScreenColumn(), screen.ScreenRow()).Foreground()];
    PageCursor(rect.x, rect.y, rect.width, rect.height, colour.red, colour.green, colour.blue,
               screen.Shape().hidden ? 0 : 1);
}

void WebDevice::Show(const TextScreen& screen) {
    bool changed = false;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        int first = 0;
        int last = 0;
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            if (!canvas_known_ || screen.At(column, row) != shown_.At(column, row)) {
                first = first == 0 ? column : first;
                last = column;
            }
        }
        if (first != 0) {
            Paint(screen, row, first, last);
            changed = true;
        }
    }
    PlaceCursor(screen);
    if (changed) {
        PageMirror(MirrorText(screen).c_str());
    }
    shown_ = screen;
    canvas_known_ = true;
}

Key WebDevice::ReadKey() {
    while (keys_.Empty()) {
        if (PageAwaitKey() == kAbandoned) {
            throw RunAbandoned{};
        }
    }
    return keys_.Pop();
}

void WebDevice::WaitMs(unsigned milliseconds) {
    const double now = PageNow();
    const double start = now - wait_deadline_ms_ < kBackToBackMs ? wait_deadline_ms_ : now;
    wait_deadline_ms_ = start + milliseconds;
    // The page ends the wait early when a Ctrl-C is typed.
    if (!keys_.Holds(keys::kCtrlBreak) && PageWaitUntil(wait_deadline_ms_) == kAbandoned) {
        throw RunAbandoned{};
    }
    if (keys_.Holds(keys::kCtrlBreak)) {
        throw BreakRequested{};
    }
}

void WebDevice::ToneOn(unsigned hertz) {
    PageToneOn(static_cast<int>(hertz));
}

void WebDevice::ToneOff() {
    PageToneOff();
}

void WebDevice::Bell() {
    PageBell();
}

Date WebDevice::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
