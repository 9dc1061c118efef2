"""Reference values for the densities and distribution functions of the
parametric families. Run: python3 make_reference_parametric_densities.py
(writes parametric_densities.txt)

Class "t" marks values below 1e-10 and the cases whose closed form loses
digits by construction: a density formed as exp of a sum of logarithms
loses about eps times the largest term, so large parameters or arguments
(terms in the thousands) go to "t"; so do the t density from 1000 degrees
of freedom on, whose log(1 + x^2/df) and gamma-ratio terms cancel, and the
Pareto survival function for large shapes, which raises the rounded k/x to
the power alpha."""

import math
import os

import mpmath as mp

from reference_common import Table

table = Table(os.path.join(os.path.dirname(os.path.abspath(__file__)), "parametric_densities.txt"),
              "densities and distribution functions of the parametric families")
M = mp.mpf


def add(name, args, value, tail=False):
    value = M(value)
    if abs(value) < 1e-300:
        return
    table.add(name, "t" if tail or abs(value) < 1e-10 else "b", args, value)


def f_pdf(x, d1, d2):
    x, d1, d2 = M(x), M(d1), M(d2)
    return mp.exp(mp.loggamma((d1 + d2) / 2) - mp.loggamma(d1 / 2) - mp.loggamma(d2 / 2) + d1 / 2 * mp.log(d1) +
                  d2 / 2 * mp.log(d2) + (d1 / 2 - 1) * mp.log(x) - (d1 + d2) / 2 * mp.log(d1 * x + d2))


for d1, d2 in [(1, 1), (2, 5), (5, 2), (7.5, 12), (30, 40), (100, 3), (1000, 2000)]:
    for x in [1e-6, 0.05, 0.5, 1, 2.5, 10, 100, 1e6]:
        add("FPdf", [x, d1, d2], f_pdf(x, d1, d2), tail=max(d1, d2) > 100)


def t_pdf(x, v):
    x, v = M(x), M(v)
    norm = mp.exp(mp.loggamma((v + 1) / 2) - mp.loggamma(v / 2)) / mp.sqrt(v * mp.pi)
    return norm * (1 + x * x / v) ** (-(v + 1) / 2)


for v in [0.5, 1, 2, 3.5, 10, 50, 1000, 1e5, 2e7]:
    for x in [0, 0.001, 0.3, -1, 2, 5, -20, 100, 1e5]:
        add("TPdf", [x, v], t_pdf(x, v), tail=v >= 1000 or v * math.log1p(x * x / v) > 200)

for a, b in [(0.5, 0.5), (1, 1), (2, 3), (0.3, 4), (5, 1.5), (30, 20)]:
    for x in [1e-8, 0.01, 0.25, 0.5, 0.9, 0.999]:
        xm = M(x)
        add("BetaPdf", [x, a, b], xm ** (a - 1) * (1 - xm) ** (b - 1) / mp.beta(a, b))

for n, p in [(1, 0.3), (10, 0.5), (20, 0.01), (50, 0.9), (200, 0.3), (1000, 0.001)]:
    for k in [0, 1, 3, 10, 45, 60, 200]:
        if k <= n:
            pm = M(p)
            add("BinomialPmf", [k, n, p], mp.binomial(n, k) * pm ** k * (1 - pm) ** (n - k), tail=n > 100)


def gamma_pdf(x, b, c):
    x, b, c = M(x), M(b), M(c)
    return mp.exp((c - 1) * mp.log(x) - x / b - c * mp.log(b) - mp.loggamma(c))


for df in [0.5, 1, 2, 3, 10, 57.5, 300]:
    for x in [1e-5, 0.1, 1, 2.5, 10, 60, 400, 1300]:
        add("ChiSquarePdf", [x, df], gamma_pdf(x, 2, M(df) / 2), tail=df > 100 or x > 100)

for m in [0.01, 1, 3.5, 1000]:
    for x in [0, 0.001, 1, 7, 50, 5000]:
        add("ExponentialPdf", [x, m], mp.exp(-M(x) / m) / m, tail=M(x) / m > 100)

