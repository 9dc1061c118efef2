#include "ChangeStamp.h"

#include <chrono>

namespace {

uint32_t g_counter = 0;

int32_t SystemSeconds()
{
    using namespace std::chrono;
    return static_cast<int32_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

StampClock g_clock = SystemSeconds;

} // namespace

uint32_t ChangeCounter() { return g_counter; }
void SetChangeCounter(uint32_t value) { g_counter = value; }

void SetStampClock(StampClock clock) { g_clock = clock ? clock : SystemSeconds; }
int32_t StampNow() { return g_clock(); }

int64_t ChangeStamp::Touch()
{
    seconds = StampNow();
    counter = ++g_counter;
    int64_t result = counter;
    if (g_counter >= kCounterLimit) {
        // The counter must not wrap inside a second, or a later change would
        // order before an earlier one: start afresh in the next second.
        int32_t now = StampNow();
        while (now == seconds)
            now = StampNow();
        seconds = now;
        counter = 0;
        g_counter = 0;
        result = now;
    }
    valid = 1;
    return result;
}
