#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ByteVector.h"
#include "RandomLists.h"
#include "VectorUtilities.h"

namespace {

std::vector<double> ToStd(const DblVector& v)
{
    std::vector<double> out;
    for (int i = 0; i < v.Length(); ++i)
        out.push_back(v[i]);
    return out;
}

// NA-aware equality of two value lists.
void ExpectSame(const std::vector<double>& got, const std::vector<double>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(SameValue(got[i], expected[i])) << "at " << i << ": " << got[i] << " for " << expected[i];
}

TEST(VectorUtilitiesTest, RunningSums)
{
    struct Case {
        bool exclusive;
        bool squares;
        std::vector<double> expected;
    } cases[] = {
        {false, false, {11, 13, 16}},
        {true, false, {10, 11, 13}},
        {false, true, {11, 15, 24}},
        {true, true, {10, 11, 15}},
    };
    for (const Case& c : cases) {
        DblVector x = FromValues({1, 2, 3});
        if (c.squares)
            CumulativeSumSquares(x, 10, c.exclusive);
        else
            CumulativeSum(x, 10, c.exclusive);
        EXPECT_EQ(ToStd(x), c.expected) << "exclusive " << c.exclusive << " squares " << c.squares;
    }
    IntVector ints = ToIntVector({1, 2, 3});
    CumulativeSum(ints, 10, true);
    EXPECT_EQ(::ToStd(ints), (std::vector<int>{10, 11, 13}));
    // A strided view sums only its own elements.
    double raw[] = {1, 100, 2, 100, 3};
    DblVector strided = DblVector::View(raw, 3, 2);
    CumulativeSum(strided, 0, false);
    EXPECT_EQ((std::vector<double>(raw, raw + 5)), (std::vector<double>{1, 100, 3, 100, 6}));
}

TEST(VectorUtilitiesTest, GathersAndScattersAgreeWithPlainLoops)
{
    SCOPED_TRACE(SeedTrace());
    std::mt19937 rng(TestSeed());
    for (int round = 0; round < 20; ++round) {
        const std::vector<double> source = TiedValues(rng, 30);
        const std::vector<int> index = RandomList(rng, static_cast<int>(rng() % 20), 30, false);
        const int n = static_cast<int>(index.size());
        const IntVector idx = ToIntVector(index);

        DblVector gathered(n);
        Gather(gathered, FromValues(source), idx);
        std::vector<double> expected;
        for (int e : index)
            expected.push_back(source[static_cast<size_t>(e)]);
        ExpectSame(ToStd(gathered), expected);

        // Scatter back into zeros: every listed place holds a gathered value.
        std::vector<double> zeros(30, 0.0);
        DblVector target = FromValues(zeros);
        Scatter(target, idx, gathered);
        for (int i = 0; i < n; ++i)
            zeros[static_cast<size_t>(index[static_cast<size_t>(i)])] = expected[static_cast<size_t>(i)];
        ExpectSame(ToStd(target), zeros);

        IntVector ints(n);
        GatherInto(ints, ToIntVector(std::vector<int>(30, 0)), idx);
        IntVector positions = ToIntVector(std::vector<int>(30, -1));
        ScatterRange(positions, idx, IndexRange{5, 0, 3});
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(positions[index[static_cast<size_t>(i)]] % 3, 2);
    }
    DblVector d = FromValues({1, 2, 3});
    const IntVector ints = ToIntVector({4, -2, 3});
    AssignInts(d, ints);
    EXPECT_EQ(ToStd(d), (std::vector<double>{4, -2, 3}));
    MulInts(d, ints);
    EXPECT_EQ(ToStd(d), (std::vector<double>{16, 4, 9}));
    DivInts(d, ints);
    EXPECT_EQ(ToStd(d), (std::vector<double>{4, -2, 3}));
}

TEST(VectorUtilitiesTest, GroupRows)
{
    double a[] = {1, 2, 3}, b[] = {4, 5, 6};
    double* columns[] = {a, nullptr, b};
    const GroupMatrix g(columns, 3, 3, false);
    const GroupRow row{g, 1};

    DblVector v(3);
    CopyFromGroupRow(v, row, nullptr);
    ExpectSame(ToStd(v), {2, kNaValue, 5});
    const IntVector cols = ToIntVector({2, 0});
    DblVector two(2);
    CopyFromGroupRow(two, row, &cols);
    EXPECT_EQ(ToStd(two), (std::vector<double>{5, 2}));

    struct Case {
        double factor, first, last;
    } cases[] = {{1, 12, 15}, {-1, 8, 5}, {2, 14, 20}};
    for (const Case& c : cases) {
        DblVector sum = FromValues({10, 10, 10});
        EXPECT_EQ(AddGroupRow(sum, row, c.factor), c.last);
        EXPECT_EQ(ToStd(sum), (std::vector<double>{c.first, 10, c.last})) << "factor " << c.factor;
    }

    row.Assign(FromValues({7, 8, 9}));
    EXPECT_EQ(a[1], 7);
    EXPECT_EQ(b[1], 9);
}

TEST(VectorUtilitiesTest, MatrixSelections)
{
    DblMatrix src(4, 3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            src(i, j) = 10 * i + j;
    const IntVector rows = ToIntVector({3, 0});
    const IntVector cols = ToIntVector({2, 2, 1});

    DblMatrix out;
    GatherRowsCols(out, src, rows, cols);
    ASSERT_EQ(out.Rows(), 2);
    ASSERT_EQ(out.Cols(), 3);
    EXPECT_EQ(out(0, 0), 32);
    EXPECT_EQ(out(1, 2), 1);

    GatherRowsColRange(out, src, rows, IndexRange{0, 2, 2});
    ASSERT_EQ(out.Cols(), 2);
    EXPECT_EQ(out(0, 1), 32);
    EXPECT_EQ(out(1, 0), 0);

    GatherRowRangeCols(out, src, IndexRange{1, 3, 2}, cols);
    ASSERT_EQ(out.Rows(), 2);
    EXPECT_EQ(out(0, 0), 12);
    EXPECT_EQ(out(1, 2), 31);

    IntMatrix im(3, 2);
    Fill(im, 7);
    EXPECT_EQ(im(2, 1), 7);
    IntMatrix copy;
    Assign(copy, im);
    EXPECT_EQ(copy.Rows(), 3);
    EXPECT_EQ(copy(1, 1), 7);
}

TEST(VectorUtilitiesTest, PackedSelectionRoundTrip)
{
    PackedSym s(4);
    for (int j = 0; j < 4; ++j)
        for (int i = j; i < 4; ++i)
            s(i, j) = 10 * i + j;
    const IntVector index = ToIntVector({3, 1});
    PackedSym sub;
    SelectRowsCols(sub, s, index);
    ASSERT_EQ(sub.Order(), 2);
    EXPECT_EQ(sub(0, 0), 33);
    EXPECT_EQ(sub(1, 0), 31);
    EXPECT_EQ(sub(1, 1), 11);

    PackedSym target(4);
    target.Fill(0);
    ScatterRowsCols(target, index, sub);
    EXPECT_EQ(target(3, 1), 31);
    EXPECT_EQ(target(1, 1), 11);
    EXPECT_EQ(target(2, 0), 0);
}

TEST(VectorUtilitiesTest, LagDifferences)
{
    const DblVector v = FromValues({1, 4, kNaValue, 16, 25});
    const IntVector index = ToIntVector({0, 1, 3, 4});
    DblVector d(4);
    LagDifference(d, v, index, 1);
    ExpectSame(ToStd(d), {kNaValue, 3, kNaValue, 9}); // before the start, and next to NA
    LogLagDifference(d, v, index, 3);
    ExpectSame(ToStd(d), {kNaValue, kNaValue, std::log(16.0), std::log(25.0) - std::log(4.0)});
    DblVector at = FromValues({0, 0, 0, 0, 0, 0});
    LagDifferenceAt(at, ToIntVector({5, 4, 3, 2}), v, index, -1);
    ExpectSame(ToStd(at), {0, 0, kNaValue, -9, kNaValue, -3}); // k < 0 leads
}

TEST(VectorUtilitiesTest, RankCount)
{
    EXPECT_EQ(RankCount(FromValues({5, 1e-20, 0, -3}), 1e-12), 2);
    EXPECT_EQ(RankCount(FromValues({-5, 1e-20, 0, -3}), 1e-12), 2) << "the first magnitude sets the scale";
    EXPECT_EQ(RankCount(DblVector(), 1e-12), 0);
}

TEST(VectorUtilitiesTest, ByteVectorViewsShareBytes)
{
    ByteVector bytes(6);
    for (int i = 0; i < 6; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    ByteVector odd = bytes.SubVector(IndexRange{1, 5, 2});
    ASSERT_EQ(odd.Length(), 3);
    odd.AddConstant(254);
    EXPECT_EQ(bytes[1], 255);
    EXPECT_EQ(bytes[3], 1) << "wraps modulo 256";
    EXPECT_EQ(bytes[2], 2);
}

} // namespace
