#include "RunningQuantiles.h"

#include <cmath>
#include <vector>

#include "ErrorState.h"
#include "Heaps.h"
#include "OrderStatistics.h"
#include "krvcommon.h"

namespace {

// The walk's shape: the observation count, or -1 (internal error raised)
// when a list or vector is too short for it.
int WalkLength(const DblVector& out, const IntVector* outPositions, const DblVector& values,
               const IntVector* positions)
{
    const int count = positions ? positions->Length() : values.Length();
    const int room = outPositions ? outPositions->Length() : out.Length();
    if (room < count || !values.Readable() || !out.Readable()) {
        SetError(kErrInternal);
        return -1;
    }
    return count;
}

double ValueAt(const DblVector& values, const IntVector* positions, int i)
{
    const int p = positions ? (*positions)[i] : i;
    if (p < 0 || p >= values.Length())
        return kNaValue;
    return values[p];
}

double& OutAt(DblVector& out, const IntVector* outPositions, int i)
{
    return out[outPositions ? (*outPositions)[i] : i];
}

// The lower order statistics in a max-heap and the rest in a min-heap.
class SplitHeaps {
public:
    explicit SplitHeaps(int capacity) : m_lower(static_cast<size_t>(capacity)), m_upper(static_cast<size_t>(capacity)) {}

    int Count() const { return m_lowerCount + m_upperCount; }
    double LowerTop() const { return m_lower[0]; }
    bool HasUpper() const { return m_upperCount > 0; }
    double UpperTop() const { return m_upper[0]; }

    // Adds x on its side, then moves tops across until the lower heap holds
    // `lowerCount` values (0 .. Count()).
    void Add(double x, int lowerCount)
    {
        if (m_lowerCount > 0 && x < m_lower[0])
            MaxHeapPush(m_lowerCount++, m_lower.data(), x);
        else
            MinHeapPush(m_upperCount++, m_upper.data(), x);
        while (m_lowerCount < lowerCount)
            MaxHeapPush(m_lowerCount++, m_lower.data(), PopUpper());
        while (m_lowerCount > lowerCount)
            MinHeapPush(m_upperCount++, m_upper.data(), PopLower());
    }

private:
    double PopLower()
    {
        const double last = m_lower[static_cast<size_t>(--m_lowerCount)];
        return m_lowerCount == 0 ? last : MaxHeapReplaceTop(m_lowerCount, m_lower.data(), last);
    }
    double PopUpper()
    {
        const double last = m_upper[static_cast<size_t>(--m_upperCount)];
        return m_upperCount == 0 ? last : MinHeapReplaceTop(m_upperCount, m_upper.data(), last);
    }

    std::vector<double> m_lower, m_upper;
    int m_lowerCount = 0, m_upperCount = 0;
};

} // namespace

void CumulativeQuantile(DblVector& out, const IntVector* outPositions, const DblVector& values,
                        const IntVector* positions, double q, int method)
{
    const int count = WalkLength(out, outPositions, values, positions);
    if (count < 0)
        return;
    int numbers = 0;
    for (int i = 0; i < count; ++i)
        if (!std::isnan(ValueAt(values, positions, i)))
            ++numbers;
    const double whole = PlottingPosition(method, numbers, q);
    if (ISNA(q) || ISNA(whole) || whole < 1.0 || whole > numbers) {
        for (int i = 0; i < count; ++i)
            OutAt(out, outPositions, i) = kNaValue;
        return;
    }
    SplitHeaps heaps(numbers);
    double current = kNaValue;
    for (int i = 0; i < count; ++i) {
        const double x = ValueAt(values, positions, i);
        if (!std::isnan(x)) {
            const int k = heaps.Count() + 1;
            const double h = std::fmin(std::fmax(PlottingPosition(method, k, q), 1.0), static_cast<double>(k));
            const double rank = std::floor(h);
            const double fraction = h - rank;
            heaps.Add(x, static_cast<int>(rank));
            current = heaps.LowerTop();
            // 0.5 a + 0.5 b is exactly the mean (a + b)/2 of a middle pair.
            if (fraction > 0.0 && heaps.HasUpper())
                current = (1.0 - fraction) * current + fraction * heaps.UpperTop();
        }
        OutAt(out, outPositions, i) = current;
    }
}

void CumulativeMedian(DblVector& out, const IntVector* outPositions, const DblVector& values,
                      const IntVector* positions)
{
    // Method 5 puts the rank at (k - 1)/2 + 1: the middle value, or halfway
    // between the middle pair.
    constexpr int kMiddleRankMethod = 5;
    CumulativeQuantile(out, outPositions, values, positions, 0.5, kMiddleRankMethod);
}
