#include "ValueTransforms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ArgumentChecks.h"
#include "ErrorState.h"
#include "NormalDistribution.h"
#include "OrderStatistics.h"
#include "TiedRanks.h"
#include "krvcommon.h"

namespace {

constexpr int kErrSizeMismatch = 16;
constexpr int kErrSizeError = 19;
constexpr int kErrIndexOutOfRange = 33;
constexpr int kErrMatrixIndex = 119;

// The positions taking part: a copy of the sample, or 0 .. n-1.
IntVector PositionsOf(int n, const IntVector* sample)
{
    return sample ? sample->Clone() : IntVector(IndexRange{0, n - 1, 1});
}

bool AllInside(const IntVector& list, int n)
{
    for (int j = 0; j < list.Length(); ++j)
        if (list[j] < 0 || list[j] >= n)
            return false;
    return true;
}

// The sample's positions sorted with NA last and their tie flags; the
// number of positions that are not NA, or -1 on failure.
int SortedSample(const DblVector& values, const IntVector* sample, bool descending, IntVector& order,
                 ByteVector& flags)
{
    order = PositionsOf(values.Length(), sample);
    if (!order.Readable())
        return -1;
    const int valid = SortWithTieFlags(values, order, flags, descending);
    return ErrorCode() != 0 ? -1 : valid;
}

bool InsideOrder(int start, int count, int length)
{
    return start >= 0 && count >= 0 && static_cast<long long>(start) + count <= length;
}

} // namespace

void GatherByOrdering(DblVector& destination, const DblVector& source, const IntVector& order)
{
    if (ErrorCode() != 0)
        return;
    if (destination.Length() < order.Length()) {
        SetError(kErrSizeError);
        return;
    }
    if (!AllInside(order, source.Length())) {
        SetError(kErrMatrixIndex);
        return;
    }
    for (int i = 0; i < order.Length(); ++i)
        destination[i] = source[order[i]];
}

void ReorderBy(DblVector& values, const IntVector& order)
{
    if (ErrorCode() != 0)
        return;
    if (values.Length() < order.Length()) {
        SetError(kErrSizeError);
        return;
    }
    DblVector gathered(order.Length());
    if (!gathered.Readable())
        return;
    GatherByOrdering(gathered, values, order);
    if (ErrorCode() != 0)
        return;
    for (int i = 0; i < order.Length(); ++i)
        values[i] = gathered[i];
}

void MoveValues(DblVector& values, const IntVector& from, const IntVector& to)
{
    if (ErrorCode() != 0)
        return;
    if (from.Length() != to.Length()) {
        SetError(kErrInternal);
        return;
    }
    if (!AllInside(to, values.Length())) {
        SetError(kErrMatrixIndex);
        return;
    }
    DblVector gathered(from.Length());
    if (!gathered.Readable())
        return;
    GatherByOrdering(gathered, values, from);
    if (ErrorCode() != 0)
        return;
    for (int i = 0; i < to.Length(); ++i)
        values[to[i]] = gathered[i];
}

void SortByKey(DblVector& values, const DblVector& key, bool descending)
{
    if (ErrorCode() != 0)
        return;
    if (key.Length() != values.Length()) {
        SetError(kErrSizeError);
        return;
    }
    IntVector order;
    ByteVector flags;
    if (SortedSample(key, nullptr, descending, order, flags) < 0)
        return;
    ReorderBy(values, order);
}

void SortValues(DblVector& values, bool descending)
{
    SortByKey(values, values, descending);
}

int GroupNumbersInto(DblVector& target, const DblVector& values, const IntVector* sample, bool descending,
                     bool baseOne)
{
    if (ErrorCode() != 0)
        return 0;
    IntVector order;
    ByteVector flags;
    const int valid = SortedSample(values, sample, descending, order, flags);
    if (valid < 0)
        return 0;
    int group = 0;
    for (int j = 0; j < valid; ++j) {
        target[order[j]] = group + (baseOne ? 1 : 0);
        group += flags[j] != 0 ? 1 : 0;
    }
    for (int j = valid; j < order.Length(); ++j)
        target[order[j]] = kNaValue;
    return group;
}

int RankInto(DblVector& target, const DblVector& values, const IntVector* sample, bool descending, int tieRule,
             const DblVector* weights, bool percent)
{
    if (ErrorCode() != 0)
        return 0;
    IntVector positions = PositionsOf(values.Length(), sample);
    ByteVector flags;
    const int groups = Ranks(target, nullptr, values, positions, flags, descending, tieRule, weights, nullptr);
    if (ErrorCode() != 0 || !percent)
        return groups;
    int ranked = 0;
    for (int j = 0; j < positions.Length(); ++j)
        ranked += ISNA(target[positions[j]]) ? 0 : 1;
    for (int j = 0; j < positions.Length(); ++j)
        target[positions[j]] *= 100.0 / ranked;
    return groups;
}

