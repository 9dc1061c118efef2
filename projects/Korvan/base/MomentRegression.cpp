#include "MomentRegression.h"

#include <algorithm>

#include "BlasLapack.h"
#include "CrossProducts.h"
#include "ErrorState.h"
#include "PackedSymFactor.h"
#include "ScratchInts.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"

namespace {

constexpr int kOne = 1;

// The sweep of the trailing block M (packed, order l) split at u, over the
// columns `kept` (count f) of M22, whose Cholesky factor is in place with
// the dropped columns zeroed. Returns false when scratch cannot be had.
bool SweepTrailing(double* m, int l, int u, const int* kept, int f)
{
    ScratchDoubles factor(static_cast<long long>(f) * (f + 1) / 2);
    ScratchDoubles t(static_cast<long long>(f) * u);
    if ((f > 0 && !factor) || (static_cast<long long>(f) * u > 0 && !t))
        return false;
    double* lf = factor.Data();
    double* tf = t.Data();
    // The factor of the kept columns is the factor restricted to them.
    for (int j = 0; j < f; ++j) {
        for (int i = j; i < f; ++i)
            lf[PackedIndex(f, i, j)] = m[PackedIndex(l, kept[i], kept[j])];
    }
    for (int j = 0; j < u; ++j) {
        for (int i = 0; i < f; ++i)
            tf[i + static_cast<long>(j) * f] = m[PackedIndex(l, kept[i], j)];
    }
    int info = 0;
    if (f > 0 && u > 0) {
        dtptrs_("L", "N", "N", &f, &u, lf, tf, &f, &info, 1, 1, 1);
        for (int j = 0; j < u; ++j)
            DenseGemv('T', f, u - j, -1.0, tf + static_cast<long>(j) * f, f, tf + static_cast<long>(j) * f, 1, 1.0,
                      m + PackedIndex(l, j, j), 1);
        dtptrs_("L", "T", "N", &f, &u, lf, tf, &f, &info, 1, 1, 1);
    }
    if (f > 0)
        dpptri_("L", &f, lf, &info, 1);
    // Back into M: zeros first, so the dropped rows and columns stay 0.
    for (int j = 0; j < u; ++j) {
        VecFill(l - u, 0.0, m + PackedIndex(l, u, j), 1);
        for (int i = 0; i < f; ++i)
            m[PackedIndex(l, kept[i], j)] = tf[i + static_cast<long>(j) * f];
    }
    for (int j = u; j < l; ++j)
        VecFill(l - j, 0.0, m + PackedIndex(l, j, j), 1);
    for (int j = 0; j < f; ++j) {
        for (int i = j; i < f; ++i)
            m[PackedIndex(l, kept[i], kept[j])] = lf[PackedIndex(f, i, j)];
    }
    return true;
}

} // namespace

int LeastSquaresFromMomentMatrix(DblVector& b, PackedSym& augmented, int observations, double& value,
                                 int* observationsOut)
{
    const int k = augmented.Order() - 1;
    value = kNaValue;
    if (k < 0) {
        SetError(kErrInternal);
        return -1;
    }
    b.ResizeReset(k);
    if (!augmented.HasValues() || !b.HasValues())
        return -1;
    double* a = augmented.Data();
    const int status = CholeskyTol(k, a + PackedIndex(k + 1, 1, 1), 0, false, CholeskyPivotTolerance, nullptr);
    if (status != 0) {
        VecFill(k, kNaValue, b.Data(), b.Stride());
        return status;
    }
    const double* l = a + PackedIndex(k + 1, 1, 1);
    double* x = b.Data();
    int incx = b.Stride();
    VecCopy(k, a + 1, 1, x, incx);
    if (k > 0)
        dtpsv_("L", "N", "N", &k, l, x, &incx, 1, 1, 1);
    const double ssr = a[0] - (k > 0 ? ddot_(&k, x, &incx, x, &incx) : 0.0);
    if (observationsOut) {
        value = ssr;
        *observationsOut = observations;
    } else {
        value = ssr / (observations - k);
    }
    if (k > 0)
        dtpsv_("L", "T", "N", &k, l, x, &incx, 1, 1, 1);
    return 0;
}

int CholeskyPartialRegression(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblVector* w,
                              const IntVector* wrows, double p, int u, int e, bool drop, int* dropped)
{
    const int n = X.Cols();
    if (dropped)
        *dropped = 0;
    if (e < 0 || e > n || u < 0 || u > n - e) {
        SetError(kErrInternal);
        return -1;
    }
    if (S.Order() != n)
        S = PackedSym(n);
    if (!S.HasValues())
        return -1;
    GroupInner(S, X, rows, w, wrows, p, n - e, 1.0, 0.0, nullptr);
    if (ErrorCode() != 0)
        return -1;
    const int l = n - e;
    double* a = S.Data();
    double* m = a + PackedIndex(n, e, e);
    // M := A21 A11^-1 A12: the trailing block, zeroed, receives the Schur
    // complement of the instruments' block, negated.
    for (int j = 0; j < l; ++j)
        VecFill(l - j, 0.0, m + PackedIndex(l, j, j), 1);
    if (e >= 1) {
        const int count = CholeskyTol(S, l, true, CholeskyPivotTolerance, nullptr);
        if (dropped)
            *dropped = count;
        VecScale(static_cast<int>(static_cast<long long>(l) * (l + 1) / 2), -1.0, m, 1);
    }
    const int status =
        CholeskyTol(l - u, m + PackedIndex(l, u, u), 0, drop, CholeskyPivotTolerance, nullptr);
    if (status != 0 && !drop) {
        VecFill(static_cast<int>(static_cast<long long>(l) * (l + 1) / 2), kNaValue, m, 1);
        return status;
    }
    ScratchInts kept(l - u);
    if (l - u > 0 && !kept)
        return -1;
    int f = 0;
    for (int j = u; j < l; ++j) {
        if (m[PackedIndex(l, j, j)] != 0.0)
            kept.Data()[f++] = j;
    }
    if (!SweepTrailing(m, l, u, kept.Data(), f))
        return -1;
    return status;
}
