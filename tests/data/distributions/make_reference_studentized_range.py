#!/usr/bin/env python3
"""Reference values of the studentized range distribution from R's ptukey
(R's own quadrature, with 12-point inner rules; it agrees with a 20-digit
mpmath double integral to about 1e-12 at the familiar 5 % point, which took
minutes a value). Quantiles are solved from ptukey by uniroot to 1e-14, not
taken from qtukey, whose secant search stops at steps of 1e-4.
Run: python3 make_reference_studentized_range.py  (needs Rscript; writes
studentized_range.txt)

Lines: TukeyCdf CLASS q nranges nmeans df upper EXPECTED and
TukeyQuantile CLASS p nranges nmeans df upper EXPECTED. Class "t" marks upper
tails below 1e-3, where the difference 1 - P loses digits in both programs."""

import os
import subprocess

from reference_common import Table

here = os.path.dirname(os.path.abspath(__file__))
table = Table(os.path.join(here, "studentized_range.txt"), "studentized range distribution and quantile")

R_PROGRAM = r"""
options(digits = 17)
cdf <- expand.grid(q = c(0.5, 1.5, 2.5, 3.578, 5, 7.5), r = c(1, 3), c = c(3, 5, 10, 20),
                   df = c(5, 20, 150, 1000, 30000))
for (i in seq_len(nrow(cdf))) with(cdf[i, ], {
  for (upper in c(0, 1))
    cat(sprintf("TukeyCdf %.17g %.17g %.17g %.17g %d %.17g\n", q, r, c, df, upper,
                ptukey(q, c, df, r, lower.tail = upper == 0)))
})
qs <- expand.grid(p = c(0.1, 0.5, 0.9, 0.95, 0.99), r = c(1, 2), c = c(3, 6, 15), df = c(4, 20, 200))
for (i in seq_len(nrow(qs))) with(qs[i, ], {
  f <- function(q) ptukey(q, c, df, r) - p
  q <- uniroot(f, c(1e-3, 60), tol = 1e-14)$root
  cat(sprintf("TukeyQuantile %.17g %.17g %.17g %.17g 0 %.17g\n", p, r, c, df, q))
  cat(sprintf("TukeyQuantile %.17g %.17g %.17g %.17g 1 %.17g\n", 1 - p, r, c, df, q))
})
"""

out = subprocess.run(["Rscript", "-e", R_PROGRAM], check=True, capture_output=True, text=True).stdout
for line in out.splitlines():
    fields = line.split()
    name, args, value = fields[0], [float(f) for f in fields[1:-1]], float(fields[-1])
    if value < 1e-300:
        continue
    tail = name == "TukeyCdf" and args[-1] == 1.0 and value < 1e-3
    table.add(name, "t" if tail else "b", args, value)
table.write()
