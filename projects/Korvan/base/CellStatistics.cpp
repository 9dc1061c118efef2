#include "CellStatistics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "ErrorState.h"
#include "OrderStatistics.h"
#include "ScratchInts.h"
#include "TempStackAllocator.h"
#include "krvcommon.h"

namespace {

constexpr int kErrNotAllowed = 1068;
constexpr int kErrUnknownStatistic = 506;

struct StatisticNames {
    const char* keyword;
    const char* singular;
    const char* plural;
};

constexpr StatisticNames kStatisticNames[] = {
    {"Mean", "Mean", "Means"},
    {"Median", "Median", "Medians"},
    {"Max", "Maximum", "Maximums"},
    {"Min", "Minimum", "Minimums"},
    {"Sum", "Sum", "Sums"},
    {"Sumsq", "Sum of Squares", "Sums of Squares"},
    {"Var", "Variance", "Variances"},
    {"Stdev", "Standard Deviation", "Standard Deviations"},
    {"Skew", "Skewness", "Skewness"},
    {"Kurt", "Kurtosis", "Kurtoses"},
    {"Quantile", "Quantile", "Quantiles"},
    {"Nobs", "Observations", "Observations"},
    {"NAs", "NAs", "NAs"},
    {"First", "First obs", "First obs"},
    {"Last", "Last obs", "Last obs"},
    {"Unique", "", ""},
    {"NotAllowed", "", ""},
    {"Default", "", ""},
    {"", "", "Raw Data"},
};

const StatisticNames* NamesOf(int code)
{
    constexpr int count = static_cast<int>(sizeof kStatisticNames / sizeof kStatisticNames[0]);
    return code >= 0 && code < count ? &kStatisticNames[code] : nullptr;
}

bool Missing(double x) { return std::isnan(x); }

bool IsExactNA(double x)
{
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits == 0xFFF8000000000000ull;
}

double NA() { return dNA; }

// The group's values and observation numbers in group order.
struct GroupView {
    int k;
    const double* values;
    const int* order;
    int start;
    const int* obsIndex;

    int Position(int j) const { return order ? order[start + j] : start + j; }
    double Value(int j) const { return values[Position(j)]; }
    int ObsNo(int j) const { return obsIndex ? obsIndex[Position(j)] : Position(j); }
};

// Mean and moments about it over the values a mode keeps; false (result NA)
// when too few remain.
struct Moments {
    double count = 0, mean = 0, ss = 0, m3 = 0, m4 = 0;
};

bool ComputeMoments(const GroupView& g, int naMode, bool higher, Moments& m)
{
    int used = 0;
    double sum = 0;
    for (int j = 0; j < g.k; ++j) {
        const double x = g.Value(j);
        if (naMode != 0 && Missing(x))
            continue;
        sum += x;
        ++used;
    }
    if (used < 1 || (naMode == 2 && used < g.k))
        return false;
    const double first = sum / used;
    double dsum = 0, dsq = 0;
    for (int j = 0; j < g.k; ++j) {
        const double x = g.Value(j);
        if (naMode != 0 && Missing(x))
            continue;
        const double d = x - first;
        dsum += d;
        dsq += d * d;
    }
    const double meanDev = dsum / used;
    m.count = used;
    m.mean = first + meanDev;
    m.ss = dsq - used * meanDev * meanDev;
    if (higher) {
        for (int j = 0; j < g.k; ++j) {
            const double x = g.Value(j);
            if (naMode != 0 && Missing(x))
                continue;
            const double d = x - m.mean;
            m.m3 += d * d * d;
            m.m4 += d * d * d * d;
        }
    }
    return true;
}

double OrderStatistic(const GroupView& g, const AggregationSpec& spec)
{
    ScratchDoubles copy(g.k > 0 ? g.k : 1);
    if (!copy)
        return NA();
    int n = 0;
    for (int j = 0; j < g.k; ++j) {
        const double x = g.Value(j);
        if (Missing(x)) {
            if (spec.naMode != 1)
                return NA(); // mode 2 by rule, mode 0 because NaN carries
            continue;
        }
        copy.Data()[n++] = x;
    }
    if (spec.code == kStatMedian)
        return Median(n, copy.Data(), false);
    return Quantile(n, copy.Data(), spec.probability, spec.quantileMethod, false, nullptr);
}

double Extreme(const GroupView& g, int naMode, bool maximum)
{
    if (g.k == 0)
        return NA();
    auto better = [maximum](double a, double b) { return maximum ? a > b : a < b; };
    if (naMode == 0) {
        double best = g.Value(0);
        for (int j = 1; j < g.k; ++j)
            if (better(g.Value(j), best))
                best = g.Value(j);
        return best;
    }
    bool found = false;
    double best = 0;
    for (int j = 0; j < g.k; ++j) {
        const double x = g.Value(j);
        if (Missing(x)) {
            if (naMode == 2)
                return NA();
            continue;
        }
        if (!found || better(x, best))
            best = x;
        found = true;
    }
    return found ? best : NA();
}

double FirstOrLast(const GroupView& g, int naMode, bool last)
{
    int bestObs = 0, bestJ = -1;
    for (int j = 0; j < g.k; ++j) {
        if (naMode != 0 && naMode != 2 && Missing(g.Value(j)))
            continue;
        const int o = g.ObsNo(j);
        if (bestJ < 0 || (last ? o > bestObs : o < bestObs)) {
            bestObs = o;
            bestJ = j;
        }
    }
    return bestJ < 0 ? NA() : g.Value(bestJ);
}

double NthObservation(const GroupView& g, int n, bool fromLast)
{
    if (n < 1)
        n = 1;
    if (n > g.k)
        return NA();
    ScratchInts js(g.k);
    if (!js)
        return NA();
    int* idx = js.Data();
    for (int j = 0; j < g.k; ++j)
        idx[j] = j;
    std::sort(idx, idx + g.k, [&](int a, int b) { return g.ObsNo(a) < g.ObsNo(b); });
    return g.Value(idx[fromLast ? g.k - n : n - 1]);
}

} // namespace

