#include "Categorisation.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "AxisSteps.h"
#include "ErrorState.h"
#include "OrderStatistics.h"
#include "krvcommon.h"

namespace {

constexpr int kErrAlphaBinned = 1774;
constexpr int kErrOverflow = 60;
// Quantile bins cut the sorted values at the plotting position (n - 1) p + 1.
constexpr int kBinQuantileMethod = 5;

} // namespace

NdCategorisation::NdCategorisation(int m) : NdStructure(DefaultAllocator), m_cells(m > 0 ? m : 0)
{
    for (int i = 0; i < m_cells.Length() && m_cells.HasValues(); ++i)
        m_cells[i] = 0;
}

void NdCategorisation::Place(int i, int j, int k, int flags, int oldCells)
{
    int& cell = m_cells[i];
    if (cell < 0)
        return; // left out of the table
    if (j < 0)
        cell = -1;
    else if (flags & kDimInsertFront)
        cell = cell * k + j;
    else
        cell += j * oldCells;
}

bool NdCategorisation::AddValuesDimension(const ClassifyingValues& values, int offset, const IntVector& list,
                                          int binType, int binCount, const DblVector* cuts, int flags,
                                          const DimLabelMaker& makeLabels)
{
    if (ErrorCode() != 0 || list.Length() != m_cells.Length())
        return false;
    const bool numeric = values.numbers != nullptr;
    if (binType == kBinQuantile || binType == kBinValue) {
        if (!numeric) {
            SetError(kErrAlphaBinned);
            return false;
        }
    } else {
        const int m = list.Length();
        int limit = INT_MAX / CellCount();
        if (binType == kBinAutomatic && numeric && values.plainNumeric)
            limit = std::min(limit, std::max(5, std::min(100, (m + 1) / 2)));
        if (AddDistinct(values, offset, list, limit, flags, makeLabels))
            return true;
        if (binType != kBinAutomatic || !numeric || !values.plainNumeric || ErrorCode() != 0)
            return false;
        binType = kBinQuantile;
        binCount = 5;
        cuts = nullptr;
    }
    DblVector x(list.Length());
    for (int i = 0; i < list.Length() && x.HasValues(); ++i) {
        const int at = offset + list[i];
        x[i] = at >= 0 && at < values.numbers->Length() ? (*values.numbers)[at] : dNA;
    }
    return AddBins(x, binType, binCount, cuts, flags, makeLabels);
}

