#include "VectorUtilities.h"

#include <cmath>
#include <cstring>

#include "VectorKernels.h"

namespace {

// v[p] when p lies inside v, else NA.
double ValueAt(const DblVector& v, long long p)
{
    return p >= 0 && p < v.Length() ? v[static_cast<int>(p)] : kNaValue;
}

// Running sum with the element mapped by `term` before it is added.
template <class T, class Vector, class Term>
void RunningSum(Vector& x, T start, bool exclusive, Term term)
{
    T sum = start;
    for (int i = 0; i < x.Length(); ++i) {
        const T value = term(x[i]);
        if (exclusive) {
            x[i] = sum;
            sum = sum + value;
        } else {
            sum = sum + value;
            x[i] = sum;
        }
    }
}

template <class Difference>
void LagDifferences(DblVector& target, const IntVector* outIndex, const DblVector& v, const IntVector& index, int k,
                    Difference difference)
{
    for (int i = 0; i < index.Length(); ++i) {
        const long long p = index[i];
        const double now = ValueAt(v, p);
        const double before = ValueAt(v, p - k);
        target[outIndex ? (*outIndex)[i] : i] = difference(now, before);
    }
}

} // namespace

// ---- rows of column-pointer matrices ----

void GroupRow::Assign(const DblVector& v) const
{
    const int n = v.Length() < matrix.Cols() ? v.Length() : matrix.Cols();
    for (int i = 0; i < n; ++i) {
        if (double* column = matrix.Column(i))
            column[row] = v[i];
    }
}

void CopyFromGroupRow(DblVector& target, const GroupRow& row, const IntVector* columns)
{
    for (int i = 0; i < target.Length(); ++i) {
        const double* column = row.matrix.Column(columns ? (*columns)[i] : i);
        target[i] = column ? column[row.row] : kNaValue;
    }
}

double AddGroupRow(DblVector& target, const GroupRow& row, double factor)
{
    double last = 0.0;
    for (int i = 0; i < target.Length(); ++i) {
        const double* column = row.matrix.Column(i);
        if (!column)
            continue;
        const double value = column[row.row];
        if (factor == 1.0)
            last = target[i] += value;
        else if (factor == -1.0)
            last = target[i] -= value;
        else
            last = target[i] += factor * value;
    }
    return last;
}

// ---- vectors ----

void AssignInts(DblVector& target, const IntVector& ints)
{
    const int n = target.Length();
    if (target.Stride() == 1 && ints.Stride() == 1) {
        double* to = target.Data();
        const int* from = ints.Data();
        for (int i = 0; i < n; ++i)
            to[i] = from[i];
        return;
    }
    for (int i = 0; i < n; ++i)
        target[i] = ints[i];
}

void MulInts(DblVector& target, const IntVector& ints)
{
    for (int i = 0; i < target.Length(); ++i)
        target[i] *= ints[i];
}

void DivInts(DblVector& target, const IntVector& ints)
{
    for (int i = 0; i < target.Length(); ++i)
        target[i] /= ints[i];
}

void Gather(DblVector& target, const DblVector& source, const IntVector& index)
{
    for (int i = 0; i < index.Length(); ++i)
        target[i] = source[index[i]];
}

void Scatter(DblVector& target, const IntVector& index, const DblVector& source)
{
    for (int i = 0; i < index.Length(); ++i)
        target[index[i]] = source[i];
}

void GatherInto(IntVector& target, const IntVector& source, const IntVector& index)
{
    for (int i = 0; i < index.Length(); ++i)
        target[i] = source[index[i]];
}

void ScatterRange(IntVector& target, const IntVector& index, const IndexRange& range)
{
    long long value = range.first;
    for (int i = 0; i < index.Length(); ++i, value += range.step)
        target[index[i]] = static_cast<int>(value);
}

// ---- matrices ----

void Fill(IntMatrix& target, int value)
{
    if (!target.HasValues())
        return;
    for (int j = 0; j < target.Cols(); ++j)
        IntVecFill(target.Rows(), value, target.Column(j), 1);
}

