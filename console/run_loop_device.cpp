/*
 * Builds blocking key reads and timed waits from the device's Poll, Flush and Block.
 */
#include "console/run_loop_device.h"

#include "console/endings.h"
#include "console/key_codes.h"
#include "console/local_date.h"

Key RunLoopDevice::ReadKey() {
    for (;;) {
        // Polled first, so a key that has already come returns without a Flush.
        Poll();
        if (!keys_.Empty()) {
            return keys_.Pop();
        }
        Flush();
        Block(std::nullopt);
    }
}

void RunLoopDevice::WaitMs(unsigned milliseconds) {
    const Time deadline = clock_.Deadline(Now(), milliseconds);
    Flush();
    for (;;) {
        // Polled before the deadline check, so even a wait of 0 notices a Ctrl-Break.
        Poll();
        if (keys_.Holds(keys::kCtrlBreak)) {
            throw BreakRequested{};
        }
        if (Now() >= deadline) {
            return;
        }
        Block(deadline);
    }
}

Date RunLoopDevice::Today() {
    return LocalDate();
}