bool NdCategorisation::AddDistinct(const ClassifyingValues& values, int offset, const IntVector& list, int limit,
                                   int flags, const DimLabelMaker& makeLabels)
{
    const int m = list.Length();
    const bool numeric = values.numbers != nullptr;
    auto number = [&](int i) {
        const int at = offset + list[i];
        return at >= 0 && at < values.numbers->Length() ? (*values.numbers)[at] : dNA;
    };
    auto text = [&](int i) { return values.texts->Ref(offset + list[i]); };
    auto missing = [&](int i) { return numeric ? std::isnan(number(i)) : text(i).IsEmpty(); };
    auto less = [&](int a, int b) { return numeric ? number(a) < number(b) : text(a).Compare(text(b)) < 0; };
    auto equal = [&](int a, int b) { return numeric ? number(a) == number(b) : text(a).Equal(text(b)); };

    IntVector positions(m > 0 ? m : 1);
    if (!positions.HasValues())
        return false;
    int valued = 0;
    for (int i = 0; i < m; ++i)
        if (!missing(i))
            positions[valued++] = i;
    const int naCount = m - valued;
    for (int i = 0, na = valued; i < m; ++i)
        if (missing(i))
            positions[na++] = i;
    std::stable_sort(positions.Data(), positions.Data() + valued, less);
    int groups = 0;
    for (int p = 0; p < valued; ++p)
        if (p == 0 || !equal(positions[p - 1], positions[p]))
            ++groups;
    if (groups > limit)
        return false;

    const bool skipNA = (flags & kDimSkipNA) != 0;
    const bool naGroup = naCount > 0 && !skipNA;
    const bool emptyNA = (flags & kDimKeepNA) && !naGroup;
    const bool naFirst = (flags & kDimNAFirst) != 0;
    const long long k = groups + (naGroup ? 1 : 0) + (emptyNA ? 1 : 0) + ((flags & kDimTotal) ? 1 : 0);
    if (k < 1 || k * CellCount() > INT_MAX)
        return false;
    const int storedFlags = flags | (naGroup ? kDimHasNA : 0);
    const int lead = naFirst && (naGroup || emptyNA) ? 1 : 0;
    const int oldCells = CellCount();

    // Category order of the observations, for the label provider.
    const int ordered = valued + (naGroup ? naCount : 0);
    IntVector order(ordered > 0 ? ordered : 1);
    ByteVector ends(ordered > 0 ? ordered : 1);
    if (!order.HasValues() || !ends.HasValues())
        return false;
    int w = 0;
    auto putNA = [&]() {
        for (int p = valued; p < m; ++p) {
            order[w] = list[positions[p]];
            ends[w++] = p == m - 1 ? 1 : 0;
        }
    };
    if (naGroup && naFirst)
        putNA();
    int group = -1;
    for (int p = 0; p < valued; ++p) {
        if (p == 0 || !equal(positions[p - 1], positions[p]))
            ++group;
        Place(positions[p], lead + group, static_cast<int>(k), flags, oldCells);
        order[w] = list[positions[p]];
        ends[w++] = (p == valued - 1 || !equal(positions[p], positions[p + 1])) ? 1 : 0;
    }
    if (naGroup && !naFirst)
        putNA();
    for (int p = valued; p < m; ++p)
        Place(positions[p], naGroup ? (naFirst ? 0 : groups) : -1, static_cast<int>(k), flags, oldCells);

    DimensionBinning binning;
    binning.binType = kBinNone;
    binning.categories = static_cast<int>(k);
    binning.flags = storedFlags;
    binning.groups = groups + (naGroup ? 1 : 0);
    binning.order = order.Data();
    binning.groupEnds = ends.Data();
    binning.orderedCount = ordered;
    return AddDimension(static_cast<int>(k), storedFlags, makeLabels ? makeLabels(binning) : nullptr);
}