const char* StatisticKeyword(int code)
{
    const StatisticNames* names = NamesOf(code);
    return names ? names->keyword : "";
}

const char* StatisticSingularName(int code)
{
    const StatisticNames* names = NamesOf(code);
    return names ? names->singular : "";
}

const char* StatisticPluralName(int code)
{
    const StatisticNames* names = NamesOf(code);
    return names ? names->plural : "";
}

double GroupStatistic(int k, const double* values, const int* order, const AggregationSpec& spec, int start,
                      const int* obsIndex, bool hadMissing)
{
    const int code = spec.code;
    const int mode = spec.naMode;
    const GroupView g{k < 0 ? 0 : k, values, order, start, obsIndex};
    if (g.k == 1 && !hadMissing &&
        ((code >= kStatMean && code <= kStatSum) || (code >= kStatFirst && code <= kStatNotAllowed) ||
         code == kStatNthFirst || code == kStatNthLast))
        return g.Value(0);
    if (mode == 2 && hadMissing) {
        if (code == kStatNotAllowed && g.k > 0)
            SetError(kErrNotAllowed);
        return NA();
    }
    switch (code) {
    case kStatMean: {
        Moments m;
        return ComputeMoments(g, mode, false, m) ? m.mean : NA();
    }
    case kStatVar:
    case kStatStdev:
    case kStatSkew:
    case kStatKurt: {
        Moments m;
        if (!ComputeMoments(g, mode, code >= kStatSkew, m))
            return NA();
        if (code == kStatVar)
            return m.ss / m.count;
        if (code == kStatStdev)
            return m.count < 2 ? NA() : std::sqrt(m.ss / (m.count - 1));
        const double variance = m.ss / m.count;
        if (!(variance > 0))
            return NA();
        if (code == kStatSkew)
            return (m.m3 / m.count) / (variance * std::sqrt(variance));
        return (m.m4 / m.count) / (variance * variance);
    }
    case kStatMedian:
    case kStatQuantile:
        return OrderStatistic(g, spec);
    case kStatMax:
    case kStatMin:
        return Extreme(g, mode, code == kStatMax);
    case kStatSum:
    case kStatSumSq: {
        double sum = 0;
        for (int j = 0; j < g.k; ++j) {
            const double x = g.Value(j);
            if (mode == 1 && Missing(x))
                continue;
            sum += code == kStatSum ? x : x * x;
        }
        return sum;
    }
    case kStatNobs:
    case kStatNAs: {
        int missing = 0;
        if (mode == 1 || mode == 2)
            for (int j = 0; j < g.k; ++j)
                missing += Missing(g.Value(j)) ? 1 : 0;
        return code == kStatNobs ? g.k - missing : missing;
    }
    case kStatFirst:
    case kStatLast:
        return FirstOrLast(g, mode, code == kStatLast);
    case kStatUnique: {
        if (g.k == 0 || Missing(g.Value(0)))
            return NA();
        const double first = g.Value(0);
        for (int j = 1; j < g.k; ++j)
            if (!(g.Value(j) == first))
                return NA();
        return first;
    }
    case kStatNotAllowed:
        if (g.k == 1)
            return g.Value(0);
        if (g.k > 1)
            SetError(kErrNotAllowed);
        return NA();
    case kStatNthFirst:
    case kStatNthLast:
        return NthObservation(g, spec.n, code == kStatNthLast);
    default:
        SetError(kErrUnknownStatistic);
        return NA();
    }
}

// ---- cells ----

