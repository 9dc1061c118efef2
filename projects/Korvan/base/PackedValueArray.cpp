#include "PackedValueArray.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "BitVector.h"
#include "ChainedHashTable.h"
#include "ErrorState.h"
#include "NumberFormatEngine.h"
#include "krvcommon.h"

namespace {

constexpr uint32_t kNaIndex = 0xFFFFFFFFu;
constexpr uint32_t kHeaderNA = 0x80000000u;
constexpr uint32_t kHeaderDictionary = 0x40000000u;
// Error of a block too short for what it says it holds.
constexpr int kErrShortRecord = 502;
// Relative error below which a value counts as a short decimal.
const double kDecimalTolerance = 3.0 * std::ldexp(1.0, -52);

uint32_t Load32(const void* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void Store32(void* p, uint32_t v) { std::memcpy(p, &v, 4); }

uint32_t FieldMask(int w) { return w >= 32 ? 0xFFFFFFFFu : (1u << w) - 1u; }

uint32_t MakeHeader(int runFields, int width)
{
    return (static_cast<uint32_t>(runFields & 0x3F) << 22) | (static_cast<uint32_t>(width & 0x3F) << 16);
}

// (o + field) 10^x, divided by 10^-x for negative x so that short decimals
// come back exactly.
double ScaledValue(int64_t k, int x)
{
    const double v = static_cast<double>(k);
    return x >= 0 ? v * PowerOfTen(x) : v / PowerOfTen(-x);
}

// Reads the fields of a block one by one and expands run escapes.
class FieldReader {
public:
    FieldReader(const uint32_t* words, int availableWords, int width, int runFields)
        : m_words(words), m_limit(static_cast<int64_t>(availableWords) * 32), m_width(width), m_runFields(runFields)
    {
    }

    bool Next(uint32_t& field)
    {
        if ((m_next + 1) * m_width > m_limit)
            return false;
        field = GetBits(m_words, m_width, m_next++);
        return true;
    }
    bool IsEscape(uint32_t field) const { return m_runFields > 0 && field == FieldMask(m_width); }
    // The run length that follows an escape.
    bool RunLength(int64_t& length)
    {
        length = 0;
        for (int j = 0; j < m_runFields; ++j) {
            uint32_t part;
            if (!Next(part))
                return false;
            const int shift = j * m_width;
            if (shift >= 32) {
                if (part != 0)
                    return false;
                continue;
            }
            length += static_cast<int64_t>(part) << shift;
            if (length > INT32_MAX)
                return false;
        }
        return true;
    }

private:
    const uint32_t* m_words;
    int64_t m_limit;
    int m_width;
    int m_runFields;
    int64_t m_next = 0;
};

// The words of a block's packed fields, copied so that they are aligned.
struct WordCopy {
    std::unique_ptr<uint32_t[]> words;
    int count = 0;
    WordCopy(const unsigned char* bytes, int n) : words(new uint32_t[n > 0 ? n : 1]), count(n)
    {
        if (n > 0)
            std::memcpy(words.get(), bytes, static_cast<size_t>(n) * 4);
    }
};

bool ShortBlock()
{
    SetError(kErrShortRecord);
    return false;
}

} // namespace

uint32_t GetBits(const uint32_t* words, int w, int64_t k)
{
    if (w <= 0)
        return 0;
    if (w >= 32)
        return words[k];
    const int64_t bit = k * w;
    const int64_t word = bit >> 5;
    const int offset = static_cast<int>(bit & 31);
    uint64_t v = words[word] >> offset;
    if (offset + w > 32)
        v |= static_cast<uint64_t>(words[word + 1]) << (32 - offset);
    return static_cast<uint32_t>(v) & FieldMask(w);
}

void PutBits(uint32_t* words, int w, int64_t k, uint32_t v)
{
    if (w <= 0)
        return;
    if (w >= 32) {
        words[k] = v;
        return;
    }
    const uint32_t mask = FieldMask(w);
    v &= mask;
    const int64_t bit = k * w;
    const int64_t word = bit >> 5;
    const int offset = static_cast<int>(bit & 31);
    words[word] = (words[word] & ~(mask << offset)) | (v << offset);
    if (offset + w > 32) {
        const int spill = offset + w - 32;
        const uint32_t high = (1u << spill) - 1u;
        words[word + 1] = (words[word + 1] & ~high) | (v >> (32 - offset));
    }
}

double SplitDecimal(double x, int32_t& mantissa, int& exponent)
{
    if (x == std::floor(x) && x >= -2147483648.0 && x <= 2147483647.0) {
        int64_t v = static_cast<int64_t>(x);
        exponent = 0;
        while (v != 0 && v % 10 == 0) {
            v /= 10;
            ++exponent;
        }
        mantissa = static_cast<int32_t>(v);
        return 0.0;
    }
    const int k = DecimalExponent(std::fabs(x));
    int64_t c = static_cast<int64_t>(std::floor(ScaleByPowerOfTen(std::fabs(x), 8 - k) + 0.5));
    int t = 0;
    while (t < 9 && c != 0 && c % 10 == 0) {
        c /= 10;
        ++t;
    }
    mantissa = static_cast<int32_t>(x < 0 ? -c : c);
    exponent = k - 8 + t;
    return x - ScaledValue(mantissa, exponent);
}

bool MergeDecimalRange(int32_t& low, int32_t& high, int& exponent, int32_t mantissa, int mantissaExponent)
{
    if (low == 0 && high == 0) {
        if (mantissa == 0) {
            if (exponent == 0)
                exponent = 1; // marks that a zero was seen
            return true;
        }
        if (exponent == 0) {
            low = high = mantissa;
        } else {
            low = std::min(mantissa, 0);
            high = std::max(mantissa, 0);
        }
        exponent = mantissaExponent;
        return true;
    }
    if (mantissa == 0) {
        low = std::min(low, 0);
        high = std::max(high, 0);
        return true;
    }
    auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    int64_t m = mantissa;
    if (mantissaExponent < exponent) {
        const int d = exponent - mantissaExponent;
        if (d > 9)
            return false;
        const int64_t p = static_cast<int64_t>(PowerOfTen(d));
        const int64_t newLow = static_cast<int64_t>(low) * p;
        const int64_t newHigh = static_cast<int64_t>(high) * p;
        if (!fits(newLow) || !fits(newHigh))
            return false;
        low = static_cast<int32_t>(newLow);
        high = static_cast<int32_t>(newHigh);
        exponent = mantissaExponent;
    } else if (mantissaExponent > exponent) {
        const int d = mantissaExponent - exponent;
        if (d > 9)
            return false;
        m *= static_cast<int64_t>(PowerOfTen(d));
        if (!fits(m))
            return false;
    }
    low = static_cast<int32_t>(std::min<int64_t>(low, m));
    high = static_cast<int32_t>(std::max<int64_t>(high, m));
    return true;
}

int PackIndices(int& runFields, int& width, uint32_t& minimum, uint32_t* values, int n)
{
    runFields = 0;
    width = 0;
    minimum = 0;
    uint32_t lo = 0xFFFFFFFFu;
    uint32_t hi = 0;
    bool hasNA = false;
    bool hasValue = false;
    int64_t longest = 0;
    int64_t repeat = 0;
    for (int i = 0; i < n; ++i) {
        const uint32_t v = values[i];
        if (v == kNaIndex) {
            hasNA = true;
        } else {
            hasValue = true;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        if (i > 0 && v == values[i - 1]) {
            ++repeat;
        } else {
            longest = std::max(longest, repeat);
            repeat = 0;
        }
    }
    longest = std::max(longest, repeat);
    if (hasValue)
        minimum = lo;
    uint32_t range = hasValue ? hi - lo : 0;
    if (hasNA && hasValue)
        ++range; // room for the NA code
    const int b = BitLength(range);
    width = b;
    if (b > 0 && range != 0xFFFFFFFFu) {
        const int g = BitLength(range + 1);
        const int r = (BitLength(static_cast<uint32_t>(longest)) + g - 1) / g;
        if (r > 0) {
            // Runs long enough to be worth an escape and their repeats.
            int64_t qualifying = 0;
            int64_t total = 0;
            int64_t run = 0;
            for (int i = 1; i <= n; ++i) {
                if (i < n && values[i] == values[i - 1]) {
                    ++run;
                    continue;
                }
                if (run >= r + 2) {
                    ++qualifying;
                    total += run;
                }
                run = 0;
            }
            if (static_cast<int64_t>(g) * ((r + 2) * qualifying + n - total) < static_cast<int64_t>(n) * b) {
                runFields = r;
                width = g;
            }
        }
    }
    if (width == 0)
        return 0;

    const int w = width;
    const uint32_t escape = FieldMask(w);
    const uint32_t naCode = runFields > 0 ? escape - 1 : escape;
    auto code = [&](uint32_t v) { return v == kNaIndex ? naCode : v - minimum; };
    // Fields are written behind the reading position: field f never reaches
    // past word f, and f never exceeds the values read so far.
    int64_t f = 0;
    auto flushRun = [&](int64_t length, uint32_t previous) {
        if (runFields > 0 && length >= runFields + 2) {
            PutBits(values, w, f++, escape);
            for (int j = 0; j < runFields; ++j) {
                const int shift = j * w;
                PutBits(values, w, f++, shift < 63 ? static_cast<uint32_t>(static_cast<uint64_t>(length) >> shift) : 0u);
            }
        } else {
            for (int64_t j = 0; j < length; ++j)
                PutBits(values, w, f++, code(previous));
        }
    };
    uint32_t previous = 0;
    int64_t pending = 0;
    for (int i = 0; i < n; ++i) {
        const uint32_t v = values[i];
        if (i > 0 && v == previous) {
            ++pending;
            continue;
        }
        flushRun(pending, previous);
        pending = 0;
        PutBits(values, w, f++, code(v));
        previous = v;
    }
    flushRun(pending, previous);
    const int words = static_cast<int>((f * w + 31) / 32);
    const int used = static_cast<int>((f * w) & 31);
    if (used != 0)
        values[words - 1] &= (1u << used) - 1u; // no stale bits after the last field
    return words;
}

int EncodeDoubleArray(void* block, const double* values, int n)
{
    if (n < 0)
        return -1;
    auto* bytes = static_cast<unsigned char*>(block);
    auto* indices = reinterpret_cast<uint32_t*>(bytes + 8);
    const int capacity = std::min(n / 2, 1000);
    PtrHashTable table(capacity);
    bool dictionary = ErrorCode() == 0;
    int distinct = 0;
    int64_t runs = n > 0 ? 1 : 0;
    bool scaled = true;
    bool hasNA = false;
    int32_t low = 0;
    int32_t high = 0;
    int exponent = 0;
    for (int i = 0; i < n; ++i) {
        const double x = values[i];
        if (i > 0 && !SameDouble(x, values[i - 1]))
            ++runs;
        if (dictionary) {
            if (DoubleHashNode* node = table.FindDouble(x)) {
                indices[i] = static_cast<uint32_t>(node->value);
            } else if (distinct >= capacity) {
                dictionary = false;
                table.Clear();
            } else {
                int isNew = 0;
                int32_t* slot = table.InsertDouble(isNew, x);
                if (!slot) {
                    dictionary = false;
                    ClearError();
                } else {
                    *slot = distinct;
                    indices[i] = static_cast<uint32_t>(distinct++);
                }
            }
        }
        if (scaled) {
            if (ISNA(x)) {
                hasNA = true;
            } else {
                int32_t mantissa = 0;
                int mantissaExponent = 0;
                const double error = SplitDecimal(x, mantissa, mantissaExponent);
                const double relative = x == 0.0 ? 0.0 : std::fabs(error / x);
                if (!(relative < kDecimalTolerance) ||
                    !MergeDecimalRange(low, high, exponent, mantissa, mantissaExponent))
                    scaled = false;
            }
        }
        if (!dictionary && !scaled)
            return -1;
    }
    const uint32_t span = static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
    // With NA the full 32-bit span leaves no field for the NA code.
    if (scaled && hasNA && span == 0xFFFFFFFFu)
        scaled = false;
    bool useScaled = scaled;
    if (scaled && dictionary) {
        const int64_t saving = BitLength(span) - BitLength(static_cast<uint32_t>(distinct - 1));
        useScaled = static_cast<int64_t>(distinct) * 64 >= runs * saving;
    }
    if (useScaled) {
        // The scaled form keeps a value only when it gives it back exactly.
        for (int i = 0; i < n && useScaled; ++i) {
            const double x = values[i];
            if (ISNA(x))
                continue;
            const double k = std::floor(ScaleByPowerOfTen(x, -exponent) + 0.5);
            useScaled = k >= low && k <= high && ScaledValue(static_cast<int64_t>(k), exponent) == x;
        }
        if (!useScaled && !dictionary)
            return -1;
    }
    int runFields = 0;
    int width = 0;
    uint32_t minimum = 0;
    if (useScaled) {
        for (int i = 0; i < n; ++i) {
            const double x = values[i];
            indices[i] = ISNA(x) ? kNaIndex
                                 : static_cast<uint32_t>(static_cast<int64_t>(std::floor(
                                                             ScaleByPowerOfTen(x, -exponent) + 0.5)) -
                                                         low);
        }
        const int words = PackIndices(runFields, width, minimum, indices, n);
        uint32_t header = MakeHeader(runFields, width) | (static_cast<uint32_t>(exponent) & 0xFFFFu);
        if (hasNA)
            header |= kHeaderNA;
        Store32(bytes, header);
        Store32(bytes + 4, static_cast<uint32_t>(low) + minimum);
        return 8 + 4 * words;
    }
    const int words = PackIndices(runFields, width, minimum, indices, n);
    Store32(bytes, MakeHeader(runFields, width) | kHeaderDictionary);
    Store32(bytes + 4, static_cast<uint32_t>(words));
    unsigned char* table8 = bytes + 8 + 4 * words;
    for (HashNode* node = table.First(); node; node = table.Next(node)) {
        const auto* d = static_cast<const DoubleHashNode*>(node);
        std::memcpy(table8 + 8 * d->value, &d->key, 8);
    }
    return 8 + 4 * words + 8 * distinct;
}

bool DecodeDoubleArray(const void* block, int blockBytes, double* values, int n)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    if (n <= 0)
        return true;
    if (blockBytes < 8)
        return ShortBlock();
    const uint32_t header = Load32(bytes);
    const uint32_t word1 = Load32(bytes + 4);
    const bool dictionaryForm = (header & kHeaderDictionary) != 0;
    const bool hasNA = (header & kHeaderNA) != 0;
    const int runFields = static_cast<int>((header >> 22) & 0x3F);
    const int width = static_cast<int>((header >> 16) & 0x3F);
    const int exponent = static_cast<int16_t>(header & 0xFFFF);
    if (width > 32)
        return ShortBlock();
    int wordCount = (blockBytes - 8) / 4;
    int distinct = 0;
    const unsigned char* dictionary = nullptr;
    if (dictionaryForm) {
        if (word1 > static_cast<uint32_t>(wordCount))
            return ShortBlock();
        wordCount = static_cast<int>(word1);
        dictionary = bytes + 8 + 4 * wordCount;
        distinct = (blockBytes - 8 - 4 * wordCount) / 8;
    }
    const int32_t offset = static_cast<int32_t>(word1);
    auto entry = [&](uint32_t index, double& out) {
        if (index >= static_cast<uint32_t>(distinct))
            return false;
        std::memcpy(&out, dictionary + 8 * static_cast<size_t>(index), 8);
        return true;
    };
    if (width == 0) {
        double v = dNA;
        if (dictionaryForm) {
            if (!entry(0, v))
                return ShortBlock();
        } else if (!hasNA) {
            v = ScaledValue(offset, exponent);
        }
        std::fill(values, values + n, v);
        return true;
    }
    const WordCopy words(bytes + 8, wordCount);
    FieldReader reader(words.words.get(), wordCount, width, runFields);
    const uint32_t naCode = runFields > 0 ? FieldMask(width) - 1 : FieldMask(width);
    double previous = dictionaryForm ? 0.0 : ScaledValue(offset, exponent);
    for (int i = 0; i < n;) {
        uint32_t field;
        if (!reader.Next(field))
            return ShortBlock();
        if (reader.IsEscape(field)) {
            int64_t length;
            if (!reader.RunLength(length) || length > n - i)
                return ShortBlock();
            std::fill(values + i, values + i + length, previous);
            i += static_cast<int>(length);
            continue;
        }
        if (dictionaryForm) {
            if (!entry(field, previous))
                return ShortBlock();
        } else {
            previous = hasNA && field == naCode ? dNA : ScaledValue(static_cast<int64_t>(offset) + field, exponent);
        }
        values[i++] = previous;
    }
    return true;
}

int EncodeTextArray(void* block, const char* records, int recordSize, int n)
{
    if (n < 0 || recordSize <= 0)
        return -1;
    auto* bytes = static_cast<unsigned char*>(block);
    auto* indices = reinterpret_cast<uint32_t*>(bytes + 8);
    const int capacity = std::min(n / 2, 1000);
    PtrHashTable table(capacity);
    if (ErrorCode() != 0)
        return -1;
    int distinct = 0;
    for (int i = 0; i < n; ++i) {
        const char* text = records + static_cast<size_t>(i) * recordSize;
        const int length = static_cast<int>(strnlen(text, static_cast<size_t>(recordSize)));
        if (TextHashNode* node = table.FindText(text, length)) {
            indices[i] = static_cast<uint32_t>(node->value);
            continue;
        }
        if (distinct >= capacity)
            return -1;
        int isNew = 0;
        int32_t* slot = table.InsertText(isNew, text, length);
        if (!slot)
            return -1;
        *slot = distinct;
        indices[i] = static_cast<uint32_t>(distinct++);
    }
    int runFields = 0;
    int width = 0;
    uint32_t minimum = 0;
    const int words = PackIndices(runFields, width, minimum, indices, n);
    Store32(bytes, MakeHeader(runFields, width));
    Store32(bytes + 4, static_cast<uint32_t>(words));
    unsigned char* texts = bytes + 8 + 4 * words;
    for (HashNode* node = table.First(); node; node = table.Next(node)) {
        const auto* t = static_cast<const TextHashNode*>(node);
        unsigned char* record = texts + static_cast<size_t>(t->value) * recordSize;
        std::memcpy(record, t->text, static_cast<size_t>(t->length));
        std::memset(record + t->length, 0, static_cast<size_t>(recordSize - t->length));
    }
    return 8 + 4 * words + recordSize * distinct;
}

bool DecodeTextArray(const void* block, int blockBytes, char* records, int recordSize, int n)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    if (n <= 0)
        return true;
    if (blockBytes < 8 || recordSize <= 0)
        return ShortBlock();
    const uint32_t header = Load32(bytes);
    const uint32_t word1 = Load32(bytes + 4);
    const int runFields = static_cast<int>((header >> 22) & 0x3F);
    const int width = static_cast<int>((header >> 16) & 0x3F);
    const int available = (blockBytes - 8) / 4;
    if (width > 32 || word1 > static_cast<uint32_t>(available))
        return ShortBlock();
    const int wordCount = static_cast<int>(word1);
    const char* texts = reinterpret_cast<const char*>(bytes + 8 + 4 * wordCount);
    const int distinct = (blockBytes - 8 - 4 * wordCount) / recordSize;
    auto copyRecord = [&](uint32_t index, char* out) {
        if (index >= static_cast<uint32_t>(distinct))
            return false;
        const char* text = texts + static_cast<size_t>(index) * recordSize;
        const size_t length = strnlen(text, static_cast<size_t>(recordSize));
        std::memcpy(out, text, length);
        std::memset(out + length, 0, static_cast<size_t>(recordSize) - length);
        return true;
    };
    if (width == 0) {
        for (int i = 0; i < n; ++i) {
            if (!copyRecord(0, records + static_cast<size_t>(i) * recordSize))
                return ShortBlock();
        }
        return true;
    }
    const WordCopy words(bytes + 8, wordCount);
    FieldReader reader(words.words.get(), wordCount, width, runFields);
    for (int i = 0; i < n;) {
        char* out = records + static_cast<size_t>(i) * recordSize;
        uint32_t field;
        if (!reader.Next(field))
            return ShortBlock();
        if (reader.IsEscape(field)) {
            int64_t length;
            if (!reader.RunLength(length) || length > n - i || i == 0)
                return ShortBlock();
            for (int64_t j = 0; j < length; ++j)
                std::memcpy(out + j * recordSize, out - recordSize, static_cast<size_t>(recordSize));
            i += static_cast<int>(length);
            continue;
        }
        if (!copyRecord(field, out))
            return ShortBlock();
        ++i;
    }
    return true;
}

double WidenFloatValue(float x)
{
    const double v = x;
    if (!std::isfinite(v) || v == 0.0)
        return v;
    const double a = std::fabs(v);
    const int d = static_cast<int>(std::floor(std::log10(a)));
    double rounded;
    if (d - 6 >= 0)
        rounded = std::floor(a / PowerOfTen(d - 6) + 0.5) * PowerOfTen(d - 6);
    else
        rounded = std::floor(a * PowerOfTen(6 - d) + 0.5) / PowerOfTen(6 - d);
    if (std::fabs(rounded - a) <= a * std::ldexp(1.0, -24))
        return v < 0 ? -rounded : rounded;
    return v;
}
