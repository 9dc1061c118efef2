#include "KClassRegression.h"

#include <cmath>

#include "BlasLapack.h"
#include "CholeskySolves.h"
#include "DblMatrix.h"
#include "ErrorState.h"
#include "PackedSymFactor.h"
#include "SparseBlas.h"
#include "SymmetricEigen.h"
#include "krvcommon.h"

namespace {

// Offset of element (c, c) in packed storage of order n: the trailing
// block from column c is packed storage of order n - c.
long TrailingOffset(int n, int c) { return static_cast<long>(c) * n - static_cast<long>(c) * (c + 1) / 2 + c; }

int Failed(DblVector& coefficients, int status)
{
    for (int i = 0; i < coefficients.Length(); ++i)
        coefficients[i] = kNaValue;
    return status;
}

} // namespace

int KClassFromMoments(DblVector& coefficients, PackedSym& s, int m, int c, double& k)
{
    const int n = s.Order();
    if (m < 1 || c < 0 || c + m > n) {
        SetError(kErrInternal);
        return Failed(coefficients, -1);
    }
    if (!coefficients.ResizeReset(c + m - 1) || !s.HasValues())
        return -1;
    // X1 partialled out of everything after it: the trailing m x m block
    // is then W1.
    if (CholeskyTol(s, n - c, true, CholeskyPivotTolerance, nullptr) < 0)
        return Failed(coefficients, -1);
    PackedSym w1(m), w0(m);
    if (!w1.HasValues() || !w0.HasValues())
        return Failed(coefficients, -1);
    s.GetBlock(n - m, n - m, w1);
    // The excluded instruments partialled out as well: W0.
    if (CholeskyTol(n - c, s.Data() + TrailingOffset(n, c), m, true, CholeskyPivotTolerance, nullptr) < 0)
        return Failed(coefficients, -1);
    s.GetBlock(n - m, n - m, w0);
    const int status = CholeskyTol(w0, 0, false, CholeskyPivotTolerance, nullptr);
    if (status != 0)
        return Failed(coefficients, status);

    // W1 = L0 Q diag(lambda) Q' L0'; with V = L0^-T Q,
    // (W1 - k W0)^-1 = V diag(1 / (lambda - k)) V'.
    SolveLowerBothSides(w1, w0);
    DblVector lambda;
    DblMatrix v;
    if (SymEigen(lambda, v, w1, false) != 0)
        return Failed(coefficients, -1);
    {
        const char lower = 'L', trans = 'T', nonUnit = 'N';
        int info = 0;
        const int ld = v.LeadingDim();
        dtptrs_(&lower, &trans, &nonUnit, &m, &m, w0.Data(), v.Data(), &ld, &info, 1, 1, 1);
    }
    if (ISNA(k))
        k = lambda[m - 1];

    // a := (W1 - k W0)^-1 e_y, proportional to (1, -b): its Y rows of
    // (W1 - k W0) a vanish. Every weight is scaled by the shift closest to
    // 0, so that k on an eigenvalue gives that eigenvector alone.
    DblVector shifted(m), a(m);
    if (!shifted.HasValues() || !a.HasValues())
        return Failed(coefficients, -1);
    for (int j = 0; j < m; ++j)
        shifted[j] = lambda[j] - k;
    const int nearest = Idamin(m, shifted.Data(), shifted.Stride()) - 1;
    const double smallestShift = shifted[nearest];
    for (int i = 0; i < m; ++i)
        a[i] = 0.0;
    for (int j = 0; j < m; ++j) {
        const double weight = j == nearest ? v(0, j) : v(0, j) * (smallestShift / shifted[j]);
        for (int i = 0; i < m; ++i)
            a[i] += weight * v(i, j);
    }
    if (!(std::fabs(a[0]) > 0.0) || !std::isfinite(a[0]))
        return Failed(coefficients, m + 1);
    for (int i = 1; i < m; ++i)
        coefficients[c + i - 1] = -a[i] / a[0];

    // The rows of y and Y in the leading c columns hold
    // L21 = (y, Y)' X1 L11^-T.
    for (int i = 0; i < c; ++i) {
        double r = s(n - m, i);
        for (int e = 1; e < m; ++e)
            r -= s(n - m + e, i) * coefficients[c + e - 1];
        coefficients[i] = r;
    }
    // L11 L21' = X1'(y, Y), so X1'X1 g = X1'(y - Y b) is L11' g = that
    // combination of L21 rows: a back substitution (dropped columns give 0).
    for (int i = c - 1; i >= 0; --i) {
        const double d = s(i, i);
        if (d == 0.0) {
            coefficients[i] = 0.0;
            continue;
        }
        double r = coefficients[i];
        for (int j = i + 1; j < c; ++j)
            r -= s(j, i) * coefficients[j];
        coefficients[i] = r / d;
    }
    for (int i = 0; i < coefficients.Length(); ++i)
        if (!std::isfinite(coefficients[i]))
            return Failed(coefficients, m + 1);
    return 0;
}
