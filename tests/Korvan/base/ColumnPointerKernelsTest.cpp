#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "ColumnPointerKernels.h"
#include "NumericTestData.h"

namespace {

// Columns of `length` random values (NA of several kinds among them) with
// their pointers.
struct Columns {
    std::vector<std::vector<double>> values;
    std::vector<double*> ptrs;
    Columns(std::mt19937& rng, int cols, int length)
    {
        for (int j = 0; j < cols; ++j)
            values.push_back(RandomValues(rng, length, true));
        Point();
    }
    Columns(const Columns& other) : values(other.values) { Point(); }
    Columns& operator=(const Columns&) = delete;
    void Point()
    {
        ptrs.clear();
        for (auto& v : values)
            ptrs.push_back(v.data());
    }
};

std::vector<int> RandomRows(std::mt19937& rng, int count, int length, bool distinct)
{
    std::vector<int> rows(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        rows[static_cast<size_t>(i)] = i;
    std::shuffle(rows.begin(), rows.end(), rng);
    if (!distinct)
        for (int& r : rows)
            r = static_cast<int>(rng() % static_cast<unsigned>(length));
    rows.resize(static_cast<size_t>(count));
    return rows;
}

bool SameBitsAll(const Columns& a, const Columns& b)
{
    for (size_t j = 0; j < a.values.size(); ++j)
        for (size_t i = 0; i < a.values[j].size(); ++i)
            if (std::bit_cast<uint64_t>(a.values[j][i]) != std::bit_cast<uint64_t>(b.values[j][i]))
                return false;
    return true;
}

class ColumnPointerKernelsTest : public NumericTest {
protected:
    void SetUp() override
    {
        NumericTest::SetUp();
        rng.seed(seed);
    }
    unsigned seed = TestSeed();
    std::mt19937 rng;
};

TEST_F(ColumnPointerKernelsTest, ScatterScaledAddsOpOfS)
{
    SCOPED_TRACE(SeedText(seed));
    for (int trial = 0; trial < 100; ++trial) {
        const int rows = static_cast<int>(rng() % 12), cols = static_cast<int>(rng() % 4), length = 30;
        const bool trans = rng() % 2, useList = rng() % 2;
        const double beta = std::vector<double>{0.0, 1.0, -0.5}[rng() % 3];
        const int first = static_cast<int>(rng() % 5);
        const int lds = (trans ? cols : rows) + 1;
        const std::vector<double> S = RandomValues(rng, lds * (trans ? rows : cols) + 1, false);
        const std::vector<int> list = RandomRows(rng, first + rows, length, true);
        Columns got(rng, cols, length);
        Columns want = got;
        for (int j = 0; j < cols; ++j)
            for (int i = 0; i < rows; ++i) {
                double& y = want.values[static_cast<size_t>(j)][static_cast<size_t>(useList ? list[static_cast<size_t>(first + i)] : first + i)];
                const double s = trans ? S[static_cast<size_t>(j + i * lds)] : S[static_cast<size_t>(i + j * lds)];
                y = beta == 0 ? s : beta * y + s;
            }
        ScatterColumnsScaled(trans ? 't' : 'N', rows, cols, S.data(), lds, beta, got.ptrs.data(),
                             useList ? list.data() : nullptr, first);
        for (int j = 0; j < cols; ++j)
            for (int i = 0; i < length; ++i)
                ASSERT_TRUE(SameValue(got.values[static_cast<size_t>(j)][static_cast<size_t>(i)],
                                      want.values[static_cast<size_t>(j)][static_cast<size_t>(i)]))
                    << "trial " << trial << " column " << j << " row " << i;
    }
}

TEST_F(ColumnPointerKernelsTest, CopyAndAxpyThroughEitherList)
{
    SCOPED_TRACE(SeedText(seed));
    for (int trial = 0; trial < 100; ++trial) {
        const int rows = static_cast<int>(rng() % 15), cols = 1 + static_cast<int>(rng() % 3), length = 20;
        const bool srcList = rng() % 2, dstList = rng() % 2;
        const std::vector<int> sl = RandomRows(rng, rows, length, false), dl = RandomRows(rng, rows, length, true);
        const Columns src(rng, cols, length);
        Columns copied(rng, cols, length);
        Columns added = copied;
        Columns wantCopy = copied, wantAdd = copied;
        const double alpha = 0.75;
        for (int j = 0; j < cols; ++j)
            for (int i = 0; i < rows; ++i) {
                const size_t from = static_cast<size_t>(srcList ? sl[static_cast<size_t>(i)] : i);
                const size_t to = static_cast<size_t>(dstList ? dl[static_cast<size_t>(i)] : i);
                wantCopy.values[static_cast<size_t>(j)][to] = src.values[static_cast<size_t>(j)][from];
                wantAdd.values[static_cast<size_t>(j)][to] += alpha * src.values[static_cast<size_t>(j)][from];
            }
        const std::vector<const double*> sp(src.ptrs.begin(), src.ptrs.end());
        CopyColumns(rows, cols, sp.data(), srcList ? sl.data() : nullptr, copied.ptrs.data(), dstList ? dl.data() : nullptr);
        EXPECT_TRUE(SameBitsAll(copied, wantCopy)) << "copy, lists " << srcList << dstList;
        AxpyColumns(rows, cols, alpha, sp.data(), srcList ? sl.data() : nullptr, added.ptrs.data(), dstList ? dl.data() : nullptr);
        for (int j = 0; j < cols; ++j)
            for (int i = 0; i < length; ++i)
                ASSERT_TRUE(CloseValue(added.values[static_cast<size_t>(j)][static_cast<size_t>(i)],
                                       wantAdd.values[static_cast<size_t>(j)][static_cast<size_t>(i)], 1e-15))
                    << "axpy, lists " << srcList << dstList << " column " << j << " row " << i;
    }
}

TEST_F(ColumnPointerKernelsTest, CopyKeepsNaNPayloadsBitForBit)
{
    std::vector<double> src{std::bit_cast<double>(0x7FF0000000000001ull), std::bit_cast<double>(0xFFF8000000001234ull)};
    std::vector<double> dst(3, 0.0);
    const double* sp[] = {src.data()};
    double* dp[] = {dst.data()};
    const int sl[] = {1, 0}, dl[] = {2, 0};
    CopyColumns(2, 1, sp, sl, dp, dl);
    EXPECT_EQ(std::bit_cast<uint64_t>(dst[2]), 0xFFF8000000001234ull);
    EXPECT_EQ(std::bit_cast<uint64_t>(dst[0]), 0x7FF0000000000001ull);
}

TEST_F(ColumnPointerKernelsTest, IntGatherAndCopy)
{
    std::vector<int> c0{0, 1, 2, 3, 4, 5}, c1{10, 11, 12, 13, 14, 15};
    const int* cols[] = {c0.data(), c1.data()};
    const int list[] = {9, 5, 0, 3};
    std::vector<int> D(6, -1);
    IntGatherColumns(3, 2, cols, list, D.data(), 3, 1);
    EXPECT_EQ(D, (std::vector<int>{5, 0, 3, 15, 10, 13}));
    IntGatherColumns(2, 2, cols, nullptr, D.data(), 3, 4);
    EXPECT_EQ(D, (std::vector<int>{4, 5, 3, 14, 15, 13}));

    std::vector<int> d0(6, -1), d1(6, -1);
    int* dst[] = {d0.data(), d1.data()};
    const int sl[] = {5, 4}, dl[] = {0, 2};
    IntCopyColumns(2, 2, cols, sl, dst, dl);
    EXPECT_EQ(d0, (std::vector<int>{5, -1, 4, -1, -1, -1}));
    IntCopyColumns(2, 2, cols, nullptr, dst, nullptr);
    EXPECT_EQ(d1, (std::vector<int>{10, 11, 14, -1, -1, -1}));
    IntCopyColumns(2, 2, cols, sl, dst, nullptr);
    EXPECT_EQ(d1, (std::vector<int>{15, 14, 14, -1, -1, -1}));
}

} // namespace
