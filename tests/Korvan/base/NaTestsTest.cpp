#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ILagContext.h"
#include "NaTests.h"
#include "NumericTestData.h"
#include "RandomLists.h"
#include "StridedKernels.h"

namespace {

constexpr double NA = kNaValue;
constexpr double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Two53 = 9007199254740992.0;
constexpr int M = kMissingObservation;

class NaTestsTest : public NumericTest {};

TEST_F(NaTestsTest, MissingValueTestsOnVectors)
{
    struct Case {
        std::vector<double> values;
        bool allNA, hasNA, hasNaN;
    } cases[] = {
        {{}, true, false, false},
        {{Inf, Inf}, true, true, false},
        {{-Inf, NA}, true, true, true},
        {{1, NaN}, false, true, true},
        {{1, 2}, false, false, false},
    };
    for (const Case& c : cases) {
        const DblVector v = FromValues(c.values);
        const std::string what = ::testing::PrintToString(c.values);
        EXPECT_EQ(AllNA(v), c.allNA) << what;
        EXPECT_EQ(HasNA(v), c.hasNA) << what;
        EXPECT_EQ(HasNaN(v), c.hasNaN) << what;
    }
    // Lists name positions of a strided view; missing entries name none.
    double raw[] = {1, NaN, Inf, NaN, 5, NaN};
    const DblVector strided = DblVector::View(raw, 3, 2); // 1, Inf, 5
    EXPECT_TRUE(HasNA(strided));
    EXPECT_FALSE(HasNaN(strided));
    EXPECT_TRUE(HasNAAt(strided, ToIntVector({0, 1})));
    EXPECT_FALSE(HasNAAt(strided, ToIntVector({0, 2, M})));
    EXPECT_FALSE(HasNaNAt(strided, ToIntVector({1})));
    EXPECT_TRUE(HasNaNAt(FromValues({1, NaN}), ToIntVector({M, 1})));
    EXPECT_FALSE(HasNAAt(strided, IntVector()));
}

TEST_F(NaTestsTest, MissingValueTestsOnMatrices)
{
    std::vector<double> storage = {1, 2, NA, 4, 5, NA}; // 2 x 2, leading dimension 3
    const DblMatrix view = DblMatrix::View(storage.data(), 2, 3, 2);
    EXPECT_FALSE(HasNA(view)); // the NA values lie in the gaps
    storage[4] = Inf;
    EXPECT_TRUE(HasNA(view));
    EXPECT_FALSE(HasNA(DblMatrix(0, 3)));

    PackedSym s(3);
    s.Fill(1);
    EXPECT_FALSE(HasNA(s));
    s(2, 0) = NaN;
    EXPECT_TRUE(HasNA(s));
    EXPECT_TRUE(HasNAAt(s, ToIntVector({0, 2})));
    EXPECT_FALSE(HasNAAt(s, ToIntVector({0, 1})));
    EXPECT_FALSE(HasNAAt(s, ToIntVector({1, 2})));
    s(2, 0) = 1;
    s(1, 1) = NA;
    EXPECT_TRUE(HasNAAt(s, ToIntVector({1})));
}

TEST_F(NaTestsTest, IsConstantAnyNegativeAllIntegers)
{
    struct Case {
        std::vector<double> values;
        bool constant, negative, integers, tolerant;
    } cases[] = {
        {{}, true, false, true, true},
        {{3}, true, false, true, true},
        {{3, 3, NaN}, false, false, false, true},
        {{NaN, NaN}, false, false, false, true},
        {{-0.0, 0.0}, true, false, true, true},
        {{1, 2, Two53}, false, false, true, true},
        {{1, Two53 + 2}, false, false, false, false},
        {{-Two53, 0.5}, false, true, false, false},
        {{1, NA}, false, false, false, true},
        {{1, Inf}, false, false, false, false},
        {{NA, -1}, false, true, false, true},
    };
    for (const Case& c : cases) {
        const DblVector v = FromValues(c.values);
        const std::string what = ::testing::PrintToString(c.values);
        EXPECT_EQ(IsConstant(v, nullptr), c.constant) << what;
        EXPECT_EQ(AnyNegative(v), c.negative) << what;
        EXPECT_EQ(AllIntegers(v, nullptr), c.integers) << what;
        int out = 7;
        EXPECT_EQ(AllIntegers(v, nullptr, &out), c.tolerant) << what;
        EXPECT_EQ(out, 0) << what;
    }
    // With a list only the listed elements count, the first listed one
    // being the reference.
    const DblVector v = FromValues({9, 4, 0.5, 4, NaN});
    const IntVector fours = ToIntVector({1, 3});
    const IntVector withNaN = ToIntVector({1, 4});
    const IntVector whole = ToIntVector({0, 3});
    const IntVector half = ToIntVector({0, 2});
    EXPECT_TRUE(IsConstant(v, &fours));
    EXPECT_FALSE(IsConstant(v, &withNaN));
    EXPECT_TRUE(AllIntegers(v, &whole));
    EXPECT_FALSE(AllIntegers(v, &half));
}

// Observations lag inside blocks of 3 (a panel of cross-sections).
class PanelContext : public ILagContext {
public:
    bool IsValidLag(int observation, int lag) const override
    {
        const int shifted = observation + lag;
        return shifted >= 0 && shifted < 6 && shifted / 3 == observation / 3;
    }
};

TEST_F(NaTestsTest, LaggedViews)
{
    DblVector base = FromValues({10, 11, NA, 13, 14, NaN});
    // A lag of one: element t of the view reads observation t - 1.
    const DblVectorL lagged(base, -1, nullptr);
    const DblVector plain = ToDblVector(lagged, false);
    const std::vector<double> expected = {NA, 10, 11, NA, 13, 14};
    ASSERT_EQ(plain.Length(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(SameValue(plain[i], expected[static_cast<size_t>(i)])) << i;
    EXPECT_TRUE(IsMissingAt(lagged, 0));  // no source
    EXPECT_TRUE(IsMissingAt(lagged, 3));  // the NA value
    EXPECT_FALSE(IsMissingAt(lagged, 1));
    EXPECT_TRUE(HasMissingAt(lagged, ToIntVector({1, 2, 3})));
    EXPECT_FALSE(HasMissingAt(lagged, ToIntVector({1, 2, 4, 5})));

    PanelContext panel;
    const DblVectorL paneled(base, -1, &panel);
    EXPECT_TRUE(IsMissingAt(paneled, 3)); // first of the second cross-section
    const DblVector split = ToDblVector(paneled, false);
    EXPECT_TRUE(ISNA(split[3]));
    EXPECT_EQ(split[4], 13);

    // Without an offset: NaN decides, and share or copy.
    const DblVectorL same(base, 0, nullptr);
    EXPECT_TRUE(HasMissingAt(same, ToIntVector({5})));
    EXPECT_FALSE(HasMissingAt(same, ToIntVector({0, 1})));
    const DblVector shared = ToDblVector(same, true);
    const DblVector copied = ToDblVector(same, false);
    base[0] = 99;
    EXPECT_EQ(shared[0], 99);
    EXPECT_EQ(copied[0], 10);
}

TEST_F(NaTestsTest, RelDiffNorm)
{
    const DblVector x = FromValues({1, 0});
    const DblVector y = FromValues({1.5, 1e-8});
    EXPECT_DOUBLE_EQ(RelDiffNorm(x, nullptr, y, nullptr, 2, 1e-7), 1.0 / 3);
    EXPECT_DOUBLE_EQ(RelDiffNorm(x, nullptr, y, nullptr, 0, 1e-7), 1.0 / 3 + 0.1);
    EXPECT_DOUBLE_EQ(RelDiffNorm(x, nullptr, y, nullptr, 1, 1e-7), std::sqrt(1.0 / 9 + 0.01));
    EXPECT_EQ(RelDiffNorm(DblVector(), nullptr, DblVector(), nullptr, 2, 1e-7), 0);
    EXPECT_TRUE(ISNA(RelDiffNorm(x, nullptr, y, nullptr, 3, 1e-7)));
    // Lists pick the positions on each side.
    const DblVector wide = FromValues({5, 2, 7});
    const IntVector xl = ToIntVector({1});
    const IntVector yl = ToIntVector({2});
    EXPECT_DOUBLE_EQ(RelDiffNorm(wide, &xl, wide, &yl, 2, 1), 5.0 / 7);
}

DblMatrix Labelled(int rows, int ld, int cols, std::vector<double>& storage)
{
    storage.assign(static_cast<size_t>(ld * cols), -1);
    DblMatrix m = DblMatrix::View(storage.data(), rows, ld, cols);
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i < rows; ++i)
            m(i, j) = 10 * j + i; // column A = 0, 1; B = 10, 11; ...
    return m;
}

std::vector<double> FirstRow(const DblMatrix& m)
{
    std::vector<double> row;
    for (int j = 0; j < m.Cols(); ++j) {
        EXPECT_EQ(m(1, j), m(0, j) + 1) << "column " << j << " moved whole";
        row.push_back(m(0, j));
    }
    return row;
}

TEST_F(NaTestsTest, ColumnShifts)
{
    struct Case {
        bool right;
        int at, count;
        std::vector<double> expected;
    } cases[] = {
        {true, 3, 1, {0, 0, 10, 20}},   // A, A, B, C
        {true, 3, 2, {0, 10, 0, 10}},
        {true, 2, 1, {0, 0, 10, 30}},
        {true, 0, 1, {0, 10, 20, 30}},  // last < count: nothing
        {false, 0, 1, {10, 20, 30, 30}},
        {false, 1, 2, {0, 30, 20, 30}},
        {false, 1, 3, {0, 10, 20, 30}}, // first + count >= cols: nothing
        {false, 1, 0, {0, 10, 20, 30}},
    };
    for (int ld : {2, 3}) {
        for (const Case& c : cases) {
            std::vector<double> storage;
            DblMatrix m = Labelled(2, ld, 4, storage);
            if (c.right)
                ShiftColumnsRight(m, c.at, c.count);
            else
                ShiftColumnsLeft(m, c.at, c.count);
            EXPECT_EQ(FirstRow(m), c.expected) << (c.right ? "right " : "left ") << c.at << " by " << c.count
                                              << ", leading dimension " << ld;
            if (ld == 3) {
                for (int j = 0; j < 4; ++j)
                    EXPECT_EQ(storage[static_cast<size_t>(3 * j + 2)], -1) << "gap of column " << j;
            }
        }
    }
    std::vector<double> storage;
    const DblMatrix m = Labelled(2, 3, 3, storage);
    std::vector<double> buffer(6);
    CopyTo(m, buffer.data());
    EXPECT_EQ(buffer, (std::vector<double>{0, 1, 10, 11, 20, 21}));
}

TEST_F(NaTestsTest, HousekeepingWithoutUserInterface)
{
    EXPECT_FALSE(PumpMessagesFlag());
    SetError(5);
    EXPECT_TRUE(PumpMessagesFlag());
    ClearError();
    ReleaseKernelScratch();
    // Containers work again afterwards: scratch stacks are made on demand.
    DblVector v = FromValues({1, 2});
    EXPECT_FALSE(HasNA(v));
}

} // namespace
