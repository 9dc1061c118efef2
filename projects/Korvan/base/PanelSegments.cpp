#include "PanelSegments.h"

#include <algorithm>
#include <vector>

#include "BlasLapack.h"
#include "PackedSym.h"
#include "krvcommon.h"

namespace {

// Makes `count` pointers (one when step is 0) into `data` in a block of
// the allocator; answers the pointer array, null when it cannot be had.
template <class T>
T** MakePointers(BlockRef& block, T* data, int length, int count, int step, IAllocator* allocator, int& pointerStep)
{
    pointerStep = step == 0 ? 0 : 1;
    const int slots = step == 0 ? (count > 0 ? 1 : 0) : count;
    if (slots <= 0 || !block.Reset(slots * static_cast<int>(sizeof(T*)), allocator))
        return nullptr;
    T** pointers = reinterpret_cast<T**>(block.Payload());
    const long s = step == -1 ? length : step;
    for (int i = 0; i < slots; ++i)
        pointers[i] = data ? data + i * s : nullptr;
    return pointers;
}

inline int ListEntry(const int* list, int j) { return list ? list[j] : j; }

// A fresh list of n entries unless it has that length; false when it
// cannot be had.
bool SizeInts(IntVector& v, int n)
{
    if (v.Length() != n || !v.Readable())
        v = IntVector(n);
    return v.Readable();
}

} // namespace

DblSegments::DblSegments(const DblVector& vector, int length_, int count_, int step, IAllocator* allocator)
    : values(vector.Block()), count(count_), length(length_)
{
    pointers = MakePointers(block, vector.Data(), length_, count_, step, allocator, pointerStep);
}

IntSegments::IntSegments(const IntVector& vector, int length_, int count_, int step, IAllocator* allocator)
    : values(vector.Block()), count(count_), length(length_)
{
    pointers = MakePointers(block, vector.Data(), length_, count_, step, allocator, pointerStep);
}

int IntSegments::ValidCount() const
{
    int valid = 0;
    for (int i = 0; i < count; ++i) {
        const int* list = Segment(i);
        for (int j = 0; j < length; ++j)
            valid += ListEntry(list, j) >= 0 ? 1 : 0;
    }
    return valid;
}

int IntSegments::DropSparseSegments(IntVector* parallel, bool strict)
{
    const int allowed = strict ? 0 : length - 1;
    auto missingIn = [&](int i) {
        const int* list = Segment(i);
        int missing = 0;
        for (int j = 0; list && j < length; ++j)
            missing += list[j] < 0 ? 1 : 0;
        return missing;
    };
    if (pointerStep == 0) {
        if (count > 0 && missingIn(0) > allowed) {
            const int dropped = count;
            count = 0;
            return dropped;
        }
        return 0;
    }
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (missingIn(i) > allowed)
            continue;
        pointers[kept] = pointers[i];
        if (parallel)
            (*parallel)[kept] = (*parallel)[i];
        ++kept;
    }
    const int dropped = count - kept;
    count = kept;
    return dropped;
}