namespace {

// Fresh layout of the table and the dimensions that get totals.
struct TotalLayout {
    int cells = 0;
    int dims = 0;
    int strides[32] = {};
    int sizes[32] = {};
    int total[32] = {}; // indexes of the total dimensions
    int totalCount = 0;

    // The last-category cell along dimension `dim` of the line through c.
    template <class Fold>
    void ForEachLine(int dim, Fold fold) const
    {
        const int s = strides[dim], k = sizes[dim];
        for (int c = 0; c < cells; ++c)
            if ((c / s) % k == 0)
                fold(c, s, k);
    }
};

bool MakeLayout(TotalLayout& layout, int cells, int dimCount, const int* sizes, const int* flags, int mask)
{
    layout.cells = cells;
    if (!sizes || dimCount <= 0)
        return true;
    if (dimCount > 30)
        return false;
    long long stride = 1;
    for (int d = 0; d < dimCount; ++d) {
        layout.sizes[d] = sizes[d];
        layout.strides[d] = static_cast<int>(stride);
        stride *= sizes[d];
        if ((!flags || (flags[d] & mask)) && sizes[d] > 1)
            layout.total[layout.totalCount++] = d;
    }
    layout.dims = dimCount;
    layout.cells = static_cast<int>(std::min<long long>(stride, cells));
    return true;
}

void SumTotals(const TotalLayout& layout, double* a, int naMode)
{
    for (int t = 0; t < layout.totalCount; ++t)
        layout.ForEachLine(layout.total[t], [&](int c, int s, int k) {
            double sum = 0;
            for (int j = 0; j < k - 1; ++j) {
                const double x = a[c + j * s];
                if (Missing(x)) {
                    if (naMode == 1)
                        continue;
                    if (naMode == 2) {
                        sum = NA();
                        break;
                    }
                }
                sum += x;
            }
            a[c + (k - 1) * s] = sum;
        });
}

void ExtremeTotals(const TotalLayout& layout, double* a, int naMode, bool maximum)
{
    for (int t = 0; t < layout.totalCount; ++t)
        layout.ForEachLine(layout.total[t], [&](int c, int s, int k) {
            // Cells of the line are s apart: read them through a copy.
            ScratchDoubles line(k > 1 ? k - 1 : 1);
            if (!line)
                return;
            for (int j = 0; j < k - 1; ++j)
                line.Data()[j] = a[c + j * s];
            const GroupView g{k - 1, line.Data(), nullptr, 0, nullptr};
            a[c + (k - 1) * s] = Extreme(g, naMode, maximum);
        });
}

void OnePass(DblVector& out, const double* vals, const int* obsNo, const int* cells, int n, const AggregationSpec& spec,
             const TotalLayout& layout)
{
    const int C = layout.cells;
    const int mode = spec.naMode;
    const int code = spec.code;
    ScratchDoubles acc(C > 0 ? C : 1), counts(C > 0 ? C : 1);
    if (!acc || !counts)
        return;
    double* a = acc.Data();
    double* cnt = counts.Data();
    const bool extreme = code == kStatMax || code == kStatMin;
    const bool ordinal = code == kStatFirst || code == kStatLast;
    const bool isMax = code == kStatMax;
    const bool isLast = code == kStatLast;
    for (int c = 0; c < C; ++c) {
        a[c] = extreme ? (isMax ? -HUGE_VAL : HUGE_VAL) : 0.0;
        cnt[c] = ordinal ? -1 : 0; // ordinal: the best listed position
    }
    for (int i = 0; i < n; ++i) {
        const int c = cells[i];
        if (c < 0 || c >= C)
            continue;
        const double x = vals[i];
        const bool missing = Missing(x);
        switch (code) {
        case kStatMean:
        case kStatSum:
        case kStatSumSq:
            if (mode == 1 && missing)
                break;
            a[c] += code == kStatSumSq ? x * x : x;
            cnt[c] += 1;
            break;
        case kStatMax:
        case kStatMin:
            if (missing && mode == 1)
                break;
            if (missing && mode == 2) {
                a[c] = NA();
                cnt[c] = -1;
                break;
            }
            if (cnt[c] < 0 || missing)
                break; // a NaN never wins, and a cell of NaN alone has no extreme
            if (isMax ? x > a[c] : x < a[c])
                a[c] = x;
            cnt[c] += 1;
            break;
        case kStatNobs:
            if (!(missing && mode != 0))
                a[c] += 1;
            break;
        case kStatNAs:
            if (missing && mode != 0)
                a[c] += 1;
            break;
        default: { // first, last
            if (mode == 1 ? IsExactNA(x) : (mode != 0 && mode != 2))
                break;
            const int best = static_cast<int>(cnt[c]);
            if (best < 0 || (isLast ? obsNo[i] > obsNo[best] : obsNo[i] < obsNo[best]))
                cnt[c] = i;
            break;
        }
        }
    }
    if (code == kStatMean) {
        SumTotals(layout, a, mode);
        SumTotals(layout, cnt, mode);
        for (int c = 0; c < C; ++c)
            out[c] = cnt[c] < 1 ? NA() : a[c] / cnt[c];
    } else if (extreme) {
        for (int c = 0; c < C; ++c)
            if (cnt[c] < 1)
                a[c] = NA();
        ExtremeTotals(layout, a, mode, isMax);
        for (int c = 0; c < C; ++c)
            out[c] = a[c];
    } else if (ordinal) {
        for (int t = 0; t < layout.totalCount; ++t)
            layout.ForEachLine(layout.total[t], [&](int c, int s, int k) {
                int best = -1;
                for (int j = 0; j < k - 1; ++j) {
                    const int p = static_cast<int>(cnt[c + j * s]);
                    if (p >= 0 && (best < 0 || (isLast ? obsNo[p] > obsNo[best] : obsNo[p] < obsNo[best])))
                        best = p;
                }
                cnt[c + (k - 1) * s] = best;
            });
        for (int c = 0; c < C; ++c)
            out[c] = cnt[c] < 0 ? NA() : vals[static_cast<int>(cnt[c])];
    } else {
        SumTotals(layout, a, mode);
        for (int c = 0; c < C; ++c)
            out[c] = a[c];
    }
}

void SortedGroups(DblVector& out, const double* vals, const int* obsNo, const int* cells, int n,
                  const AggregationSpec& spec, const TotalLayout& layout)
{
    const int C = layout.cells;
    ScratchInts targets(n > 0 ? n : 1), order(n > 0 ? n : 1), counts(C + 1), starts(C + 1);
    if (!targets || !order || !counts || !starts)
        return;
    const unsigned subsets = 1u << layout.totalCount;
    for (unsigned subset = 0; subset < subsets; ++subset) {
        // Observations of cells on no total category, moved to the totals of
        // the subset's dimensions.
        for (int i = 0; i < n; ++i) {
            int c = cells[i];
            if (c < 0 || c >= C) {
                targets.Data()[i] = C;
                continue;
            }
            for (int t = 0; t < layout.totalCount; ++t) {
                if (!(subset & (1u << t)))
                    continue;
                const int d = layout.total[t];
                const int s = layout.strides[d], k = layout.sizes[d];
                c += (k - 1 - (c / s) % k) * s;
            }
            targets.Data()[i] = c;
        }
        CountingSortByGroup(n, targets.Data(), C + 1, counts.Data(), order.Data(), nullptr, nullptr);
        int start = 0;
        for (int c = 0; c <= C; ++c) {
            starts.Data()[c] = start;
            start += counts.Data()[c];
        }
        for (int c = 0; c < C; ++c) {
            unsigned cellSubset = 0;
            for (int t = 0; t < layout.totalCount; ++t) {
                const int d = layout.total[t];
                if ((c / layout.strides[d]) % layout.sizes[d] == layout.sizes[d] - 1)
                    cellSubset |= 1u << t;
            }
            if (cellSubset != subset)
                continue;
            out[c] = GroupStatistic(counts.Data()[c], vals, order.Data(), spec, starts.Data()[c], obsNo, false);
        }
    }
}

} // namespace

