/*
 * Chains close waits: with 5 ms slack, a 10 ms wait asked at 103 after a deadline of 100 ends at
 * 110.
 */
#include "console/wait_clock.h"

WaitClock::Time WaitClock::Deadline(Time now, unsigned milliseconds) {
    const bool back_to_back = last_deadline_ && now - *last_deadline_ < slack_;
    const Time start = back_to_back ? *last_deadline_ : now;
    last_deadline_ = start + std::chrono::milliseconds(milliseconds);
    return *last_deadline_;
}
