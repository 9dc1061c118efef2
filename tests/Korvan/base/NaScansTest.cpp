#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <vector>

#include "ILagContext.h"
#include "NaScans.h"
#include "NumericTestData.h"
#include "RandomLists.h"

namespace {

constexpr double NA = kNaValue;
constexpr double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

class NaScansTest : public NumericTest {};

TEST_F(NaScansTest, ClassifyValues)
{
    struct Case {
        std::vector<double> values;
        int expected;
    } cases[] = {
        {{0, 0.5}, 2},  {{0, 1, 2}, 1}, {{0}, 3},     {{}, 3},       {{1.5, -1}, 0},
        {{1, NA}, 0},   {{-2, 3}, 1},   {{0.25, 0.75}, 2}, {{Inf}, 0}, {{0.5, NaN, 2}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyValues(FromValues(c.values)), c.expected) << ::testing::PrintToString(c.values);
    // A strided view reads only its own elements.
    double raw[] = {1, 0.5, 2, 0.5, 3};
    EXPECT_EQ(ClassifyValues(DblVector::View(raw, 3, 2)), 1);
}

TEST_F(NaScansTest, CountsByEitherMissingTest)
{
    const DblVector v = FromValues({1, Inf, NaN, -Inf, NA});
    EXPECT_EQ(CountNA(v), 4);
    EXPECT_EQ(CountNaN(v), 2);
    double raw[] = {NaN, 1, Inf, 2, NaN};
    const DblVector strided = DblVector::View(raw, 3, 2);
    EXPECT_EQ(CountNA(strided), 3);
    EXPECT_EQ(CountNaN(strided), 2);
    EXPECT_EQ(CountNA(DblVector()), 0);
}

TEST_F(NaScansTest, TrimNaNEnds)
{
    struct Case {
        std::vector<double> values;
        bool useRange;
        IndexRange range;
        int expected;
        IndexRange after;
    } cases[] = {
        {{NaN, 1, NaN, 2, NaN}, false, {}, 1, {1, 3, 1}},
        {{NaN, NaN}, false, {}, 2, {0, -1, 1}},
        {{}, false, {}, 0, {0, -1, 1}},
        {{1, Inf, 2}, false, {}, 0, {0, 2, 1}}, // infinities are values
        {{1, NaN, NaN, 2, NaN, 3}, true, {1, 4, 1}, 0, {3, 3, 1}},
        {{NaN, NaN, NaN}, true, {-5, 1, 1}, 2, {0, -1, 1}},
        {{5, NaN, 6}, true, {1, 9, 1}, 0, {2, 2, 1}},
    };
    for (const Case& c : cases) {
        IndexRange range = c.range;
        EXPECT_EQ(TrimNaNEnds(FromValues(c.values), range, c.useRange), c.expected)
            << ::testing::PrintToString(c.values);
        EXPECT_EQ(range.first, c.after.first) << ::testing::PrintToString(c.values);
        EXPECT_EQ(range.last, c.after.last) << ::testing::PrintToString(c.values);
        EXPECT_EQ(range.step, 1);
    }
}

// Column pointers over fixed data: column j reads data[j].
struct Columns {
    std::vector<std::vector<double>> data;
    GroupMatrixL matrix;

    Columns(std::vector<std::vector<double>> values, std::vector<int> offsets, ILagContext* owner)
        : data(std::move(values)), matrix(static_cast<int>(data[0].size()), static_cast<int>(data.size()), owner)
    {
        for (int j = 0; j < matrix.Cols(); ++j) {
            // Each column is set through a one-column source carrying its offset.
            GroupMatrix raw(matrix.Rows(), 1);
            raw.Columns()[0] = data[static_cast<size_t>(j)].data();
            GroupMatrixL shifted(raw, offsets[static_cast<size_t>(j)], owner);
            matrix.SetColumnsFromGroupL(IndexRange{j, j, 1}, shifted, nullptr);
        }
    }
};

TEST_F(NaScansTest, RowTests)
{
    std::vector<double> a = {1, NaN, Inf, 4};
    std::vector<double> b = {1, 2, 3, NA};
    GroupMatrix m(4, 2);
    m.Columns()[0] = a.data();
    m.Columns()[1] = b.data();
    const bool hasNA[] = {false, true, true, true};
    const bool hasNaN[] = {false, true, false, true};
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(RowHasNA(m, t), hasNA[t]) << t;
        EXPECT_EQ(RowHasNaN(m, t), hasNaN[t]) << t;
    }
}

// A page in two cross-sections of 3 observations each: a lag must stay in
// the same cross-section.
class PanelContext : public ILagContext {
public:
    bool IsValidLag(int observation, int lag) const override
    {
        const int shifted = observation + lag;
        return shifted >= 0 && shifted < 6 && shifted / 3 == observation / 3;
    }
};

TEST_F(NaScansTest, LagValid)
{
    GroupMatrixL m(5, 1, nullptr);
    struct Case {
        int t, offset;
        bool expected;
    } cases[] = {{0, -1, false}, {0, 1, true}, {4, 1, false}, {4, 0, true}, {9, 0, true}, {3, -3, true},
                 {INT_MAX, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(LagValid(m, c.t, c.offset), c.expected) << c.t << " " << c.offset;
    PanelContext panel;
    GroupMatrixL owned(6, 1, &panel);
    EXPECT_FALSE(LagValid(owned, 3, -1));
    EXPECT_TRUE(LagValid(owned, 4, -1));
}

TEST_F(NaScansTest, SameNAPattern)
{
    const IntVector all = ToIntVector({0, 1, 2, 3, 4});
    // One common offset: observations 0 and 1 agree, 2 does not.
    {
        Columns c({{1, NA, 3, 4, 5}, {1, NA, NA, 4, 5}}, {0, 0}, nullptr);
        EXPECT_FALSE(SameNAPattern(c.matrix, all));
        EXPECT_TRUE(SameNAPattern(c.matrix, ToIntVector({0, 1, 3, kMissingObservation})));
    }
    // A lag of 1 on both columns: observation 4 has no lagged source and is
    // passed over.
    {
        Columns c({{1, 2, 3, 4, 5}, {1, 2, 3, 4, NA}}, {1, 1}, nullptr);
        EXPECT_TRUE(SameNAPattern(c.matrix, ToIntVector({0, 1, 2, 4})));
        EXPECT_FALSE(SameNAPattern(c.matrix, ToIntVector({3})));
    }
    // Offsets 0 and -1: at observation 0 only column 0 can be read, so it
    // must be NA there.
    {
        Columns c({{NA, 2, 3, NA, 5}, {0, 1, 2, 3, 4}}, {0, -1}, nullptr);
        EXPECT_TRUE(SameNAPattern(c.matrix, ToIntVector({0, 1, 2})));
        EXPECT_FALSE(SameNAPattern(c.matrix, ToIntVector({3}))); // reads NA and 2
        Columns d({{7, 2, 3, 4, 5}, {0, 1, 2, 3, 4}}, {0, -1}, nullptr);
        EXPECT_FALSE(SameNAPattern(d.matrix, ToIntVector({0})));
    }
    EXPECT_TRUE(SameNAPattern(GroupMatrixL(), all));
}

TEST_F(NaScansTest, ListShapes)
{
    constexpr int M = kMissingObservation;
    struct Case {
        std::vector<int> list;
        int start;
        bool consecutive, increasing;
        int multiple, product;
    } cases[] = {
        {{5, 6, 7}, M, true, true, 0, 210},
        {{1, 3}, 1, false, true, 0, 3},
        {{1, 2, 3}, 1, true, true, 1, 6},
        {{4, 8, 12}, 4, false, true, 4, 384},
        {{3, 4, 5}, 2, false, true, 0, 60},
        {{7}, M, true, true, 7, 7},
        {{}, 9, true, true, 1, 1},
        {{2, 2}, 2, false, false, 0, 4},
        {{INT_MAX, M}, M, false, false, 0, static_cast<int>(0x80000000u)},
        {{65536, 65536}, M, false, false, 0, 0}, // wraps to 0 as 32-bit ints do
    };
    for (const Case& c : cases) {
        const IntVector v = ToIntVector(c.list);
        const std::string what = ::testing::PrintToString(c.list);
        EXPECT_EQ(IsConsecutiveFrom(v, c.start), c.consecutive) << what;
        EXPECT_EQ(IsStrictlyIncreasing(v), c.increasing) << what;
        EXPECT_EQ(MultipleStep(v), c.multiple) << what;
        EXPECT_EQ(Product(v), c.product) << what;
    }
}

TEST_F(NaScansTest, LagBounds)
{
    Columns c({{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}}, {2, -1, 0}, nullptr);
    const OffsetPair pair = LagBounds(c.matrix);
    EXPECT_EQ(pair.largest, 2);
    EXPECT_EQ(pair.smallest, -1);
    const OffsetPair none = LagBounds(GroupMatrixL());
    EXPECT_EQ(none.largest, static_cast<int>(0x80000000u));
    EXPECT_EQ(none.smallest, 2147483647);
}

} // namespace
