"""Reference values for the gamma function family and the series helpers
behind it.  Run: python3 make_reference_gamma_functions.py
(writes gamma_functions.txt and series_helpers.txt)"""

import os

import mpmath as mp

from reference_common import Table, both_sides

HERE = os.path.dirname(os.path.abspath(__file__))
table = Table(os.path.join(HERE, "gamma_functions.txt"),
              "gamma, log-gamma, digamma, trigamma, factorials, Stirling series")
helpers = Table(os.path.join(HERE, "series_helpers.txt"),
                "the Chebyshev expansions of 1/Gamma(1 + x) and log Gamma(1 + x) near 0 and 1")
M = mp.mpf
SQRT2PI = mp.sqrt(2 * mp.pi)

# Gamma(x): reflection below 0.45, exact products at integers and
# half-integers below 21, the shift below 3, Stirling beyond; large x loses
# digits in exp (class t).
g_points = [1e-300, 1e-10, 0.1, 0.3, 0.5, 0.7, 1, 1.5, 2.25, 4.5, 5, 7.3, 10, 12.5, 20, 20.5, 25, 33.3, 60, 99.5,
            -0.5, -1.5, -2.7, -3.001, -10.5, -20.25, -50.5, -100.3]
g_points += both_sides(0.45) + both_sides(3.0) + both_sides(21.0) + both_sides(20.5)
for x in g_points:
    table.add("GammaFunction", "b", [x], mp.gamma(M(x)))
for x in [120.5, 150, 171.5, -140.5, -165.25]:
    table.add("GammaFunction", "t", [x], mp.gamma(M(x)))

# log Gamma(x): every interval end on both sides, the zeros at 1 and 2.
lg_points = [1e-307, 1e-100, 1e-10, 0.1, 0.3, 0.7, 0.9, 1 - 1e-8, 1 + 1e-8, 1.3, 1.7, 2 - 1e-8, 2 + 1e-8, 2.5, 4,
             8, 11.9, 12.1, 50, 500, 999, 1001, 1e5, 1e10, 1e100, 1e300]
for end in (0.5, 1.0, 2.0, 3.0, 12.0, 1000.0):
    lg_points += both_sides(end)
for x in lg_points:
    if x not in (1.0, 2.0):
        table.add("LogGamma", "b", [x], mp.loggamma(M(x)))

# Digamma and trigamma: both sides of the small-argument cut and of the
# shift limit (8.5 and 5).
for x in [1e-8, 0.1, 0.5, 1, 2, 3.5, 7, 10, 100, 1e5] + both_sides(1e-5) + both_sides(8.5):
    table.add("Digamma", "b", [x], mp.digamma(M(x)))
for x in [1e-8, 1e-3, 0.1, 0.5, 1, 2, 3.5, 7, 10, 100, 1e5] + both_sides(1e-4) + both_sides(5.0):
    table.add("Trigamma", "b", [x], mp.psi(1, M(x)))

# Gamma'(x) = psi(x) Gamma(x), away from its zero near 1.4616.
for x in [0.2, 0.8, 3, 6.5, 15]:
    table.add("GammaDer", "b", [x], mp.digamma(M(x)) * mp.gamma(M(x)))

# Factorials: the product up to 30, LogGamma beyond.
# exp(LogGamma(n + 1)) loses digits as log n! grows (class t from 100).
for n in [2, 3, 10, 20, 29, 30, 31, 50, 100, 170]:
    table.add("Factorial", "b" if n < 100 else "t", [n], mp.factorial(n))
for n in [2, 10, 31, 100, 1e3, 1e6, 1e15]:
    table.add("LogFactorial", "b", [n], mp.loggamma(M(n) + 1))

# log Gamma_n(x).
for n, x in [(1, 0.7), (1, 5), (2, 0.6), (3, 1.01), (3, 4.2), (5, 10), (10, 4.6), (40, 100)]:
    value = M(n) * (n - 1) / 4 * mp.log(mp.pi) + mp.fsum(mp.loggamma(M(x) - M(i) / 2) for i in range(n))
    table.add("MvLogGamma", "b", [n, x], value)

# Gamma star and the Stirling series: both sides of 3, 12 and 1000.
for x in [0.01, 0.5, 1, 2.5, 4, 30, 1e4, 1e10] + both_sides(3.0):
    xm = M(x)
    table.add("GammaStar", "b", [x], mp.gamma(xm) / (SQRT2PI * mp.power(xm, xm - 0.5) * mp.exp(-xm)))
for x in [3, 5, 8, 20, 100, 5e3, 1e6, 1e10] + both_sides(12.0) + both_sides(1000.0):
    xm = M(x)
    table.add("StirlingSeries", "b", [x], mp.loggamma(xm) - ((xm - 0.5) * mp.log(xm) - xm + mp.log(SQRT2PI)))

# (1/Gamma(1 + x) - 1)/(x (x - 1)): the expansion on [0, 1] and the
# recurrence below 0.
for x in [1e-12, 0.1, 0.25, 0.5, 0.75, 0.9, 1 - 1e-12, -1e-12, -0.2, -0.5, -0.9, -1.3, -2.6, -4.5]:
    xm = M(x)
    helpers.add("RecipGamma1pCore", "b", [x], (1 / mp.gamma(1 + xm) - 1) / (xm * (xm - 1)))

# log Gamma(1 + x)/(x (1 - x)): the recurrences below 0 and above 1, and
# both sides of 0, 1 and 2.
for x in [-0.999, -0.5, -1e-9, 1e-9, 0.3, 0.7, 1.3, 1.5, 1.7, 2.5, 3.5, 10, 1e3, 1e8] + \
         both_sides(1.0) + both_sides(2.0) + both_sides(0.5):
    xm = M(x)
    if x == 1.0:  # the limit: -psi(2)
        helpers.add("LogGamma1pCore", "b", [x], -(1 - mp.euler))
    else:
        helpers.add("LogGamma1pCore", "b", [x], mp.loggamma(1 + xm) / (xm * (1 - xm)))

table.write()
helpers.write()
