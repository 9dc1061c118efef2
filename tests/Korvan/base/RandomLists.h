#pragma once

// Seeded random index lists and tie-rich values for the tests of the index
// and vector utilities, beside the numeric test data (whose seed they
// share and show on failure).

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "IntVector.h"
#include "NumericTestData.h"

inline std::string SeedTrace() { return SeedText(TestSeed()); }

// Values from a few small halves (so that ties and equal comparisons
// happen) with NA, other NaNs and both infinities mixed in.
inline std::vector<double> TiedValues(std::mt19937& rng, int n)
{
    const double specials[] = {kNaValue, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    std::vector<double> v(static_cast<size_t>(n));
    for (double& x : v) {
        const int r = static_cast<int>(rng() % 20);
        x = r < 3 ? specials[rng() % 4] : static_cast<double>(static_cast<int>(rng() % 9) - 4) / 2.0;
    }
    return v;
}

// n observation numbers below `range`, about one in eight missing when
// `missing` is set.
inline std::vector<int> RandomList(std::mt19937& rng, int n, int range, bool missing)
{
    std::vector<int> list(static_cast<size_t>(n));
    for (int& e : list)
        e = missing && rng() % 8 == 0 ? kMissingObservation : static_cast<int>(rng() % static_cast<unsigned>(range));
    return list;
}

inline IntVector ToIntVector(const std::vector<int>& values)
{
    IntVector v(static_cast<int>(values.size()));
    for (int i = 0; i < v.Length(); ++i)
        v[i] = values[static_cast<size_t>(i)];
    return v;
}

inline std::vector<int> ToStd(const IntVector& v)
{
    std::vector<int> out;
    for (int i = 0; i < v.Length(); ++i)
        out.push_back(v[i]);
    return out;
}
