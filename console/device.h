#pragma once
// What differs between a real terminal and a test: showing the screen,
// reading keys, waiting, the tone and the date.

#include <cstdint>

class TextScreen;

// One key as the PC keyboard gives it: a character, or code 0 and a scan
// code for an extended key (arrows, F-keys, Home, ...).
struct Key {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const Key&, const Key&) = default;
};

struct Date {
    int year = 1999;
    int month = 12;
    int day = 9;
};

class Device {
public:
    virtual ~Device() = default;
    // Mirrors the screen's current content and cursor on the device.
    virtual void Show(const TextScreen& screen) = 0;
    // Blocks for the next key. Keys typed earlier (during waits) come first.
    virtual Key ReadKey() = 0;
    // Blocks for the given time; keys typed meanwhile are kept.
    virtual void WaitMs(unsigned milliseconds) = 0;
    virtual void ToneOn(unsigned hertz) = 0;
    virtual void ToneOff() = 0;
    // The BEL character written to the screen.
    virtual void Bell() = 0;
    virtual Date Today() = 0;
};
