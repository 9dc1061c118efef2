#include "StrnVector.h"

#include <climits>
#include <cstring>

#include "MatrixError.h"
#include "NumberText.h"
#include "VectorKernels.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int Words(const char* text, int length)
{
    int words = 0;
    bool inWord = false;
    for (int i = 0; i < length; ++i) {
        const bool blank = IsBlank(text[i]);
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    return words;
}

// count x width bytes, or the size error and 0.
int SlotBytes(int count, int width)
{
    const long long bytes = static_cast<long long>(count) * width;
    if (count < 0 || width < 0 || bytes > INT_MAX) {
        MatrixError(kMatrixErrorSize);
        return 0;
    }
    return static_cast<int>(bytes);
}

} // namespace

// ---- StrnRef ----

int StrnRef::Length() const
{
    if (width <= 0)
        return 0;
    const void* nul = std::memchr(data, 0, static_cast<size_t>(width));
    return nul ? static_cast<int>(static_cast<const char*>(nul) - data) : width;
}

void StrnRef::Assign(const StrnRef& source)
{
    if (width <= 0)
        return;
    int n = source.Length();
    if (n > width)
        n = width;
    if (n > 0)
        std::memmove(data, source.data, static_cast<size_t>(n));
    if (n < width)
        data[n] = 0;
}

void StrnRef::AssignText(const char* text)
{
    if (width <= 0)
        return;
    if (!text) {
        data[0] = 0;
        return;
    }
    for (int i = 0; i < width; ++i) {
        data[i] = text[i];
        if (text[i] == 0)
            break;
    }
}

bool StrnRef::Equal(const StrnRef& other) const
{
    const int n = Length();
    return n == other.Length() && (n == 0 || std::memcmp(data, other.data, static_cast<size_t>(n)) == 0);
}

int StrnRef::Compare(const StrnRef& other) const
{
    const int a = Length();
    const int b = other.Length();
    const int common = a < b ? a : b;
    const int c = common > 0 ? std::memcmp(data, other.data, static_cast<size_t>(common)) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a == b ? 0 : (a < b ? -1 : 1);
}

uint32_t StrnRef::Hash(uint32_t seed) const
{
    uint32_t h = seed ^ 0xFE51983Bu;
    const int n = Length();
    for (int i = 0; i < n; ++i)
        h = h * 33u + static_cast<unsigned char>(data[i]);
    // Final mix: spreads the low bits of the sum over the whole word.
    const uint32_t x = h * 4256657u;
    return 51079501u * (x / 1021u) + 8513314u * (x % 1021u);
}

bool StrnRef::ToNumber(double& value) const
{
    const int length = Length();
    NumberFormatSpec general;
    if (length > 0 && IsParsedNumber(ParseNumberText(general, data, length, nullptr, &value, nullptr)))
        return true;
    value = kNaValue;
    return false;
}

int StrnRef::WordCount() const { return Words(data, Length()); }

// ---- StrnVector ----

StrnVector::StrnVector(int count, int width, IAllocator* allocator)
{
    m_block.Reset(SlotBytes(count, width), allocator ? allocator : DefaultAllocator);
    m_data = m_block.Payload();
    m_width = width;
    m_count = count;
    ClearAll();
}

void StrnVector::ClearAll()
{
    if (!m_data || m_width <= 0)
        return;
    for (int i = 0; i < m_count; ++i)
        m_data[static_cast<long>(i) * m_width] = 0;
}

int StrnVector::MaxLength(const IntVector* index) const
{
    const int n = index ? index->Length() : m_count;
    int longest = 0;
    for (int i = 0; i < n; ++i) {
        const int length = Ref(At(index, i)).Length();
        if (length > longest)
            longest = length;
    }
    return longest;
}

void StrnVector::CopyCompact(StrnVector& dest, const IntVector* index, IAllocator* allocator) const
{
    const int n = index ? index->Length() : m_count;
    StrnVector fresh(n, MaxLength(index), allocator);
    if (fresh.HasValues()) {
        for (int i = 0; i < n; ++i)
            fresh.Ref(i).Assign(Ref(At(index, i)));
    }
    dest = fresh;
}

void StrnVector::CopyFrom(const IntVector* destIndex, const StrnVector& source, const IntVector* sourceIndex)
{
    int n = m_count;
    if (destIndex)
        n = sourceIndex ? destIndex->Length() : source.Count();
    if (!m_data)
        return;
    for (int i = 0; i < n; ++i)
        Ref(At(destIndex, i)).Assign(source.Ref(At(sourceIndex, i)));
}

bool StrnVector::LooksLikeLabels(const IntVector* index, int* firstPosition) const
{
    constexpr int kMaxLength = 50, kMaxWords = 5, kMeanLength = 30, kMeanWords = 3;
    const int n = index ? index->Length() : m_count;
    long long totalLength = 0, totalWords = 0;
    int texts = 0;
    for (int i = 0; i < n; ++i) {
        const StrnRef slot = Ref(At(index, i));
        const int length = slot.Length();
        if (length == 0) {
            if (!firstPosition)
                return false;
            if (texts == 0)
                ++*firstPosition;
            continue;
        }
        const int words = Words(slot.data, length);
        if (length > kMaxLength || words > kMaxWords)
            return false;
        totalLength += length;
        totalWords += words;
        ++texts;
    }
    return texts > 0 && totalLength <= static_cast<long long>(kMeanLength) * texts &&
           totalWords <= static_cast<long long>(kMeanWords) * texts;
}

bool StrnVector::Reshape(int count, int width)
{
    IAllocator* allocator = m_block.Allocator() ? m_block.Allocator() : DefaultAllocator;
    StrnVector fresh(count, width, allocator);
    if (!fresh.HasValues() && static_cast<long long>(count) * width > 0)
        return false;
    const int kept = count < m_count ? count : m_count;
    for (int i = 0; i < kept; ++i)
        fresh.Ref(i).Assign(Ref(i));
    *this = fresh;
    return true;
}
