#!/usr/bin/env python3
"""Reference values of the F and chi-square distribution functions and of erf.

Writes f_chisq.txt beside this script, one case a line, computed by mpmath
at 50 significant digits from the exact binary values of the arguments and
printed with 17 significant digits:
    f x df1 df2 lower upper     P(F <= x), P(F > x) for F(df1, df2)
    chisq x df lower upper      P(X <= x), P(X > x) for chi-square(df)
    erf x erf erfc
The F cases include degrees of freedom far beyond the point where the
library switches to its approximations, so that the tests can state how
close those come.
Run: python3 make_reference_f_chisq.py
"""
import os

import mpmath

mpmath.mp.dps = 50


def fmt(v):
    return mpmath.nstr(v, 17, min_fixed=0, max_fixed=0)


def beta_tails_by_quadrature(u, a, b):
    """I_u(a, b) and its complement by integrating the beta density, split
    at points around its peak; for parameters in the millions, where the
    hypergeometric series behind betainc does not converge."""
    lb = mpmath.loggamma(a) + mpmath.loggamma(b) - mpmath.loggamma(a + b)
    dens = lambda t: mpmath.exp((a - 1) * mpmath.log(t) + (b - 1) * mpmath.log1p(-t) - lb)
    points = {mpmath.mpf(0), u, mpmath.mpf(1)}
    if a > 1 and b > 1:
        mode = (a - 1) / (a + b - 2)
        sd = mpmath.sqrt(a * b / ((a + b) ** 2 * (a + b + 1)))
        points |= {mode + k * sd for k in range(-40, 41, 2) if 0 < mode + k * sd < 1}
    points = sorted(points)
    lower = mpmath.quad(dens, [p for p in points if p <= u])
    upper = mpmath.quad(dens, [p for p in points if p >= u])
    assert abs(lower + upper - 1) < mpmath.mpf(10) ** -16
    return lower, upper


def f_row(x, d1, d2):
    xm, a, b = mpmath.mpf(x), mpmath.mpf(d1) / 2, mpmath.mpf(d2) / 2
    u = d1 * xm / (d1 * xm + d2)
    try:
        lower = mpmath.betainc(a, b, 0, u, regularized=True)
        upper = mpmath.betainc(b, a, 0, 1 - u, regularized=True)
    except mpmath.libmp.libhyper.NoConvergence:
        lower, upper = beta_tails_by_quadrature(u, a, b)
    return "f %r %r %r %s %s" % (x, d1, d2, fmt(lower), fmt(upper))


def chisq_row(x, df):
    xm, a = mpmath.mpf(x) / 2, mpmath.mpf(df) / 2
    lower = mpmath.exp(a * mpmath.log(xm) - xm - mpmath.loggamma(a + 1)) * mpmath.hyp1f1(1, a + 1, xm, maxterms=10**7)
    upper = mpmath.gammainc(a, xm, mpmath.inf, regularized=True)
    return "chisq %r %r %s %s" % (x, df, fmt(lower), fmt(upper))


def main():
    rows = []
    for x, d1, d2 in [(0.5, 1.0, 1.0), (1.0, 3.0, 7.0), (2.5, 5.0, 12.0), (4.0, 2.0, 30.0), (0.2, 10.0, 4.0),
                      (1.5, 40.0, 60.0), (30.0, 3.0, 8.0), (1e-3, 6.0, 9.0),
                      (1.001, 2e6, 2e6), (0.998, 3e6, 2e6),
                      (3.0, 1.0, 1e9), (0.5, 4.0, 1e8), (1.0, 1e9, 10.0)]:
        rows.append(f_row(x, d1, d2))
    for x, df in [(0.5, 1.0), (3.0, 4.0), (20.0, 10.0), (150.0, 120.0), (1e6 + 1500.0, 1e6),
                  (1e6 + 1500.0, 1e6 + 1.0), (2e7 - 5000.0, 2e7)]:
        rows.append(chisq_row(x, df))
    for x in (-7.0, -3.0, -0.4, 1e-8, 0.3, 0.4999, 0.5, 0.5001, 2.0, 3.9999, 4.0, 6.0, 6.5, 6.5001):
        xm = mpmath.mpf(x)
        rows.append("erf %r %s %s" % (x, fmt(mpmath.erf(xm)), fmt(mpmath.erfc(xm))))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "f_chisq.txt")
    with open(out, "w") as f:
        f.write("# (make_reference_f_chisq.py, mpmath %s)\n" % mpmath.__version__)
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
