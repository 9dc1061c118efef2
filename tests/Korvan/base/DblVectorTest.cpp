#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "CountingAllocator.h"
#include "DblMatrix.h"
#include "DblVector.h"
#include "ILagContext.h"
#include "NumericTestData.h"

namespace {

class DblVectorTest : public NumericTest {};

std::vector<double> ToValues(const DblVector& v)
{
    std::vector<double> values;
    for (int i = 0; i < v.Length(); ++i)
        values.push_back(v[i]);
    return values;
}

::testing::AssertionResult SameValues(const std::vector<double>& expected, const DblVector& actual)
{
    if (static_cast<int>(expected.size()) != actual.Length())
        return ::testing::AssertionFailure() << "length " << actual.Length() << ", expected " << expected.size();
    for (int i = 0; i < actual.Length(); ++i) {
        if (!SameValue(expected[static_cast<size_t>(i)], actual[i]))
            return ::testing::AssertionFailure()
                   << "element " << i << ": " << actual[i] << ", expected " << expected[static_cast<size_t>(i)];
    }
    return ::testing::AssertionSuccess();
}

TEST_F(DblVectorTest, ElementwiseOperationsMatchPlainLoopsOverStridedViews)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const DblVector a = FromValues(RandomValues(rng, 60));
    const DblVector b = FromValues(RandomValues(rng, 90));
    // Every other element of a, every third of b: 30 each.
    const DblVector x = a.SubVector({0, 59, 2});
    const DblVector y = b.SubVector({1, 89, 3});
    ASSERT_EQ(x.Length(), 30);
    ASSERT_EQ(y.Length(), 30);

    using Binary = std::function<DblVector(const DblVector&, const DblVector&)>;
    const struct {
        const char* name;
        Binary operation;
        std::function<double(double, double)> plain;
    } binaries[] = {
        {"Sum", DblVector::Sum, [](double p, double q) { return p + q; }},
        {"Difference", DblVector::Difference, [](double p, double q) { return p - q; }},
        {"ElementProduct", DblVector::ElementProduct, [](double p, double q) { return p * q; }},
        {"DividedBy 4", [](const DblVector& p, const DblVector&) { return DblVector::DividedBy(p, 4.0); },
         [](double p, double) { return p * 0.25; }},
        {"Negated", [](const DblVector& p, const DblVector&) { return DblVector::Negated(p); },
         [](double p, double) { return -p; }},
        {"Exp", [](const DblVector& p, const DblVector&) { return DblVector::Exp(p); },
         [](double p, double) { return std::exp(p); }},
        {"Log", [](const DblVector& p, const DblVector&) { return DblVector::Log(p); },
         [](double p, double) { return std::log(p); }},
    };
    for (const auto& c : binaries) {
        std::vector<double> expected;
        for (int i = 0; i < x.Length(); ++i)
            expected.push_back(c.plain(x[i], y[i]));
        const DblVector result = c.operation(x, y);
        EXPECT_EQ(result.Stride(), 1) << c.name;
        EXPECT_TRUE(SameValues(expected, result)) << c.name;
    }
    EXPECT_TRUE(std::signbit(DblVector::Negated(FromValues({0.0}))[0])) << "negating 0 gives -0";
}

TEST_F(DblVectorTest, InPlaceArithmetic)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const std::vector<double> base = RandomValues(rng, 40);
    const struct {
        double factor;
        std::function<double(double)> plain;
    } scales[] = {
        {1.0, [](double p) { return p; }},
        {0.0, [](double) { return 0.0; }},
        {-2.5, [](double p) { return -2.5 * p; }},
        {kNaValue, [](double) { return kNaValue; }},
    };
    for (const auto& c : scales) {
        DblVector all = FromValues(base);
        DblVector odd = all.SubVector({1, 39, 2});
        odd.Scale(c.factor);
        std::vector<double> expected = base;
        for (size_t i = 1; i < expected.size(); i += 2)
            expected[i] = c.plain(expected[i]);
        EXPECT_TRUE(SameValues(expected, all)) << "scale " << c.factor;
        if (c.factor == 1.0) {
            EXPECT_EQ(std::memcmp(ToValues(all).data(), base.data(), base.size() * sizeof(double)), 0)
                << "Scale (1) leaves even NA bits alone";
        }
    }

    DblVector sum = FromValues(base);
    const DblVector addend = FromValues(RandomValues(rng, 40));
    sum.Add(addend);
    std::vector<double> expected;
    for (size_t i = 0; i < base.size(); ++i)
        expected.push_back(base[i] + addend[static_cast<int>(i)]);
    EXPECT_TRUE(SameValues(expected, sum));

    DblVector halves = FromValues({2.0, -8.0, 4.0});
    halves.DivideBy(2.0);
    EXPECT_TRUE(SameValues({1.0, -4.0, 2.0}, halves));
    EXPECT_EQ(FromValues({1.0, -7.0, 7.0, 3.0}).MaxAbs(), 7.0);
    EXPECT_EQ(DblVector().MaxAbs(), 0.0);
}

