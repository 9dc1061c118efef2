#!/usr/bin/env python3
"""Reference values of the regularised incomplete beta function I_x(a, b).

Writes incomplete_beta.txt beside this script: one case a line,
    group x a b lower upper
with lower = I_x(a, b) and upper = 1 - I_x(a, b), computed by mpmath at 60
significant digits from the exact binary values of x, a and b, and printed
with 17 significant digits. Groups:
    grid    a grid over the parameters and x
    tail    cases whose smaller tail lies between 1e-300 and 1e-20
    switch  x one step below and above the point (a + 1)/(a + b + 2) where
            the continued fraction changes sides (the point is formed in
            double arithmetic, as the library forms it)
Run: python3 make_reference_incomplete_beta.py
"""
import math
import os

import mpmath

mpmath.mp.dps = 60


def tails(x, a, b):
    # Each tail from its own side, so that a tiny tail is not lost in 1 - I.
    lower = mpmath.betainc(a, b, 0, x, regularized=True)
    upper = mpmath.betainc(b, a, 0, 1 - x, regularized=True)
    return lower, upper


def row(group, x, a, b):
    lower, upper = tails(mpmath.mpf(x), mpmath.mpf(a), mpmath.mpf(b))
    return "%s %r %r %r %s %s" % (group, x, a, b, mpmath.nstr(lower, 17, min_fixed=0, max_fixed=0),
                                  mpmath.nstr(upper, 17, min_fixed=0, max_fixed=0))


def main():
    rows = []
    for a in (0.1, 0.5, 1.0, 3.0, 20.0, 200.0):
        for b in (0.1, 0.5, 1.0, 3.0, 20.0, 200.0):
            for x in (1e-3, 0.1, 0.5, 0.9, 0.999):
                rows.append(row("grid", x, a, b))
    # Far tails: the lower tail for small x and a large a, the upper tail
    # for x near 1 and a large b.
    tail_cases = [
        (1e-5, 4.0, 2.0), (1e-10, 10.0, 3.0), (1e-30, 10.0, 1.0), (1e-3, 100.0, 5.0),
        (1e-20, 15.0, 0.5), (0.01, 150.0, 2.5), (1e-100, 2.9, 7.0), (1e-150, 2.0, 1.5),
        (1 - 1e-10, 2.0, 12.0), (0.999, 30.0, 60.0), (0.9999, 5.0, 70.0),
        (0.5, 700.0, 300.0), (0.05, 40.0, 40.0), (0.97, 3.0, 150.0),
    ]
    for x, a, b in tail_cases:
        rows.append(row("tail", x, a, b))
    for a, b in ((0.5, 0.5), (2.0, 3.0), (10.0, 1.5), (0.2, 30.0), (50.0, 70.0), (1.0, 1.0)):
        point = (a + 1.0) / (a + b + 2.0)
        rows.append(row("switch", math.nextafter(point, 0.0), a, b))
        rows.append(row("switch", point, a, b))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "incomplete_beta.txt")
    with open(out, "w") as f:
        f.write("# group x a b lower upper (make_reference_incomplete_beta.py, mpmath %s)\n" % mpmath.__version__)
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
