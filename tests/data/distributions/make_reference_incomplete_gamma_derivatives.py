#!/usr/bin/env python3
"""Reference values of the regularised lower incomplete gamma ratio P(a, x)
and its derivatives in x and in the shape a, by mpmath at 60 digits: the
x-derivatives in closed form, the a-derivatives by numerical differentiation
of P at that precision. Run: python3 make_reference_incomplete_gamma_derivatives.py
(writes incomplete_gamma_derivatives.txt)

Lines: GammaIncDer CLASS a x type EXPECTED, type 1 dP/dx, 2 dP/da, 3 d2P/dx2,
4 d2P/dx da, 5 d2P/da2, 6 P. Class "t" marks values below 1e-10 in
magnitude and second a-derivatives near their sign change, where the
difference of the branch's terms leaves only an absolute accuracy."""

import os

import mpmath as mp

from reference_common import Table

table = Table(os.path.join(os.path.dirname(os.path.abspath(__file__)), "incomplete_gamma_derivatives.txt"),
              "incomplete gamma ratio P(a, x) and its derivatives")
M = mp.mpf


def P(a, x):
    return mp.gammainc(a, 0, x, regularized=True)


def value(a, x, kind):
    a, x = M(a), M(x)
    f = mp.exp((a - 1) * mp.log(x) - mp.loggamma(a) - x)
    if kind == 1:
        return f
    if kind == 3:
        return f * ((a - 1) / x - 1)
    if kind == 4:
        return f * (mp.log(x) - mp.digamma(a))
    if kind == 6:
        return P(a, x)
    return mp.diff(lambda s: P(s, x), a, 1 if kind == 2 else 2)


for a in (0.3, 1.0, 2.0, 4.5, 10.0, 40.0):
    for x in (0.05, 0.5, 0.9, 1.5, 3.0, 5.0, 12.0, 35.0, 60.0):
        for kind in range(1, 7):
            v = value(a, x, kind)
            if abs(v) < M(10) ** -300:
                continue
            # Second a-derivatives are differences of terms of similar size;
            # near their zero only an absolute accuracy is meaningful.
            scale = abs(value(a, x, 2)) + abs(value(a, x, 6)) if kind == 5 else abs(v)
            tail = abs(v) < 1e-10 or abs(v) < 1e-3 * scale
            table.add("GammaIncDer", "t" if tail else "b", (a, x, float(kind)), v)
table.write()
