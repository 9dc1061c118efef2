#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "IntByteBitKernels.h"
#include "NumericTestData.h"

namespace {

bool Bit(const std::vector<uint32_t>& w, uint32_t b) { return (w[b / 32] >> (b % 32)) & 1u; }

TEST(IntByteBitKernelsTest, IntArithmeticMatchesNaiveLoopsAndWraps)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    for (int trial = 0; trial < 100; ++trial) {
        const int n = static_cast<int>(rng() % 20);
        const int incx = static_cast<int>(rng() % 3) + 1, incy = static_cast<int>(rng() % 2) + 1;
        std::vector<int> x(static_cast<size_t>(n * incx + 1)), y(static_cast<size_t>(n * incy + 1));
        for (int& v : x)
            v = any(rng);
        for (int& v : y)
            v = any(rng);
        const int c = any(rng);
        const auto wrap = [](int64_t v) { return static_cast<int>(static_cast<uint32_t>(v)); };

        std::vector<int> want = y, got = y;
        for (int k = 0; k < n; ++k)
            want[static_cast<size_t>(k * incy)] = wrap(int64_t{y[static_cast<size_t>(k * incy)]} + x[static_cast<size_t>(k * incx)]);
        IntVecAdd(n, x.data(), incx, got.data(), incy);
        EXPECT_EQ(got, want) << "add";

        want = got = y;
        for (int k = 0; k < n; ++k)
            want[static_cast<size_t>(k * incy)] = wrap(int64_t{y[static_cast<size_t>(k * incy)]} - x[static_cast<size_t>(k * incx)]);
        IntVecSub(n, x.data(), incx, got.data(), incy);
        EXPECT_EQ(got, want) << "sub";

        want = got = x;
        for (int k = 0; k < n; ++k)
            want[static_cast<size_t>(k * incx)] = wrap(int64_t{x[static_cast<size_t>(k * incx)]} + c);
        IntVecAddScalar(n, c, got.data(), incx);
        EXPECT_EQ(got, want) << "add scalar";

        want = got = x;
        for (int k = 0; k < n; ++k)
            want[static_cast<size_t>(k * incx)] = wrap(int64_t{x[static_cast<size_t>(k * incx)]} * c);
        IntVecScale(n, c, got.data(), incx);
        EXPECT_EQ(got, want) << "scale";

        int64_t sum = 0;
        for (int k = 0; k < n; ++k)
            sum += x[static_cast<size_t>(k * incx)];
        EXPECT_EQ(IntVecSum(n, x.data(), incx), wrap(sum)) << "sum";
    }
    const int big[] = {INT_MAX, 1};
    EXPECT_EQ(IntVecSum(2, big, 1), INT_MIN);

    int list[] = {4, 0, 2};
    std::vector<int> target(10, 7);
    IntVecFillIndexed(3, -1, target.data(), 2, list, 1);
    EXPECT_EQ(target, (std::vector<int>{-1, 7, 7, 7, -1, 7, 7, 7, -1, 7}));
}

TEST(IntByteBitKernelsTest, ByteCopiesAndFills)
{
    const uint8_t src[] = {1, 2, 3, 4, 5, 6};
    uint8_t a[3] = {}, b[3] = {};
    ByteVecCopy(3, src, 2, a, 1);
    EXPECT_EQ(std::vector<uint8_t>(a, a + 3), (std::vector<uint8_t>{1, 3, 5}));
    ByteVecCopy(3, src, 1, b, 1);
    EXPECT_EQ(std::vector<uint8_t>(b, b + 3), (std::vector<uint8_t>{1, 2, 3}));
    uint8_t fill[5] = {};
    ByteVecFill(3, 0x1FF, fill, 1);
    ByteVecFill(2, 0x102, fill + 1, 2);
    EXPECT_EQ(std::vector<uint8_t>(fill, fill + 5), (std::vector<uint8_t>{0xFF, 0x02, 0xFF, 0x02, 0}));
}

TEST(IntByteBitKernelsTest, FillRangeTouchesExactlyItsBits)
{
    std::vector<uint32_t> w(3, ~0u);
    BitVecFillRange(40, false, w.data(), 30, 1);
    EXPECT_EQ(w, (std::vector<uint32_t>{0x3FFFFFFFu, 0u, 0xFFFFFFC0u}));
    std::vector<uint32_t> one(1, 0);
    BitVecFillRange(4, true, one.data(), 3, 1);
    EXPECT_EQ(one[0], 0x78u);

    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    for (int trial = 0; trial < 500; ++trial) {
        std::vector<uint32_t> words(6);
        for (auto& word : words)
            word = static_cast<uint32_t>(rng());
        const bool set = rng() & 1;
        const int stride = static_cast<int>(rng() % 3) + 1;
        const uint32_t start = rng() % 64;
        const int n = static_cast<int>(rng() % ((192 - start) / stride + 1));
        std::vector<uint32_t> want = words;
        for (int k = 0; k < n; ++k) {
            const uint32_t b = start + static_cast<uint32_t>(k * stride);
            want[b / 32] = set ? want[b / 32] | (1u << (b % 32)) : want[b / 32] & ~(1u << (b % 32));
        }
        BitVecFillRange(n, set, words.data(), start, stride);
        ASSERT_EQ(words, want) << "n " << n << " start " << start << " stride " << stride << " set " << set;
    }
}

TEST(IntByteBitKernelsTest, PartitionPutsClearBitsFirst)
{
    const std::vector<uint32_t> bit1{1u << 1};
    std::vector<int> list{5, 1, 7};
    EXPECT_EQ(IntVecPartitionByBits(3, list.data(), bit1.data()), 1);
    EXPECT_EQ(list.back(), 1);
    const std::vector<uint32_t> none{0};
    list = {5, 1, 7};
    EXPECT_EQ(IntVecPartitionByBits(3, list.data(), none.data()), 0);
    EXPECT_EQ(list, (std::vector<int>{5, 1, 7}));
    EXPECT_EQ(IntVecPartitionByBits(0, list.data(), none.data()), 0);

    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    for (int trial = 0; trial < 500; ++trial) {
        std::vector<uint32_t> words(4);
        for (auto& word : words)
            word = static_cast<uint32_t>(rng()) & static_cast<uint32_t>(rng()) & static_cast<uint32_t>(rng());
        const int n = static_cast<int>(rng() % 30);
        std::vector<int> entries(static_cast<size_t>(n));
        for (int& e : entries)
            e = static_cast<int>(rng() % 128);
        std::vector<int> got = entries;
        const int set = IntVecPartitionByBits(n, got.data(), words.data());
        const int expectSet = static_cast<int>(
            std::count_if(entries.begin(), entries.end(), [&](int e) { return Bit(words, static_cast<uint32_t>(e)); }));
        ASSERT_EQ(set, expectSet);
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(Bit(words, static_cast<uint32_t>(got[static_cast<size_t>(k)])), k >= n - set) << "entry " << k;
        std::sort(got.begin(), got.end());
        std::sort(entries.begin(), entries.end());
        ASSERT_EQ(got, entries) << "a permutation";
    }
}

} // namespace