bool NdCategorisation::AddBins(const DblVector& x, int binType, int binCount, const DblVector* cuts, int flags,
                               const DimLabelMaker& makeLabels)
{
    const int m = x.Length();
    DblVector sorted(m > 0 ? m : 1);
    if (!sorted.HasValues())
        return false;
    int n = 0;
    for (int i = 0; i < m; ++i)
        if (!std::isnan(x[i]))
            sorted[n++] = x[i];
    const int naCount = m - n;
    std::sort(sorted.Data(), sorted.Data() + n);

    DimensionBinning binning;
    binning.binType = binType;
    int bins;
    DblVector limits; // a value goes to the first bin whose upper limit is above it
    bool closedRight = (flags & kDimClosedRight) != 0;
    if (binType == kBinQuantile) {
        bins = cuts ? cuts->Length() + 1 : std::max(binCount, 1);
        limits = DblVector(bins - 1 > 0 ? bins - 1 : 1);
        for (int j = 0; j + 1 < bins; ++j) {
            const double p = cuts ? (*cuts)[j] : static_cast<double>(j + 1) / bins;
            limits[j] = n > 0 ? Quantile(n, sorted.Data(), p, kBinQuantileMethod, true, nullptr) : dNA;
        }
        closedRight = true; // ties at a cut stay in the lower bin
    } else {
        if (cuts) {
            bins = cuts->Length() + 1;
            limits = cuts->Clone();
            binning.lower = -HUGE_VAL;
            binning.upper = HUGE_VAL;
        } else {
            int count = 1, power = 0;
            double factor = 0, first = 0;
            const double low = n > 0 ? sorted[0] : 0, high = n > 0 ? sorted[n - 1] : 0;
            NiceLinearSteps(std::max(binCount, 1) + 1, low, high, false, &count, &factor, &power, &first);
            if (ErrorCode() == kErrOverflow)
                ClearError(); // an overflow while choosing the limits is dropped
            const double step = factor * std::pow(10.0, power);
            // The ticks are round steps near the values; widen them until
            // they cover every value.
            if (step > 0 && std::isfinite(step)) {
                while (first * step > low && count < 1000) {
                    first -= 1;
                    ++count;
                }
                while ((first + count - 1) * step < high && count < 1000)
                    ++count;
            }
            bins = std::max(count - 1, 1);
            limits = DblVector(bins - 1 > 0 ? bins - 1 : 1);
            for (int j = 0; j + 1 < bins; ++j)
                limits[j] = (first + j + 1) * step;
            binning.lower = count > 1 ? first * step : low;
            binning.upper = count > 1 ? (first + count - 1) * step : high;
        }
        binning.limits = bins > 1 ? limits.SubVector(IndexRange{0, bins - 2, 1}) : DblVector();
    }
    auto binOf = [&](double v) {
        int b = 0;
        while (b + 1 < bins && (closedRight ? !(v <= limits[b]) : !(v < limits[b])))
            ++b;
        return (flags & kDimDescending) ? bins - 1 - b : b;
    };

    const bool skipNA = (flags & kDimSkipNA) != 0;
    const bool naGroup = naCount > 0 && !skipNA;
    const bool emptyNA = (flags & kDimKeepNA) && !naGroup;
    const bool naFirst = (flags & kDimNAFirst) != 0;
    const long long k = bins + (naGroup ? 1 : 0) + (emptyNA ? 1 : 0) + ((flags & kDimTotal) ? 1 : 0);
    if (k * CellCount() > INT_MAX)
        return false;
    const int storedFlags = flags | (naGroup ? kDimHasNA : 0);
    const int lead = naFirst && (naGroup || emptyNA) ? 1 : 0;
    const int oldCells = CellCount();
    for (int i = 0; i < m; ++i) {
        const int j = std::isnan(x[i]) ? (naGroup ? (naFirst ? 0 : bins) : -1) : lead + binOf(x[i]);
        Place(i, j, static_cast<int>(k), flags, oldCells);
    }
    binning.categories = static_cast<int>(k);
    binning.flags = storedFlags;
    binning.groups = bins + (naGroup ? 1 : 0);
    return AddDimension(static_cast<int>(k), storedFlags, makeLabels ? makeLabels(binning) : nullptr);
}

void NdCategorisation::SelectCellObservations(const NdCellCursor& cursor, const IntVector& numbers,
                                              IntVector& result) const
{
    struct Run {
        int stride, extent, target;
    };
    const int n = DimensionCount();
    Run runs[32];
    int runCount = 0;
    bool inRun = false;
    for (int d = 0; d < n && d < 32; ++d) {
        if ((Flags(d) & kDimTotal) && cursor.Current(d) == Size(d) - 1) {
            inRun = false;
            continue;
        }
        if (!inRun) {
            runs[runCount++] = Run{Stride(d), 1, 0};
            inRun = true;
        }
        Run& r = runs[runCount - 1];
        r.target += cursor.Current(d) * (Stride(d) / r.stride);
        r.extent *= Size(d);
    }
    auto belongs = [&](int c) {
        if (c < 0)
            return false;
        for (int r = 0; r < runCount; ++r)
            if ((c / runs[r].stride) % runs[r].extent != runs[r].target)
                return false;
        return true;
    };
    int count = 0;
    for (int i = 0; i < m_cells.Length(); ++i)
        count += belongs(m_cells[i]) ? 1 : 0;
    result = IntVector(count);
    if (!result.HasValues())
        return;
    for (int i = 0, w = 0; i < m_cells.Length(); ++i)
        if (belongs(m_cells[i]))
            result[w++] = numbers[i];
}