int IntSegments::DropSparsePeriods(IntVector* parallel, bool strict)
{
    if (pointerStep == 0 || count == 0) {
        int* list = Segment(0);
        if (!list)
            return 0;
        int kept = 0;
        for (int j = 0; j < length; ++j)
            if (list[j] >= 0)
                list[kept++] = list[j];
        const int dropped = length - kept;
        length = kept;
        return dropped;
    }
    const int allowed = strict ? 0 : count - 1;
    std::vector<int> keptPeriods;
    for (int t = 0; t < length; ++t) {
        int missing = 0;
        for (int i = 0; i < count; ++i)
            missing += ListEntry(Segment(i), t) < 0 ? 1 : 0;
        if (missing <= allowed)
            keptPeriods.push_back(t);
    }
    const int kept = static_cast<int>(keptPeriods.size());
    if (kept == length)
        return 0;
    // The compacted lists go to a block of this record, so null lists
    // become explicit and no outside list is changed.
    BlockRef fresh;
    const long long bytes = static_cast<long long>(count) * (kept * static_cast<long long>(sizeof(int)) +
                                                              static_cast<long long>(sizeof(int*)));
    if (bytes > 0x7FFFFFFF || !fresh.Reset(static_cast<int>(bytes), block.Allocator() ? block.Allocator()
                                                                                        : DefaultAllocator))
        return 0;
    int** newPointers = reinterpret_cast<int**>(fresh.Payload());
    int* storage = reinterpret_cast<int*>(newPointers + count);
    for (int i = 0; i < count; ++i) {
        const int* list = Segment(i);
        newPointers[i] = storage + static_cast<long>(i) * kept;
        for (int j = 0; j < kept; ++j)
            newPointers[i][j] = ListEntry(list, keptPeriods[static_cast<size_t>(j)]);
    }
    if (parallel)
        for (int j = 0; j < kept; ++j)
            (*parallel)[j] = (*parallel)[keptPeriods[static_cast<size_t>(j)]];
    block = fresh;
    values = fresh;
    pointers = newPointers;
    pointerStep = 1;
    const int dropped = length - kept;
    length = kept;
    return dropped;
}

void CountValidPerSegment(DblVector& counts, const IntSegments& lists)
{
    if (!counts.ResizeReset(lists.count) || !counts.Readable())
        return;
    for (int i = 0; i < lists.count; ++i) {
        const int* list = lists.Segment(i);
        int valid = 0;
        for (int j = 0; j < lists.length; ++j)
            valid += ListEntry(list, j) >= 0 ? 1 : 0;
        counts[i] = valid;
    }
}

int CompactValid(IntVector& out, const IntVector& source, IntVector* parallelOut, const IntVector* parallelSource)
{
    int valid = 0;
    for (int j = 0; j < source.Length(); ++j)
        valid += source[j] >= 0 ? 1 : 0;
    // Copies first, so that out may be the source itself.
    IntVector entries(valid), parallelEntries(parallelOut && parallelSource ? valid : 0);
    if (!entries.Readable() || !parallelEntries.Readable())
        return 0;
    int k = 0;
    for (int j = 0; j < source.Length(); ++j) {
        if (source[j] < 0)
            continue;
        if (parallelEntries.Length() > 0)
            parallelEntries[k] = (*parallelSource)[j];
        entries[k++] = source[j];
    }
    out = entries;
    if (parallelEntries.Length() > 0 || (parallelOut && parallelSource))
        *parallelOut = parallelEntries;
    return source.Length() - valid;
}