void Assign(IntMatrix& target, const IntMatrix& source)
{
    if (&target == &source)
        return;
    target.SetSize(source.Rows(), source.Cols());
    if (!target.HasValues() || !source.HasValues())
        return;
    const int rows = source.Rows();
    if (source.LeadingDim() == rows && target.LeadingDim() == rows) {
        IntVecCopy(rows * source.Cols(), source.Data(), 1, target.Data(), 1);
        return;
    }
    for (int j = 0; j < source.Cols(); ++j)
        IntVecCopy(rows, source.Column(j), 1, target.Column(j), 1);
}

void GatherRowsCols(DblMatrix& target, const DblMatrix& source, const IntVector& rows, const IntVector& columns)
{
    target.SetSize(rows.Length(), columns.Length());
    if (!target.HasValues())
        return;
    for (int i = 0; i < columns.Length(); ++i) {
        const double* from = source.Column(columns[i]);
        double* to = target.Column(i);
        for (int j = 0; j < rows.Length(); ++j)
            to[j] = from[rows[j]];
    }
}

void GatherRowsColRange(DblMatrix& target, const DblMatrix& source, const IntVector& rows, const IndexRange& columns)
{
    const int n = columns.Count();
    target.SetSize(rows.Length(), n);
    if (!target.HasValues())
        return;
    for (int i = 0; i < n; ++i) {
        const double* from = source.Column(columns.first + i * columns.step);
        double* to = target.Column(i);
        for (int j = 0; j < rows.Length(); ++j)
            to[j] = from[rows[j]];
    }
}

void GatherRowRangeCols(DblMatrix& target, const DblMatrix& source, const IndexRange& rows, const IntVector& columns)
{
    const int m = rows.Count();
    target.SetSize(m, columns.Length());
    if (!target.HasValues())
        return;
    for (int i = 0; i < columns.Length(); ++i)
        VecCopy(m, source.Column(columns[i]) + rows.first, rows.step, target.Column(i), 1);
}

void SelectRowsCols(PackedSym& target, const PackedSym& source, const IntVector& index)
{
    const int k = index.Length();
    if (target.Order() != k || !target.HasValues())
        target = PackedSym(k);
    if (!target.HasValues())
        return;
    for (int j = 0; j < k; ++j) {
        for (int i = j; i < k; ++i)
            target(i, j) = source(index[i], index[j]);
    }
}

void ScatterRowsCols(PackedSym& target, const IntVector& index, const PackedSym& source)
{
    const int k = index.Length();
    for (int j = 0; j < k; ++j) {
        for (int i = j; i < k; ++i)
            target(index[i], index[j]) = source(i, j);
    }
}

// ---- running sums and differences ----

void CumulativeSum(DblVector& x, double start, bool exclusive)
{
    RunningSum<double>(x, start, exclusive, [](double v) { return v; });
}

void CumulativeSum(IntVector& x, int start, bool exclusive)
{
    // Unsigned arithmetic: an overflowing sum wraps instead of being undefined.
    uint32_t sum = static_cast<uint32_t>(start);
    for (int i = 0; i < x.Length(); ++i) {
        const uint32_t value = static_cast<uint32_t>(x[i]);
        if (exclusive) {
            x[i] = static_cast<int>(sum);
            sum += value;
        } else {
            sum += value;
            x[i] = static_cast<int>(sum);
        }
    }
}

void CumulativeSumSquares(DblVector& x, double start, bool exclusive)
{
    RunningSum<double>(x, start, exclusive, [](double v) { return v * v; });
}

void LagDifference(DblVector& target, const DblVector& v, const IntVector& index, int k)
{
    LagDifferences(target, nullptr, v, index, k, [](double a, double b) { return a - b; });
}

void LagDifferenceAt(DblVector& target, const IntVector& outIndex, const DblVector& v, const IntVector& index, int k)
{
    LagDifferences(target, &outIndex, v, index, k, [](double a, double b) { return a - b; });
}

void LogLagDifference(DblVector& target, const DblVector& v, const IntVector& index, int k)
{
    LagDifferences(target, nullptr, v, index, k, [](double a, double b) { return std::log(a) - std::log(b); });
}

int RankCount(const DblVector& v, double x)
{
    if (v.Length() <= 0)
        return 0;
    const double threshold = x * std::fabs(v[0]);
    int count = 0;
    for (int i = 0; i < v.Length(); ++i) {
        const double e = v[i];
        if (e != 0.0 && std::fabs(e) >= threshold)
            ++count;
    }
    return count;
}