TEST_F(DblVectorTest, ShiftAndGatherShifted)
{
    const DblVector x = FromValues({10, 11, 12, 13, 14});
    const double na = kNaValue;
    const struct {
        int k;
        std::vector<double> expected;
    } shifts[] = {
        {-2, {na, na, 10, 11, 12}}, {2, {12, 13, 14, na, na}}, {7, {na, na, na, na, na}},
        {-5, {na, na, na, na, na}}, {0, {10, 11, 12, 13, 14}},
    };
    for (const auto& c : shifts)
        EXPECT_TRUE(SameValues(c.expected, x.Shift(nullptr, c.k))) << "k " << c.k;

    IntVector list(3);
    list[0] = 0;
    list[1] = 4;
    list[2] = kMissingObservation;
    EXPECT_TRUE(SameValues({11, na, na}, x.GatherShifted(list, 1)));
    EXPECT_TRUE(SameValues({10, 14, na}, x.Shift(&list, 0)));
    EXPECT_TRUE(SameValues({na, 13, na}, x.GatherShifted(list, -1)));
}

TEST_F(DblVectorTest, CopiesAssignmentAndResizing)
{
    DblVector source = FromValues({1, 2, 3, 4, 5, 6});
    const DblVector every2 = source.SubVector({0, 5, 2});

    DblVector clone = every2.Clone();
    EXPECT_NE(clone.Block().Get(), source.Block().Get());
    EXPECT_TRUE(SameValues({1, 3, 5}, clone));

    EXPECT_TRUE(SameValues({1, 3, 5, 1, 2, 3, 4, 5, 6}, DblVector::Concat(every2, source)));

    DblVector target(2);
    target.Assign(every2);
    EXPECT_EQ(target.Length(), 3);
    EXPECT_TRUE(SameValues({1, 3, 5}, target));

    DblVector window = source.SubVector({3, 5, 1});
    window.CopyFrom(clone);
    EXPECT_TRUE(SameValues({1, 2, 3, 1, 3, 5}, source)) << "CopyFrom writes through a view";

    DblVector strided = source.SubVector({0, 5, 2});
    EXPECT_TRUE(strided.ResizeReset(3));
    EXPECT_EQ(strided.Stride(), 2) << "same length: nothing changes";
    EXPECT_TRUE(strided.ResizeReset(4));
    EXPECT_EQ(strided.Stride(), 1);
    EXPECT_EQ(strided.Length(), 4);

    const double na = kNaValue;
    const struct {
        int n;
        int shift;
        std::vector<double> kept; // NA: not set
    } resizes[] = {
        {5, 2, {na, na, 1, 2, 3}}, {3, -2, {3, 1, 3}}, {6, 0, {1, 2, 3, 1, 3, 5}}, {2, 0, {1, 2}},
    };
    for (const auto& c : resizes) {
        DblVector v = FromValues({1, 2, 3, 1, 3, 5});
        ASSERT_TRUE(v.Resize(c.n, c.shift));
        ASSERT_EQ(v.Length(), c.n);
        for (int i = 0; i < c.n; ++i) {
            if (!ISNA(c.kept[static_cast<size_t>(i)])) {
                EXPECT_EQ(v[i], c.kept[static_cast<size_t>(i)]) << "n " << c.n << " shift " << c.shift << " at " << i;
            }
        }
    }
    DblVector stridedResize = FromValues({1, 2, 3, 4, 5, 6}).SubVector({1, 5, 2});
    ASSERT_TRUE(stridedResize.Resize(4, 1));
    EXPECT_TRUE(SameValues({stridedResize[0], 2, 4, 6}, stridedResize)) << "a strided view resizes by its elements";
}

TEST_F(DblVectorTest, FailedResizeLeavesTheVector)
{
    CountingAllocator allocator;
    DblVector v(3, &allocator);
    v[0] = 1;
    v[1] = 2;
    v[2] = 3;
    allocator.refuse = true;
    EXPECT_FALSE(v.Resize(10, 0));
    EXPECT_EQ(ErrorCode(), 4);
    EXPECT_EQ(v.Length(), 3);
    EXPECT_TRUE(SameValues({1, 2, 3}, v));
}

TEST_F(DblVectorTest, AssignIndexedThroughBothLists)
{
    DblVector target = FromValues({0, 0, 0, 0, 0});
    const DblVector source = FromValues({10, 20, 30, 40});
    IntVector from(2);
    from[0] = 3;
    from[1] = 1;
    IntVector to(2);
    to[0] = 0;
    to[1] = 4;
    target.AssignIndexed(&to, source, &from);
    EXPECT_TRUE(SameValues({40, 0, 0, 0, 20}, target));
    target.AssignIndexed(nullptr, source.SubVector({0, 3, 2}), nullptr);
    EXPECT_TRUE(SameValues({10, 30, 0, 0, 20}, target));
}

