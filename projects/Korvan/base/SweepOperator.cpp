#include "SweepOperator.h"

#include <cmath>

#include "BlasLapack.h"
#include "ErrorState.h"
#include "Level2Loops.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"

namespace {

// From this many rows the pivot step's column updates go through BLAS.
constexpr int kPivotBlasRows = 20;

bool Fail()
{
    SetError(kErrInternal);
    return false;
}

// Every position of the range lies in 0..n-1 (else the internal error).
bool InsideOrder(const IndexRange& range, int n)
{
    const int count = range.Count();
    const int lastTaken = range.first + (count - 1) * range.step;
    if (count > 0 && (range.first < 0 || range.first >= n || lastTaken < 0 || lastTaken >= n))
        return Fail();
    return true;
}

// S(i, k) := 0 for every i.
void ZeroRowColumn(PackedSym& s, int k)
{
    for (int i = 0; i < s.Order(); ++i)
        s(i, k) = 0.0;
}

} // namespace

bool Sweep(PackedSym& s, int k, DblVector& work, bool reverse, DblVector* y, double* ssr)
{
    const int n = s.Order();
    if (k < 0 || k >= n || work.Length() < n || (y && y->Length() != n))
        return Fail();
    if (!s.HasValues() || !work.HasValues() || (y && !y->HasValues()))
        return false;
    const double d = s(k, k);
    // A zero pivot is checked before anything moves, so a failed sweep
    // leaves the matrix whole.
    if (d == 0.0)
        return false;
    const double sign = reverse ? -1.0 : 1.0;
    for (int i = 0; i < n; ++i) {
        work[i] = sign * s(i, k);
        s(i, k) = 0.0;
    }
    work[k] = -1.0;
    if (y) {
        DblVector& v = *y;
        const double yk = v[k];
        for (int i = 0; i < n; ++i)
            if (i != k)
                v[i] -= yk * sign * work[i] / d;
        v[k] = sign * yk / d;
        if (ssr)
            *ssr -= yk * yk / d;
    }
    const double alpha = -1.0 / d;
    const int incw = work.Stride();
    if (incw > 0) {
        dspr_("L", &n, &alpha, work.Data(), &incw, s.Data(), 1);
    } else {
        for (int j = 0; j < n; ++j)
            for (int i = j; i < n; ++i)
                s(i, j) += alpha * work[i] * work[j];
    }
    return true;
}

int SweepRange(PackedSym& s, const IndexRange& range, bool reverse, DblVector* y, double* ssr)
{
    const int n = s.Order();
    const int count = range.Count();
    if (!InsideOrder(range, n))
        return 0;
    DblVector work(n);
    if (!work.HasValues() && n > 0)
        return 0;
    for (int q = 0; q < count; ++q) {
        const int k = range.first + q * range.step;
        if (!Sweep(s, k, work, reverse, y, ssr))
            return k + 1;
    }
    return 0;
}

int SweepRangeTol(PackedSym& s, const IndexRange& range, bool continueOnFail, double t)
{
    const int n = s.Order();
    const int count = range.Count();
    if (!InsideOrder(range, n))
        return 0;
    if (n == 0 || count == 0 || !s.HasValues())
        return 0;
    DblVector work(n);
    DblVector reference = s.Diagonal(0);
    if (!work.HasValues() || !reference.HasValues())
        return 0;
    int zeroed = 0;
    for (int q = 0; q < count; ++q) {
        const int b = range.first + q * range.step;
        const double current = std::fabs(s(b, b));
        if (current > t * std::fabs(reference[b]) && Sweep(s, b, work, false, nullptr, nullptr))
            continue;
        if (!continueOnFail)
            return b + 1;
        ZeroRowColumn(s, b);
        ++zeroed;
    }
    return zeroed;
}

bool SweepPreview(DblVector& diagonal, DblVector& column0, const PackedSym& s, int a)
{
    const int n = s.Order();
    if (a < 0 || a >= n || diagonal.Length() != n || column0.Length() != n)
        return Fail();
    if (!s.HasValues() || !diagonal.HasValues() || !column0.HasValues())
        return false;
    const double d = s(a, a);
    if (d == 0.0)
        return false;
    for (int i = 0; i < n; ++i) {
        if (i == a)
            continue;
        const double sai = s(a, i);
        diagonal[i] = s(i, i) - sai * sai / d;
        column0[i] = s(i, 0) - s(a, 0) * sai / d;
    }
    diagonal[a] = -1.0 / d;
    column0[a] = s(a, 0) / d;
    return true;
}

