#include "IndexLists.h"

#include <algorithm>
#include <bit>

#include "IndexedRange.h"
#include "IntSorting.h"

bool ReserveList(IntVector& list, int n)
{
    if (n <= 0 || (list.Length() >= n && list.HasValues()))
        return true;
    list = IntVector(n);
    return list.HasValues();
}

void SetListLength(IntVector& list, int n)
{
    if (list.Length() != n)
        list = list.SubVector(IndexRange{0, n - 1, 1});
}

int FromBits(IntVector& out, const BitVector& bits, bool set)
{
    const int words = bits.WordCount();
    const uint32_t* data = bits.Words();
    const int spare = bits.BitCount() & 31;
    // The bits of word w that count: all but the spare ones of the last word.
    auto wordAt = [&](int w) {
        uint32_t word = set ? data[w] : ~data[w];
        if (w == words - 1 && spare != 0)
            word &= (1u << spare) - 1u;
        return word;
    };
    int count = 0;
    for (int w = 0; w < words; ++w)
        count += std::popcount(wordAt(w));
    if (!ReserveList(out, count))
        return 0;
    int k = 0;
    for (int w = 0; w < words; ++w) {
        for (uint32_t word = wordAt(w); word != 0; word &= word - 1)
            out[k++] = w * 32 + std::countr_zero(word);
    }
    SetListLength(out, count);
    return count;
}

int FromSampleRange(IntVector& out, const ISampleSelection& sample, const IndexRange& range)
{
    const int step = range.step;
    const long long lo = std::max(range.first, sample.First());
    const long long hi = std::min(range.last, sample.Last());
    if (step < 1 || lo > hi) {
        SetListLength(out, 0);
        return 0;
    }
    // First observation of the range's grid at or after lo.
    const long long start = range.first + (lo - range.first + step - 1) / step * step;
    const long long candidates = start > hi ? 0 : (hi - start) / step + 1;
    if (!ReserveList(out, static_cast<int>(candidates)))
        return 0;
    const unsigned char* mask = sample.Mask();
    int count = 0;
    for (long long obs = start; obs <= hi; obs += step) {
        const int o = static_cast<int>(obs);
        if (mask ? mask[o] != 0 : sample.Includes(o))
            out[count++] = o;
    }
    SetListLength(out, count);
    return count;
}

int FilterBySampleMask(IntVector& out, const IntVector& source, const ISampleSelection& sample, int mode)
{
    if (mode != 0 && mode != 1)
        return 0;
    const int n = source.Length();
    if (&out != &source && !ReserveList(out, n))
        return 0;
    const unsigned char* mask = sample.Mask();
    auto includes = [&](int obs) {
        if (obs < sample.First() || obs > sample.Last())
            return false;
        return mask ? mask[obs] != 0 : sample.Includes(obs);
    };
    int kept = 0, changed = 0;
    for (int i = 0; i < n; ++i) {
        const int e = source[i];
        const bool missing = e == kMissingObservation;
        if (mode == 0) {
            if (!missing && includes(e))
                out[kept++] = e;
            else
                ++changed;
        } else if (!missing && !includes(e)) {
            out[i] = kMissingObservation;
            ++changed;
        } else {
            out[i] = e;
        }
    }
    SetListLength(out, mode == 0 ? kept : n);
    return changed;
}

int RemoveValuesIn(IntVector& list, const IntVector& values, IntVector* order, bool sorted, bool orderGiven)
{
    const int m = values.Length();
    // The searches read the values as one contiguous array.
    const IntVector keys = values.Stride() == 1 ? values : values.Clone();
    if (m > 0 && !keys.HasValues())
        return 0;
    IntVector ownOrder;
    IntVector* through = nullptr;
    if (!sorted) {
        through = order ? order : &ownOrder;
        if (!orderGiven || !order) {
            *through = IntVector(IndexRange{0, m - 1, 1});
            if (m > 0 && !through->HasValues())
                return 0;
            SortIntsByKey(m, through->Data(), keys.Data(), 0);
        }
    }
    // A given order may be strided too.
    IntVector orderList;
    if (through)
        orderList = through->Stride() == 1 ? *through : through->Clone();
    int kept = 0;
    const int n = list.Length();
    for (int i = 0; i < n; ++i) {
        const int e = list[i];
        const int at = through ? FindSortedThroughOrder(m, orderList.Data(), keys.Data(), e)
                               : FindSortedStrided(m, keys.Data(), 1, e);
        if (at < 0)
            list[kept++] = e;
    }
    SetListLength(list, kept);
    return n - kept;
}

int DeficientFirstOrder(IntVector& out, const PackedSym& s, int first, int last)
{
    const int n = s.Order();
    if (last < 0 || last > n - 1)
        last = n - 1;
    first = std::clamp(first, 0, n);
    if (!ReserveList(out, n))
        return 0;
    int k = 0;
    for (int j = 0; j < first; ++j)
        out[k++] = j;
    int zeros = 0;
    for (int j = first; j <= last; ++j) {
        if (s(j, j) == 0.0) {
            out[k++] = j;
            ++zeros;
        }
    }
    for (int j = first; j <= last; ++j) {
        if (s(j, j) != 0.0)
            out[k++] = j;
    }
    for (int j = last + 1; j < n; ++j)
        out[k++] = j;
    SetListLength(out, n);
    return zeros;
}
