#!/usr/bin/env python3
"""Reference values of the checked distribution functions.

Writes distribution_functions.txt beside this script, one value a line:
    NAME CLASS ARG... EXPECTED
(reference_common.Table), each EXPECTED computed by mpmath at 60 digits
from the exact binary values of the arguments. CLASS "b" is the body, "t"
the tails. The names ending in "_approx" hold the regions where a
function deliberately approximates (the linear t near 0, capped degrees of
freedom mixed with their limits), "_normal" the normal approximation of F
for both degrees of freedom in the millions, and "_large" the parameters
in the hundreds, where the incomplete beta's log-gamma front factor loses
about a digit; the test states how close each comes.
    fcdf_lower, fcdf_upper x df1 df2           P(F <= x), P(F > x)
    tcdf_lower, tcdf_upper t df                P(T <= t), P(T > t)
    tpvalue t df                               P(|T| > |t|)
    chisq_lower, chisq_upper x df              chi-square tails
    binomcdf x n p                             P(X <= x), X binomial(n, p)
    binomlogcoef n k                           log(n choose k)
    exp_lower, exp_upper x mean                exponential tails
    extreme_lower, extreme_upper x             1 - exp(-e^x), exp(-e^x)
    gamma_lower, gamma_upper x scale shape     gamma tails
    ged_lower, ged_upper x r                   unit-variance GED tails
Run: python3 make_reference_distribution_functions.py
"""
import os

import mpmath as mp

from reference_common import Table
from make_reference_f_chisq import beta_tails_by_quadrature

mp.mp.dps = 60
M = mp.mpf


def inc_beta(u, a, b):
    """I_u(a, b) and its complement, by quadrature where the series fails."""
    try:
        lower = mp.betainc(a, b, 0, u, regularized=True)
        upper = mp.betainc(b, a, 0, 1 - u, regularized=True)
        return lower, upper
    except mp.libmp.libhyper.NoConvergence:
        return beta_tails_by_quadrature(u, a, b)


def f_tails(x, d1, d2):
    x, d1, d2 = M(x), M(d1), M(d2)
    return inc_beta(d1 * x / (d1 * x + d2), d1 / 2, d2 / 2)


def t_tails(t, df):
    t, df = M(t), M(df)
    # I_g(df/2, 1/2) with g = df/(df + t^2) is P(|T| > |t|).
    two_sided = inc_beta(df / (df + t * t), df / 2, M(1) / 2)[0]
    beyond = two_sided / 2
    return (beyond, 1 - beyond) if t < 0 else (1 - beyond, beyond)


def gamma_tails(shape, z):
    upper = mp.gammainc(shape, z, mp.inf, regularized=True)
    if shape > 10000:
        # Neither tail is small there; the lower series converges too slowly.
        return 1 - upper, upper
    return mp.gammainc(shape, 0, z, regularized=True), upper


def ged_tails(x, r):
    x, r = M(x), M(r)
    m = (abs(x) * mp.sqrt(mp.gamma(3 / r) / mp.gamma(1 / r))) ** r
    beyond = mp.gammainc(1 / r, m, mp.inf, regularized=True) / 2
    return (beyond, 1 - beyond) if x < 0 else (1 - beyond, beyond)


