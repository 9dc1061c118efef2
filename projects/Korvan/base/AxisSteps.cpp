#include "AxisSteps.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace {

// x / 10^k, dividing for k > 0 and multiplying by 10^-k otherwise, so that
// the usual decimal steps scale exactly.
double Div10(double x, int k) { return k > 0 ? x / std::pow(10.0, k) : x * std::pow(10.0, -k); }

// Ticks at multiples of a unit from low to high (the first taken upwards
// when inside), given both bounds already divided by the unit.
double TickCount(double scaledLow, double scaledHigh, bool inside)
{
    return std::floor(scaledHigh) - (inside ? std::ceil(scaledLow) : std::floor(scaledLow)) + 1.0;
}

void SingleTick(int* count, double* stepFactor, int* power, double* firstIndex)
{
    *count = 1;
    *stepFactor = 0.0;
    *power = 0;
    *firstIndex = 0.0;
}

// Powers of ten far below the smallest double: the decade search never
// needs to go lower.
constexpr int kLowestDecade = -340;

} // namespace

void NiceLinearSteps(int maxTicks, double low, double high, bool inside, int* count, double* stepFactor,
                     int* power, double* firstIndex)
{
    if (maxTicks <= 1 || low == high || !std::isfinite(low) || !std::isfinite(high)) {
        SingleTick(count, stepFactor, power, firstIndex);
        return;
    }
    if (low > high)
        std::swap(low, high);
    const double m = maxTicks;
    double range = high - low;
    int shift = 0;
    int e = 1;
    if (std::isfinite(range)) {
        e = static_cast<int>(std::floor(std::log10(range) + 1.0));
    } else {
        shift = static_cast<int>(std::floor(std::log10(DBL_MAX)));
        low = Div10(low, shift);
        high = Div10(high, shift);
    }
    // Decade search: the smallest e whose next finer unit 10^(e-1) would give
    // more than m ticks.
    while (e > kLowestDecade && TickCount(Div10(low, e - 1), Div10(high, e - 1), inside) <= m)
        --e;
    // Step refinement: 10^e / 2, / 4 and / 5 in turn; the first that gives
    // too many ticks fixes the factor of the step before it.
    static constexpr struct {
        double divisor;
        double factor;
    } kTrials[] = {{2.0, 1.0}, {4.0, 0.5}, {5.0, 0.25}};
    double factor = 2.0;
    for (const auto& trial : kTrials) {
        if (TickCount(Div10(low, e) * trial.divisor, Div10(high, e) * trial.divisor, inside) > m) {
            factor = trial.factor;
            break;
        }
    }
    if (factor == 2.0)
        --e;
    const double scaledLow = Div10(low, e) / factor;
    const double scaledHigh = Div10(high, e) / factor;
    const double first = inside ? std::ceil(scaledLow) - 1.0 : std::floor(scaledLow);
    *count = static_cast<int>(std::floor(scaledHigh) - first + 1.0);
    *stepFactor = factor;
    *power = e + shift;
    *firstIndex = first;
}

int LogScaleSteps(int maxTicks, double low, double high, bool flag, double* step, int* firstExponent,
                  int* firstPower)
{
    *step = 1.0;
    *firstExponent = 0;
    *firstPower = 0;
    if (!flag)
        return 0;
    if (high < 0.0) {
        const double mirroredLow = -high;
        high = -low;
        low = mirroredLow;
    }
    if (low > high)
        std::swap(low, high);
    if (maxTicks <= 1 || low == high || !(low > 0.0) || !std::isfinite(high))
        return 1;
    const int l = static_cast<int>(std::ceil(std::log10(low)));
    const int h = static_cast<int>(std::floor(std::log10(high)));
    const int decades = h - l + 1;
    *firstExponent = l;
    if (decades > 0) {
        const int perTick = (decades + maxTicks - 1) / maxTicks;
        const int ticks = decades / perTick;
        if (ticks >= 3) {
            *step = std::pow(10.0, perTick);
            *firstPower = -1;
            return ticks + 1;
        }
    }
    // Octaves of 10^l: K1 the largest k with 2^k 10^l below low, K2 the
    // smallest with 2^k 10^l above high.
    const double base = std::pow(10.0, l);
    int k1 = 5;
    while (std::ldexp(base, k1) >= low && k1 > -64)
        --k1;
    int k2 = -2;
    while (std::ldexp(base, k2) <= high && k2 < 4096)
        ++k2;
    if (k2 - k1 - 1 <= maxTicks) {
        *step = 2.0;
        *firstPower = k1;
        return k2 - k1;
    }
    // Quarter-decade steps: every other octave (C++ division cuts towards
    // zero as the rule asks).
    *step = 4.0;
    *firstPower = (k1 + 1) / 2 - 1;
    return (k2 - 1) / 2 - (k1 + 1) / 2 + 2;
}
