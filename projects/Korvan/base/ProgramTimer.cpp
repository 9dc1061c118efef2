// The program timer's start, in milliseconds of the steady clock.
#include "ProgramTimer.h"

#include <chrono>
#include <cstdint>

namespace {

// -1 while no start is set.
int64_t g_startMs = -1;

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void StartProgramTimer() { g_startMs = NowMs(); }

void ClearProgramTimer() { g_startMs = -1; }

bool IsProgramTimerStarted() { return g_startMs >= 0; }

double ProgramTimerSeconds()
{
    if (g_startMs < 0)
        return 0.0;
    return static_cast<double>(NowMs() - g_startMs) / 1000.0;
}
