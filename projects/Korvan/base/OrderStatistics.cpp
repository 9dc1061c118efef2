#include "OrderStatistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "krvcommon.h"

namespace {

bool IsNaN(double x) { return std::isnan(x); }

struct KeyLess {
    const double* keys;
    bool operator()(int a, int b) const { return keys[a] < keys[b]; }
};

// The (i + 1)-th smallest of a range whose position i already holds the
// i-th order statistic: the smallest value after it up to `last`
// (inclusive), all of which are not below it.
double NextValue(const double* values, int i, int last)
{
    double w = values[i + 1];
    for (int j = i + 2; j <= last; ++j)
        w = std::min(w, values[j]);
    return w;
}

double NextKey(const int* index, const double* keys, int i, int last)
{
    double w = keys[index[i + 1]];
    for (int j = i + 2; j <= last; ++j)
        w = std::min(w, keys[index[j]]);
    return w;
}

// (1 - f) v + f w, or w when the two are equal (so that equal infinities
// give themselves rather than NaN).
double Interpolate(double v, double w, double f) { return v == w ? w : (1.0 - f) * v + f * w; }

// The rank of quantile q among n values split into its integer part i and
// fraction f; false when the method is unknown or the rank lies outside
// 1 .. n.
bool RankParts(int method, double n, double q, int& i, double& f)
{
    const double x = PlottingPosition(method, n, q);
    if (!(x >= 1.0 && x <= n))
        return false;
    i = static_cast<int>(x);
    f = x - i;
    return true;
}

// Weighted quantile over indexes in ascending key order.
double WeightedQuantileSorted(int n, const int* index, const double* keys, double q, int method,
                              const double* weights)
{
    double total = 0.0;
    for (int j = 0; j < n; ++j)
        total += weights[index[j]];
    if (!(total > 0.0))
        return kNaValue;
    const double x = PlottingPosition(method, total, q);
    if (!(x >= 1.0 && x <= total))
        return kNaValue;
    double before = 0.0;
    for (int j = 0; j < n; ++j) {
        const double after = before + weights[index[j]];
        if (after >= x) {
            const double v = keys[index[j]];
            const double d = x - before;
            if (d >= 1.0 || j == 0)
                return v;
            return Interpolate(keys[index[j - 1]], v, d);
        }
        before = after;
    }
    return kNaValue;
}

// The quantile by selection inside positions [first, last] of the index
// array, of which position `first` - 1 and below hold smaller keys and
// position `last` + 1 and above larger ones. Returns the 0-based position
// that was selected (or -1 when the rank is outside the sample).
int SelectQuantile(int n, int* index, const double* keys, double q, int method, int first, int last,
                   double& result)
{
    int i = 0;
    double f = 0.0;
    if (!RankParts(method, n, q, i, f)) {
        result = kNaValue;
        return -1;
    }
    const int k = std::clamp(i - 1, first, last);
    std::nth_element(index + first, index + k, index + last + 1, KeyLess{keys});
    const double v = keys[index[k]];
    result = f > 0.0 ? Interpolate(v, NextKey(index, keys, k, last), f) : v;
    return k;
}

} // namespace

void SortDoubles(int n, double* values, int /*flags*/)
{
    if (n > 1)
        std::sort(values, values + n);
}

void PartialSortValues(int n, double* values, int k)
{
    if (n <= 1 || k < 0 || k >= n)
        return;
    std::nth_element(values, values + k, values + n);
}

void PartialSortIndexes(int n, int* index, const double* keys, int k)
{
    if (n <= 1 || k < 0 || k >= n)
        return;
    std::nth_element(index, index + k, index + n, KeyLess{keys});
}

bool PlottingConstants(int method, double& a, double& b)
{
    static constexpr double kConstants[][2] = {
        {0.5, 0.0}, {0.0, 0.0}, {0.0, 1.0}, {0.375, 0.25}, {1.0 / 3.0, 1.0 / 3.0}, {1.0, -1.0},
    };
    if (method < 0 || method > 5) {
        a = b = kNaValue;
        return false;
    }
    a = kConstants[method][0];
    b = kConstants[method][1];
    return true;
}

double PlottingPosition(int method, double n, double q)
{
    double a = 0.0;
    double b = 0.0;
    if (!PlottingConstants(method, a, b))
        return kNaValue;
    return (n + b) * q + a;
}

