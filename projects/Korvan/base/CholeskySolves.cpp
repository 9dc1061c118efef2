#include "CholeskySolves.h"

#include <algorithm>
#include <cmath>

#include "BlasLapack.h"
#include "ErrorState.h"
#include "PackedKernels.h"
#include "PackedSymFactor.h"
#include "ScratchInts.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr int kOne = 1;

// False, with the internal error raised, when the shapes disagree.
bool Agree(bool shapesAgree)
{
    if (!shapesAgree)
        SetError(kErrInternal);
    return shapesAgree;
}

// x := L^-1 x ("N") or L^-T x ("T") for n strided elements.
void SolveFactor(const char* trans, int n, const double* l, double* x, int incx)
{
    if (n > 0)
        dtpsv_("L", trans, "N", &n, l, incx < 0 ? x + static_cast<long>(n - 1) * incx : x, &incx, 1, 1, 1);
}

// S(i, j) *= v[i] v[j].
void ScaleBothSides(PackedSym& s, const DblVector& v)
{
    const int n = s.Order();
    for (int j = 0; j < n; ++j) {
        for (int i = j; i < n; ++i)
            s(i, j) *= v[i] * v[j];
    }
}

bool HoldsNA(const PackedSym& s)
{
    const double* a = s.Data();
    for (long k = 0; k < s.Size(); ++k) {
        if (ISNA(a[k]))
            return true;
    }
    return false;
}

// Both-sided transform through a full copy: every column, then every row,
// solved with the factor in the same direction.
void SolveBothSides(PackedSym& s, const PackedSym& l, const char* trans)
{
    const int n = s.Order();
    if (!Agree(l.Order() == n) || n == 0 || !s.HasValues() || !l.HasValues())
        return;
    ScratchDoubles full(static_cast<long long>(n) * n);
    if (!full)
        return;
    double* f = full.Data();
    PackedSymToFull(n, s.Data(), f, n);
    for (int j = 0; j < n; ++j)
        SolveFactor(trans, n, l.Data(), f + static_cast<long>(j) * n, 1);
    for (int i = 0; i < n; ++i)
        SolveFactor(trans, n, l.Data(), f + i, n);
    for (int j = 0; j < n; ++j)
        VecCopy(n - j, f + static_cast<long>(j) * n + j, 1, s.Data() + PackedIndex(n, j, j), 1);
}

} // namespace

// ---- vectors ----

void SolveCholesky(DblVector& x, const PackedSym& l)
{
    const int n = l.Order();
    if (x.Length() == 0 || !Agree(x.Length() == n) || !x.HasValues() || !l.HasValues())
        return;
    if (x.Stride() == 1) {
        int info = 0;
        dpptrs_("L", &n, &kOne, l.Data(), x.Data(), &n, &info, 1);
        return;
    }
    SolveFactor("N", n, l.Data(), x.Data(), x.Stride());
    SolveFactor("T", n, l.Data(), x.Data(), x.Stride());
}

void SolveLowerLeading(DblVector& x, const PackedSym& l, int k)
{
    const int n = l.Order();
    if (!Agree(k >= 0 && k <= n && x.Length() >= k) || k == 0 || !x.HasValues() || !l.HasValues())
        return;
    if (k == n) {
        SolveFactor("N", n, l.Data(), x.Data(), x.Stride());
        return;
    }
    for (int j = 0; j < k; ++j) {
        const double* column = l.Data() + PackedIndex(n, j, j);
        x[j] /= column[0];
        VecAxpy(k - 1 - j, -x[j], column + 1, 1, &x[j] + x.Stride(), x.Stride());
    }
}

void SolveUpperLeading(DblVector& x, const PackedSym& l, int k)
{
    const int n = l.Order();
    if (!Agree(k >= 0 && k <= n && x.Length() >= k) || k == 0 || !x.HasValues() || !l.HasValues())
        return;
    if (k == n) {
        SolveFactor("T", n, l.Data(), x.Data(), x.Stride());
        return;
    }
    for (int i = k - 1; i >= 0; --i) {
        const double* column = l.Data() + PackedIndex(n, i, i);
        const int below = k - 1 - i;
        double sum = 0.0;
        for (int r = 0; r < below; ++r)
            sum += column[r + 1] * x[i + 1 + r];
        x[i] = (x[i] - sum) / column[0];
    }
}

void SolveCholeskyLeading(DblVector& x, const PackedSym& l, int k)
{
    if (k == l.Order()) {
        SolveCholesky(x, l);
        return;
    }
    SolveLowerLeading(x, l, k);
    SolveUpperLeading(x, l, k);
}