for b, c in [(1, 0.5), (2, 1), (0.5, 3), (3, 7.5), (10, 50), (0.01, 1000)]:
    for x in [1e-4, 0.3, 1, 4, 25, 300, 10000]:
        add("GammaPdf", [x, b, c], gamma_pdf(x, b, c), tail=c > 100 or M(x) / b > 100)


def ged_log_pdf(x, r):
    x, r = M(x), M(r)
    e = mp.loggamma(3 / r)
    f = mp.loggamma(1 / r)
    g = 0 if x == 0 else mp.exp((mp.log(abs(x)) + (e - f) / 2) * r)
    return mp.log(r) + mp.log(M(0.5)) + e / 2 - M(1.5) * f - g


for r in [0.5, 1, 1.5, 2, 3, 10]:
    for x in [0, 0.2, -1, 2.5, -6, 15]:
        lp = ged_log_pdf(x, r)
        add("GedPdf", [x, r], mp.exp(lp), tail=lp < -100)
        add("GedLogPdf", [x, r], lp)

for mu, sigma in [(0, 1), (1.5, 0.3), (-2, 2), (10, 0.1)]:
    for x in [1e-3, 0.2, 1, 3, 25, 3e4, 1e8]:
        z = (mp.log(M(x)) - mu) / sigma
        add("LogNormalPdf", [x, mu, sigma], mp.npdf(z) / (M(x) * sigma), tail=abs(z) > 20)
        for upper in (0, 1):
            add("LogNormalCdf", [x, mu, sigma, upper], mp.ncdf(-z if upper else z))

for n, p in [(1, 0.5), (2.5, 0.3), (10, 0.8), (0.4, 0.05), (100, 0.5)]:
    for k in [0, 1, 4, 20, 150]:
        pm, km = M(p), M(k)
        pmf = mp.exp(mp.loggamma(km + n) - mp.loggamma(n) - mp.loggamma(km + 1)) * pm ** n * (1 - pm) ** km
        add("NegBinomialPmf", [k, n, p], pmf, tail=n >= 100 or k >= 150)
    for x in [0, 1.5, 4, 20, 150]:
        add("NegBinomialCdf", [x, n, p], mp.betainc(n, math.floor(x) + 1, 0, p, regularized=True),
            tail=n >= 100)

for k, alpha in [(1, 0.5), (2, 1), (0.3, 3.5), (5, 40)]:
    for x in [k, 1.5 * k, 4 * k, 100 * k, 1e10 * k]:
        km, am, xm = M(k), M(alpha), M(x)
        s = (km / xm) ** am
        add("ParetoPdf", [x, k, alpha], am * km ** am / xm ** (am + 1))
        add("ParetoSurvival", [x, k, alpha], s, tail=alpha > 10)
        add("ParetoCdf", [x, k, alpha, 1], s, tail=alpha > 10)
        if x > k:
            add("ParetoCdf", [x, k, alpha, 0], 1 - s)


def poisson_pmf(k, lam):
    return mp.exp(k * mp.log(M(lam)) - lam - mp.loggamma(k + 1))


for lam in [0.01, 0.5, 3, 20, 250, 5000]:
    for k in [0, 1, 2, 5, 17, 40, 300, 5100]:
        add("PoissonPmf", [k, lam], poisson_pmf(k, lam), tail=lam > 100 or k > 100)
    for k in [0.5, 2, 5.5, 17, 40, 300, 5100]:
        add("PoissonCdf", [k, lam], mp.gammainc(math.floor(k) + 1, lam, mp.inf, regularized=True))

for b, c in [(1, 1), (2, 0.5), (0.5, 3), (10, 1.5), (1, 20)]:
    for x in [1e-6, 0.1, 1, 2, 8, 40]:
        t = (M(x) / b) ** c
        add("WeibullPdf", [x, b, c], M(c) / b * (M(x) / b) ** (c - 1) * mp.exp(-t), tail=t > 100)
        add("WeibullCdf", [x, b, c, 0], -mp.expm1(-t))
        add("WeibullCdf", [x, b, c, 1], mp.exp(-t), tail=t > 100)
        add("WeibullSurvival", [x, b, c], mp.exp(-t), tail=t > 100)

table.write()
