"""Reference values of the inverse incomplete gamma ratio and of the quantile
functions of the parametric families.

Each continuous quantile is the root, at 60 digits, of the family's
distribution function (mpmath) minus the exact double p; for p > 0.5 the
upper tail is solved against the exact 1 - p, so that both tails keep their
precision. The root is bracketed in log x and polished by a bracketing
solver. Discrete quantiles are the smallest k whose exactly summed
distribution function reaches p.
Run: python3 make_reference_quantiles.py  (writes inverse_incomplete_gamma.txt
and quantiles.txt)"""

import os

import mpmath as mp

from reference_common import Table

here = os.path.dirname(os.path.abspath(__file__))
gamma_table = Table(os.path.join(here, "inverse_incomplete_gamma.txt"), "inverse incomplete gamma ratio, gamma quantile")
table = Table(os.path.join(here, "quantiles.txt"), "quantiles of the parametric families")
M = mp.mpf


def root_in_log(tail, target, rising):
    """The x > 0 with tail(x) = target, tail monotone in x (rising or not),
    solved in u = log x."""
    g = (lambda u: tail(mp.exp(u)) - target) if rising else (lambda u: target - tail(mp.exp(u)))
    lo, hi = M(-1500), M(1500)
    if g(lo) > 0:
        return M(0)  # below every double
    for _ in range(60):  # bisection to a narrow bracket
        mid = (lo + hi) / 2
        if g(mid) < 0:
            lo = mid
        else:
            hi = mid
    # Illinois steps (regula falsi with halving) to 55 digits.
    glo, ghi, side = g(lo), g(hi), 0
    while hi - lo > mp.mpf(10) ** -55 * max(1, abs(lo)):
        u = (lo * ghi - hi * glo) / (ghi - glo)
        if not lo < u < hi:
            u = (lo + hi) / 2
        gu = g(u)
        if gu == 0:
            return mp.exp(u)
        if gu < 0:
            lo, glo = u, gu
            if side == -1:
                ghi /= 2
            side = -1
        else:
            hi, ghi = u, gu
            if side == 1:
                glo /= 2
            side = 1
    return mp.exp((lo + hi) / 2)


def positive_quantile(lower, upper, p):
    """Quantile of a distribution on (0, inf) from its two tails."""
    p = M(p)
    if p <= 0.5:
        return root_in_log(lower, p, True)
    return root_in_log(upper, 1 - p, False)


def cls(p, body_low=1e-10):
    return "b" if body_low <= p <= 1 - 1e-6 else "t"


# Inverse incomplete gamma ratio: every start form, both tails.
def gamma_tails(a):
    a = M(a)
    return (lambda x: mp.gammainc(a, 0, x, regularized=True),
            lambda x: mp.gammainc(a, x, mp.inf, regularized=True))


gamma_cases = [(a, p) for a in (0.01, 0.07, 0.2, 0.5, 0.9, 1.0, 1.00005, 2.0, 3.0, 5.0, 9.5, 12.0, 50.0, 300.0, 1e4)
               for p in (1e-300, 1e-20, 1e-5, 0.01, 0.3, 0.5, 0.500001, 0.7, 0.99, 0.9999999, 1 - 2.0 ** -40)]
for a, p in gamma_cases:
    lower, upper = gamma_tails(a)
    x = positive_quantile(lower, upper, p)
    if x < 1e-300:
        continue
    gamma_table.add("GammaIncInv", cls(p), [a, p], x)
for p, scale, shape in [(0.3, 2.5, 3.0), (0.95, 0.1, 0.5), (1e-8, 7.0, 40.0)]:
    lower, upper = gamma_tails(shape)
    gamma_table.add("GammaQuantile", cls(p), [p, scale, shape], scale * positive_quantile(lower, upper, p))

# Chi-square: every start form, both tails.
for df in (0.1, 0.5, 1.0, 2.0, 3.7, 10.0, 100.0, 5000.0):
    lower, upper = gamma_tails(M(df) / 2)
    for p in (1e-12, 1e-4, 0.05, 0.5, 0.9, 0.95, 0.999):
        x = positive_quantile(lambda v: lower(v / 2), lambda v: upper(v / 2), p)
        if x < 5e-7 and p != 1e-12:
            continue
        table.add("ChiSquareQuantile", cls(p, 1e-3), [p, df], x)
# Deep lower tails at moderate df, where the cube-root start lies far below
# the root and the Taylor step used to overshoot; and p within a few units
# in the last place of 1, where P(c, x) cannot resolve p - P.
for df in (25.0, 32.0, 40.0, 50.0, 60.0, 70.0):
    lower, upper = gamma_tails(M(df) / 2)
    for p in (1e-9, 8.28e-10, 1e-10, 1e-12, 1e-13, 1e-15):
        x = positive_quantile(lambda v: lower(v / 2), lambda v: upper(v / 2), p)
        table.add("ChiSquareQuantile", "t", [p, df], x)
for df in (0.5, 1.11, 3.0, 10.0, 40.0):
    lower, upper = gamma_tails(M(df) / 2)
    for p in (1 - 1.1e-15, 1 - 2.0 ** -50, 1 - 1e-13, 1 - 1e-10):
        x = positive_quantile(lambda v: lower(v / 2), lambda v: upper(v / 2), p)
        table.add("ChiSquareQuantile", "t", [p, df], x)


