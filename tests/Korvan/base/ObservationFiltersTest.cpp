#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "GroupMatrix.h"
#include "ObservationFilters.h"
#include "RandomLists.h"

namespace {

constexpr int M = kMissingObservation;
const double NA = kNaValue;
const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The comparison table written out plainly.
bool Reference(double v, int test, double a)
{
    const bool nan = std::isnan(v);
    switch (test) {
    case 0: return nan || std::isinf(v);
    case 1: return nan;
    case 2: return !nan && !std::isnan(a) && v == a;
    case 3: return nan || std::isnan(a) || v != a;
    case 4: return !nan && v < a;
    case 5: return !nan && v >= a;
    case 6: return !nan && v > a;
    case 7: return !nan && v <= a;
    }
    return false;
}

// What a filter should give: (output, count) by the remove or mark rule,
// `fails` deciding for each entry that is not missing.
template <class Fails>
std::pair<std::vector<int>, int> Expected(const std::vector<int>& in, bool mark, Fails fails)
{
    std::vector<int> out;
    int count = 0;
    for (int e : in) {
        const bool bad = e < 0 || fails(e);
        if (mark) {
            out.push_back(e >= 0 && bad ? M : e);
            count += e >= 0 && bad;
        } else if (bad) {
            ++count;
        } else {
            out.push_back(e);
        }
    }
    return {out, count};
}

TEST(ObservationFiltersTest, ValueFilterCases)
{
    const std::vector<double> values = {1, NA, 3, Inf, NaN, -2};
    DblVector v = DblVector::View(const_cast<double*>(values.data()), static_cast<int>(values.size()));
    struct Case {
        int test, invert;
        double a;
        bool mark;
        std::vector<int> in, out;
        int result;
    } cases[] = {
        {0, 0, 0, false, {0, 1, 2, 3}, {0, 2}, 2},              // NA and infinity go
        {1, 0, 0, false, {0, 1, 2, 3}, {0, 2, 3}, 1},           // only the NaN goes
        {2, 0, NaN, false, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, 0}, // nothing equals NaN
        {3, 0, NaN, false, {0, 1, 2, 3, 4}, {}, 5},              // everything differs from it
        {7, 0, 1, true, {0, 1, 2, 5, 4}, {M, 1, 2, M, 4}, 2},    // <= 1 marked
        {7, 1, 1, true, {0, 1, 2, 5, 4}, {0, M, M, 5, M}, 3},    // > 1 or NaN marked
        {0, 0, 0, true, {M, 1, -7, 2}, {M, M, -7, 2}, 1},        // missing entries pass untouched
        {0, 1, 0, false, {0, 1, 2, 3}, {1, 3}, 2},               // inverted: only NA stays
        {4, 0, 0, false, {M, 0, 2}, {0, 2}, 1},                  // a missing entry is never read
        {9, 0, 0, false, {0, 1}, {0, 1}, 0},                     // unknown test: never satisfied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "test " << c.test << " invert " << c.invert << " mark " << c.mark);
        IntVector in = ToIntVector(c.in), out;
        EXPECT_EQ(FilterByValues(out, in, c.invert, v, c.test, c.a, 0, c.mark), c.result);
        EXPECT_EQ(ToStd(out), c.out);
        // In place gives the same.
        EXPECT_EQ(FilterByValues(in, in, c.invert, v, c.test, c.a, 0, c.mark), c.result);
        EXPECT_EQ(ToStd(in), c.out);
    }
}

TEST(ObservationFiltersTest, ValueFiltersAgreeWithPlainLoopsOnRandomData)
{
    SCOPED_TRACE(SeedTrace());
    std::mt19937 rng(TestSeed());
    const double constants[] = {0.0, 1.5, -1.0, NaN, Inf};
    for (int round = 0; round < 60; ++round) {
        const int n = static_cast<int>(rng() % 40);
        const int offset = static_cast<int>(rng() % 3);
        const std::vector<double> values = TiedValues(rng, 50);
        const std::vector<double> second = TiedValues(rng, 50);
        DblVector v = DblVector::View(const_cast<double*>(values.data()), 50);
        double* columns[3] = {const_cast<double*>(values.data()), nullptr, const_cast<double*>(second.data())};
        const GroupMatrix group(columns, 47, 3, false);
        const std::vector<int> list = RandomList(rng, n, 47, true);
        for (int test = 0; test <= 7; ++test) {
            for (int invert = 0; invert <= 1; ++invert) {
                for (bool mark : {false, true}) {
                    const double a = constants[rng() % 5];
                    SCOPED_TRACE(testing::Message() << "round " << round << " test " << test << " invert " << invert
                                                    << " mark " << mark << " a " << a);
                    auto fails = [&](const std::vector<std::vector<double>*>& cols) {
                        return [&, cols](int e) {
                            bool satisfied = false;
                            for (const auto* c : cols)
                                satisfied = satisfied || Reference((*c)[static_cast<size_t>(e + offset)], test, a);
                            return invert ? !satisfied : satisfied;
                        };
                    };
                    std::vector<double> vs = values, ss = second;
                    const auto single = Expected(list, mark, fails({&vs}));
                    IntVector in = ToIntVector(list), out;
                    EXPECT_EQ(FilterByValues(out, in, invert, v, test, a, offset, mark), single.second);
                    EXPECT_EQ(ToStd(out), single.first);

                    const auto both = Expected(list, mark, fails({&vs, &ss}));
                    IntVector groupOut;
                    const int result = FilterByGroupNA(groupOut, in, invert, group, test, a, offset, mark);
                    EXPECT_EQ(result, mark ? 0 : both.second);
                    EXPECT_EQ(ToStd(groupOut), both.first);
                }
            }
        }
    }
}

TEST(ObservationFiltersTest, GroupFilterWithAnUnknownTest)
{
    double col[] = {1, 2};
    double* columns[] = {col};
    const GroupMatrix group(columns, 2, 1, false);
    IntVector in = ToIntVector({0, 1});
    IntVector out = ToIntVector({7, 7});
    EXPECT_EQ(FilterByGroupNA(out, in, 0, group, 8, 0, 0, true), 0);
    EXPECT_EQ(ToStd(out), (std::vector<int>{7, 7})) << "mark mode leaves the output unwritten";
    EXPECT_EQ(FilterByGroupNA(out, in, 0, group, 8, 0, 0, false), 2);
    EXPECT_EQ(out.Length(), 0);
}

TEST(ObservationFiltersTest, IntMaskAndBoundFilters)
{
    const IntVector values = ToIntVector({5, 3, 9, 3, 0});
    const IntVector in = ToIntVector({0, 1, 2, 3, 4});
    struct Case {
        int test, invert, a;
        std::vector<int> out;
    } cases[] = {
        {2, 0, 3, {0, 2, 4}}, {2, 1, 3, {1, 3}}, {3, 0, 3, {1, 3}}, {4, 0, 4, {0, 2}},
        {5, 1, 5, {0, 2}},    {6, 0, 3, {1, 3, 4}}, {7, 1, 3, {1, 3, 4}}, {1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "test " << c.test << " invert " << c.invert);
        IntVector out;
        EXPECT_EQ(FilterByInts(out, in, c.invert, values, c.test, c.a, 0), 5 - static_cast<int>(c.out.size()));
        EXPECT_EQ(ToStd(out), c.out);
    }
    IntVector out;
    const IntVector shifted = ToIntVector({0, 1, 2, 3});
    EXPECT_EQ(FilterByInts(out, shifted, 1, values, 6, 3, 1), 3); // values at entry + 1 above 3
    EXPECT_EQ(ToStd(out), (std::vector<int>{1}));

    BitVector mask(40);
    mask.Set(2);
    mask.Set(39);
    const IntVector masked = ToIntVector({39, 1, 2, 45, M});
    EXPECT_EQ(FilterByMask(out, masked, 1, mask), 3);
    EXPECT_EQ(ToStd(out), (std::vector<int>{39, 2}));
    EXPECT_EQ(FilterByMask(out, masked, 0, mask), 2);
    EXPECT_EQ(ToStd(out), (std::vector<int>{1, 45, M})) << "entries beyond the mask have clear bits";

    const IntVector bounded = ToIntVector({-1, 3, 4, 8, 9});
    EXPECT_EQ(FilterByBounds(out, bounded, 1, 3, 8), 2);
    EXPECT_EQ(ToStd(out), (std::vector<int>{3, 4, 8}));
    EXPECT_EQ(FilterByBounds(out, bounded, 0, 3, 8), 3);
    EXPECT_EQ(ToStd(out), (std::vector<int>{-1, 9}));
}

// A page of cross-sections of `period` observations each: a lagged
// observation exists only inside the same cross-section.
class PanelContext : public ILagContext {
public:
    PanelContext(int sections, int period) : m_sections(sections), m_period(period) {}
    bool IsValidLag(int observation, int lag) const override
    {
        const long long target = static_cast<long long>(observation) + lag;
        return target >= 0 && target < static_cast<long long>(m_sections) * m_period &&
               target / m_period == observation / m_period;
    }

private:
    int m_sections, m_period;
};

TEST(ObservationFiltersTest, RangeAndSampleRestrictions)
{
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        OffsetPair offsets;
        int invert;
        bool mark;
        std::vector<int> out;
        int result;
    } cases[] = {
        {{2, -3}, 0, false, {3, 4, 5, 6, 7}, 5},
        {{2, -3}, 1, false, {0, 1, 2, 8, 9}, 5},
        {{-1, -2}, 0, false, {2, 3, 4, 5, 6, 7, 8, 9}, 2}, // only lags
        {{3, 1}, 0, false, {0, 1, 2, 3, 4, 5, 6}, 3},       // only leads
        {{-2, -2}, 0, true, {M, M, 2, 3, 4, 5, 6, 7, 8, 9}, 2},
        {{0, 0}, 0, false, all, 0}, // no restriction
        {{GroupMatrixL::kNoLargest, GroupMatrixL::kNoSmallest}, 0, true, all, 0},
        {{0, 0}, 1, false, {}, 10},
        {{0, 0}, 1, true, std::vector<int>(10, M), 10},
    };
    const PanelContext single(1, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offsets " << c.offsets.largest << "," << c.offsets.smallest << " invert "
                                        << c.invert << " mark " << c.mark);
        IntVector in = ToIntVector(all), out;
        EXPECT_EQ(RestrictToRange(out, in, c.invert, 10, c.offsets, c.mark), c.result);
        EXPECT_EQ(ToStd(out), c.out);
        EXPECT_EQ(RestrictToSample(out, in, c.invert, single, c.offsets, c.mark), c.result);
        EXPECT_EQ(ToStd(out), c.out);
    }

    // Inverted with no restriction, marks even entries already missing.
    IntVector withMissing = ToIntVector({M, 3});
    EXPECT_EQ(RestrictToSample(withMissing, withMissing, 1, single, {0, 0}, true), 2);

    // Two cross-sections of five: a lag of one drops the first of each.
    const PanelContext panel(2, 5);
    IntVector in = ToIntVector({M, 0, 1, 4, 5, 6, 9}), out;
    EXPECT_EQ(RestrictToSample(out, in, 0, panel, {0, -1}, true), 2);
    EXPECT_EQ(ToStd(out), (std::vector<int>{M, M, 1, 4, M, 6, 9}));
    EXPECT_EQ(RestrictToSample(out, in, 0, panel, {1, -1}, false), 5);
    EXPECT_EQ(ToStd(out), (std::vector<int>{1, 6}));
}

