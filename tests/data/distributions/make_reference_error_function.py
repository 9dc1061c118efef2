"""Reference values for the error function, normal tail probabilities and
their logarithms, Cody's log-gamma and the log(1 + x) series.
Run: python3 make_reference_error_function.py  (writes error_function.txt)"""

import math
import os

import mpmath as mp

from reference_common import Table, both_sides, last_at_most

INV_SQRT2 = 1.0 / math.sqrt(2.0)
table = Table(os.path.join(os.path.dirname(os.path.abspath(__file__)), "error_function.txt"),
              "erf, erfc, normal tail probability and its log, log-gamma, log(1 + x) series")

# erf: relative precision everywhere, tiny arguments included; both sides of
# the interval ends 0.46875 and 4.
erf_points = [1e-300, 1e-30, 1e-10, 1e-5, 0.01, 0.1, 0.3, 0.5, 0.75, 1, 1.5, 2, 2.5, 3, 3.5, 5, 6, 10]
erf_points += both_sides(0.46875) + both_sides(4.0)
for x in erf_points:
    for s in (1, -1):
        table.add("Erf", "b", [s * x], mp.erf(mp.mpf(s * x)))

# erfc: body down to about 1e-12, tails down to 1e-300.
for x in [-6, -4.5, -2, -1, -0.3, -1e-20, 0, 1e-20, 0.1, 0.4, 0.6, 0.9, 1.3, 2, 2.7, 3.3, 4.4, 5] + \
         both_sides(0.46875) + both_sides(-0.46875) + both_sides(4.0) + both_sides(-4.0):
    table.add("Erfc", "b", [x], mp.erfc(mp.mpf(x)))
for x in [5.5, 6.5, 8, 10, 13, 16.5, 20, 23, 25, 26, 26.2]:
    table.add("Erfc", "t", [x], mp.erfc(mp.mpf(x)))

# NormalTailProb(x, upper): the flag as 0 or 1.
for x in [-37, -20, -8, -1.5, 0, 0.25, 2, 5, 9, 30]:
    for upper in (0, 1):
        z = mp.mpf(x) if upper else -mp.mpf(x)
        value = mp.erfc(z / mp.sqrt(2)) / 2
        table.add("NormalTailProb", "b" if value > 1e-10 else "t", [x, upper], value)

# LogCNorm(x, upper): both tails, the switch points of d = |x|/sqrt 2 at
# 0.46875 and 4 (and 1e10) on both sides, and far into the tails, where the
# value is either about -x^2/2 or a tiny -q for a tail probability q.
def d_of(x):
    return abs(x * INV_SQRT2)

switch = [last_at_most(d_of, limit, 0.0, 2e10) for limit in (0.46875, 4.0, 1e10)]
log_points = [0, 0.1, 0.5, 1, 2, 3, 5, 7, 10, 20, 38, 40, 100, 1e3, 1e5, 1e8]
for s in switch:
    log_points += both_sides(s)
for x in log_points:
    for sign in (1, -1):
        for upper in (0, 1):
            xv = sign * x
            c = mp.mpf(xv) / mp.sqrt(2) if upper else -mp.mpf(xv) / mp.sqrt(2)
            # log(1 - erfc(-c)/2) for c < 0, where 0.5 erfc(c) rounds to 1.
            value = mp.log(mp.erfc(c) / 2) if c >= 0 else mp.log1p(-mp.erfc(-c) / 2)
            if value != 0 and abs(value) < 1e-300:
                continue
            # log(1 - q) for a tail probability q below 1e-10 is about -q: a tail.
            table.add("LogCNorm", "t" if abs(value) < 1e-10 else "b", [xv, upper], value)

# LnGamma: every interval end of Cody's method on both sides, the zeros at 1
# and 2, and the range up to 1e305.
ln_points = [1e-300, 1e-100, 1e-17, 1e-8, 0.1, 0.3, 0.7, 0.9, 1 - 1e-8, 1 + 1e-8, 1.2, 1.9, 2 - 1e-8,
             2 + 1e-8, 2.5, 3, 5, 7.5, 10, 13, 20, 50, 100, 1e3, 1e5, 1e10, 1e50, 1e100, 1e200, 1e305]
for end in (2.220446049250313e-16, 0.5, 0.6796875, 1.5, 4.0, 12.0, 2.5599833278516387e305 ** 0.25):
    ln_points += both_sides(end)
for x in ln_points:
    table.add("LnGamma", "b", [x], mp.loggamma(mp.mpf(x)))

# Log1pSeries: the series on |x| <= 0.125 and the logarithm beyond.
for x in [1e-300, 1e-20, 1e-8, 0.001, 0.05, 0.1, 0.2, 0.5, 1, 10, 1e10] + both_sides(0.125):
    for s in (1, -1):
        if s * x > -1:
            table.add("Log1pSeries", "b", [s * x], mp.log1p(mp.mpf(s * x)))
for x in both_sides(-0.125) + [-0.9, -0.99]:
    table.add("Log1pSeries", "b", [x], mp.log1p(mp.mpf(x)))

table.write()
