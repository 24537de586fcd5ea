#pragma once
// The run loop every real device shares: keys the device reads wait in the
// PC's key buffer, ReadKey blocks until one is there, WaitMs keeps to its
// deadline by the wait clock and a Ctrl-Break typed meanwhile ends it at
// once. A device brings only its primitives: its clock, taking in what came
// and blocking on its own handles.

#include <chrono>
#include <optional>

#include "console/device.h"
#include "console/key_buffer.h"
#include "console/wait_clock.h"

class RunLoopDevice : public Device {
public:
    Key ReadKey() final;
    // Throws BreakRequested as soon as a Ctrl-Break waits among the keys.
    void WaitMs(unsigned milliseconds) final;
    Date Today() override;

protected:
    using Time = WaitClock::Time;

    // slack: how late the device's wake-ups may come and a wait still count
    // as following the one before at once.
    explicit RunLoopDevice(std::chrono::milliseconds slack) : clock_(slack) {}

    // The device's monotonic clock.
    virtual Time Now() = 0;
    // Takes in what has come (keys into Keys(), signals, a new size)
    // without waiting.
    virtual void Poll() = 0;
    // Waits on the device's own handles until something comes or the
    // deadline passes (none: for ever), and takes in what came.
    virtual void Block(std::optional<Time> deadline) = 0;
    // Makes what was shown visible before the program waits; only a device
    // that puts drawing off has anything to do.
    virtual void Flush() {}

    KeyBuffer& Keys() { return keys_; }
    const KeyBuffer& Keys() const { return keys_; }

private:
    WaitClock clock_;
    KeyBuffer keys_;
};
