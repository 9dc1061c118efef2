#pragma once

// A change stamp orders modifications: whole seconds since 1970-01-01 UTC
// and the value of one process-wide change counter, so that two changes in
// the same second still have an order. Objects, pages and windows carry one
// for their last change. The counter is a plain integer of the user-interface
// thread: stamps are taken there only.

#include <cstdint>

struct ChangeStamp {
    int32_t seconds = 0;
    uint32_t counter = 0;
    // 1 once stamped.
    int32_t valid = 0;

    // Stamps with the current second and the next counter value. When the
    // counter has reached kCounterLimit or more, waits (polling the clock)
    // until the second differs from the stamp's, then stamps that second with
    // counter 0 and restarts the process-wide counter at 0. Returns the new
    // counter value, or the new second after such a restart.
    int64_t Touch();

    // A stamp {t, 0, valid}: a time taken from elsewhere (a file, a caller).
    static ChangeStamp At(int32_t seconds) { return ChangeStamp{seconds, 0, 1}; }

    static constexpr uint32_t kCounterLimit = 0xFFFFFFF0u;
};

// Stamps order by (seconds, counter).
inline bool operator<(const ChangeStamp& a, const ChangeStamp& b)
{
    return a.seconds != b.seconds ? a.seconds < b.seconds : a.counter < b.counter;
}
inline bool operator==(const ChangeStamp& a, const ChangeStamp& b)
{
    return a.seconds == b.seconds && a.counter == b.counter && a.valid == b.valid;
}

// The process-wide change counter (the last value handed out).
uint32_t ChangeCounter();
void SetChangeCounter(uint32_t value);

// The clock of the stamps: whole seconds since 1970-01-01 UTC. Tests put a
// clock of their own in its place; null restores the system clock.
using StampClock = int32_t (*)();
void SetStampClock(StampClock clock);
int32_t StampNow();
