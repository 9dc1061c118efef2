#include "CovarianceForms.h"

#include <cmath>
#include <numbers>

#include "ErrorState.h"
#include "MatrixError.h"
#include "PackedSymFactor.h"
#include "PackedTransforms.h"
#include "krvcommon.h"

namespace {

double LogDetFromParts(double mantissa, int exponent)
{
    return std::log(mantissa) + exponent * std::numbers::ln2;
}

bool NearSingular()
{
    MatrixError(kMatrixErrorTolerance);
    return false;
}

} // namespace

bool PositiveDefiniteLogDet(const PackedSym& s, double tol, double& logDet, PackedSym* inverse)
{
    PackedSym factor = s.Clone();
    if (!factor.HasValues() && s.Order() > 0)
        return false;
    double rcond = 0.0;
    if (Cholesky(factor, &rcond) != 0 || tol > rcond)
        return NearSingular();
    return FactorLogDet(factor, logDet, inverse);
}

bool FactorLogDet(const PackedSym& l, double& logDet, PackedSym* inverse)
{
    if (!FactorIsRegular(l))
        return false;
    double mantissa = 0.0;
    int exponent = 0;
    DetFromCholesky(l, mantissa, exponent);
    if (!(mantissa > 0.0))
        return NearSingular();
    logDet = LogDetFromParts(mantissa, exponent);
    if (inverse) {
        PackedSym copy = l.Clone();
        if (!copy.HasValues() && l.Order() > 0)
            return false;
        if (InvertFromCholesky(copy) != 0)
            return NearSingular();
        *inverse = copy;
    }
    return true;
}

PackedSym ProductWithTranspose(const PackedSym& l)
{
    PackedSym product = l.Clone();
    LowerTimesTranspose(product);
    return product;
}

bool FactorIsRegular(const PackedSym& l)
{
    for (int j = 0; j < l.Order() && l.HasValues(); ++j) {
        const double d = l(j, j);
        if (ISNA(d) || d == 0.0)
            return NearSingular();
    }
    return true;
}

bool CheckMatrixSizes(long expected, long given)
{
    if (expected == given)
        return true;
    if (ErrorCode() == 0)
        SetError(kErrMatrixSizes);
    return false;
}

bool CheckWishartDf(double df, int k, const char* text)
{
    if (!ISNA(df) && df > k - 1.0)
        return true;
    if (ErrorCode() == 0)
        SetErrorText(kErrWishartDf, text, vstring());
    return false;
}
