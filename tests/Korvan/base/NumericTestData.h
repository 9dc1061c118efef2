#pragma once

// Random data for the numeric container tests. The seed is printed with
// every failure (SCOPED_TRACE) and can be set with KORVAN_TEST_SEED.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "DblMatrix.h"
#include "DblVector.h"
#include "ErrorState.h"
#include "VectorKernels.h"
#include "krvcommon.h"

inline unsigned TestSeed()
{
    const char* text = std::getenv("KORVAN_TEST_SEED");
    return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : 20240611u;
}

inline std::string SeedText(unsigned seed) { return "seed " + std::to_string(seed) + " (KORVAN_TEST_SEED)"; }

// n values in [-10, 10], about one in six of them NA of one kind or another
// (the NA value, another NaN, an infinity) when `withNa` is set.
inline std::vector<double> RandomValues(std::mt19937& rng, int n, bool withNa = true)
{
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    std::uniform_int_distribution<int> kind(0, 17);
    const double missing[] = {kNaValue, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    std::vector<double> values(static_cast<size_t>(n));
    for (double& x : values) {
        const int k = kind(rng);
        x = withNa && k < 3 ? missing[k] : value(rng);
    }
    return values;
}

inline DblVector FromValues(const std::vector<double>& values)
{
    DblVector v(static_cast<int>(values.size()));
    for (int i = 0; i < v.Length(); ++i)
        v[i] = values[static_cast<size_t>(i)];
    return v;
}

// A rows x cols matrix of RandomValues, filled by columns.
inline DblMatrix RandomMatrix(std::mt19937& rng, int rows, int cols, bool withNa = false)
{
    DblMatrix m(rows, cols);
    const std::vector<double> values = RandomValues(rng, rows * cols, withNa);
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i < rows; ++i)
            m(i, j) = values[static_cast<size_t>(i + j * rows)];
    return m;
}

// Both NA, or equal.
inline bool SameValue(double a, double b) { return (ISNA(a) && ISNA(b)) || a == b; }

// Both NA, or within a tolerance relative to the larger magnitude (at
// least 1).
inline bool CloseValue(double a, double b, double tolerance)
{
    if (ISNA(a) || ISNA(b))
        return ISNA(a) && ISNA(b);
    return std::fabs(a - b) <= tolerance * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
}

// Each test starts with no error pending.
class NumericTest : public ::testing::Test {
protected:
    void SetUp() override { ResetErrorRecord(CurrentError()); }
    void TearDown() override { ResetErrorRecord(CurrentError()); }
};