TEST_F(DblVectorTest, MatrixVectorProductsMatchPlainLoops)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int rows = 7;
    const int cols = 5;
    const DblMatrix a = RandomMatrix(rng, rows, cols);
    const DblVector x = FromValues(RandomValues(rng, 2 * cols, false)).SubVector({0, 2 * cols - 1, 2});
    const DblVector z = FromValues(RandomValues(rng, rows, false));

    DblVector y = DblMatrix::TimesVector(a, x);
    DblVector yt = DblMatrix::TransposeTimesVector(a, z);
    DblVector acc = FromValues(std::vector<double>(rows, kNaValue));
    acc.AssignProduct(a, x, 2.0, 0.0);
    for (int i = 0; i < rows; ++i) {
        double plain = 0;
        for (int j = 0; j < cols; ++j)
            plain += a(i, j) * x[j];
        EXPECT_TRUE(CloseValue(plain, y[i], 1e-13)) << i;
        EXPECT_TRUE(CloseValue(2 * plain, acc[i], 1e-13)) << "beta 0 ignores NA in the target: " << i;
    }
    for (int j = 0; j < cols; ++j) {
        double plain = 0;
        for (int i = 0; i < rows; ++i)
            plain += a(i, j) * z[i];
        EXPECT_TRUE(CloseValue(plain, yt[j], 1e-13)) << j;
    }
    DblVector empty;
    empty.AssignTransposedProduct(a, z, 1.0, 1.0);
    EXPECT_EQ(empty.Length(), 0);
}

TEST_F(DblVectorTest, SortIndexByKeysOrdersAndKeepsShortTiesStable)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    for (int n : {0, 1, 2, 15, 16, 17, 100, 1000}) {
        std::vector<double> keys(static_cast<size_t>(n));
        std::uniform_int_distribution<int> few(0, 9);
        for (double& k : keys)
            k = few(rng);
        std::vector<int> index(static_cast<size_t>(n));
        std::iota(index.begin(), index.end(), 0);
        std::shuffle(index.begin(), index.end(), rng);
        const std::vector<int> start = index;
        SortIndexByKeys(n, index.data(), keys.data(), 0);
        std::vector<int> sorted = index;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> all(static_cast<size_t>(n));
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(sorted, all) << "a permutation, n " << n;
        for (int i = 1; i < n; ++i)
            ASSERT_LE(keys[static_cast<size_t>(index[i - 1])], keys[static_cast<size_t>(index[i])]) << n;
        if (n <= 16) {
            std::vector<int> stable = start;
            std::stable_sort(stable.begin(), stable.end(),
                             [&](int p, int q) { return keys[static_cast<size_t>(p)] < keys[static_cast<size_t>(q)]; });
            EXPECT_EQ(index, stable) << "insertion keeps equal keys in order, n " << n;
        }
        std::vector<int> descending = start;
        SortIndexByKeys(n, descending.data(), keys.data(), 1);
        for (int i = 1; i < n; ++i)
            ASSERT_GE(keys[static_cast<size_t>(descending[i - 1])], keys[static_cast<size_t>(descending[i])]);
    }
    std::vector<double> equal(15, 1.0);
    std::vector<int> order = {3, 1, 4, 0, 2, 5, 9, 8, 7, 6, 14, 13, 12, 11, 10};
    const std::vector<int> before = order;
    SortIndexByKeys(15, order.data(), equal.data(), 0);
    EXPECT_EQ(order, before);
}

TEST_F(DblVectorTest, IntVectorRangesAndCopies)
{
    const IntVector range(IndexRange{3, 11, 4});
    ASSERT_EQ(range.Length(), 3);
    EXPECT_EQ(range[0], 3);
    EXPECT_EQ(range[1], 7);
    EXPECT_EQ(range[2], 11);
    EXPECT_EQ((IndexRange{2, 5, 1}.Count()), 4);
    EXPECT_EQ((IndexRange{2, 5, 2}.Count()), 2);
    EXPECT_EQ((IndexRange{5, 2, 1}.Count()), 0);

    const IntVector sub = IntVector(IndexRange{0, 9, 1}).SubVector({1, 9, 3});
    EXPECT_EQ(sub.Stride(), 3);
    const IntVector clone = sub.Clone();
    EXPECT_EQ(clone.Stride(), 1);
    EXPECT_EQ(clone[2], 7);
    IntVector grown = clone;
    ASSERT_TRUE(grown.Resize(5, 2));
    EXPECT_EQ(grown[2], 1);
    EXPECT_EQ(grown[4], 7);
    EXPECT_EQ(clone[0], 1) << "resizing one handle leaves the shared block to the others";
}

} // namespace