TEST(ObservationFiltersTest, SetFilterAgreesWithSetsOnEveryPath)
{
    SCOPED_TRACE(SeedTrace());
    std::mt19937 rng(TestSeed());
    for (int round = 0; round < 40; ++round) {
        // Wide value ranges take the sorted-order path, dense ones the bit
        // set, and sorted lists the merge walk.
        const int m = static_cast<int>(rng() % 300);
        const int range = round % 2 ? 5 : 1000;
        std::vector<int> other = RandomList(rng, m, range, false);
        std::vector<int> list = RandomList(rng, static_cast<int>(rng() % 60), range + 10, false);
        const bool sorted = round % 3 == 0;
        if (sorted) {
            std::sort(other.begin(), other.end());
            std::sort(list.begin(), list.end());
        }
        const std::set<int> members(other.begin(), other.end());
        for (bool difference : {false, true}) {
            SCOPED_TRACE(testing::Message() << "round " << round << " difference " << difference);
            std::vector<int> expected;
            for (int e : list) {
                if ((members.count(e) != 0) != difference)
                    expected.push_back(e);
            }
            IntVector l = ToIntVector(list);
            EXPECT_EQ(SetFilter(l, ToIntVector(other), difference, sorted),
                      static_cast<int>(list.size() - expected.size()));
            EXPECT_EQ(ToStd(l), expected);
        }
    }
    // Against an empty list: nothing is held, so an intersection is empty and
    // a difference keeps everything.
    IntVector l = ToIntVector({4, 1});
    EXPECT_EQ(SetFilter(l, IntVector(), true, false), 0);
    EXPECT_EQ(ToStd(l), (std::vector<int>{4, 1}));
    EXPECT_EQ(SetFilter(l, IntVector(), false, false), 2);
    EXPECT_EQ(l.Length(), 0);
}

