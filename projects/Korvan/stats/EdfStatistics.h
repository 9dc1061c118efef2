#pragma once

// The EDF goodness-of-fit procedure: checks the sample, estimates the
// flagged parameters, sorts the sample and fills the test record with the
// Kolmogorov D+, D- and D, Kuiper V, Cramer-von Mises W2, Watson U2 and
// Anderson-Darling A2 statistics computed from the object's cdf. With every
// parameter given, Stephens' modified statistics and the p-values of
// EdfPValues.h follow; with estimated parameters the member's own
// edf_estimated takes over (EdfEstimatedTests.cpp).

#include "FittedDistribution.h"

// The EDF test of data[obs] against `dist`. Errors: 29 when the list is
// not longer than the number of estimated parameters, 74 ("- unable to
// compute EDF test statistics.") when the listed values have no variance,
// 188 for invalid parameters, and those of the fit; each stops the
// procedure with the record's table left NA.
void run_edf_test(basic_dist& dist, EdfResults& out, const DblVector& data, const IntVector& obs);
