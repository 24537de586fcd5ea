/*
 * Drives the page for the running program: a shown screen is compared with the one on the canvas
 * and its changed cells painted, and a blocking wait first gives the screen reader its
 * announcement, then suspends until the page returns an outcome. While a new run catches up, Show
 * only remembers the latest screen, and Block hands over stored keys or moves the clock ahead. The
 * first wait for a key with none left draws the remembered screen and becomes an ordinary wait.
 */
#include "web/web_device.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>

#include "console/vga_palette.h"
#include "web/page_protocol.h"
#include "web/screen_mirror.h"

// The page's side (PundarvellPage, web/page/main.js) of each device operation.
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
EM_JS(void, PageAnnounce, (const char* utf8_text), {
    PundarvellPage.announce(UTF8ToString(utf8_text));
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

// Browser timers are late by more than the terminal's: chained ones are
// held to at least 4 ms, and a busy page's run later still.
constexpr std::chrono::milliseconds kSlack{25};

using PageMs = std::chrono::duration<double, std::milli>;

}  // namespace

// The alpha bytes get their 0xFF here; Paint writes only the other three of each four, so the
// picture stays opaque.
WebDevice::WebDevice(const PsfFont& font)
    : RunLoopDevice(kSlack),
      font_(font),
      image_(BlankScreenImage(font)),
      rgba_(image_.pixels.size() * 4, 0xFF) {}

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

// The keys to repeat are taken from trail_ before it is emptied; afterwards there would be none.
// skipped_ is left alone, since clearing it would set the clock back.
void WebDevice::Restart(std::optional<std::size_t> catch_up) {
    catching_up_ = catch_up.has_value();
    catch_up_keys_ = trail_.FirstKeys(catch_up.value_or(0));
    caught_up_with_ = 0;
    trail_ = QuestionTrail();
    Keys() = KeyBuffer();
    canvas_known_ = false;
    announcer_ = ScreenAnnouncer();
}

void WebDevice::RunEnded() {
    // A run can end while still catching up. Its last screen is drawn first, because Announce
    // reads shown_, not the remembered screen.
    if (catching_up_) {
        CaughtUp();
    }
    trail_.Ended(KeysRead());
    Announce(std::nullopt);
}

void WebDevice::Keep(Key key) {
    const std::size_t waiting = Keys().Size();
    Keys().Push(key);
    // A full buffer does not grow, so with 15 keys waiting a 16th is left out of trail_. Recording
    // it would make KeysRead, kept minus waiting, count a key the program never got.
    if (Keys().Size() > waiting) {
        trail_.Kept(key);
    }
}

void WebDevice::Show(const TextScreen& screen) {
    trail_.Shown(KeysRead(), screen);
    if (catching_up_) {
        caught_up_screen_ = screen;
    } else {
        Draw(screen);
    }
}

void WebDevice::Draw(const TextScreen& screen) {
    bool changed = false;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        int first = 0;
        int last = 0;
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            // With the canvas unknown, every cell counts as changed. Otherwise a row is painted
            // from its first changed cell to its last, those between included: changes in columns
            // 5 and 9 paint 5 to 9.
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

WebDevice::Time WebDevice::Now() {
    return std::chrono::duration_cast<Time>(PageMs(PageNow())) + skipped_;
}

void WebDevice::Announce(std::optional<Time> deadline) {
    if (!deadline) {
        PageAnnounce(announcer_.Settle(shown_).c_str());
    } else if (const std::string typed = announcer_.Typing(shown_); !typed.empty()) {
        PageAnnounce(typed.c_str());
    }
}

bool WebDevice::CatchUp(std::optional<Time> deadline) {
    if (deadline) {
        // The clock jumps to the deadline: at 1000 ms with a deadline of 1500, skipped_ grows by
        // 500. A deadline already past adds 0, so the clock is not set back.
        skipped_ += std::max(Time{0}, *deadline - Now());
        return true;
    }
    if (caught_up_with_ < catch_up_keys_.size()) {
        // Keep rather than Type, so that the announcer is not told of a repeated key as if the
        // user had pressed it.
        Keep(catch_up_keys_[caught_up_with_++]);
        return true;
    }
    CaughtUp();
    return false;
}

void WebDevice::CaughtUp() {
    catching_up_ = false;
    catch_up_keys_.clear();
    Draw(caught_up_screen_);
}

void WebDevice::Block(std::optional<Time> deadline) {
    if (catching_up_ && CatchUp(deadline)) {
        return;
    }
    Announce(deadline);
    // The deadline counts the skipped waits and the page's clock does not, so they come off: 1500
    // ms with 500 skipped is 1000 for the page.
    const int outcome =
        deadline ? PageWaitUntil(PageMs(*deadline - skipped_).count()) : PageAwaitKey();
    if (outcome == page_protocol::kRunAbandoned) {
        throw RunAbandoned{};
    }
}

void WebDevice::ToneOn(unsigned hertz) {
    if (!catching_up_) {
        announcer_.ToneSounded();
        PageToneOn(static_cast<int>(hertz));
    }
}

void WebDevice::ToneOff() {
    if (!catching_up_) {
        PageToneOff();
    }
}

void WebDevice::Bell() {
    if (!catching_up_) {
        PageBell();
    }
}