double Median(int n, double* values, bool sorted)
{
    if (n <= 0)
        return kNaValue;
    const int k = n / 2;
    if (!sorted)
        PartialSortValues(n, values, k);
    const double right = values[k];
    if (n % 2 == 1)
        return right;
    // The lower middle value is the largest of the positions before k.
    const double left = sorted ? values[k - 1] : *std::max_element(values, values + k);
    return left == right ? right : 0.5 * left + 0.5 * right;
}

double MedianSkipNA(int n, double* values, int* naCount)
{
    const int na = PartitionNA(n, values, true);
    if (naCount)
        *naCount = na;
    return Median(n - na, values + na, false);
}

double Quantile(int n, double* values, double q, int method, bool sorted, int* position)
{
    int i = 0;
    double f = 0.0;
    if (n <= 0 || !RankParts(method, n, q, i, f))
        return kNaValue;
    if (position)
        *position = i;
    if (!sorted)
        PartialSortValues(n, values, i - 1);
    const double v = values[i - 1];
    if (f == 0.0)
        return v;
    const double w = sorted ? values[i] : NextValue(values, i - 1, n - 1);
    return Interpolate(v, w, f);
}

double QuantileSkipNA(int n, double* values, double q, int method, int* naCount)
{
    const int na = PartitionNA(n, values, true);
    if (naCount)
        *naCount = na;
    return Quantile(n - na, values + na, q, method, false, nullptr);
}

double IndexQuantile(int n, int* index, const double* keys, double q, int method, const double* weights,
                     bool sorted)
{
    if (n <= 0)
        return kNaValue;
    if (weights) {
        if (!sorted)
            std::sort(index, index + n, KeyLess{keys});
        return WeightedQuantileSorted(n, index, keys, q, method, weights);
    }
    int i = 0;
    double f = 0.0;
    if (!RankParts(method, n, q, i, f))
        return kNaValue;
    if (sorted) {
        const double v = keys[index[i - 1]];
        return f > 0.0 ? Interpolate(v, keys[index[i]], f) : v;
    }
    double result = kNaValue;
    SelectQuantile(n, index, keys, q, method, 0, n - 1, result);
    return result;
}

double IndexQuantileSkipNA(int n, int* index, const double* keys, double q, int method, const double* weights,
                           int* naCount)
{
    const int na = PartitionIndexesNA(n, index, keys, true);
    if (naCount)
        *naCount = na;
    return IndexQuantile(n - na, index + na, keys, q, method, weights, false);
}

double WeightedMedian(int n, int* index, const double* weights, const double* keys)
{
    // Method 2 at q = 0.5 puts the rank at half the total weight plus 0.5.
    return IndexQuantile(n, index, keys, 0.5, 2, weights, false);
}

void MultiQuantile(int k, const double* probabilities, double* results, int stride, int n, int* index,
                   const double* keys, int method, const double* weights, bool sorted)
{
    if (k <= 0)
        return;
    auto out = [&](int j) -> double& { return results[static_cast<long>(j) * stride]; };
    // Many probabilities, few observations each, or weights: one full sort
    // and every quantile read from the sorted order.
    if (weights || k > 50 || n < 50 * k) {
        if (!sorted && n > 1)
            std::sort(index, index + n, KeyLess{keys});
        for (int j = 0; j < k; ++j)
            out(j) = IndexQuantile(n, index, keys, probabilities[j], method, weights, true);
        return;
    }
    // The probability nearest to 0.5 first; then those below it in
    // descending order, each selecting only below the one before; then those
    // above it in ascending order, each selecting only above.
    std::vector<int> order(static_cast<size_t>(k));
    std::iota(order.begin(), order.end(), 0);
    int centre = 0;
    for (int j = 1; j < k; ++j) {
        if (std::fabs(probabilities[j] - 0.5) < std::fabs(probabilities[centre] - 0.5))
            centre = j;
    }
    const double middle = probabilities[centre];
    int centrePosition = SelectQuantile(n, index, keys, middle, method, 0, n - 1, out(centre));
    if (centrePosition < 0)
        centrePosition = n / 2;
    std::vector<int> below;
    std::vector<int> above;
    for (int j = 0; j < k; ++j) {
        if (j == centre)
            continue;
        (probabilities[j] < middle ? below : above).push_back(j);
    }
    std::stable_sort(below.begin(), below.end(),
                     [&](int a, int b) { return probabilities[a] > probabilities[b]; });
    std::stable_sort(above.begin(), above.end(),
                     [&](int a, int b) { return probabilities[a] < probabilities[b]; });
    int last = centrePosition;
    for (int j : below) {
        const int p = SelectQuantile(n, index, keys, probabilities[j], method, 0, last, out(j));
        if (p >= 0)
            last = p;
    }
    int first = centrePosition;
    for (int j : above) {
        const int p = SelectQuantile(n, index, keys, probabilities[j], method, first, n - 1, out(j));
        if (p >= 0)
            first = p;
    }
}

