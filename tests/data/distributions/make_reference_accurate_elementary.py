"""Reference values for the accurate elementary functions.
Run: python3 make_reference_accurate_elementary.py  (writes accurate_elementary.txt)"""

import math
import os

import mpmath as mp

from reference_common import Table, both_sides

table = Table(os.path.join(os.path.dirname(os.path.abspath(__file__)), "accurate_elementary.txt"),
              "log1p forms, expm1 ratios, sinh, log(1 - e^x), power-minus-one forms")
M = mp.mpf
LN2 = math.log(2.0)

small = [1e-300, 1e-20, 1e-9, 1e-5, 1e-3, 0.03, 0.1, 0.2, 0.3]
signed_small = small + [-v for v in small]

# log(1 + x): the rational form on |x| <= 0.375 and both sides of its end.
for x in signed_small + [0.5, 0.9, 2, 10, 1e5, 1e300, -0.5, -0.9, -0.999999] + both_sides(0.375) + both_sides(-0.375):
    table.add("Log1p", "b", [x], mp.log1p(M(x)))

# log(1 + x) with a correction step on (-0.2928, 0.4142).
for x in signed_small + [0.5, 2, 1e5, 1e300, -0.5, -0.999999] + both_sides(-0.2928) + both_sides(0.4142):
    table.add("LogOnePlusX", "b", [x], mp.log1p(M(x)))

# log(1 + x) - x: relative precision falls as x nears 0 (class t).
# Near -1 its correction step divides a rounding error by 1 + x (class t).
for x in [0.01, 0.05, 0.1, 0.3, 0.5, 1, 3, 10, 1e3, 1e10, -0.01, -0.05, -0.2, -0.5, -0.9]:
    table.add("Log1pMinusX", "b", [x], mp.log1p(M(x)) - M(x))
for x in [1e-3, 1e-5, -1e-3, -1e-5, -0.999999]:
    table.add("Log1pMinusX", "t", [x], mp.log1p(M(x)) - M(x))

# (e^x - 1)/x: the sinh form on [-0.69, 0.4] and both sides of its ends.
for x in signed_small + [0.5, 1, 5, 30, 700, -1, -5, -30, -700] + both_sides(-0.69) + both_sides(0.4):
    table.add("ExpM1OverX", "b", [x, 2.220446049250313e-16], mp.expm1(M(x)) / M(x))

# (e^x - 1 - x)/(x^2/2): both sides of 0.9; small |x| cancels (class t).
def expm1mx(x):
    x = M(x)
    return (mp.expm1(x) - x) / (x * x / 2)

for x in [0.05, 0.1, 0.3, 0.6, 1, 2, 10, 100, -0.05, -0.1, -0.3, -0.6, -1, -2, -10, -100] + \
         both_sides(0.9) + both_sides(-0.9):
    table.add("ExpM1MinusXOverHalfSq", "b", [x, 2.220446049250313e-16], expm1mx(x))
for x in [1e-3, 1e-5, -1e-3, -1e-5]:
    table.add("ExpM1MinusXOverHalfSq", "t", [x, 2.220446049250313e-16], expm1mx(x))

# sinh: series below 0.12, triplication below 0.36, exponentials beyond.
for x in signed_small + [0.5, 1, 5, 50, 700] + both_sides(0.12) + both_sides(0.36) + both_sides(-0.12):
    table.add("SinhSeries", "b", [x, 2.220446049250313e-16], mp.sinh(M(x)))

# log(1 - e^x): both sides of -log 2.
for x in [-1e-300, -1e-10, -1e-3, -0.1, -0.5, -1, -2, -5, -20, -100, -690] + both_sides(-LN2):
    table.add("Log1mExp", "b", [x], mp.log(-mp.expm1(M(x))) if x > -1 else mp.log1p(-mp.exp(M(x))))

# a^b - 1: the series where |a - 1| <= 0.9 and |(a - 1) b| <= 0.2, both
# sides of those bounds, and pow beyond; pow(a, b) - 1 near 0 outside the
# series region cancels (class t).
def powm1(a, b):
    return mp.power(M(a), M(b)) - 1

pairs = [(1.5, 0.3), (1.0001, 3), (0.9999, -7), (1.1, 2), (0.5, 0.1), (0.2, 0.2), (1.9, -0.2), (2.5, 1),
         (10, 3), (0.01, -2), (3, -0.5), (1.0000001, 1e5), (1.01, 20), (0.5, 100), (1.5, 0.3999)]
pairs += [(a, 0.1) for a in both_sides(1.9) + both_sides(0.1)]
pairs += [(1.5, b) for b in both_sides(0.4)]
for a, b in pairs:
    table.add("PowM1", "b", [a, b], powm1(a, b))
for a, b in [(2.0, 1e-6), (0.05, 1e-7)]:
    table.add("PowM1", "t", [a, b], powm1(a, b))

# (1 + a)^b - 1: series for |a| <= 1 and |a b| <= 5.
pairs = [(0.1, 2), (1e-8, 3.5), (-0.3, 0.7), (0.5, -4), (-0.9, 2.5), (0.01, 400), (1, 5), (1, 4.5),
         (2, 3), (-0.5, 20), (1e-3, -1e4), (0.2, 24.9), (0.2, 25.1)]
pairs += [(a, 0.5) for a in both_sides(1.0)]
# At |a| = 1 the series may converge too slowly to finish; the power answers.
pairs += [(-1, 0.5), (-1, 2.5)]
for a, b in pairs:
    table.add("Pow1pM1", "b", [a, b], mp.power(1 + M(a), M(b)) - 1)
for a, b in [(1.5, 1e-7), (1, 0.001)]:
    table.add("Pow1pM1", "t", [a, b], mp.power(1 + M(a), M(b)) - 1)

# (a/b)^c - 1.
triples = [(1.1, 1, 2), (1, 1.1, 2), (3, 2, 0.5), (2, 3, -1.5), (1.0001, 1, 1e3), (0.9999, 1, 1e3), (5, 1, 2),
           (1, 5, 2), (1.5, 1, 11), (1.5, 1, 9), (0.7, 1, 1.5), (0.7, 1, 2.5), (100, 99, 3.7)]
for a, b, c in triples:
    table.add("RatioPowM1", "b", [a, b, c], mp.power(M(a) / M(b), M(c)) - 1)

table.write()
