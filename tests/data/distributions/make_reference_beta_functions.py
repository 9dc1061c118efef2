#!/usr/bin/env python3
"""Reference values of the beta function family.

Writes beta_functions.txt beside this script, one value a line, computed by
mpmath at 50 significant digits from the exact binary values of the
arguments and printed with 17 significant digits:
    logbeta a b value             log B(a, b)
    beta a b value                B(a, b)
    logbetader type a b value     derivative of log B (1 d/da, 2 d/db,
                                  3 d2/da2, 4 d2/da db, 5 d2/db2)
    betader type a b value        the same derivative of B
    incbetader type x a b value   derivative of I_x(a, b) (1 d/dx, 2 d/da,
                                  3 d/db, 4 d2/dx2, 5 d2/dx da, 6 d2/dx db,
                                  7 d2/da2, 8 d2/da db, 9 d2/db2)
    incbetainv p a b x xc         the x with I_x(a, b) = p, and 1 - x (roots
                                  below 1e-300 are left out)
Values below 1e-305 are written as 0.
Run: python3 make_reference_beta_functions.py
"""
import os

import mpmath

mpmath.mp.dps = 50


def fmt(v):
    # Values below the double range are written as 0.
    if abs(v) < mpmath.mpf("1e-305"):
        return "0"
    return mpmath.nstr(mpmath.mpf(v), 17, min_fixed=0, max_fixed=0)


def logbeta(a, b):
    return mpmath.loggamma(a) + mpmath.loggamma(b) - mpmath.loggamma(a + b)


def log_beta_der(k, a, b):
    psi = lambda m, z: mpmath.psi(m, z)
    return {
        1: lambda: psi(0, a) - psi(0, a + b),
        2: lambda: psi(0, b) - psi(0, a + b),
        3: lambda: psi(1, a) - psi(1, a + b),
        4: lambda: -psi(1, a + b),
        5: lambda: psi(1, b) - psi(1, a + b),
    }[k]()


def beta_der(k, a, b):
    orders = {1: (1, 0), 2: (0, 1), 3: (2, 0), 4: (1, 1), 5: (0, 2)}[k]
    return mpmath.diff(lambda s, t: mpmath.beta(s, t), (a, b), orders)


def inc_beta_der(k, x, a, b):
    f = lambda u, s, t: mpmath.betainc(s, t, 0, u, regularized=True)
    orders = {1: (1, 0, 0), 2: (0, 1, 0), 3: (0, 0, 1), 4: (2, 0, 0), 5: (1, 1, 0), 6: (1, 0, 1),
              7: (0, 2, 0), 8: (0, 1, 1), 9: (0, 0, 2)}[k]
    return mpmath.diff(f, (x, a, b), orders)


def lower_root(q, a, b):
    """The x in (0, 1) with I_x(a, b) = q, solved in log x."""
    g = lambda t: mpmath.log(mpmath.betainc(a, b, 0, mpmath.exp(t), regularized=True)) - mpmath.log(q)
    lo, hi = mpmath.mpf(-1), mpmath.mpf(0)
    while g(lo) > 0:
        lo *= 2
    for _ in range(400):
        mid = (lo + hi) / 2
        if g(mid) > 0:
            hi = mid
        else:
            lo = mid
    return mpmath.exp((lo + hi) / 2)


def main():
    mp = mpmath.mpf
    rows = []
    pairs = [(1.0, 1.0), (0.5, 0.5), (2.0, 3.0), (1e-5, 3.0), (0.3, 7.5), (100.0, 200.0), (1e5, 1e5), (40.0, 1e-3)]
    for a, b in pairs:
        rows.append("logbeta %r %r %s" % (a, b, fmt(logbeta(mp(a), mp(b)))))
        rows.append("beta %r %r %s" % (a, b, fmt(mpmath.exp(logbeta(mp(a), mp(b))))))
    for a, b in [(0.5, 0.5), (2.0, 3.0), (0.3, 7.5), (25.0, 4.0)]:
        for k in range(1, 6):
            rows.append("logbetader %d %r %r %s" % (k, a, b, fmt(log_beta_der(k, mp(a), mp(b)))))
            rows.append("betader %d %r %r %s" % (k, a, b, fmt(beta_der(k, mp(a), mp(b)))))
    for x, a, b in [(0.3, 2.0, 3.0), (0.8, 0.7, 1.5), (0.05, 5.0, 20.0)]:
        for k in range(1, 10):
            rows.append("incbetader %d %r %r %r %s" % (k, x, a, b, fmt(inc_beta_der(k, mp(x), mp(a), mp(b)))))
    for a, b in [(0.5, 0.5), (2.0, 2.0), (2.0, 3.0), (0.1, 5.0), (10.0, 1.0), (50.0, 70.0), (1.0, 1.0), (3.0, 0.4)]:
        for p in (1e-300, 1e-10, 0.01, 0.3, 0.5, 0.7, 0.99, 1 - 1e-12):
            pm = mp(p)
            if p <= 0.5:
                x = lower_root(pm, mp(a), mp(b))
                xc = 1 - x
            else:
                xc = lower_root(1 - pm, mp(b), mp(a))
                x = 1 - xc
            if x >= mpmath.mpf("1e-300"):  # roots that a double can hold
                rows.append("incbetainv %r %r %r %s %s" % (p, a, b, fmt(x), fmt(xc)))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "beta_functions.txt")
    with open(out, "w") as f:
        f.write("# (make_reference_beta_functions.py, mpmath %s)\n" % mpmath.__version__)
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
