#include "WishartDistribution.h"

#include <cmath>
#include <numbers>

#include "CovarianceForms.h"
#include "DblMatrix.h"
#include "DenseKernels.h"
#include "GammaFunctions.h"
#include "MathErrors.h"
#include "PackedKernels.h"
#include "PackedTraces.h"
#include "PackedTransforms.h"
#include "QuantileFunctions.h"
#include "TriangularProducts.h"
#include "krvcommon.h"

namespace {

// How the caller gives the scale matrix M of a density.
enum class ScaleForm { Plain, Inverse, Factor, InverseFactor };

bool DrawChecks(const PackedSym& result, const PackedSym& argument, double df)
{
    return CheckMatrixSizes(result.Order(), argument.Order()) &&
           CheckWishartDf(df, argument.Order(), kWishartDfText);
}

// The Bartlett factor A into packed storage of order k.
void FillBartlett(PackedSym& a, double df, RndGen& generator)
{
    const int k = a.Order();
    for (int j = 0; j < k; ++j) {
        a(j, j) = std::sqrt(ChiSquareQuantile(generator.Uniform(), df - j));
        for (int i = j + 1; i < k; ++i)
            a(i, j) = generator.Normal();
    }
}

// A new order-k Bartlett factor; no values when its block cannot be had.
PackedSym NewBartlett(int k, double df, RndGen& generator)
{
    PackedSym a(k);
    if (a.HasValues())
        FillBartlett(a, df, generator);
    return a;
}

// M (wantInverse false) or M^-1 (true) into `out`, with log|M|, from the
// argument in its form. A plain matrix that gets inverted must pass the
// machine-epsilon condition test; one only read must be positive definite.
bool ScaleOf(const PackedSym& argument, ScaleForm form, bool wantInverse, PackedSym& out, double& logDet)
{
    double ld = 0.0;
    bool ok = false;
    switch (form) {
    case ScaleForm::Plain:
        ok = PositiveDefiniteLogDet(argument, wantInverse ? kCovarianceTolerance : 0.0, ld,
                                    wantInverse ? &out : nullptr);
        if (!wantInverse)
            out = argument;
        break;
    case ScaleForm::Inverse:
        ok = PositiveDefiniteLogDet(argument, wantInverse ? 0.0 : kCovarianceTolerance, ld,
                                    wantInverse ? nullptr : &out);
        if (wantInverse)
            out = argument;
        ld = -ld;
        break;
    case ScaleForm::Factor:
        ok = FactorLogDet(argument, ld, wantInverse ? &out : nullptr);
        if (ok && !wantInverse)
            out = ProductWithTranspose(argument);
        break;
    case ScaleForm::InverseFactor:
        ok = FactorLogDet(argument, ld, wantInverse ? nullptr : &out);
        if (ok && wantInverse)
            out = ProductWithTranspose(argument);
        ld = -ld;
        break;
    }
    logDet = ld;
    return ok && (out.HasValues() || out.Order() == 0);
}

// The log of the common normalising divisor 2^(df k/2) Gamma_k(df/2).
double LogNormaliser(int k, double df)
{
    return df * k / 2.0 * std::numbers::ln2 + MvLogGamma(k, df / 2.0);
}

// Sums in logs and exponentiates once, so that no power of the
// determinants or of 2 overflows or underflows on its own when the density
// itself is a double.
double DensityFromLog(double logPdf)
{
    return ISNA(logPdf) ? kNaValue : CheckedExp(logPdf);
}

double WishartDensity(const PackedSym& x, const PackedSym& argument, double df, ScaleForm form)
{
    const int k = x.Order();
    if (!CheckMatrixSizes(k, argument.Order()) || !CheckWishartDf(df, k, kWishartDfText))
        return kNaValue;
    PackedSym sInverse;
    double logDetS = 0.0;
    double logDetX = 0.0;
    if (!ScaleOf(argument, form, true, sInverse, logDetS) || !PositiveDefiniteLogDet(x, 0.0, logDetX, nullptr))
        return kNaValue;
    const double logPdf = (df - k - 1.0) / 2.0 * logDetX - PackedTraceProduct(sInverse, x) / 2.0 -
                          df / 2.0 * logDetS - LogNormaliser(k, df);
    return DensityFromLog(logPdf);
}

double InvWishartDensity(const PackedSym& x, const PackedSym& argument, double df, ScaleForm form)
{
    const int k = x.Order();
    if (!CheckMatrixSizes(k, argument.Order()) || !CheckWishartDf(df, k, kInvWishartDfText))
        return kNaValue;
    PackedSym psi;
    PackedSym xInverse;
    double logDetPsi = 0.0;
    double logDetX = 0.0;
    if (!ScaleOf(argument, form, false, psi, logDetPsi) ||
        !PositiveDefiniteLogDet(x, kCovarianceTolerance, logDetX, &xInverse))
        return kNaValue;
    const double logPdf = df / 2.0 * logDetPsi - (df + k + 1.0) / 2.0 * logDetX -
                          PackedTraceProduct(psi, xInverse) / 2.0 - LogNormaliser(k, df);
    return DensityFromLog(logPdf);
}

} // namespace

