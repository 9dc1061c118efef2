#include "MultivariateNormal.h"

#include <cmath>
#include <numbers>

#include "BlasLapack.h"
#include "CovarianceForms.h"
#include "DblMatrix.h"
#include "PackedKernels.h"
#include "TriangularProducts.h"
#include "krvcommon.h"

namespace {

const double kLogTwoPi = std::log(2.0 * std::numbers::pi);

// -1/2 (k log(2 pi) + q + sign log|Sigma or P|).
double LogPdfFrom(int k, double q, double logDet)
{
    return -0.5 * (k * kLogTwoPi + q + logDet);
}

double QuadForm(const DblVector& x, const PackedSym& p)
{
    return PackedQuadForm(x.Length(), p.Data(), x.Data(), x.Stride());
}

// x' as a 1 x k matrix over the vector's own storage (its stride as the
// leading dimension), so that the triangular products work on it in place:
// (L z)' = z' L' and (L'^-1 z)' = z' L^-1.
DblMatrix AsRow(const DblVector& x) { return DblMatrix::View(x.Data(), 1, x.Stride(), x.Length()); }

// Fills x with standard normals, then x := L z or, with `solve`, L'^-1 z.
void DrawThroughFactor(DblVector& x, const PackedSym& l, RndGen& generator, bool solve)
{
    if (!CheckMatrixSizes(x.Length(), l.Order()) || (solve && !FactorIsRegular(l)))
        return;
    if (x.Length() == 0 || !x.Data() || !l.HasValues())
        return;
    x.FillNormal(generator);
    DblMatrix row = AsRow(x);
    if (solve)
        DivRightLower(row, l, false);
    else
        MulRightLowerT(row, l);
}

} // namespace

void DrawCorrelatedNormal(DblVector& x, const PackedSym& l, RndGen& generator)
{
    DrawThroughFactor(x, l, generator, false);
}

void DrawNormalByInverseFactor(DblVector& x, const PackedSym& l, RndGen& generator)
{
    DrawThroughFactor(x, l, generator, true);
}

void DrawMatrixNormal(DblVector& x, const PackedSym& c, const PackedSym& r, RndGen& generator)
{
    const int rows = r.Order();
    const int cols = c.Order();
    if (!CheckMatrixSizes(static_cast<long>(rows) * cols, x.Length()))
        return;
    if (x.Length() == 0 || !x.Data() || !c.HasValues() || !r.HasValues())
        return;
    // A strided vector is worked on in a compact copy and written back.
    const bool compact = x.Stride() == 1;
    DblMatrix m = compact ? DblMatrix::View(x.Data(), rows, rows, cols) : DblMatrix(rows, cols);
    if (!m.Data())
        return;
    m.FillNormal(generator);
    MulLowerLeft(m, r);
    MulRightLowerT(m, c);
    if (!compact)
        x.CopyFrom(DblVector::View(m.Data(), x.Length()));
}

double MvNormalLogPdf(const DblVector& x, const PackedSym& sigma)
{
    double logDet = 0.0;
    PackedSym p;
    if (!CheckMatrixSizes(x.Length(), sigma.Order()) ||
        !PositiveDefiniteLogDet(sigma, kCovarianceTolerance, logDet, &p))
        return kNaValue;
    return LogPdfFrom(x.Length(), QuadForm(x, p), logDet);
}

double MvNormalLogPdfPrecision(const DblVector& x, const PackedSym& p)
{
    double logDet = 0.0;
    if (!CheckMatrixSizes(x.Length(), p.Order()) || !PositiveDefiniteLogDet(p, kCovarianceTolerance, logDet, nullptr))
        return kNaValue;
    return LogPdfFrom(x.Length(), QuadForm(x, p), -logDet);
}

double MvNormalLogPdfChol(const DblVector& x, const PackedSym& l)
{
    double logDet = 0.0;
    PackedSym p;
    if (!CheckMatrixSizes(x.Length(), l.Order()) || !FactorLogDet(l, logDet, &p))
        return kNaValue;
    return LogPdfFrom(x.Length(), QuadForm(x, p), logDet);
}

double MvNormalLogPdfPrecisionChol(const DblVector& x, const PackedSym& l)
{
    double logDet = 0.0;
    if (!CheckMatrixSizes(x.Length(), l.Order()) || !FactorLogDet(l, logDet, nullptr))
        return kNaValue;
    const int n = x.Length();
    if (n == 0)
        return 0.0;
    // y = L'x, that is y' = x'L; q = y'y.
    DblVector y = x.Clone();
    if (!y.Data())
        return kNaValue;
    DblMatrix row = AsRow(y);
    MulRightLower(row, l);
    const int one = 1;
    return LogPdfFrom(n, ddot_(&n, y.Data(), &one, y.Data(), &one), -logDet);
}
