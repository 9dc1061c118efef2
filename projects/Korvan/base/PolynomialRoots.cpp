#include "PolynomialRoots.h"

#include <cmath>

#include "ErrorState.h"

namespace {

constexpr int kMaxIterations = 80;
// Every tenth step moves by one of these fractions of the step to break
// limit cycles.
constexpr double kCycleFractions[] = {0.0, 0.5, 0.25, 0.75, 0.13, 0.38, 0.62, 0.88, 1.0};
constexpr double kRoundingBound = 1e-7;
constexpr double kRealRootRatio = 4e-6;

} // namespace

void LaguerreRoot(const Complex* a, int m, Complex& x, int& iterations)
{
    iterations = 0;
    for (int k = 1; ErrorCode() == 0; ++k) {
        iterations = k;
        if (k > kMaxIterations) {
            SetError(kErrSilent);
            return;
        }
        // p, p' and p''/2 by Horner's scheme, with a bound on the rounding
        // error of p.
        Complex b = a[m], d{}, f{};
        double err = ComplexAbs(b);
        const double absX = ComplexAbs(x);
        for (int j = m - 1; j >= 0; --j) {
            ComplexMul(x, f, f);
            ComplexAdd(f, d, f);
            ComplexMul(x, d, d);
            ComplexAdd(d, b, d);
            ComplexMul(x, b, b);
            ComplexAdd(b, a[j], b);
            err = ComplexAbs(b) + absX * err;
        }
        if (ErrorCode() != 0)
            return;
        err *= kRoundingBound;
        if (ComplexAbs(b) <= err)
            return;

        Complex g, g2, h, s, gp, gm, dx;
        ComplexDiv(d, b, g);
        ComplexMul(g, g, g2);
        ComplexDiv(f, b, h);
        ComplexScale(2.0, h, h);
        ComplexSub(g2, h, h);
        Complex t;
        ComplexScale(static_cast<double>(m), h, t);
        ComplexSub(t, g2, t);
        ComplexScale(static_cast<double>(m - 1), t, t);
        ComplexSqrt(t, s);
        ComplexAdd(g, s, gp);
        ComplexSub(g, s, gm);
        const double absP = ComplexAbs(gp);
        const double absM = ComplexAbs(gm);
        if (ErrorCode() != 0)
            return;
        const Complex& chosen = absP >= absM ? gp : gm;
        if ((absP > absM ? absP : absM) > 0.0) {
            Complex num;
            MakeComplex(static_cast<double>(m), 0.0, num);
            ComplexDiv(num, chosen, dx);
        } else {
            MakeComplex(std::cos(static_cast<double>(k)), std::sin(static_cast<double>(k)), dx);
            ComplexScale(1.0 + absX, dx, dx);
        }
        Complex x1;
        ComplexSub(x, dx, x1);
        if (ErrorCode() != 0)
            return;
        if (x1.re == x.re && x1.im == x.im)
            return;
        if (k % 10 != 0) {
            x = x1;
        } else {
            ComplexScale(kCycleFractions[k / 10], dx, dx);
            ComplexSub(x, dx, x);
        }
    }
}

bool PolynomialRoots(const Complex* a, int m, Complex* roots, bool polish)
{
    if (m < 1 || m > kMaxPolynomialDegree) {
        SetError(kErrInternal);
        return false;
    }
    Complex work[kMaxPolynomialDegree + 1];
    for (int i = 0; i <= m; ++i)
        work[i] = a[i];
    int iterations = 0;
    for (int j = m; j >= 1; --j) {
        Complex x{};
        LaguerreRoot(work, j, x, iterations);
        if (ErrorCode() != 0)
            return false;
        if (std::fabs(x.im) <= kRealRootRatio * std::fabs(x.re))
            x.im = 0.0;
        roots[j] = x;
        // Synthetic division by (z - x).
        Complex b = work[j];
        for (int i = j - 1; i >= 0; --i) {
            const Complex c = work[i];
            work[i] = b;
            ComplexMul(x, b, b);
            ComplexAdd(b, c, b);
        }
    }
    if (polish) {
        for (int j = 1; j <= m && ErrorCode() == 0; ++j)
            LaguerreRoot(a, m, roots[j], iterations);
    }
    for (int j = 2; j <= m; ++j) {
        const Complex x = roots[j];
        int i = j - 1;
        for (; i >= 1 && roots[i].re > x.re; --i)
            roots[i + 1] = roots[i];
        roots[i + 1] = x;
    }
    return ErrorCode() == 0;
}