int FindLastNotAbove(int count, const int* array, int stride, int key)
{
    auto at = [&](int j) { return array[static_cast<long>(j) * stride]; };
    if (count < 16) {
        int j = -1;
        while (j + 1 < count && at(j + 1) <= key)
            ++j;
        return j;
    }
    int lo = -1, hi = count; // at(lo) <= key < at(hi), with virtual ends
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (at(mid) <= key)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

void GatherSegment(DblVector& out, const DblSegments& segments, const IntSegments* lists, int k,
                   const IntVector* rows, double fill)
{
    GatherSegmentValues(out.Data(), out.Stride(), segments.Segment(k), lists ? lists->Segment(k) : nullptr,
                        segments.length, rows, fill);
}

void GatherSegmentValues(double* out, int stride, const double* segment, const int* list, int length,
                         const IntVector* rows, double fill)
{
    const int n = rows ? rows->Length() : length;
    for (int j = 0; j < n; ++j) {
        const int p = rows ? (*rows)[j] : j;
        const int e = p >= 0 ? ListEntry(list, p) : -1;
        out[static_cast<long>(j) * stride] = segment && e >= 0 ? segment[e] : fill;
    }
}

void GatherAllSegments(DblVector& out, const DblSegments& segments, const IntSegments* lists, double fill)
{
    const long long total = static_cast<long long>(segments.count) * segments.length;
    if (total > 0x7FFFFFFF || !out.ResizeReset(static_cast<int>(total)) || !out.Readable())
        return;
    for (int k = 0; k < segments.count; ++k) {
        DblVector part = out.SubVector(IndexRange{k * segments.length, (k + 1) * segments.length - 1, 1});
        GatherSegment(part, segments, lists, k, nullptr, fill);
    }
}

void ScatterSegments(DblSegments& target, const IntSegments* lists, const DblSegments& source, double fill)
{
    for (int k = 0; k < target.count; ++k) {
        double* segment = target.Segment(k);
        if (!segment)
            continue;
        const double* from = source.Segment(k);
        const int* list = lists ? lists->Segment(k) : nullptr;
        for (int j = 0; j < target.length; ++j) {
            const int e = ListEntry(list, j);
            if (e >= 0)
                segment[e] = from ? from[j] : fill;
        }
    }
}

void SegmentSums(DblVector& sums, const DblSegments& segments, const IntSegments* lists, IntVector* counts)
{
    for (int k = 0; k < segments.count; ++k) {
        const double* segment = segments.Segment(k);
        const int* list = lists ? lists->Segment(k) : nullptr;
        double sum = 0.0;
        int n = 0;
        for (int j = 0; segment && j < segments.length; ++j) {
            const int e = ListEntry(list, j);
            if (e >= 0) {
                sum += segment[e];
                ++n;
            }
        }
        sums[k] = sum;
        if (counts)
            (*counts)[k] = n;
    }
}

double SumOfSquaresOverSegments(const DblSegments& segments, const IntSegments* lists)
{
    double sum = 0.0;
    for (int k = 0; k < segments.count; ++k) {
        const double* segment = segments.Segment(k);
        const int* list = lists ? lists->Segment(k) : nullptr;
        for (int j = 0; segment && j < segments.length; ++j) {
            const int e = ListEntry(list, j);
            if (e >= 0)
                sum += segment[e] * segment[e];
        }
    }
    return sum;
}

void SegmentCrossProducts(PackedSym& s, const DblSegments& segments, const IntSegments* lists, double alpha,
                          double beta)
{
    s.Scale(beta);
    for (int i = 0; i < segments.count; ++i) {
        const double* a = segments.Segment(i);
        if (!a)
            continue;
        const int* listA = lists ? lists->Segment(i) : nullptr;
        for (int j = i; j < segments.count; ++j) {
            const double* b = segments.Segment(j);
            if (!b)
                continue;
            const int* listB = lists ? lists->Segment(j) : nullptr;
            double dot = 0.0;
            for (int t = 0; t < segments.length; ++t) {
                const int eb = ListEntry(listB, t);
                if (eb < 0)
                    continue;
                const int ea = ListEntry(listA, t);
                dot += (ea >= 0 ? a[ea] : 0.0) * b[eb];
            }
            s(j, i) += alpha * dot;
        }
    }
}

void ApplyStructure(int n, double* out, const double* in, int type, const DblVector& parameters, bool transpose,
                    const int* list)
{
    auto p = [&](int i) { return i < parameters.Length() ? parameters[i] : kNaValue; };
    switch (type) {
    case 1:
        for (int i = 0; i < n; ++i)
            out[i] = p(0) * in[i];
        return;
    case 2:
        for (int i = 0; i < n; ++i)
            out[i] = p(i) * in[i];
        return;
    case 3:
    case 4: {
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += in[i];
        for (int i = 0; i < n; ++i)
            out[i] = type == 3 ? sum : p(0) * in[i] + p(1) * sum;
        return;
    }
    case 5:
        // Distances in periods: list entries when a list is given.
        for (int i = 0; i < n; ++i) {
            double sum = 0.0;
            for (int j = 0; j < n; ++j) {
                // A missing entry (negative) has no period, and its input
                // is read as 0: it adds nothing.
                if (list && (list[i] < 0 || list[j] < 0))
                    continue;
                const int d = list ? std::abs(list[i] - list[j]) : std::abs(i - j);
                if (d < parameters.Length())
                    sum += parameters[d] * in[j];
            }
            out[i] = sum;
        }
        return;
    case 6: {
        const double one = 1.0, zero = 0.0;
        const int inc = 1;
        DblVector packed = parameters.Stride() == 1 ? parameters : parameters.Clone();
        dspmv_("L", &n, &one, packed.Data(), in, &inc, &zero, out, &inc, 1);
        return;
    }
    case 7: {
        const int inc = 1;
        DblVector packed = parameters.Stride() == 1 ? parameters : parameters.Clone();
        std::copy(in, in + n, out);
        dtpmv_("L", transpose ? "T" : "N", "N", &n, packed.Data(), out, &inc, 1, 1, 1);
        return;
    }
    default:
        std::copy(in, in + n, out);
        return;
    }
}

int BuildPanelIndex(IntVector& table, int crossSections, int periods, const int* crossOf, const int* periodOf,
                    int observations, const IntVector* rows, IntVector* inner, IntVector* outer, bool periodMajor)
{
    // Period and cross-section numbering of the table, and the page numbers
    // they stand for.
    std::vector<int> periodSlot(static_cast<size_t>(std::max(periods, 0)), -1);
    std::vector<int> periodNumbers, crossNumbers;
    const int rowCount = rows ? rows->Length() : observations;
    auto rowAt = [&](int j) { return rows ? (*rows)[j] : j; };
    if (!rows) {
        for (int t = 0; t < periods; ++t) {
            periodSlot[static_cast<size_t>(t)] = t;
            periodNumbers.push_back(t);
        }
        for (int c = 0; c < crossSections; ++c)
            crossNumbers.push_back(c);
    } else {
        std::vector<char> seen(periodSlot.size(), 0);
        int previousCross = kMissingObservation;
        for (int j = 0; j < rowCount; ++j) {
            const int r = rowAt(j);
            if (r < 0 || r >= observations)
                continue;
            seen[static_cast<size_t>(periodOf[r])] = 1;
            if (crossNumbers.empty() || crossOf[r] != previousCross)
                crossNumbers.push_back(crossOf[r]);
            previousCross = crossOf[r];
        }
        for (int t = 0; t < periods; ++t)
            if (seen[static_cast<size_t>(t)]) {
                periodSlot[static_cast<size_t>(t)] = static_cast<int>(periodNumbers.size());
                periodNumbers.push_back(t);
            }
    }
    const int nc = static_cast<int>(crossNumbers.size()), np = static_cast<int>(periodNumbers.size());
    if (!SizeInts(table, nc * np))
        return 0;
    for (int e = 0; e < nc * np; ++e)
        table[e] = kMissingObservation;
    int run = -1, previousCross = kMissingObservation;
    for (int j = 0; j < rowCount; ++j) {
        const int r = rowAt(j);
        if (r < 0 || r >= observations)
            continue;
        if (rows) {
            if (run < 0 || crossOf[r] != previousCross)
                ++run;
            previousCross = crossOf[r];
        }
        const int c = rows ? run : crossOf[r];
        const int t = periodSlot[static_cast<size_t>(periodOf[r])];
        table[periodMajor ? t * nc + c : c * np + t] = r;
    }
    auto fill = [](IntVector* out, const std::vector<int>& numbers) {
        if (!out || !SizeInts(*out, static_cast<int>(numbers.size())))
            return;
        for (size_t k = 0; k < numbers.size(); ++k)
            (*out)[static_cast<int>(k)] = numbers[k];
    };
    fill(periodMajor ? outer : inner, periodNumbers);
    fill(periodMajor ? inner : outer, crossNumbers);
    return periodMajor ? nc : np;
}