void SweepLeadingColumns(PackedSym& s, int count, int a)
{
    const int n = s.Order();
    const int lead = n - a;
    if (a < 0 || a > n || count < 0 || count > lead)
        return void(Fail());
    if (count == 0 || a == 0 || !s.HasValues())
        return;
    ScratchDoubles sv(a);
    if (!sv)
        return;
    const double* t = s.Data() + PackedIndex(n, lead, lead);
    const int one = 1;
    // u_k: rows lead.. of column k, contiguous at the end of packed column k.
    auto u = [&](int k) { return s.Data() + PackedIndex(n, lead, k); };
    for (int j = 0; j < count; ++j) {
        PackedSymv(true, a, -1.0, t, u(j), 1, 0.0, sv.Data(), 1);
        for (int k = j; k < count; ++k)
            s(k, j) -= ddot_(&a, u(k), &one, sv.Data(), &one);
        for (int k = count; k < lead; ++k)
            s(k, j) -= ddot_(&a, u(k), &one, u(j), &one);
        VecCopy(a, sv.Data(), 1, u(j), 1);
    }
}

bool PivotStep(DblMatrix& a, int r, int c, bool reverse, DblVector* row, DblVector* column, double* ssr)
{
    const int m = a.Rows();
    const int n = a.Cols();
    if (r < 0 || r >= m || c < 0 || c >= n || (row && row->Length() != n) || (column && column->Length() != m))
        return Fail();
    if (!a.HasValues())
        return false;
    const double d = a(r, c);
    if (d == 0.0)
        return false;
    const double e = reverse ? -1.0 : 1.0;
    const bool blas = m >= kPivotBlasRows;
    double* pivotColumn = a.Column(c);
    if (blas)
        VecScale(m, e / d, pivotColumn, 1);
    else
        for (int l = 0; l < m; ++l)
            pivotColumn[l] *= e / d;
    double rowPivot = 0.0;
    if (row) {
        rowPivot = (*row)[c] * e / d;
        (*row)[c] = rowPivot;
    }
    for (int i = 0; i < n; ++i) {
        if (i == c)
            continue;
        const double ari = a(r, i);
        const double factor = -ari * e;
        double* target = a.Column(i);
        if (blas)
            VecAxpy(m, factor, pivotColumn, 1, target, 1);
        else
            for (int l = 0; l < m; ++l)
                target[l] += factor * pivotColumn[l];
        if (row)
            (*row)[i] += factor * rowPivot;
        a(r, i) = -e * ari / d;
    }
    a(r, c) = 1.0 / d;
    if (column) {
        DblVector& v = *column;
        const double h = -v[r] / d;
        // The extra column is swept like column i with A(r, i) = v[r].
        for (int l = 0; l < m; ++l)
            if (l != r)
                v[l] -= v[r] * e * pivotColumn[l];
        if (ssr)
            *ssr -= v[r] * e * rowPivot;
        v[r] = e * h;
    }
    return true;
}

bool SweepChecked(PackedSym& s, int k, DblVector* y, const DblVector& tolerances, double tolerance, bool remove,
                  double* ssr, bool zeroRefused)
{
    if (ErrorCode() != 0)
        return false;
    const int n = s.Order();
    if (k < 0 || k >= n || tolerances.Length() <= k || !s.HasValues())
        return Fail();
    const bool in = s(k, k) < 0.0;
    DblVector work(n);
    if (!work.HasValues())
        return false;
    if (remove) {
        if (!in) {
            SetError(kErrSweepNotInModel);
            return false;
        }
        return Sweep(s, k, work, true, y, ssr);
    }
    if (in)
        return false;
    const double f = tolerance * tolerances[k];
    const double skk = s(k, k);
    bool refused = !(skk >= f);
    for (int g = 0; g < n && !refused; ++g) {
        const double sgg = s(g, g);
        if (g != k && sgg < 0.0) {
            const double sgk = s(g, k);
            refused = f > 1.0 / (sgk * sgk / skk - sgg);
        }
    }
    if (!refused)
        return Sweep(s, k, work, false, y, ssr);
    if (zeroRefused)
        ZeroRowColumn(s, k);
    return false;
}