void DistinctValuesInto(DblVector& target, const DblVector& values, const IntVector* sample, bool descending)
{
    if (ErrorCode() != 0)
        return;
    IntVector order;
    ByteVector flags;
    const int valid = SortedSample(values, sample, descending, order, flags);
    if (valid < 0)
        return;
    int distinct = 0;
    for (int j = 0; j < valid; ++j)
        distinct += flags[j] != 0 ? 1 : 0;
    if (!target.ResizeReset(distinct) || !target.Readable())
        return;
    int k = 0;
    for (int j = 0; j < valid; ++j)
        if (j == 0 || flags[j - 1] != 0)
            target[k++] = values[order[j]];
}

void InterpolateSorted(DblVector& out, const DblVector& in, const IntVector& inputOrder, const DblVector& knotX,
                       const DblVector& knotY, const IntVector& knotOrder, int start, int count)
{
    if (ErrorCode() != 0)
        return;
    const int knots = knotOrder.Length();
    if (knotX.Length() != knots || knotY.Length() != knots) {
        SetError(kErrSizeMismatch);
        return;
    }
    if (!InsideOrder(start, count, inputOrder.Length())) {
        SetError(kErrIndexOutOfRange);
        return;
    }
    // The inputs come in ascending order, so the enclosing knot pair only
    // moves forward.
    int upper = 0;
    for (int j = start; j < start + count; ++j) {
        const int p = inputOrder[j];
        const double v = in[p];
        while (upper < knots && knotX[knotOrder[upper]] < v)
            ++upper;
        if (upper == knots) {
            out[p] = kNaValue;
        } else if (knotX[knotOrder[upper]] == v) {
            out[p] = knotY[knotOrder[upper]];
        } else if (upper == 0) {
            out[p] = kNaValue;
        } else {
            const int a = knotOrder[upper - 1], b = knotOrder[upper];
            const double t = (v - knotX[a]) / (knotX[b] - knotX[a]);
            out[p] = knotY[a] + t * (knotY[b] - knotY[a]);
        }
    }
}

void FillBetweenKnown(DblVector& values, const DblVector& x, const ByteVector& known, const IntVector& order,
                      int start, int count)
{
    if (ErrorCode() != 0)
        return;
    const int n = values.Length();
    if (x.Length() < n || known.Length() < n || order.Length() < n) {
        SetError(kErrSizeMismatch);
        return;
    }
    if (!InsideOrder(start, count, order.Length())) {
        SetError(kErrIndexOutOfRange);
        return;
    }
    const int end = start + count;
    int previous = -1; // position in the order of the last known value
    for (int j = start; j < end; ++j) {
        if (known[order[j]] == 0)
            continue;
        if (previous < 0) {
            for (int i = start; i < j; ++i)
                values[order[i]] = kNaValue;
        } else if (j > previous + 1) {
            const int a = order[previous], b = order[j];
            const double span = x[b] - x[a];
            const int gaps = j - previous;
            for (int i = previous + 1; i < j; ++i) {
                const double t = span != 0.0 ? (x[order[i]] - x[a]) / span : static_cast<double>(i - previous) / gaps;
                values[order[i]] = values[a] + t * (values[b] - values[a]);
            }
        }
        previous = j;
    }
    for (int i = previous < 0 ? start : previous + 1; i < end; ++i)
        values[order[i]] = kNaValue;
}

void TransformValues(DblVector& values, int type, double parameter, const IntVector* sample)
{
    if (ErrorCode() != 0 || type < kTransformLog || type > kTransformBoxCox)
        return;
    const int n = sample ? sample->Length() : values.Length();
    for (int j = 0; j < n; ++j) {
        double& v = values[sample ? (*sample)[j] : j];
        if (ISNA(v))
            continue;
        switch (type) {
        case kTransformLog:
            v = std::log(v);
            break;
        case kTransformReciprocal:
            v = 1.0 / v;
            break;
        case kTransformPower:
            v = std::pow(v, parameter);
            break;
        default:
            v = BoxCox(v, parameter);
            break;
        }
    }
}

namespace {

constexpr int kErrFewObservations = 29;
constexpr int kErrQuantileCount = 703;

// The sample's positions that are not NA, in ascending order of value, with
// their tie flags and total count (or weight). False with error 29 when
// the weights are not non-negative integers or the total is not positive.
bool SortedWithTotal(const DblVector& values, const IntVector* sample, const DblVector* weights, IntVector& order,
                     ByteVector& flags, int& valid, double& total)
{
    valid = SortedSample(values, sample, false, order, flags);
    if (valid < 0)
        return false;
    total = 0.0;
    for (int j = 0; j < valid; ++j) {
        double w = 1.0;
        if (weights) {
            const int p = order[j];
            w = p < weights->Length() ? (*weights)[p] : kNaValue;
            if (ISNA(w) || w < 0.0 || w != std::floor(w)) {
                SetError(kErrFewObservations);
                return false;
            }
        }
        total += w;
    }
    if (total <= 0.0) {
        SetError(kErrFewObservations);
        return false;
    }
    return true;
}

// The ordered sample with its total and the method's plotting constants.
struct SortedDistribution {
    IntVector order;
    ByteVector flags;
    int valid = 0;
    double total = 0.0;
    double a = 0.0;
    double b = 0.0;
};

// False with error 500 for an unknown method, else as SortedWithTotal.
bool ReadDistribution(const DblVector& values, const IntVector* sample, const DblVector* weights, int method,
                      SortedDistribution& d)
{
    if (!PlottingConstants(method, d.a, d.b)) {
        SetError(kErrInternal);
        return false;
    }
    return SortedWithTotal(values, sample, weights, d.order, d.flags, d.valid, d.total);
}

double WeightAt(const DblVector* weights, int position) { return weights ? (*weights)[position] : 1.0; }

double EdfTransformed(double p, int transform)
{
    if (transform == kEdfPlain)
        return p;
    if (ISNA(p) || p <= 0.0 || p >= 1.0)
        return kNaValue;
    switch (transform) {
    case kEdfNormal:
        return NormalQuantile(p);
    case kEdfLogistic:
        return std::log(p / (1.0 - p));
    case kEdfExtreme:
        return std::log(-std::log1p(-p));
    default:
        return -std::log1p(-p);
    }
}

} // namespace

