#pragma once
// The scripted device, keeping a copy of every screen shown: what a run
// showed only for a moment (a message a pause clears again) stays there to
// be looked at, and a run's whole course can be replayed.

#include <vector>

#include "console/scripted_device.h"

class RecordingDevice final : public Device {
public:
    explicit RecordingDevice(const KeyScript& keys) : inner_(keys) {}

    void Show(const TextScreen& screen) override {
        inner_.Show(screen);
        shown_.push_back(screen);
    }
    Key ReadKey() override { return inner_.ReadKey(); }
    void WaitMs(unsigned milliseconds) override { inner_.WaitMs(milliseconds); }
    void ToneOn(unsigned hertz) override { inner_.ToneOn(hertz); }
    void ToneOff() override { inner_.ToneOff(); }
    void Bell() override { inner_.Bell(); }
    Date Today() override { return inner_.Today(); }

    const std::vector<TextScreen>& Shown() const { return shown_; }
    std::size_t KeysLeft() const { return inner_.KeysLeft(); }

private:
    ScriptedDevice inner_;
    std::vector<TextScreen> shown_;
};
