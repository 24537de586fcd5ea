#pragma once
// A device that shows the screen at the top-left of a window of its own
// size. While another key is already waiting, the screen it will change is
// not drawn: a burst of keys costs one update, drawn when the keys run out
// or before anything that takes time. A window smaller than the screen
// shows the size notice in its place until it is enlarged, and keys typed
// meanwhile are dropped (nobody saw what they would answer), all but the
// Ctrl-Break that still ends the run; every change of size draws the whole
// screen anew.

#include <string>
#include <vector>

#include "console/run_loop_device.h"
#include "console/text_screen.h"

class WindowedDevice : public RunLoopDevice {
public:
    void Show(const TextScreen& screen) final;

protected:
    using RunLoopDevice::RunLoopDevice;

    // Draws the whole screen, or what changed since the last draw.
    virtual void Draw(const TextScreen& screen) = 0;
    // Shows the notice's CP866 lines in place of the screen in a window of
    // columns x rows.
    virtual void ShowNotice(const std::vector<std::string>& lines, int columns, int rows) = 0;

    // Draws what Show put off.
    void Flush() final;
    // The window is columns x rows (at the start, after a change of size or
    // anything else that may have spoiled it): the notice or the whole
    // screen again. The device forgets what it showed before calling.
    void Resized(int columns, int rows);
    // A key the device read; typed_behind_notice says whether it was typed
    // while the notice stood.
    void Typed(Key key, bool typed_behind_notice);

    bool TooSmall() const { return too_small_; }
    // The screen shown last, if any was.
    bool HasScreen() const { return has_screen_; }
    const TextScreen& LastScreen() const { return last_screen_; }

private:
    void DrawLast();

    TextScreen last_screen_;
    bool has_screen_ = false;
    bool draw_pending_ = false;  // last_screen_ is not drawn yet
    bool too_small_ = false;
};