TEST(ObservationFiltersTest, CompactMissingMovesParallelLists)
{
    IntVector list = ToIntVector({5, M, 7, M});
    IntVector parallel = ToIntVector({10, 11, 12, 13});
    EXPECT_EQ(CompactMissing(list, &parallel, &list), 2);
    EXPECT_EQ(ToStd(list), (std::vector<int>{5, 7}));
    EXPECT_EQ(ToStd(parallel), (std::vector<int>{10, 12}));
}

TEST(ObservationFiltersTest, DistinctInRangeAgreesWithSets)
{
    SCOPED_TRACE(SeedTrace());
    std::mt19937 rng(TestSeed());
    for (int round = 0; round < 30; ++round) {
        const std::vector<int> list = RandomList(rng, static_cast<int>(rng() % 80), 100, true);
        const int first = static_cast<int>(rng() % 60) - 10;
        const int last = first + static_cast<int>(rng() % 70) - 5;
        std::set<int> expected;
        for (int e : list) {
            if (e >= first && e <= last)
                expected.insert(e);
        }
        IntVector out;
        DistinctInRange(out, IndexRange{first, last, 1}, ToIntVector(list));
        EXPECT_EQ(ToStd(out), std::vector<int>(expected.begin(), expected.end())) << first << ".." << last;
    }
}

} // namespace
