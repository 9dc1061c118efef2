#include "Determinants.h"

#include <algorithm>

#include "DenseFactor.h"
#include "ErrorState.h"
#include "MatrixError.h"
#include "PackedSymFactor.h"
#include "Reductions.h"
#include "SymmetricEigen.h"
#include "krvcommon.h"

void Determinant(const PackedSym& s, double& mantissa, int& exponent)
{
    mantissa = 0.0;
    exponent = 0;
    PackedSym copy = s.Clone();
    if (!copy.HasValues() && s.Order() > 0)
        return;
    if (Cholesky(copy) == 0) {
        DetFromCholesky(copy, mantissa, exponent);
        return;
    }
    copy.CopyValues(s);
    IntVector pivots;
    if (IndefiniteFactor(copy, pivots) != 0) {
        mantissa = 0.0;
        exponent = 0;
        return;
    }
    DetFromIndefinite(copy, pivots, mantissa, exponent);
}

void Determinant(const DblMatrix& a, double& mantissa, int& exponent)
{
    mantissa = 0.0;
    exponent = 0;
    const int n = a.Rows();
    if (a.Cols() != n) {
        SetError(kErrInternal);
        return;
    }
    if (n == 0) {
        mantissa = 1.0;
        return;
    }
    DblMatrix lu = a.Clone();
    IntVector pivots;
    if (!lu.HasValues() || LUFactor(lu, pivots) != 0)
        return;
    VecProdScaled(n, lu.Data(), lu.LeadingDim() + 1, 0, &mantissa, &exponent);
    for (int k = 0; k < n; ++k) {
        if (pivots[k] != k)
            mantissa = -mantissa;
    }
    if (mantissa == 0.0)
        exponent = 0;
}

PackedSym& CholeskyChecked(PackedSym& target, const PackedSym& source, double tol)
{
    if (target.Order() != source.Order())
        target = PackedSym(source.Order());
    if (!target.HasValues() && source.Order() > 0)
        return target;
    target.CopyValues(source);
    double rcond = 0.0;
    const int status = Cholesky(target, &rcond);
    if (status != 0 || tol > rcond)
        MatrixError(kMatrixErrorTolerance);
    return target;
}

namespace {

// The decomposition of a copy of S; kind 5 when LAPACK did not converge.
DblVector Decompose(const PackedSym& s, DblMatrix* vectors)
{
    DblVector values;
    PackedSym copy = s.Clone();
    if (!copy.HasValues() && s.Order() > 0)
        return DblVector(s.Order());
    const int info = vectors ? SymEigen(values, *vectors, copy, true) : SymEigenValues(values, copy, true);
    if (info > 0)
        MatrixError(kMatrixErrorEigen);
    return values;
}

} // namespace

DblVector Eigenvalues(const PackedSym& s)
{
    DblVector values = Decompose(s, nullptr);
    if (values.HasValues())
        std::reverse(values.Data(), values.Data() + values.Length());
    return values;
}

DblVector EigenDecompose(const PackedSym& s, DblMatrix& vectors) { return Decompose(s, &vectors); }

double Cond2(const DblMatrix& a)
{
    DblVector values;
    const int info = SingularValues(a, values);
    if (info > 0) {
        MatrixError(kMatrixErrorSvd);
        return kNaValue;
    }
    if (info != 0)
        return kNaValue;
    if (values.Length() == 0)
        return kNaValue;
    return values[0] / values[values.Length() - 1];
}
