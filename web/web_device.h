#pragma once
// The browser: the screen on the page's canvas through the VGA renderer,
// keys from the page's keyboard events, waits and the tone from the
// browser's clock and Web Audio. Blocking reads and waits suspend the
// program through Asyncify, so the page stays responsive and idle. A run
// can start by catching up with the keys of the run before, up to where one
// of its questions started: each key is handed over when the program reads
// one, every wait is over at once, and nothing is drawn or sounded until
// the program waits for a key it has not been given.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/run_loop_device.h"
#include "console/text_screen.h"
#include "render/psf_font.h"
#include "render/screen_image.h"
#include "web/question_trail.h"
#include "web/screen_announcer.h"

// The page started a fresh run while this one waited for a key or a delay:
// the run is dropped, unwinding like every other ending.
struct RunAbandoned {};

class WebDevice final : public RunLoopDevice {
public:
    explicit WebDevice(const PsfFont& font);

    // Painted at once: only the cells that differ from what the canvas
    // shows; while catching up, nothing until it has caught up.
    void Show(const TextScreen& screen) override;
    void ToneOn(unsigned hertz) override;
    void ToneOff() override;
    void Bell() override;

    // A key the page's keyboard gave, kept in the PC's 15-key buffer.
    void Type(Key key) {
        Keep(key);
        announcer_.KeyPressed(key);
    }
    std::size_t KeysWaiting() const { return Keys().Size(); }

    // A new run starts: no keys typed ahead, the next Show paints the whole
    // screen, and the screen reader hears it all as new. With catch_up, it
    // first catches up with that many of the keys the run before read.
    void Restart(std::optional<std::size_t> catch_up);
    // The run is over: the screen reader hears its last screen.
    void RunEnded();
    // How many of its keys a fresh run catches up with to wait on the last
    // question answered before `read` keys (by default all that were read).
    std::optional<std::size_t> PreviousQuestion(std::optional<std::size_t> read) const {
        return trail_.PreviousQuestion(read.value_or(KeysRead()));
    }
    // The Geek Code so far, as the screen shows it, to be read out.
    std::string CodeSoFar() const { return CodeAnnouncement(shown_); }

private:
    // The page's clock, performance.now(), ahead by the waits skipped.
    Time Now() override;
    // The page types its keys in while the program is suspended.
    void Poll() override {}
    // Suspends the program until the page has a key for it, or until the
    // deadline or a Ctrl-C; throws RunAbandoned when the page dropped the run.
    void Block(std::optional<Time> deadline) override;
    // Waiting for a key, the program has settled: the screen reader hears
    // what changed since it last did. Waiting out a delay, it may be typing
    // text out: the screen reader hears what of it is finished.
    void Announce(std::optional<Time> deadline);
    // While catching up: a wait is over at once, a key read takes the next
    // key to catch up with; false once there is none, and the screen is drawn.
    bool CatchUp(std::optional<Time> deadline);
    void CaughtUp();
    void Keep(Key key);
    std::size_t KeysRead() const { return trail_.KeptCount() - Keys().Size(); }
    void Draw(const TextScreen& screen);
    void Paint(const TextScreen& screen, int row, int first_column, int last_column);
    void PlaceCursor(const TextScreen& screen) const;

    const PsfFont& font_;
    IndexedImage image_;
    std::vector<std::uint8_t> rgba_;
    TextScreen shown_;
    bool canvas_known_ = false;
    ScreenAnnouncer announcer_;
    QuestionTrail trail_;
    bool catching_up_ = false;
    std::vector<Key> catch_up_keys_;
    std::size_t caught_up_with_ = 0;
    TextScreen caught_up_screen_;  // the last one shown while catching up
    // The waits skipped while catching up: the device's clock is ahead of
    // the page's by as much.
    Time skipped_{0};
};
