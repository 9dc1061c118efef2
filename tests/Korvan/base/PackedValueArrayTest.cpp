#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ErrorState.h"
#include "PackedValueArray.h"
#include "krvcommon.h"

namespace {

struct Header {
    bool na, dictionary;
    int runs, width, exponent;
    uint32_t word1;
};

Header ReadHeader(const std::vector<unsigned char>& block)
{
    uint32_t h, w1;
    std::memcpy(&h, block.data(), 4);
    std::memcpy(&w1, block.data() + 4, 4);
    return {(h >> 31) != 0, ((h >> 30) & 1) != 0, static_cast<int>((h >> 22) & 0x3F),
            static_cast<int>((h >> 16) & 0x3F), static_cast<int16_t>(h & 0xFFFF), w1};
}

// Encodes, decodes and requires every value back (NaN and infinity as NA,
// zeros as numbers). Returns the block (empty when not encodable).
std::vector<unsigned char> RoundTrip(const std::vector<double>& values)
{
    const int n = static_cast<int>(values.size());
    std::vector<unsigned char> block(8 + 12 * static_cast<size_t>(n));
    const int size = EncodeDoubleArray(block.data(), values.data(), n);
    EXPECT_EQ(ErrorCode(), 0);
    if (size < 0)
        return {};
    block.resize(static_cast<size_t>(size));
    std::vector<double> back(values.size(), 12345.0);
    EXPECT_TRUE(DecodeDoubleArray(block.data(), size, back.data(), n));
    const bool dictionary = ReadHeader(block).dictionary;
    for (int i = 0; i < n; ++i) {
        if (std::isnan(values[i]) || (!dictionary && std::isinf(values[i]))) {
            EXPECT_TRUE(ISNA(back[i])) << i;
        } else if (values[i] == 0.0) {
            EXPECT_EQ(back[i], 0.0) << i;
        } else {
            EXPECT_EQ(std::bit_cast<uint64_t>(back[i]), std::bit_cast<uint64_t>(values[i]))
                << i << " " << values[i] << " came back as " << back[i];
        }
    }
    return block;
}

TEST(PackedValueArrayTest, BitFieldsStraddleWords)
{
    for (int w = 1; w <= 32; ++w) {
        std::vector<uint32_t> words(40, 0xA5A5A5A5u);
        const uint32_t mask = w == 32 ? 0xFFFFFFFFu : (1u << w) - 1;
        for (int k = 0; k < 35; ++k)
            PutBits(words.data(), w, k, (0x9E3779B9u * (k + 1)) & mask);
        for (int k = 0; k < 35; ++k)
            ASSERT_EQ(GetBits(words.data(), w, k), (0x9E3779B9u * (k + 1)) & mask) << w << " " << k;
    }
}

TEST(PackedValueArrayTest, ConstantArrayIsAScaledHeaderAlone)
{
    const std::vector<unsigned char> block = RoundTrip(std::vector<double>(1000, 2.5));
    ASSERT_EQ(block.size(), 8u);
    const Header h = ReadHeader(block);
    EXPECT_FALSE(h.dictionary);
    EXPECT_EQ(h.width, 0);
    EXPECT_EQ(h.exponent, -1);
    EXPECT_EQ(h.word1, 25u);
}

TEST(PackedValueArrayTest, ManyShortDecimalsGiveUpTheDictionary)
{
    std::vector<double> values;
    for (int i = 1; i <= 1000; ++i)
        values.push_back(i / 100.0);
    const Header h = ReadHeader(RoundTrip(values));
    EXPECT_FALSE(h.dictionary);
    EXPECT_EQ(h.exponent, -2);
    EXPECT_EQ(h.word1, 1u);
    EXPECT_EQ(h.width, 10);
}

TEST(PackedValueArrayTest, RunsOfRepeatsUseTheEscape)
{
    std::vector<double> values;
    for (int i = 0; i < 20; ++i)
        values.push_back(i % 2);
    values.insert(values.end(), 100, 0.0);
    const std::vector<unsigned char> block = RoundTrip(values);
    ASSERT_EQ(block.size(), 16u); // 26 two-bit fields in 2 words
    const Header h = ReadHeader(block);
    EXPECT_FALSE(h.dictionary);
    EXPECT_EQ(h.width, 2);
    EXPECT_EQ(h.runs, 4);
    const auto* words = reinterpret_cast<const uint32_t*>(block.data() + 8);
    const uint32_t tail[] = {0, 3, 3, 0, 2, 1};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(GetBits(words, 2, 20 + k), tail[k]) << k;
}

TEST(PackedValueArrayTest, EncodableFormsRoundTrip)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> small(0, 9);
    std::uniform_int_distribution<int> wide(-2000000000, 2000000000);
    const double pi = 3.141592653589793;
    const struct {
        const char* name;
        std::vector<double> values;
        bool dictionary;
    } cases[] = {
        {"NA among scaled values", {1.5, dNA, 2.25, 3.0, dNA, -4.75}, false},
        {"infinity stored as NA", {1.0, 2.0, 3.0, 4.0, HUGE_VAL, 5.0, 6.0, 7.0}, false},
        {"every value NA", std::vector<double>(10, dNA), false},
        {"few irrational values", {pi, std::exp(1.0), pi, pi, std::exp(1.0), pi}, true},
        {"dictionary with NA and infinity", {pi, dNA, -HUGE_VAL, pi, dNA, pi, pi, pi}, true},
        {"0.1 + 0.2 is not 0.3", {0.1 + 0.2, 0.3, 0.1 + 0.2, 0.3}, true},
        {"large integers", {1e12, 2e12, -3e15, 1e12, 1e12, 2e12}, false},
        {"signed zeros", {-0.0, 0.0, 1.0, -0.0, 1.0, 1.0}, false},
        {"single value", {0.125}, false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> block = RoundTrip(c.values);
        ASSERT_FALSE(block.empty() && !c.values.empty());
        if (!c.values.empty()) {
            EXPECT_EQ(ReadHeader(block).dictionary, c.dictionary);
        }
    }
    // Random widths: integers from every field width, with runs and NA.
    for (int width = 1; width <= 31; width += 3) {
        SCOPED_TRACE(width);
        std::uniform_int_distribution<int> field(0, static_cast<int>((1u << width) - 1));
        std::vector<double> values;
        while (values.size() < 3000) {
            const double v = width < 31 ? field(rng) - 17 : wide(rng);
            const int repeat = small(rng) == 0 ? 40 : 1;
            values.insert(values.end(), repeat, small(rng) == 1 ? dNA : v);
        }
        EXPECT_FALSE(RoundTrip(values).empty());
    }
}

TEST(PackedValueArrayTest, NotEncodableArraysDecline)
{
    std::vector<double> values;
    for (int i = 0; i < 3000; ++i)
        values.push_back(i == 1500 ? 3.141592653589793 : i * 0.5);
    std::vector<unsigned char> block(8 + 12 * values.size());
    EXPECT_EQ(EncodeDoubleArray(block.data(), values.data(), static_cast<int>(values.size())), -1);
    // Short decimals too far apart for one scale.
    const double apart[] = {1e-5, 1e10, 2e10, 3e10, 1e-5, 7e-5};
    EXPECT_EQ(EncodeDoubleArray(block.data(), apart, 2), -1);
}

TEST(PackedValueArrayTest, TruncatedOrCorruptBlocksGiveErrorNotCrash)
{
    std::vector<double> values;
    for (int i = 0; i < 200; ++i)
        values.push_back((i * 37) % 101 / 4.0);
    std::vector<unsigned char> block(8 + 12 * values.size());
    const int size = EncodeDoubleArray(block.data(), values.data(), 200);
    ASSERT_GT(size, 8);
    std::vector<double> out(200);
    for (int cut : {0, 4, 8, size / 2, size - 1}) {
        ClearError();
        EXPECT_FALSE(DecodeDoubleArray(block.data(), cut, out.data(), 200)) << cut;
        EXPECT_EQ(ErrorCode(), 502);
    }
    ClearError();
    // A dictionary index past the dictionary.
    const double pi = 3.141592653589793;
    const double few[] = {pi, 2 * pi, pi, 2 * pi, 3 * pi, pi};
    const int dictSize = EncodeDoubleArray(block.data(), few, 6);
    ASSERT_GT(dictSize, 0);
    EXPECT_FALSE(DecodeDoubleArray(block.data(), dictSize - 8, out.data(), 6));
    EXPECT_EQ(ErrorCode(), 502);
    ClearError();
}

TEST(PackedValueArrayTest, TextArraysRoundTripOrDecline)
{
    const int size = 8;
    std::vector<char> records(300 * size, 'x');
    for (int i = 0; i < 300; ++i) {
        char* r = records.data() + i * size;
        std::memset(r, 0, size);
        r[0] = i % 2 ? 'B' : 'A';
        if (i >= 200)
            std::memcpy(r, "EIGHTCHR", 8); // a text filling the whole record
    }
    std::vector<unsigned char> block(8 + 4 * 300 + 3 * size);
    const int bytes = EncodeTextArray(block.data(), records.data(), size, 300);
    ASSERT_GT(bytes, 0);
    std::vector<char> back(records.size(), '?');
    ASSERT_TRUE(DecodeTextArray(block.data(), bytes, back.data(), size, 300));
    EXPECT_EQ(back, records);
    EXPECT_FALSE(DecodeTextArray(block.data(), bytes - size, back.data(), size, 300));
    EXPECT_EQ(ErrorCode(), 502);
    ClearError();

    // "A"/"B" alternating: one-bit fields.
    const int alternating = EncodeTextArray(block.data(), records.data(), size, 200);
    EXPECT_EQ(ReadHeader(block).width, 1);
    EXPECT_EQ(alternating, 8 + 4 * 7 + 2 * size);
    // Three distinct texts among four records exceed the capacity of two.
    const char four[] = "a\0\0\0b\0\0\0c\0\0\0a\0\0\0";
    EXPECT_EQ(EncodeTextArray(block.data(), four, 4, 4), -1);
}

TEST(PackedValueArrayTest, SplitAndMergeDecimals)
{
    int32_t m = 0;
    int e = 0;
    EXPECT_EQ(SplitDecimal(1200.0, m, e), 0.0);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(e, 2);
    SplitDecimal(-0.0375, m, e);
    EXPECT_EQ(m, -375);
    EXPECT_EQ(e, -4);
    SplitDecimal(1e10, m, e);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(e, 10);
    int32_t low = 0, high = 0;
    int exponent = 0;
    EXPECT_TRUE(MergeDecimalRange(low, high, exponent, 0, 0));
    EXPECT_EQ(exponent, 1); // a zero was seen
    EXPECT_TRUE(MergeDecimalRange(low, high, exponent, 7, 0));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 7);
    EXPECT_FALSE(MergeDecimalRange(low, high, exponent, 1, -10));
}

TEST(PackedValueArrayTest, WidenFloatValueRestoresShortDecimals)
{
    EXPECT_EQ(WidenFloatValue(0.1f), 0.1);
    EXPECT_EQ(WidenFloatValue(-2.5e7f), -2.5e7);
    EXPECT_EQ(WidenFloatValue(0.0f), 0.0);
    EXPECT_TRUE(std::isinf(WidenFloatValue(HUGE_VALF)));
    // A value with no short decimal form nearby widens unchanged.
    const float odd = std::bit_cast<float>(0x3F800001u);
    EXPECT_EQ(WidenFloatValue(odd), static_cast<double>(odd));
}

} // namespace
