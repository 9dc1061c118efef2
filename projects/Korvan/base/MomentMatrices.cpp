#include "MomentMatrices.h"

#include <cmath>

#include "BlasLapack.h"
#include "DenseKernels.h"
#include "GroupProducts.h"
#include "KernelOperands.h"
#include "PackedSymFactor.h"
#include "RowBlockKernels.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"

void CenteredMoments(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblVector* w,
                     const IntVector* wrows, double p, double alpha, double beta, double* total, DblVector* means)
{
    const int k = X.Cols();
    if (k == 0 || !OperandsAgree(S.Order() == k && (!means || means->Length() >= k)) || !S.HasValues() ||
        (means && !means->HasValues()))
        return;
    ScratchDoubles scratch(2LL * k);
    if (!scratch)
        return;
    DblVector m = DblVector::View(scratch.Data(), k);
    DblVector v = DblVector::View(scratch.Data() + k, k);
    double weight = 0.0;
    GroupInnerXy(m, X, rows, w, wrows, p, 1.0, 0.0, &weight);
    if (total)
        *total = weight;
    m.DivideBy(weight);
    GroupInnerWithShift(S, X, rows, m, w, wrows, p, alpha, beta, nullptr, &v);
    v.DivideBy(weight);
    VecAxpy(k, 1.0, v.Data(), 1, m.Data(), 1);
    const char lower = 'L';
    const int one = 1;
    const double factor = -weight;
    dspr_(&lower, &k, &factor, v.Data(), &one, S.Data(), 1);
    if (means)
        VecCopy(k, m.Data(), 1, means->Data(), means->Stride());
}

double GroupCovariance(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblVector* w,
                       const IntVector* wrows, double p, bool raw, double* total, DblVector* means)
{
    double sum = 0.0;
    if (raw) {
        GroupInner(S, X, rows, w, wrows, p, 0, 1.0, 0.0, &sum);
        if (means && means->HasValues())
            VecFill(means->Length(), 0.0, means->Data(), means->Stride());
    } else {
        CenteredMoments(S, X, rows, w, wrows, p, 1.0, 0.0, &sum, means);
    }
    if (total) {
        *total = sum;
        return sum;
    }
    const double divisor = raw ? sum : sum - 1.0;
    if (divisor < 0.0 || std::isnan(divisor))
        S.Fill(kNaValue);
    else if (divisor != 1.0)
        S.Scale(1.0 / divisor);
    return divisor;
}

bool GroupInnerPartial(PackedSym& S, const GroupMatrix& X, const IntVector* xrows, const GroupMatrix& Z,
                       const IntVector* zrows, const DblVector* w, const IntVector* wrows, double p, double alpha,
                       double beta, double* total, DblMatrix* B, PackedSym* L)
{
    const int c = Z.Cols();
    const int f = X.Cols();
    if (c == 0) {
        GroupInner(S, X, xrows, w, wrows, p, 0, alpha, beta, total);
        return true;
    }
    if (!OperandsAgree(S.Order() == f && (!B || (B->Rows() == c && B->Cols() == f)) && (!L || L->Order() == c)))
        return false;
    TempStackAllocator& stack = ThreadScratch();
    PackedSym factor(c, &stack);
    DblMatrix coefficients(c, f, &stack);
    DblMatrix correction(c, f, &stack);
    if (!factor.HasValues() || (f > 0 && (!coefficients.HasValues() || !correction.HasValues())))
        return false;
    GroupInner(factor, Z, zrows, w, wrows, p, 0, 1.0, 0.0, total);
    const int status = CholeskyTol(factor, 0, false, CholeskyPivotTolerance, nullptr);
    if (L)
        L->CopyValues(factor);
    if (status != 0)
        return false;
    if (f == 0)
        return true;
    // The coefficients of X on Z: (Z'WZ)^-1 Z'WX.
    GroupMult(coefficients, Z, zrows, X, xrows, w, wrows, p, 1.0, 0.0);
    const char lower = 'L';
    const char none = 'N';
    const char transposed = 'T';
    int info = 0;
    dpptrs_(&lower, &c, &f, factor.Data(), coefficients.Data(), &c, &info, 1);
    // Residual moments and Z'WE, which is 0 but for rounding; its part
    // explained by Z is taken out of S once.
    GroupInnerXb(S, Z, zrows, coefficients, &X, xrows, w, wrows, p, alpha, beta, nullptr, &correction);
    dtptrs_(&lower, &none, &none, &c, &f, factor.Data(), correction.Data(), &c, &info, 1, 1, 1);
    S.AddCrossProduct(correction, correction, -alpha, 1.0);
    if (B) {
        dtptrs_(&lower, &transposed, &none, &c, &f, factor.Data(), correction.Data(), &c, &info, 1, 1, 1);
        MatAxpy('N', c, f, -1.0, correction.Data(), c, coefficients.Data(), c);
        B->CopyValues(coefficients);
    }
    return true;
}
