#!/usr/bin/env python3
"""Reference values of the modified Bessel functions I_nu(x) and K_nu(x),
plain and exponentially scaled (exp(-x) I, exp(x) K), by mpmath at 60 digits.
Run: python3 make_reference_bessel.py  (writes bessel.txt)

Lines: BesselI|BesselK CLASS nu x scaled EXPECTED. Class "t" marks orders far
above the argument (tiny I, huge K) and arguments beyond 100, where the
recurrences of the method lose a few digits."""

import os

import mpmath as mp

from reference_common import Table

table = Table(os.path.join(os.path.dirname(os.path.abspath(__file__)), "bessel.txt"),
              "modified Bessel functions I and K, plain and scaled")
M = mp.mpf

ORDERS = (0.0, 0.25, 0.5, 0.75, 1.0, 1.3, 2.5, 7.25, 20.0, 50.5)
ARGS = (1e-12, 5e-5, 0.01, 0.3, 1.0, 2.0, 3.7, 4.5, 10.0, 30.0, 100.0, 400.0, 700.0)


def add(name, nu, x, scaled):
    v = mp.besseli(M(nu), M(x)) if name == "BesselI" else mp.besselk(M(nu), M(x))
    if scaled:
        v = v * (mp.exp(-M(x)) if name == "BesselI" else mp.exp(M(x)))
    # Below about 1e-290 the series for small x flushes values to 0 by
    # design (Cody's underflow guard, reported through ncalc).
    if abs(v) < M(10) ** -290 or abs(v) > M(10) ** 300:
        return
    tail = x > 100 or nu > 2 * x + 5 or abs(v) < 1e-10 or abs(v) > 1e10
    table.add(name, "t" if tail else "b", (nu, x, 1.0 if scaled else 0.0), v)


for name in ("BesselI", "BesselK"):
    for nu in ORDERS:
        for x in ARGS:
            for scaled in (False, True):
                add(name, nu, x, scaled)
# Large arguments, scaled only: the unscaled values overflow or underflow.
for nu in (0.0, 0.5, 1.0, 3.25, 40.0):
    for x in (1000.0, 2500.0, 9999.0):
        add("BesselI", nu, x, True)
    for x in (1000.0, 1e5, 1e9, 1e14):
        add("BesselK", nu, x, True)
table.write()
