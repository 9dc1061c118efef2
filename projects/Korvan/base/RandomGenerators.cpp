#include "RandomGenerators.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <new>
#include <vector>

#include "RndGenKnuth.h"
#include "RndGenLecuyer.h"
#include "RndGenMTwister.h"
#include "ThreadState.h"

namespace {

struct RndGenTypeInfo {
    const char* keyword;
    const char* label;
};

// In code order: a dialog's selection is the code.
constexpr RndGenTypeInfo kTypes[kRndGenTypeCount] = {
    {"kn4", "Knuth (Korvan 4)"},
    {"mt4", "Mersenne (Korvan 4)"},
    {"le", "L'Ecuyer"},
    {"kn", "Knuth"},
    {"mt", "Mersenne"},
};

// The process-wide set. `epoch` counts replacements of its members, so that
// a thread can tell that the member it took no longer exists.
struct GeneratorSet {
    std::vector<std::unique_ptr<RndGen>> members;
    std::atomic<unsigned> epoch{0};

    GeneratorSet() { Replace(1, kDefaultRndGenType); }

    bool Replace(int count, int type)
    {
        std::vector<std::unique_ptr<RndGen>> fresh;
        for (int i = 0; i < count; ++i) {
            fresh.push_back(CreateRndGen(type));
            if (!fresh.back())
                return false;
        }
        members.swap(fresh);
        epoch.fetch_add(1, std::memory_order_release);
        return true;
    }
};

GeneratorSet& TheSet()
{
    static GeneratorSet set;
    return set;
}

// index modulo the set's count, in 0 .. count - 1.
int SlotOf(int index)
{
    const int count = static_cast<int>(TheSet().members.size());
    const int slot = index % count;
    return slot < 0 ? slot + count : slot;
}

} // namespace

void RndGen::SeedFrom(RndGen&) {}

double RndGen::Normal()
{
    if (!m_normalCacheEmpty) {
        m_normalCacheEmpty = true;
        return m_cachedNormal;
    }
    m_normalCacheEmpty = false;
    double a = 0.0;
    double b = 0.0;
    double r = 0.0;
    // r = 0 (both uniforms exactly 0.5) would give 0/0: drawn again.
    do {
        a = 2.0 * Uniform() - 1.0;
        b = 2.0 * Uniform() - 1.0;
        r = a * a + b * b;
    } while (r >= 1.0 || r == 0.0);
    const double f = std::sqrt(-2.0 * std::log(r) / r);
    m_cachedNormal = f * b;
    return f * a;
}

std::unique_ptr<RndGen> CreateRndGen(int type)
{
    switch (type) {
    case kRndGenKnuth:
        return std::unique_ptr<RndGen>(new (std::nothrow) RndGenKnuth);
    case kRndGenMTwister:
        return std::unique_ptr<RndGen>(new (std::nothrow) RndGenMTwister);
    case kRndGenLecuyer:
        return std::unique_ptr<RndGen>(new (std::nothrow) RndGenLecuyer);
    case kRndGenKnuth02:
        return std::unique_ptr<RndGen>(new (std::nothrow) RndGenKnuth02);
    case kRndGenMTwister02:
        return std::unique_ptr<RndGen>(new (std::nothrow) RndGenMTwister02);
    default:
        return nullptr;
    }
}

const char* RndGenKeyword(int type) { return type >= 0 && type < kRndGenTypeCount ? kTypes[type].keyword : nullptr; }

const char* RndGenLabel(int type) { return type >= 0 && type < kRndGenTypeCount ? kTypes[type].label : nullptr; }

bool ParseRndGenType(const vstring& text, int& type)
{
    const vstring word = text.trim(0);
    for (int code = 0; code < kRndGenTypeCount; ++code) {
        if (word.caselessEqual(kTypes[code].keyword)) {
            type = code;
            return true;
        }
    }
    return false;
}

int ClockSeed()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    const uint32_t low = static_cast<uint32_t>(ticks);
    const uint32_t seconds = static_cast<uint32_t>(std::time(nullptr));
    return static_cast<int>((low * 4256657u) ^ seconds);
}

int PartRndGens::Count() { return static_cast<int>(TheSet().members.size()); }

RndGen& PartRndGens::At(int index) { return *TheSet().members[SlotOf(index)]; }

void PartRndGens::Start()
{
    if (TheSet().Replace(1, kDefaultRndGenType))
        SelectPartRndGen(0);
}

void PartRndGens::CreateForMainFrame()
{
    if (!TheSet().Replace(kPartRndGenCount, kDefaultRndGenType))
        return;
    SelectPartRndGen(0);
    SeedRndGens(ClockSeed());
}

bool SetRndGenType(int type)
{
    if (!TheSet().Replace(PartRndGens::Count(), type))
        return false;
    SelectPartRndGen(0);
    return true;
}

void SeedRndGens(int seed)
{
    const int count = PartRndGens::Count();
    for (int i = 0; i < count; ++i)
        PartRndGens::At(i).Seed(static_cast<int>(static_cast<uint32_t>(seed) + 10u * static_cast<uint32_t>(i)));
}

RndGen& CurrentRndGen()
{
    ThreadState& state = CurrentThreadState();
    if (!state.generator)
        SelectPartRndGen(0);
    else if (state.generatorPart >= 0 && state.generatorEpoch != TheSet().epoch.load(std::memory_order_acquire))
        SelectPartRndGen(state.generatorPart);
    return *state.generator;
}

void SelectPartRndGen(int index)
{
    GeneratorSet& set = TheSet();
    ThreadState& state = CurrentThreadState();
    state.generatorEpoch = set.epoch.load(std::memory_order_acquire);
    state.generatorPart = SlotOf(index);
    state.generator = set.members[static_cast<size_t>(state.generatorPart)].get();
}

void SetCurrentRndGen(RndGen* generator)
{
    ThreadState& state = CurrentThreadState();
    state.generator = generator;
    state.generatorPart = -1;
    state.generatorEpoch = 0;
}
