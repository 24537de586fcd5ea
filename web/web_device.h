#pragma once
// The browser: the screen on the page's canvas through the VGA renderer,
// keys from the page's keyboard events, waits and the tone from the
// browser's clock and Web Audio. Blocking reads and waits suspend the
// program through Asyncify, so the page stays responsive and idle.

#include <cstdint>
#include <vector>

#include "console/device.h"
#include "console/key_buffer.h"
#include "console/text_screen.h"
#include "render/psf_font.h"
#include "render/screen_image.h"

// The page started a fresh run while this one waited for a key or a delay:
// the run is dropped, unwinding like every other ending.
struct RunAbandoned {};

class WebDevice final : public Device {
public:
    explicit WebDevice(const PsfFont& font);

    // Only the cells that differ from what the canvas shows are painted.
    void Show(const TextScreen& screen) override;
    Key ReadKey() override;
    // A Ctrl-C typed during the wait ends it at once with BreakRequested.
    void WaitMs(unsigned milliseconds) override;
    void ToneOn(unsigned hertz) override;
    void ToneOff() override;
    void Bell() override;
    Date Today() override;

    // A key the page's keyboard gave, kept in the PC's 15-key buffer.
    void Type(Key key) { keys_.Push(key); }
    std::size_t KeysWaiting() const { return keys_.Size(); }

    // A new run starts: no keys typed ahead, and the next Show paints the
    // whole screen.
    void Restart() {
        keys_ = KeyBuffer();
        canvas_known_ = false;
    }

private:
    void Paint(const TextScreen& screen, int row, int first_column, int last_column);
    void PlaceCursor(const TextScreen& screen) const;

    const PsfFont& font_;
    KeyBuffer keys_;
    IndexedImage image_;
    std::vector<std::uint8_t> rgba_;
    TextScreen shown_;
    bool canvas_known_ = false;
    double wait_deadline_ms_ = 0;
};