int MultiQuantileSkipNA(int k, const double* probabilities, double* results, int stride, int n, int* index,
                        const double* keys, int method, const double* weights)
{
    const int na = PartitionIndexesNA(n, index, keys, true);
    MultiQuantile(k, probabilities, results, stride, n - na, index + na, keys, method, weights, false);
    return na;
}

int PartitionNA(int n, double* values, bool toFront)
{
    if (n <= 0)
        return 0;
    double* numbersStart = toFront ? std::stable_partition(values, values + n, IsNaN)
                                   : std::stable_partition(values, values + n, [](double x) { return !IsNaN(x); });
    const int split = static_cast<int>(numbersStart - values);
    return toFront ? split : n - split;
}

int PartitionIndexesNA(int n, int* index, const double* keys, bool toFront)
{
    if (n <= 0)
        return 0;
    auto isNA = [keys](int i) { return IsNaN(keys[i]); };
    int* split = toFront ? std::stable_partition(index, index + n, isNA)
                         : std::stable_partition(index, index + n, [&](int i) { return !isNA(i); });
    const int at = static_cast<int>(split - index);
    return toFront ? at : n - at;
}

int SortWithNAEnds(int n, double* values, int flags)
{
    const bool front = (flags & 2) != 0;
    const int na = PartitionNA(n, values, front);
    SortDoubles(n - na, front ? values + na : values, flags);
    return na;
}

void CountingSortByGroup(int n, const int* groupIds, int groupCount, int* counts, int* result,
                         const int* sourceOrder, unsigned char* marks)
{
    if (groupCount <= 0)
        return;
    CountPerGroup(groupCount, counts, n, groupIds, nullptr);
    // Starting place of each group, then one stable pass.
    std::vector<int> next(static_cast<size_t>(groupCount));
    int start = 0;
    for (int g = 0; g < groupCount; ++g) {
        next[static_cast<size_t>(g)] = start;
        start += counts[g];
    }
    for (int i = 0; i < n; ++i)
        result[next[static_cast<size_t>(groupIds[i])]++] = sourceOrder ? sourceOrder[i] : i;
    if (!marks)
        return;
    std::fill(marks, marks + std::max(n, 0), 0);
    for (int g = 0; g < groupCount; ++g) {
        if (counts[g] > 0)
            marks[next[static_cast<size_t>(g)] - 1] = 1;
    }
}

void CountPerGroup(int groupCount, int* counts, int n, const int* groupIds, const int* indexes)
{
    if (groupCount <= 0)
        return;
    std::fill(counts, counts + groupCount, 0);
    if (groupCount == 1) {
        counts[0] = std::max(n, 0);
        return;
    }
    for (int i = 0; i < n; ++i)
        ++counts[groupIds[indexes ? indexes[i] : i]];
}

void InvertPermutation(int n, int* permutation)
{
    // Walking the cycle that starts at i: j = p[i], then p[j], ...; each
    // visited entry receives its predecessor, complemented (~x < 0) so the
    // walk knows it is done; the marks are taken off at the end.
    for (int i = 0; i < n; ++i) {
        if (permutation[i] < 0)
            continue;
        int previous = i;
        int j = permutation[i];
        while (j >= 0 && permutation[j] >= 0) {
            const int next = permutation[j];
            permutation[j] = ~previous;
            previous = j;
            j = next;
        }
        if (permutation[i] >= 0)
            permutation[i] = ~previous;
    }
    for (int i = 0; i < n; ++i)
        permutation[i] = ~permutation[i];
}