def add_pair(table, name, cls, args, tails):
    lower, upper = tails
    for suffix, value, c in (("_lower", lower, cls[0]), ("_upper", upper, cls[1])):
        if value >= M("1e-300"):
            table.add(name + suffix, c, args, value)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    table = Table(os.path.join(here, "distribution_functions.txt"),
                  "checked distribution functions (mpmath %s)" % mp.__version__)

    # F: (x, df1, df2, class of lower, class of upper)
    for x, d1, d2, cls in [(0.5, 1.0, 1.0, "bb"), (1.0, 3.0, 7.0, "bb"), (2.5, 5.0, 12.0, "bb"),
                           (4.0, 2.0, 30.0, "bb"), (0.2, 10.0, 4.0, "bb"), (1.5, 40.0, 60.0, "bb"),
                           (30.0, 3.0, 8.0, "bt"), (0.93, 7.5, 2.5, "bb"), (1e-3, 6.0, 9.0, "tb"),
                           (1e-200, 2.0, 5.0, "tb"), (1e-30, 3.0, 1.0, "tb"), (1e100, 3.0, 4.0, "bt"),
                           (1e6, 1.0, 3.0, "bt"), (4.0, 0.5, 0.7, "bb")]:
        add_pair(table, "fcdf", cls, (x, d1, d2), f_tails(x, d1, d2))
    for x, d1, d2 in [(3.0, 1.0, 1e9), (0.5, 4.0, 1e8), (1.0, 1e9, 10.0)]:
        lower, upper = f_tails(x, d1, d2)
        table.add("fcdf_lower_approx", "b", (x, d1, d2), lower)
        table.add("fcdf_upper_approx", "b", (x, d1, d2), upper)
    for x, d1, d2 in [(1.001, 2e6, 2e6), (0.998, 3e6, 2e6), (1.0, 1e6, 1e6)]:
        lower, upper = f_tails(x, d1, d2)
        table.add("fcdf_lower_normal", "b", (x, d1, d2), lower)
        table.add("fcdf_upper_normal", "b", (x, d1, d2), upper)

    # Student t: (t, df, class of lower, class of upper)
    for t, df, cls in [(0.5, 1.0, "bb"), (-0.5, 1.0, "bb"), (1.0, 3.0, "bb"), (2.0, 10.0, "bb"),
                       (-1.3, 7.5, "bb"), (0.02, 30.0, "bb"), (2.6, 120.0, "bb"),
                       (40.0, 5.0, "bt"), (-40.0, 5.0, "tb"), (1e30, 2.0, "bt"), (-1e60, 1.0, "tb"),
                       (3.0, 0.3, "bt")]:
        add_pair(table, "tcdf", cls, (t, df), t_tails(t, df))
        if t > 0:
            table.add("tpvalue", cls[1], (t, df), 2 * t_tails(t, df)[1])
    for t, df in [(0.7, 1000.0), (-3.5, 400.0)]:
        lower, upper = t_tails(t, df)
        table.add("tcdf_lower_large", "b", (t, df), lower)
        table.add("tcdf_upper_large", "b", (t, df), upper)
    for t, df in [(0.005, 10.0), (-0.009, 2.0), (2.0, 1e12), (0.05, 1e8)]:
        lower, upper = t_tails(t, df)
        table.add("tcdf_lower_approx", "b", (t, df), lower)
        table.add("tcdf_upper_approx", "b", (t, df), upper)

    # chi-square: (x, df, classes)
    for x, df, cls in [(0.5, 1.0, "bb"), (3.0, 4.0, "bb"), (20.0, 10.0, "bb"), (150.0, 120.0, "bb"),
                       (3.841458820694124, 1.0, "bb"), (0.7, 0.2, "bb"), (1e-250, 2.0, "tb"),
                       (1000.0, 3.0, "bt"), (1001500.0, 1e6, "bb")]:
        add_pair(table, "chisq", cls, (x, df), gamma_tails(M(df) / 2, M(x) / 2))

    # binomial distribution function and log coefficient
    for x, n, p, cls in [(2.7, 5.0, 0.3, "b"), (0.0, 10.0, 0.5, "b"), (7.0, 20.0, 0.25, "b"),
                         (40.0, 50.0, 0.9, "b"), (1.0, 200.0, 0.5, "t"),
                         (3.0, 1000.0, 0.01, "b"), (520.0, 1000.0, 0.5, "b")]:
        k = int(x)
        value = mp.fsum(mp.binomial(int(n), j) * M(p) ** j * (1 - M(p)) ** (int(n) - j) for j in range(k + 1))
        table.add("binomcdf" if n < 100 else "binomcdf_large", cls, (x, n, p), value)
    for n, k in [(5.0, 2.0), (50.0, 25.0), (1000.0, 3.0), (1e6, 5e5), (30.0, 29.0), (7.0, 1.0)]:
        table.add("binomlogcoef", "b", (n, k), mp.log(mp.binomial(int(n), int(k))))

    # exponential, extreme value, gamma
    for x, mean, cls in [(0.3, 2.0, "bb"), (5.0, 0.5, "bt"), (1e-12, 1.0, "tb"), (700.0, 1.0, "bt")]:
        z = M(x) / M(mean)
        add_pair(table, "exp", cls, (x, mean), (-mp.expm1(-z), mp.exp(-z)))
    for x, cls in [(-1.0, "bb"), (0.5, "bb"), (-40.0, "tb"), (6.0, "bt"), (1e-3, "bb")]:
        e = mp.exp(M(x))
        add_pair(table, "extreme", cls, (x,), (-mp.expm1(-e), mp.exp(-e)))
    for x, scale, shape, cls in [(2.0, 1.5, 3.0, "bb"), (0.1, 2.0, 0.5, "bb"), (50.0, 1.0, 4.0, "bt"),
                                 (1e-100, 1.0, 2.0, "tb"), (40.0, 0.25, 60.0, "bt")]:
        add_pair(table, "gamma", cls, (x, scale, shape), gamma_tails(M(shape), M(x) / M(scale)))

    # GED
    for x, r, cls in [(0.5, 2.0, "bb"), (-1.2, 1.0, "bb"), (1.7, 1.5, "bb"), (3.0, 0.8, "bt"),
                      (-2.0, 4.0, "bb"), (20.0, 2.0, "bt"), (-30.0, 1.0, "tb"), (0.05, 2.5, "bb")]:
        add_pair(table, "ged", cls, (x, r), ged_tails(x, r))
    table.write()


if __name__ == "__main__":
    main()
