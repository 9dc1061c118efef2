"""Reference values for the logistic, Laplace, extreme-value and Cauchy
functions. Run: python3 make_reference_logistic_family.py  (writes logistic_family.txt)

Class "t" marks the tails (values below 1e-10) and the regions where the
closed forms lose digits by construction: x near 0 for the density
derivatives, whose factors 1 - 2F and 1 - e^x cancel there, and p far from
1/2 for the Cauchy quantile, where pi (p - 1/2) sits next to the pole of tan."""

import math
import os

import mpmath as mp

from reference_common import Table

table = Table(os.path.join(os.path.dirname(os.path.abspath(__file__)), "logistic_family.txt"),
              "logistic, Laplace and extreme-value functions and the Cauchy quantile")
M = mp.mpf


def add(name, args, value, tail=False):
    value = M(value)
    if abs(value) < 1e-300:
        return
    table.add(name, "t" if tail or abs(value) < 1e-10 else "b", args, value)


def logistic_cdf(x, upper):
    x = M(x)
    return 1 / (1 + mp.exp(x)) if upper else 1 / (1 + mp.exp(-x))


xs = [0, 0.001, 0.3, 1, 2.5, 5, 10, 17, 23.5, 36, 40, 100, 300, 600, 690, 709]
for x in xs:
    for sign in (1, -1):
        xv = sign * x
        for upper in (0, 1):
            add("LogisticCdf", [xv, upper], logistic_cdf(xv, upper))
        f = logistic_cdf(xv, 0) * logistic_cdf(xv, 1)
        add("LogisticPdf", [xv], f)
        d1 = f * (1 - 2 * logistic_cdf(xv, 0))
        d2 = d1 ** 2 / f - 2 * f ** 2
        if xv != 0:
            add("LogisticPdfDeriv", [xv], d1, tail=abs(xv) < 0.25)
        # d2 vanishes at |x| = 2 log(2 + sqrt 3) = 2.634.
        add("LogisticPdfDeriv2", [xv], d2)

for p in [1e-300, 1e-100, 1e-20, 1e-8, 0.001, 0.1, 0.3, 0.45, 0.55, 0.7, 0.9, 0.999, 0.99999999]:
    add("Logit", [p], mp.log(M(p) / (1 - M(p))))

for x in [0, 0.2, 1, 3, 8, 20, 50, 200, 690]:
    for sign in (1, -1):
        xv = sign * x
        e = mp.exp(-abs(M(xv))) / 2
        for upper in (0, 1):
            lower = e if xv <= 0 else 1 - e
            add("LaplaceCdf", [xv, upper], 1 - lower if upper else lower)
        add("LaplacePdf", [xv], e)

for p in [1e-300, 1e-50, 1e-9, 0.01, 0.2, 0.4999, 0.5, 0.5001, 0.8, 0.99, 0.999999999]:
    p = M(p)
    if p != 0.5:
        add("LaplaceQuantile", [p], mp.log(2 * p) if p < 0.5 else -mp.log(2 * (1 - p)))

for x in [-700, -300, -50, -10, -3, -1.5, -0.3, -0.01, 0.01, 0.3, 0.5, 1.5, 2, 3, 4, 5, 6, 6.5]:
    xv = M(x)
    c = mp.exp(xv)
    f = mp.exp(xv - c)
    add("ExtremePdf", [x], f)
    add("ExtremePdfDeriv", [x], f * (1 - c), tail=abs(x) < 0.25)
    # f'' vanishes at x = +-log((3 + sqrt 5)/2) = +-0.9624.
    add("ExtremePdfDeriv2", [x], f * ((1 - c) ** 2 - c))

for p in [1e-300, 1e-30, 1e-6, 0.01, 0.2, 0.5, 0.8, 0.9, 0.999, 0.99999999]:
    add("CLogLog", [p], mp.log(-mp.log1p(-M(p))))

for p in [1e-12, 1e-6, 0.001, 0.01, 0.1, 0.25, 0.4, 0.6, 0.75, 0.9, 0.99, 0.999, 0.999999]:
    for loc, scale in [(0, 1), (0, 2.5), (-3, 0.1)]:
        value = M(loc) + M(scale) * mp.tan(mp.pi * (M(p) - M(0.5)))
        add("CauchyQuantile", [p, loc, scale], value, tail=p < 0.001 or p > 0.999)

table.write()
