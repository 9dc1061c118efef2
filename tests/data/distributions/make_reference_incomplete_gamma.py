#!/usr/bin/env python3
"""Reference values of the regularised incomplete gamma ratios P(a, x), Q(a, x).

Writes incomplete_gamma.txt beside this script: one case a line,
    group a x P Q
computed by mpmath at 60 significant digits from the exact binary values of
a and x (each ratio from its own integral, so that a tiny ratio keeps its
digits) and printed with 17 significant digits (0 for a ratio below 1e-305). Groups:
    grid    shapes from 0.001 to 1e5 against x at fixed multiples of the shape
            and at fixed points
    tail    cases whose smaller ratio lies between 1e-300 and 1e-20
    switch  both sides (one double step apart) of each point where the
            computation changes method; the points are formed in double
            arithmetic as the library forms them
Run: python3 make_reference_incomplete_gamma.py
"""
import math
import os

import mpmath

mpmath.mp.dps = 60


def row(group, a, x):
    am, xm = mpmath.mpf(a), mpmath.mpf(x)
    # P by its series x^a e^-x / Gamma(a + 1) 1F1(1; a + 1; x), whose terms
    # are all positive; Q from the upper integral; each checked against the
    # other.
    p = mpmath.exp(am * mpmath.log(xm) - xm - mpmath.loggamma(am + 1)) * \
        mpmath.hyp1f1(1, am + 1, xm, maxterms=10**7)
    q = mpmath.gammainc(am, xm, mpmath.inf, regularized=True)
    assert abs(p + q - 1) < mpmath.mpf(10) ** -40, (a, x)
    # Ratios below the double range are written as 0.
    fmt = lambda v: "0" if v < mpmath.mpf("1e-305") else mpmath.nstr(v, 17, min_fixed=0, max_fixed=0)
    return "%s %r %r %s %s" % (group, a, x, fmt(p), fmt(q))


def both_sides(group, a, x, vary_a):
    """The case itself and the case one double step below, in a or in x."""
    if vary_a:
        return [row(group, math.nextafter(a, 0.0), x), row(group, a, x)]
    return [row(group, a, math.nextafter(x, 0.0)), row(group, a, x)]


def main():
    rows = []
    for a in (0.001, 0.1, 0.5, 1.0, 2.5, 11.5, 12.5, 30.0, 100.0, 1000.0, 1e5):
        xs = {a * m for m in (0.1, 0.5, 0.9, 1.0, 1.1, 1.6, 3.0)} | {1e-10, 0.3, 1.0, 5.0, 50.0}
        for x in sorted(xs):
            rows.append(row("grid", a, x))
    tail_cases = [
        (1.0, 690.0), (100.0, 1.0), (0.5, 600.0), (30.0, 300.0), (5.0, 1e-50), (1e5, 9e4),
        (1e5, 1.12e5), (1000.0, 1500.0), (1000.0, 600.0), (2.5, 1e-20), (0.01, 680.0), (20.0, 0.05),
    ]
    for a, x in tail_cases:
        rows.append(row("tail", a, x))
    # Series for P against the other methods: a against alpha(x) = x + 1/4
    # (x > 1/4) and alpha(x) = log(1/2)/log(x) (x <= 1/4).
    rows += both_sides("switch", 2.0 + 0.25, 2.0, True)
    rows += both_sides("switch", -(math.log(2.0) / math.log(0.1)), 0.1, True)
    # Series for P against the asymptotic expansion: x < 0.3 a, and a < 12.
    rows += both_sides("switch", 40.0, 0.3 * 40.0, False)
    rows += both_sides("switch", 12.0, 10.0, True)
    # Series for Q (x < 1) against the continued fraction.
    rows += both_sides("switch", 0.5, 1.0, False)
    # Continued fraction against the asymptotic expansion: x > 1.5 a, and a < 12.
    rows += both_sides("switch", 20.0, 1.5 * 20.0, False)
    rows += both_sides("switch", 12.0, 30.0, True)
    # The dominant part x^a e^-x / Gamma(a + 1): direct for a < 3 or x < 0.2.
    rows += both_sides("switch", 3.0, 2.0, True)
    rows += both_sides("switch", 5.0, 0.2, False)
    # The plain series for P against the plain continued fraction at x = a + 1.
    rows += both_sides("switch", 3.0, 4.0, False)
    rows += both_sides("switch", 0.5, 1.5, False)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "incomplete_gamma.txt")
    with open(out, "w") as f:
        f.write("# group a x P Q (make_reference_incomplete_gamma.py, mpmath %s)\n" % mpmath.__version__)
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
