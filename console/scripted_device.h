#pragma once
// The device for tests: keys from a script, a virtual clock that advances on
// every wait, a log of tones, a fixed date and the last screen shown.

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "console/text_screen.h"

// Thrown when the program wants a key after the script has run out, so that
// a test reports "wanted more keys" instead of hanging.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the program wanted more keys than the script gives") {}
};

// Builds a key script: KeyScript().Type("Вася").Enter().Down(3).Space().Esc().
class KeyScript {
public:
    // UTF-8 text typed key by key as CP866 characters; controls as themselves.
    KeyScript& Type(std::string_view utf8_text);
    KeyScript& Char(std::uint8_t code);
    KeyScript& Extended(std::uint8_t scan);
    KeyScript& Enter(int times = 1);
    KeyScript& Esc();
    KeyScript& Space(int times = 1);
    KeyScript& Backspace(int times = 1);
    KeyScript& CtrlC();
    KeyScript& Up(int times = 1);
    KeyScript& Down(int times = 1);
    KeyScript& Left(int times = 1);
    KeyScript& Right(int times = 1);
    KeyScript& Then(const KeyScript& more);

    const std::vector<Key>& Keys() const { return keys_; }

private:
    KeyScript& Repeat(Key key, int times);
    std::vector<Key> keys_;
};

struct ToneEvent {
    unsigned hertz;
    unsigned long long start_ms;
    unsigned long long stop_ms;  // 0 while still sounding
};

class ScriptedDevice final : public Device {
public:
    explicit ScriptedDevice(const KeyScript& script = {}, Date today = {})
        : keys_(script.Keys()), today_(today) {}

    void Show(const TextScreen& screen) override;
    Key ReadKey() override;
    void WaitMs(unsigned milliseconds) override { clock_ms_ += milliseconds; }
    void ToneOn(unsigned hertz) override;
    void ToneOff() override;
    void Bell() override { ++bells_; }
    Date Today() override { return today_; }

    unsigned long long ClockMs() const { return clock_ms_; }
    const std::vector<ToneEvent>& Tones() const { return tones_; }
    int Bells() const { return bells_; }
    std::size_t KeysLeft() const { return keys_.size() - next_key_; }
    std::size_t ShowCount() const { return shows_; }
    const TextScreen& LastShown() const { return last_shown_; }

private:
    std::vector<Key> keys_;
    std::size_t next_key_ = 0;
    Date today_;
    unsigned long long clock_ms_ = 0;
    std::vector<ToneEvent> tones_;
    int bells_ = 0;
    std::size_t shows_ = 0;
    TextScreen last_shown_;
};