void CellStatistics(DblVector& out, const DblVector& values, const IntVector* obs, const IntVector& cells,
                    const AggregationSpec& spec, int dimCount, const int* sizes, const int* flags, int mask)
{
    TotalLayout layout;
    if (!MakeLayout(layout, out.Length(), dimCount, sizes, flags, mask)) {
        SetError(kErrUnknownStatistic);
        return;
    }
    const int n = cells.Length();
    ScratchDoubles vals(n > 0 ? n : 1);
    ScratchInts obsNo(n > 0 ? n : 1), cellOf(n > 0 ? n : 1);
    if (!vals || !obsNo || !cellOf)
        return;
    for (int i = 0; i < n; ++i) {
        const int o = obs ? (*obs)[i] : i;
        obsNo.Data()[i] = o;
        vals.Data()[i] = (o >= 0 && o < values.Length()) ? values[o] : NA();
        cellOf.Data()[i] = cells[i];
    }
    switch (spec.code) {
    case kStatMean:
    case kStatMax:
    case kStatMin:
    case kStatSum:
    case kStatSumSq:
    case kStatNobs:
    case kStatNAs:
    case kStatFirst:
    case kStatLast:
        OnePass(out, vals.Data(), obsNo.Data(), cellOf.Data(), n, spec, layout);
        break;
    default:
        SortedGroups(out, vals.Data(), obsNo.Data(), cellOf.Data(), n, spec, layout);
        break;
    }
}
