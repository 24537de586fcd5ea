#pragma once
// When a device's wait ends. A wait that follows the one before at once
// counts from that one's deadline, so that an animation takes the sum of its
// delays, not that plus every wake-up's lateness; how late a wake-up may be
// and still count as "at once" is the device's own slack.

#include <chrono>
#include <optional>

class WaitClock {
public:
    // Times since the device's own epoch.
    using Time = std::chrono::nanoseconds;

    explicit WaitClock(std::chrono::milliseconds slack) : slack_(slack) {}

    // The deadline of a wait of `milliseconds` asked for at `now`.
    Time Deadline(Time now, unsigned milliseconds);

private:
    Time slack_;
    std::optional<Time> last_deadline_;
};