void WishartFactorDraw(PackedSym& result, const PackedSym& l, double df, RndGen& generator)
{
    if (!DrawChecks(result, l, df) || !result.HasValues() || !l.HasValues())
        return;
    // The factor is read while A is multiplied in place, so a result that
    // shares the factor's values works on a copy of it.
    const PackedSym factor = result.Data() == l.Data() ? l.Clone() : l;
    if (!factor.HasValues() && l.Order() > 0)
        return;
    FillBartlett(result, df, generator);
    PackedLowerMultiply(factor, result);
}

void WishartDrawFromFactor(PackedSym& result, const PackedSym& m, double df, RndGen& generator)
{
    if (!DrawChecks(result, m, df) || !result.HasValues() || !m.HasValues())
        return;
    // M A is lower triangular, so the product stays packed throughout.
    PackedSym b = NewBartlett(m.Order(), df, generator);
    if (!b.HasValues())
        return;
    PackedLowerMultiply(m, b);
    LowerTimesTranspose(b);
    result.CopyValues(b);
}

void WishartDrawFromInverseFactor(PackedSym& result, const PackedSym& l, double df, RndGen& generator)
{
    if (!DrawChecks(result, l, df) || !FactorIsRegular(l) || !result.HasValues() || !l.HasValues())
        return;
    const int k = l.Order();
    PackedSym a = NewBartlett(k, df, generator);
    DblMatrix y(k, k);
    if (!a.HasValues() || !y.Data())
        return;
    // Y = A' L^-1 = (L'^-1 A)', so the draw is Y'Y.
    MatFill(k, k, 0.0, y.Data(), k);
    PackedToTriangle(k, a.Data(), 'U', y.Data(), k);
    DivRightLower(y, l, false);
    PackedSymCrossProduct('T', 'N', k, k, 1.0, y.Data(), k, y.Data(), k, 0.0, result.Data());
}

double WishartPdf(const PackedSym& x, const PackedSym& s, double df)
{
    return WishartDensity(x, s, df, ScaleForm::Plain);
}

double WishartPdfInverse(const PackedSym& x, const PackedSym& sInverse, double df)
{
    return WishartDensity(x, sInverse, df, ScaleForm::Inverse);
}

double WishartPdfChol(const PackedSym& x, const PackedSym& l, double df)
{
    return WishartDensity(x, l, df, ScaleForm::Factor);
}

double WishartPdfInverseChol(const PackedSym& x, const PackedSym& l, double df)
{
    return WishartDensity(x, l, df, ScaleForm::InverseFactor);
}

double InvWishartPdf(const PackedSym& x, const PackedSym& psi, double df)
{
    return InvWishartDensity(x, psi, df, ScaleForm::Plain);
}

double InvWishartPdfInverse(const PackedSym& x, const PackedSym& psiInverse, double df)
{
    return InvWishartDensity(x, psiInverse, df, ScaleForm::Inverse);
}

double InvWishartPdfChol(const PackedSym& x, const PackedSym& l, double df)
{
    return InvWishartDensity(x, l, df, ScaleForm::Factor);
}

double InvWishartPdfInverseChol(const PackedSym& x, const PackedSym& l, double df)
{
    return InvWishartDensity(x, l, df, ScaleForm::InverseFactor);
}