# Student t: 0.5 I_{df/(df+x^2)}(df/2, 1/2) is the upper tail at x > 0.
def t_quantile(p, df):
    df = M(df)
    tail = lambda x: mp.betainc(df / 2, M(1) / 2, 0, df / (df + x * x), regularized=True) / 2
    pm = M(p)
    x = root_in_log(tail, min(pm, 1 - pm), False)
    return -x if p < 0.5 else x


for df in (0.3, 1.0, 2.0, 5.0, 30.0, 1000.0, 50000.0):
    for p in (1e-10, 0.001, 0.025, 0.3, 0.6, 0.975, 0.999999):
        table.add("TQuantile", cls(p), [p, df], t_quantile(p, df))


# F: the beta variable d1 x/(d1 x + d2).
def f_tails(d1, d2):
    a, b = M(d1) / 2, M(d2) / 2
    return (lambda x: mp.betainc(a, b, 0, d1 * x / (d1 * x + d2), regularized=True),
            lambda x: mp.betainc(b, a, 0, d2 / (d1 * x + d2), regularized=True))


for d1, d2 in [(1.0, 1.0), (2.0, 30.0), (5.0, 12.0), (0.7, 4.0), (40.0, 300.0)]:
    lower, upper = f_tails(d1, d2)
    for p in (1e-8, 0.01, 0.5, 0.9, 0.99, 0.9999):
        table.add("FQuantile", cls(p), [p, d1, d2], positive_quantile(lower, upper, p))


# Beta: the root in log x of the lower tail, or of the upper tail above 0.5.
for a, b in [(2.0, 2.0), (0.5, 0.5), (2.0, 3.0), (0.3, 7.0), (15.0, 4.0), (60.0, 80.0)]:
    A, B = M(a), M(b)
    lower = lambda x: mp.betainc(A, B, 0, x, regularized=True)
    upper = lambda x: mp.betainc(A, B, x, 1, regularized=True)
    for p in (1e-10, 0.01, 0.4, 0.8, 0.999):
        table.add("BetaQuantile", cls(p), [p, a, b], positive_quantile(lower, upper, p))


# GED with shape r, unit variance: P(|X| > x) = Q(1/r, (x s)^r), s^2 = Gamma(3/r)/Gamma(1/r).
def ged_quantile(p, r):
    r = M(r)
    s = mp.sqrt(mp.gamma(3 / r) / mp.gamma(1 / r))
    tail = lambda x: mp.gammainc(1 / r, (x * s) ** r, mp.inf, regularized=True) / 2
    pm = M(p)
    x = root_in_log(tail, min(pm, 1 - pm), False)
    return -x if p < 0.5 else x


for r in (0.8, 1.0, 1.5, 2.0, 3.0):
    for p in (1e-6, 0.1, 0.3, 0.75, 0.99):
        table.add("GedQuantile", "b", [p, r], ged_quantile(p, r))

# Closed forms.
for p, m in [(1e-12, 2.0), (0.3, 1.0), (0.999999, 0.5)]:
    table.add("ExponentialQuantile", "b", [p, m], -mp.log1p(-M(p)) * m)
for p, mu, sigma in [(0.01, 0.0, 1.0), (0.7, 1.5, 0.3), (0.999, -2.0, 2.0)]:
    table.add("LogNormalQuantile", "b", [p, mu, sigma], mp.exp(mu + sigma * mp.sqrt(2) * mp.erfinv(2 * M(p) - 1)))
for p, k, alpha in [(1e-9, 1.0, 2.0), (0.5, 3.0, 1.5), (0.99, 0.2, 0.7)]:
    table.add("ParetoQuantile", "b", [p, k, alpha], k * mp.power(1 - M(p), -1 / M(alpha)))
for p, b, c in [(1e-9, 1.0, 2.0), (0.5, 3.0, 1.5), (0.99, 0.2, 0.7)]:
    table.add("WeibullQuantile", "b", [p, b, c], b * mp.power(-mp.log1p(-M(p)), 1 / M(c)))


# Discrete families: the smallest k with F(k) >= p, F summed exactly.
def smallest_k(pmf, p):
    total, k = M(0), 0
    while True:
        total += pmf(k)
        if total >= M(p):
            return k
        k += 1


def binom_pmf(n, q):
    return lambda k: mp.binomial(n, k) * M(q) ** k * (1 - M(q)) ** (n - k)


def negbin_pmf(n, q):
    return lambda k: mp.gamma(n + k) / (mp.gamma(n) * mp.factorial(k)) * M(q) ** n * (1 - M(q)) ** k


def poisson_pmf(lam):
    return lambda k: mp.exp(-M(lam)) * M(lam) ** k / mp.factorial(k)


for p in (0.001, 0.2, 0.5, 0.77, 0.999):
    for n, q in [(10, 0.5), (40, 0.1), (7, 0.93)]:
        k = smallest_k(binom_pmf(n, q), p)
        if k > 0:
            table.add("BinomialQuantile", "b", [p, n, q], k)
    for n, q in [(3.0, 0.5), (0.7, 0.2), (12.0, 0.8)]:
        k = smallest_k(negbin_pmf(n, q), p)
        if k > 0:
            table.add("NegBinomialQuantile", "b", [p, n, q], k)
    for lam in (0.3, 4.0, 150.0):
        k = smallest_k(poisson_pmf(lam), p)
        if k > 0:
            table.add("PoissonQuantile", "b", [p, lam], k)

gamma_table.write()
table.write()
