"""Reference values for the standard normal distribution functions.
Run: python3 make_reference_normal_distribution.py  (writes normal_distribution.txt)"""

import math
import os

import mpmath as mp

from reference_common import Table, both_sides, last_at_most

table = Table(os.path.join(os.path.dirname(os.path.abspath(__file__)), "normal_distribution.txt"),
              "normal distribution function, density and derivatives, quantile, bivariate density")
M = mp.mpf


def phi(x):
    return mp.npdf(M(x))


def cdf(x, upper):
    x = M(x)
    return mp.erfc((x if upper else -x) / mp.sqrt(2)) / 2


# Distribution function: the body down to 1e-10, the tails down to 1e-300,
# and the erfc interval ends (|x|/sqrt 2 = 0.46875 and 4) on both sides.
inv_sqrt2 = 1.0 / math.sqrt(2.0)
ends = [last_at_most(lambda v: v * inv_sqrt2, limit, 0.0, 10.0) for limit in (0.46875, 4.0)]
x_points = [0, 0.05, 0.3, 0.9, 1.2, 1.96, 2.5, 3.3, 4.1, 5, 6, 6.3, 7, 8, 10, 15, 20, 25, 30, 35, 37]
for e in ends:
    x_points += both_sides(e)
for x in x_points:
    for sign in (1, -1):
        for upper in (0, 1):
            value = cdf(sign * x, upper)
            if value < 1e-300:
                continue
            table.add("NormalCdf", "b" if value > 1e-10 else "t", [sign * x, upper], value)

# Density and its derivatives: relative precision down to 1e-300.
for x in [0, 1e-8, 0.5, 1, 1.5, 2.7, 4, 6, 8, 12, 20, 30, 37]:
    for sign in (1, -1):
        xv = sign * x
        cls = "b" if abs(xv) <= 6 else "t"
        table.add("NormalPdf", cls, [xv], phi(xv))
        if xv != 0:
            table.add("NormalPdfDeriv", cls, [xv], -M(xv) * phi(xv))
        if abs(xv) not in (1,):
            table.add("NormalPdfDeriv2", cls, [xv], (M(xv) ** 2 - 1) * phi(xv))

# Quantile: both sides of |p - 1/2| = 0.425 and of r = sqrt(-log p) = 5,
# the far tail down to 1e-300, and the upper half as far as p is exact.
low_central = last_at_most(lambda p: 0 if p - 0.5 < -0.425 else 1, 0, 0.05, 0.1)
high_central = last_at_most(lambda p: 0 if p - 0.5 <= 0.425 else 1, 0, 0.9, 0.95)
far = last_at_most(lambda p: 0 if math.sqrt(-math.log(p)) > 5 else 1, 0, 1e-12, 1e-10)
p_points = [1e-300, 1e-200, 1e-100, 1e-50, 1e-20, 1e-12, 1e-8, 1e-4, 0.001, 0.01, 0.025, 0.07, 0.08, 0.2, 0.4,
            0.4999, 0.5001, 0.6, 0.8, 0.975, 0.99, 0.999, 0.9999999]
p_points += both_sides(low_central) + both_sides(high_central) + both_sides(far)


def quantile(p):
    """Phi^-1(p) by root finding on log Phi, exact in both tails."""
    p = M(p)
    if p > 0.5:
        return -quantile(1 - p)
    start = -math.sqrt(-2 * math.log(float(p))) if p < 0.1 else float(mp.sqrt(2) * mp.erfinv(2 * p - 1))
    return mp.findroot(lambda x: mp.log(cdf(x, 0)) - mp.log(p), M(start), tol=mp.mpf(10) ** -50)


for p in p_points:
    value = quantile(p)
    table.add("NormalQuantile", "b" if p >= 1e-10 else "t", [p], value)

# Bivariate density: the body down to 1e-10 for correlations in
# [-0.95, 0.95]; the form x^2 + y^2 - 2 rho x y and 1 - rho^2 cancel as
# |rho| nears 1 (class t).
for x, y in [(0, 0), (0.5, -0.3), (1, 1), (-1.5, 2), (3, 2.5), (-4, -4.5), (6, -1)]:
    for rho in (-0.9, -0.5, 0, 0.3, 0.75, 0.95):
        e = 1 - M(rho) ** 2
        value = mp.exp(-(M(x) ** 2 + M(y) ** 2 - 2 * M(rho) * M(x) * M(y)) / (2 * e)) / (2 * mp.pi * mp.sqrt(e))
        if value < 1e-300:
            continue
        table.add("BivariateNormalPdf", "b" if value > 1e-10 else "t", [x, y, rho], value)
for x, y, rho in [(1, 1, 0.999), (0.3, 0.2, -0.9999), (2, 2.1, 0.99999)]:
    e = 1 - M(rho) ** 2
    value = mp.exp(-(M(x) ** 2 + M(y) ** 2 - 2 * M(rho) * M(x) * M(y)) / (2 * e)) / (2 * mp.pi * mp.sqrt(e))
    table.add("BivariateNormalPdf", "t", [x, y, rho], value)

table.write()
