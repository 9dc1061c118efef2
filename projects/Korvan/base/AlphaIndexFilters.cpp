#include "AlphaIndexFilters.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

StrnRef TextAtLag(const StrnVectorL& key, int obs, int lag)
{
    const long long p = static_cast<long long>(obs) + lag;
    if (p < INT32_MIN || p > INT32_MAX)
        return StrnRef();
    return key.Lagged(static_cast<int>(p));
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWith(const StrnRef& text, const char* prefix, int prefixLength, bool caseless)
{
    if (text.Length() < prefixLength)
        return false;
    for (int i = 0; i < prefixLength; ++i) {
        const char a = caseless ? FoldAscii(text.data[i]) : text.data[i];
        const char b = caseless ? FoldAscii(prefix[i]) : prefix[i];
        if (a != b)
            return false;
    }
    return true;
}

// destination := the kept indexes.
void StoreKept(IntVector& destination, const std::vector<int>& kept)
{
    IntVector out(static_cast<int>(kept.size()));
    for (int j = 0; j < out.Length(); ++j)
        out[j] = kept[static_cast<size_t>(j)];
    destination = out;
}

} // namespace

int DropEmptyAlphaAtLags(IntVector& destination, const IntVector& source, const StrnVectorL& key, int firstLag,
                         int lastLag)
{
    std::vector<int> kept;
    for (int j = 0; j < source.Length(); ++j) {
        const int obs = source[j];
        bool keep = obs != kMissingObservation;
        for (int lag = firstLag; keep && lag <= lastLag; ++lag)
            keep = !TextAtLag(key, obs, lag).IsEmpty();
        if (keep)
            kept.push_back(obs);
    }
    StoreKept(destination, kept);
    return source.Length() - static_cast<int>(kept.size());
}

int FilterIndexesByPrefix(const char* prefix, IntVector& destination, IntVector& source, const StrnVectorL& key,
                          bool caseless, int first, int last)
{
    const int count = last >= first ? last - first + 1 : 0;
    source = count > 0 ? IntVector(IndexRange{first, last, 1}) : IntVector();
    const int prefixLength = prefix ? static_cast<int>(std::strlen(prefix)) : 0;
    std::vector<int> kept;
    for (int j = 0; j < count; ++j) {
        const StrnRef text = key.Lagged(source[j]);
        if (prefixLength == 0 || StartsWith(text, prefix, prefixLength, caseless))
            kept.push_back(source[j]);
    }
    StoreKept(destination, kept);
    return static_cast<int>(kept.size());
}
