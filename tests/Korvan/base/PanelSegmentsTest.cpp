#include <gtest/gtest.h>

#include <vector>

#include "NumericTestData.h"
#include "PackedSym.h"
#include "PanelSegments.h"

namespace {

class PanelSegments : public NumericTest {};

IntVector Ints(const std::vector<int>& values)
{
    IntVector v(static_cast<int>(values.size()));
    for (int i = 0; i < v.Length(); ++i)
        v[i] = values[static_cast<size_t>(i)];
    return v;
}

std::vector<int> IntsOf(const int* data, int n) { return std::vector<int>(data, data + n); }

TEST_F(PanelSegments, SegmentStarts)
{
    DblVector x(12);
    for (int i = 0; i < 12; ++i)
        x[i] = i;
    DblSegments own(x, 4, 3, -1);
    DblSegments shared(x, 4, 3, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(own.Segment(i), x.Data() + 4 * i);
        EXPECT_EQ(shared.Segment(i), x.Data());
    }
    DblSegments stepped(x, 2, 3, 5);
    EXPECT_EQ(stepped.Segment(2), x.Data() + 10);
}

TEST_F(PanelSegments, DropSparseSegmentsAndPeriods)
{
    IntVector lists = Ints({0, 1, 2, 0, -1, 2, -1, -1, -1});
    for (bool strict : {true, false}) {
        IntSegments segments(lists, 3, 3, -1);
        IntVector ids = Ints({10, 11, 12});
        EXPECT_EQ(segments.DropSparseSegments(&ids, strict), strict ? 2 : 1);
        EXPECT_EQ(segments.count, strict ? 1 : 2);
        EXPECT_EQ(ids[0], 10);
        if (!strict) {
            EXPECT_EQ(ids[1], 11);
            EXPECT_EQ(segments.Segment(1), lists.Data() + 3);
        }
    }
    // Two segments both missing period 1: non-strict drops period 1 only.
    IntVector both = Ints({0, -1, 2, 0, -1, 2});
    IntSegments pair(both, 3, 2, -1);
    IntVector periods = Ints({100, 101, 102});
    EXPECT_EQ(pair.DropSparsePeriods(&periods, false), 1);
    EXPECT_EQ(pair.length, 2);
    EXPECT_EQ(IntsOf(pair.Segment(0), 2), (std::vector<int>{0, 2}));
    EXPECT_EQ(IntsOf(pair.Segment(1), 2), (std::vector<int>{0, 2}));
    EXPECT_EQ(periods[1], 102);
    // Only one missing: strict drops it, non-strict keeps it; a null list
    // (all positions) is made explicit.
    IntVector one = Ints({0, -1, 2});
    for (bool strict : {true, false}) {
        IntSegments mixed(one, 3, 2, -1);
        mixed.pointers[1] = nullptr;
        EXPECT_EQ(mixed.DropSparsePeriods(nullptr, strict), strict ? 1 : 0);
        EXPECT_EQ(mixed.length, strict ? 2 : 3);
        if (strict) {
            EXPECT_EQ(IntsOf(mixed.Segment(1), 2), (std::vector<int>{0, 2}));
        }
        EXPECT_EQ(mixed.ValidCount(), strict ? 4 : 5);
    }
    EXPECT_EQ(one[1], -1); // outside lists untouched
}

TEST_F(PanelSegments, FindLastNotAbove)
{
    const int small[] = {2, 4, 6};
    EXPECT_EQ(FindLastNotAbove(3, small, 1, 5), 1);
    EXPECT_EQ(FindLastNotAbove(3, small, 1, 1), -1);
    EXPECT_EQ(FindLastNotAbove(3, small, 1, 6), 2);
    std::vector<int> big;
    for (int i = 0; i < 40; ++i)
        big.push_back(2 * i);
    for (int key : {-1, 0, 1, 2, 37, 78, 100})
        EXPECT_EQ(FindLastNotAbove(20, big.data(), 2, key), std::min(key < 0 ? -1 : key / 4, 19)) << key;
}

TEST_F(PanelSegments, GatherScatterSumsAndCrossProducts)
{
    DblVector y = FromValues({1, 2, 3, 4, 5, 6, 7, 8, 9});
    DblSegments segments(y, 3, 3, -1);
    segments.pointers[2] = nullptr; // cross-section 2 has no data
    IntVector listValues = Ints({0, 1, 2, 2, -1, 0, 0, 1, 2});
    IntSegments lists(listValues, 3, 3, -1);
    DblVector all;
    GatherAllSegments(all, segments, &lists, -9.0);
    const std::vector<double> expect{1, 2, 3, 6, -9, 4, -9, -9, -9};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(all[i], expect[static_cast<size_t>(i)]) << i;
    DblVector rowsOut(2);
    IntVector rows = Ints({2, 0});
    GatherSegment(rowsOut, segments, &lists, 1, &rows, -9.0);
    EXPECT_EQ(rowsOut[0], 4.0);
    EXPECT_EQ(rowsOut[1], 6.0);

    DblVector sums(3);
    IntVector counts(3);
    SegmentSums(sums, segments, &lists, &counts);
    EXPECT_EQ(sums[0], 6.0);
    EXPECT_EQ(sums[1], 10.0);
    EXPECT_EQ(sums[2], 0.0);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(SumOfSquaresOverSegments(segments, &lists), 1 + 4 + 9 + 36 + 16);

    // segment 0 = (1,2,3) by periods; segment 1 by periods = (6, missing, 4)
    PackedSym s(3);
    s.Fill(1.0);
    SegmentCrossProducts(s, segments, &lists, 2.0, 0.5);
    EXPECT_EQ(s(0, 0), 0.5 + 2 * 14.0);
    EXPECT_EQ(s(1, 0), 0.5 + 2 * (1 * 6 + 3 * 4));
    EXPECT_EQ(s(1, 1), 0.5 + 2 * 52.0);
    EXPECT_EQ(s(2, 2), 0.5);

    DblVector target(9);
    for (int i = 0; i < 9; ++i)
        target[i] = 0;
    DblSegments into(target, 3, 3, -1);
    DblVector src = FromValues({10, 20, 30, 40, 50, 60, 70, 80, 90});
    DblSegments from(src, 3, 3, -1);
    from.pointers[2] = nullptr;
    ScatterSegments(into, &lists, from, -1.0);
    const std::vector<double> scattered{10, 20, 30, 60, 0, 40, -1, -1, -1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(target[i], scattered[static_cast<size_t>(i)]) << i;
}

// Every structure against the full matrix PackedSym::SetStructured builds.
TEST_F(PanelSegments, ApplyStructureMatchesFullMatrix)
{
    const int n = 4;
    const double in[n] = {1.5, -2.0, 0.5, 3.0};
    DblVector parameters = FromValues({2.0, 1.0, 0.5, -0.25, 3.0, 1.5, -1.0, 0.75, 2.5, 0.1});
    for (int type : {0, 1, 2, 3, 4, 5, 6}) {
        PackedSym full(n);
        full.Fill(0.0);
        full.SetStructured(type, parameters);
        double out[n];
        ApplyStructure(n, out, in, type, parameters, false, nullptr);
        for (int i = 0; i < n; ++i) {
            double sum = 0.0;
            for (int j = 0; j < n; ++j)
                sum += full(std::max(i, j), std::min(i, j)) * in[j];
            EXPECT_NEAR(out[i], sum, 1e-13) << "type " << type << " row " << i;
        }
    }
    // type 7: lower-triangular factor L (packed) and L'
    for (bool transpose : {false, true}) {
        PackedSym l(n);
        l.SetStructured(6, parameters);
        double out[n];
        ApplyStructure(n, out, in, 7, parameters, transpose, nullptr);
        for (int i = 0; i < n; ++i) {
            double sum = 0.0;
            for (int j = 0; j < n; ++j)
                if (transpose ? j >= i : j <= i)
                    sum += l(std::max(i, j), std::min(i, j)) * in[j];
            EXPECT_NEAR(out[i], sum, 1e-13) << "transpose " << transpose;
        }
    }
    double two[2];
    const double pair[2] = {1.0, 2.0};
    ApplyStructure(2, two, pair, 4, FromValues({2.0, 1.0}), false, nullptr);
    EXPECT_EQ(two[0], 5.0);
    EXPECT_EQ(two[1], 7.0);
    // type 5 with a list: distance counted in periods (0 and 2 are 2 apart)
    const int periods[2] = {0, 2};
    ApplyStructure(2, two, pair, 5, FromValues({1.0, 10.0, 100.0}), false, periods);
    EXPECT_EQ(two[0], 1.0 + 200.0);
}

// An unbalanced panel: cross-sections 0..2, periods 0..3; cross-section 1
// lacks period 2, cross-section 2 has only periods 1 and 3.
TEST_F(PanelSegments, PanelIndexByCrossSectionAndPeriod)
{
    const std::vector<int> cross{0, 0, 0, 0, 1, 1, 1, 2, 2};
    const std::vector<int> period{0, 1, 2, 3, 0, 1, 3, 1, 3};
    const int m = kMissingObservation;
    IntVector table, inner, outer;
    EXPECT_EQ(BuildPanelIndex(table, 3, 4, cross.data(), period.data(), 9, nullptr, &inner, &outer, false), 4);
    const std::vector<int> byCross{0, 1, 2, 3, 4, 5, m, 6, m, 7, m, 8};
    EXPECT_EQ(IntsOf(table.Data(), 12), byCross);
    EXPECT_EQ(IntsOf(inner.Data(), 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(IntsOf(outer.Data(), 3), (std::vector<int>{0, 1, 2}));

    EXPECT_EQ(BuildPanelIndex(table, 3, 4, cross.data(), period.data(), 9, nullptr, &inner, &outer, true), 3);
    const std::vector<int> byPeriod{0, 4, m, 1, 5, 7, 2, m, m, 3, 6, 8};
    EXPECT_EQ(IntsOf(table.Data(), 12), byPeriod);
    EXPECT_EQ(inner.Length(), 3);
    EXPECT_EQ(outer.Length(), 4);

    // Rows of cross-sections 1 and 2 only, with an ignored negative row:
    // periods 0, 1, 3 remain, renumbered 0..2.
    IntVector rows = Ints({4, 5, -1, 6, 7, 8});
    EXPECT_EQ(BuildPanelIndex(table, 3, 4, cross.data(), period.data(), 9, &rows, &inner, &outer, false), 3);
    EXPECT_EQ(IntsOf(table.Data(), 6), (std::vector<int>{4, 5, 6, m, 7, 8}));
    EXPECT_EQ(IntsOf(inner.Data(), 3), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(IntsOf(outer.Data(), 2), (std::vector<int>{1, 2}));

    // The table of a cross-section is its observation list.
    EXPECT_EQ(BuildPanelIndex(table, 3, 4, cross.data(), period.data(), 9, nullptr, nullptr, nullptr, false), 4);
    IntSegments lists(table, 4, 3, -1);
    EXPECT_EQ(lists.ValidCount(), 9);
    EXPECT_EQ(lists.DropSparsePeriods(nullptr, true), 2);
}

TEST_F(PanelSegments, CompactValidAndCounts)
{
    IntVector source = Ints({3, -1, 5, -2, 7});
    IntVector parallel = Ints({30, 10, 50, 20, 70});
    IntVector out, parallelOut;
    EXPECT_EQ(CompactValid(out, source, &parallelOut, &parallel), 2);
    EXPECT_EQ(IntsOf(out.Data(), 3), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(IntsOf(parallelOut.Data(), 3), (std::vector<int>{30, 50, 70}));
    IntSegments lists(source, 5, 1, -1);
    DblVector counts;
    CountValidPerSegment(counts, lists);
    EXPECT_EQ(counts[0], 3.0);
}

} // namespace

namespace {

TEST_F(PanelSegments, MissingRowsAndListEntriesReadNothing)
{
    // A negative row gives the fill without reading the list before it.
    DblVector x(3);
    x[0] = 1;
    x[1] = 2;
    x[2] = 3;
    DblSegments segments(x, 3, 1, -1);
    IntVector listValues = Ints({2, -1, 0});
    IntSegments lists(listValues, 3, 1, -1);
    const IntVector rows = Ints({-1, 1, 0});
    DblVector out(3);
    GatherSegment(out, segments, &lists, 0, &rows, -5.0);
    EXPECT_EQ(out[0], -5.0);
    EXPECT_EQ(out[1], -5.0);
    EXPECT_EQ(out[2], 3.0);
    // Banded Toeplitz through a list with a missing period: the missing
    // entry neither gives nor takes a value.
    DblVector p(3);
    p[0] = 2;
    p[1] = 1;
    p[2] = 0.5;
    const double in[3] = {1, 10, 100};
    double result[3];
    ApplyStructure(3, result, in, 5, p, false, listValues.Data());
    EXPECT_EQ(result[0], 2 * 1 + 0.5 * 100);
    EXPECT_EQ(result[1], 0.0);
    EXPECT_EQ(result[2], 0.5 * 1 + 2 * 100);
}

} // namespace
