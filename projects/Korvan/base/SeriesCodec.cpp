#include "SeriesCodec.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "krvcommon.h"

namespace {

constexpr int kMaxDecimals = 9;
constexpr int32_t kNAWord = INT32_MIN;
constexpr uint32_t kDecimalBits = 0xF;
constexpr uint32_t kHasNABit = 1u << 30;

constexpr double kPowersOfTen[kMaxDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The word of v at k decimals when it gives v back exactly. Both the word
// and 10^k are exact doubles, so the division is correctly rounded and a
// value exact at k stays exact at every larger k whose word still fits.
bool ExactWord(double v, int k, int32_t& word)
{
    const double scaled = std::nearbyint(v * kPowersOfTen[k]);
    if (!(scaled > static_cast<double>(INT32_MIN) && scaled <= static_cast<double>(INT32_MAX)))
        return false;
    // Decoded from the integer word, as the reader will, so that a value
    // the word cannot carry (the sign of -0.0) is refused.
    const auto candidate = static_cast<int32_t>(scaled);
    const double back = static_cast<double>(candidate) / kPowersOfTen[k];
    if (std::bit_cast<uint64_t>(back) != std::bit_cast<uint64_t>(v))
        return false;
    word = candidate;
    return true;
}

void PutInt32(unsigned char* out, int32_t v) { std::memcpy(out, &v, 4); }

int32_t GetInt32(const unsigned char* in, bool bigEndian)
{
    uint32_t v;
    std::memcpy(&v, in, 4);
    if (bigEndian)
        v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    return static_cast<int32_t>(v);
}

} // namespace

int64_t CompressSeries(unsigned char* buffer, const double* values, int64_t count)
{
    if (count < 0 || count > INT32_MAX || (count > 0 && !values))
        return -1;
    // The decimals needed by the values seen so far; a later value may ask
    // for more, so every word is checked again at the final count.
    int k = 0;
    bool hasNA = false;
    int32_t word = 0;
    for (int64_t i = 0; i < count; ++i) {
        if (ISNA(values[i])) {
            hasNA = true;
            continue;
        }
        while (!ExactWord(values[i], k, word)) {
            if (++k > kMaxDecimals)
                return -1;
        }
    }
    unsigned char* out = buffer + 8;
    for (int64_t i = 0; i < count; ++i, out += 4) {
        if (ISNA(values[i])) {
            PutInt32(out, kNAWord);
            continue;
        }
        if (!ExactWord(values[i], k, word))
            return -1;
        PutInt32(out, word);
    }
    PutInt32(buffer, static_cast<int32_t>(static_cast<uint32_t>(k) | (hasNA ? kHasNABit : 0u)));
    PutInt32(buffer + 4, static_cast<int32_t>(count));
    return 8 + 4 * count;
}

bool ExpandSeries(const unsigned char* buffer, int64_t length, double* values, int64_t count, bool bigEndian)
{
    if (!buffer || count < 0 || length != 8 + 4 * count)
        return false;
    const auto parameters = static_cast<uint32_t>(GetInt32(buffer, bigEndian));
    const int k = static_cast<int>(parameters & kDecimalBits);
    if ((parameters & ~(kDecimalBits | kHasNABit)) != 0 || k > kMaxDecimals || GetInt32(buffer + 4, bigEndian) != count)
        return false;
    const unsigned char* in = buffer + 8;
    for (int64_t i = 0; i < count; ++i, in += 4) {
        const int32_t word = GetInt32(in, bigEndian);
        values[i] = word == kNAWord ? kNaValue : static_cast<double>(word) / kPowersOfTen[k];
    }
    return true;
}
