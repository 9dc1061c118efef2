#pragma once

// Test arrays for the vector kernels: random values around a base element
// that a kernel addresses with positive, negative or zero offsets, two
// guard elements beyond each end so that a write out of place shows, and
// comparisons of whole arrays (guards included) that name the first
// differing element.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "NumericTestData.h"

struct KernelArray {
    std::vector<double> values;
    long origin = 0;

    double* Base() { return values.data() + origin; }
    double& operator[](long offset) { return values[static_cast<size_t>(origin + offset)]; }
};

// Random values (NA of several kinds mixed in when `withNa`) for the
// element offsets `low` to `high` from the base.
inline KernelArray MakeArray(std::mt19937& rng, long low, long high, bool withNa)
{
    KernelArray a;
    a.values = RandomValues(rng, static_cast<int>(high - low + 5), withNa);
    a.origin = 2 - low;
    return a;
}

// Offsets of elements 0 .. n-1 of a strided vector: the lowest and the
// highest (0 and 0 when there are none).
inline std::pair<long, long> StridedSpan(int n, int inc)
{
    const long last = n > 0 ? static_cast<long>(n - 1) * inc : 0;
    return {std::min(0L, last), std::max(0L, last)};
}

inline KernelArray MakeStrided(std::mt19937& rng, int n, int inc, bool withNa)
{
    const auto [low, high] = StridedSpan(n, inc);
    return MakeArray(rng, low, high, withNa);
}

inline bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Equal bits, or both NaN (the payload of a NaN result is not fixed).
inline bool SameNumber(double a, double b) { return SameBits(a, b) || (std::isnan(a) && std::isnan(b)); }

// Compares two whole arrays element by element with `same`.
template <class Same>
::testing::AssertionResult SameArrays(const KernelArray& actual, const KernelArray& expected, Same same)
{
    if (actual.values.size() != expected.values.size())
        return ::testing::AssertionFailure() << "sizes differ";
    for (size_t i = 0; i < actual.values.size(); ++i) {
        if (!same(actual.values[i], expected.values[i])) {
            return ::testing::AssertionFailure()
                   << "element at offset " << static_cast<long>(i) - actual.origin << ": got " << actual.values[i]
                   << ", expected " << expected.values[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// How a test addresses one side of an indexed kernel: its increment and,
// when `listed`, an index list read with `stride`.
struct SideLayout {
    int inc;
    bool listed;
    int stride;
};

inline std::string LayoutText(const SideLayout& side)
{
    return "increment " + std::to_string(side.inc) +
           (side.listed ? " list stride " + std::to_string(side.stride) : std::string(" no list"));
}

// One side of an indexed kernel: its array and, when listed, a random list
// (entries may repeat, and the entries between those the stride selects
// are valid too, so a wrong stride reads wrong values rather than memory
// out of bounds).
struct IndexedOperand {
    SideLayout layout;
    std::vector<int> list;
    KernelArray array;

    const int* List() const { return layout.listed ? list.data() : nullptr; }
    // Element offset of position k (start included).
    long Offset(long k) const
    {
        return static_cast<long>(layout.inc) * (layout.listed ? list[static_cast<size_t>(k * layout.stride)] : k);
    }
    double& At(long k) { return array[Offset(k)]; }
};

// An operand for `positions` positions (the start plus the count).
inline IndexedOperand MakeOperand(std::mt19937& rng, const SideLayout& layout, int positions, bool withNa)
{
    IndexedOperand operand{layout, {}, {}};
    int range = positions;
    if (layout.listed) {
        range = positions + 3;
        operand.list.resize(static_cast<size_t>(std::max(1, positions * layout.stride)));
        for (int& entry : operand.list)
            entry = static_cast<int>(rng() % static_cast<unsigned>(range));
    }
    operand.array = MakeStrided(rng, range, layout.inc, withNa);
    return operand;
}