void QuantileGroupsInto(DblVector& target, const DblVector& values, const IntVector* sample, int groups, int method,
                        int tieRule, const DblVector* weights)
{
    if (ErrorCode() != 0)
        return;
    SortedDistribution d;
    if (!ReadDistribution(values, sample, weights, method, d)) {
        if (ErrorCode() == kErrFewObservations)
            for (int j = 0; j < d.order.Length(); ++j)
                target[d.order[j]] = kNaValue;
        return;
    }
    if (groups < 2 || groups > d.valid)
        return;
    IntVector positions = PositionsOf(values.Length(), sample);
    RankInto(target, values, &positions, false, tieRule, weights, false);
    if (ErrorCode() != 0)
        return;
    for (int j = 0; j < positions.Length(); ++j) {
        const int p = positions[j];
        if (ISNA(target[p]))
            continue;
        const double g = std::ceil(groups * (target[p] - d.a) / (d.total + d.b));
        target[p] = std::clamp(g, 1.0, static_cast<double>(groups));
    }
}

void EdfInto(DblVector& target, const DblVector& values, const IntVector* sample, int method,
             const DblVector* weights)
{
    if (ErrorCode() != 0)
        return;
    SortedDistribution d;
    if (!ReadDistribution(values, sample, weights, method, d))
        return;
    int distinct = 0;
    for (int j = 0; j < d.valid; ++j)
        distinct += d.flags[j] != 0 ? 1 : 0;
    if (!target.ResizeReset(distinct) || !target.Readable())
        return;
    double cumulative = 0.0;
    int k = 0;
    for (int j = 0; j < d.valid; ++j) {
        cumulative += WeightAt(weights, d.order[j]);
        if (d.flags[j] != 0)
            target[k++] = (cumulative - d.a) / (d.total + d.b);
    }
}

void TransformedEdfInto(DblVector& target, const DblVector& values, const IntVector* sample, int method,
                        int transform, const DblVector* weights)
{
    if (ErrorCode() != 0)
        return;
    if (transform < kEdfPlain || transform > kEdfExponential) {
        SetError(kErrInternal);
        return;
    }
    EdfInto(target, values, sample, method, weights);
    if (ErrorCode() != 0)
        return;
    for (int k = 0; k < target.Length(); ++k)
        target[k] = EdfTransformed(target[k], transform);
}

void QuantilesInto(DblVector& target, int count, const DblVector& values, const IntVector* sample, int method,
                   const DblVector* weights)
{
    if (ErrorCode() != 0)
        return;
    SortedDistribution d;
    if (!ReadDistribution(values, sample, weights, method, d))
        return;
    const int valid = d.valid;
    const IntVector& order = d.order;
    const int cuts = count - 1;
    if (cuts <= 0) {
        SetErrorText(kErrQuantileCount, vstring(), vstring("of adjusted number of quantiles"));
        return;
    }
    // Plain arrays for the order statistics: keys and weights by position,
    // the index list the ascending positions that are not NA.
    std::vector<double> keys(static_cast<size_t>(values.Length()));
    std::vector<double> counts(weights ? keys.size() : 0);
    for (int p = 0; p < values.Length(); ++p) {
        keys[static_cast<size_t>(p)] = values[p];
        if (weights && p < weights->Length())
            counts[static_cast<size_t>(p)] = (*weights)[p];
    }
    std::vector<int> index(static_cast<size_t>(valid));
    for (int j = 0; j < valid; ++j)
        index[static_cast<size_t>(j)] = order[j];
    std::vector<double> probabilities(static_cast<size_t>(cuts));
    for (int j = 0; j < cuts; ++j)
        probabilities[static_cast<size_t>(j)] = static_cast<double>(j + 1) / count;
    if (!target.ResizeReset(cuts) || !target.Readable())
        return;
    std::vector<double> results(static_cast<size_t>(cuts));
    MultiQuantile(cuts, probabilities.data(), results.data(), 1, valid, index.data(), keys.data(), method,
                  weights ? counts.data() : nullptr, true);
    for (int j = 0; j < cuts; ++j)
        target[j] = results[static_cast<size_t>(j)];
}