int SolveIndefinite(DblVector& x, const PackedSym& factors, const IntVector& pivots)
{
    int n = factors.Order();
    if (x.Length() == 0 || !Agree(x.Length() == n && pivots.Length() == n) || !x.HasValues() ||
        !factors.HasValues() || !pivots.HasValues())
        return 0;
    // DSPTRS wants a contiguous right-hand side and pivot list.
    ScratchDoubles rhs(x.Stride() == 1 ? 0 : n);
    ScratchInts piv(pivots.Stride() == 1 ? 0 : n);
    double* b = x.Data();
    const int* p = pivots.Data();
    if (x.Stride() != 1) {
        if (!rhs)
            return -1;
        b = rhs.Data();
        VecCopy(n, x.Data(), x.Stride(), b, 1);
    }
    if (pivots.Stride() != 1) {
        if (!piv)
            return -1;
        IntVecCopy(n, pivots.Data(), pivots.Stride(), piv.Data(), 1);
        p = piv.Data();
    }
    int info = 0;
    dsptrs_("L", &n, &kOne, factors.Data(), p, b, &n, &info, 1);
    if (b != x.Data())
        VecCopy(n, b, 1, x.Data(), x.Stride());
    return info;
}

bool SolveAndInvert(DblVector& x, PackedSym& s, DblVector* scale, double minRcond)
{
    const int n = s.Order();
    if (!Agree(x.Length() == n))
        return false;
    auto fail = [&]() {
        if (x.HasValues())
            VecFill(n, kNaValue, x.Data(), x.Stride());
        return false;
    };
    if (!s.HasValues() || !x.HasValues())
        return fail();
    if (scale) {
        double smallest = 0.0;
        double largest = 0.0;
        EquilibrationScale(s, smallest, largest, *scale);
        if (!scale->HasValues() || std::isinf(largest))
            return fail();
        ScaleBothSides(s, *scale);
        VecMul(n, x.Data(), x.Stride(), scale->Data(), scale->Stride(), x.Data(), x.Stride());
    } else if (HoldsNA(s)) {
        return fail();
    }
    double rcond = 0.0;
    if (Cholesky(s, &rcond) != 0 || minRcond > rcond)
        return fail();
    SolveFactor("N", n, s.Data(), x.Data(), x.Stride());
    SolveFactor("T", n, s.Data(), x.Data(), x.Stride());
    if (InvertFromCholesky(s) != 0)
        return fail();
    if (scale) {
        VecMul(n, x.Data(), x.Stride(), scale->Data(), scale->Stride(), x.Data(), x.Stride());
        ScaleBothSides(s, *scale);
    }
    return true;
}

// ---- dense matrices ----

void SolveCholesky(DblMatrix& b, const PackedSym& l)
{
    int n = l.Order();
    int columns = b.Cols();
    int ld = std::max(b.LeadingDim(), 1);
    if (!Agree(b.Rows() == n) || n == 0 || columns == 0 || !b.HasValues() || !l.HasValues())
        return;
    int info = 0;
    dpptrs_("L", &n, &columns, l.Data(), b.Data(), &ld, &info, 1);
}

void DivRightCholesky(DblMatrix& b, const PackedSym& l)
{
    const int n = l.Order();
    if (!Agree(b.Cols() == n) || n == 0 || !b.HasValues() || !l.HasValues())
        return;
    for (int r = 0; r < b.Rows(); ++r) {
        SolveFactor("N", n, l.Data(), b.Data() + r, b.LeadingDim());
        SolveFactor("T", n, l.Data(), b.Data() + r, b.LeadingDim());
    }
}

// ---- packed symmetric matrices ----

void SolveLowerBothSides(PackedSym& s, const PackedSym& l) { SolveBothSides(s, l, "N"); }

void SolveUpperBothSides(PackedSym& s, const PackedSym& l) { SolveBothSides(s, l, "T"); }

void InverseSandwich(PackedSym& s, const PackedSym& l)
{
    SolveLowerBothSides(s, l);
    SolveUpperBothSides(s, l);
}

void InverseQuadForm(PackedSym& result, const PackedSym& l, const DblMatrix& b, double factor)
{
    const int n = l.Order();
    const int m = b.Cols();
    if (!Agree(b.Rows() == n))
        return;
    if (result.Order() != m)
        result = PackedSym(m);
    if (!result.HasValues() || !b.Readable() || !l.HasValues())
        return;
    ScratchDoubles column(n);
    if (n > 0 && !column)
        return;
    for (int i = 0; i < m; ++i) {
        VecCopy(n, b.Column(i), 1, column.Data(), 1);
        DblVector z = DblVector::View(column.Data(), n);
        SolveCholesky(z, l);
        DenseGemv('T', n, m - i, factor, b.Column(i), b.LeadingDim(), column.Data(), 1, 0.0,
                  result.Data() + PackedIndex(m, i, i), 1);
    }
}
