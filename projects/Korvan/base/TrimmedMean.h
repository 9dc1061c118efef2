#pragma once

// The trimmed mean of a series over a sample.

class DblVector;
class IntVector;

// The mean of x's values at the listed observations (all of x without a
// list), shifted by `lag`, after p percent of the available values are cut
// from each end; a fractional cut weighs the two boundary values by what
// remains of them. Missing values (every NaN and infinity, and observations
// the lag moves outside x) are left out. NA when no value is available or
// when p lies outside [0, 50) (the command form rejects such a p before).
double TrimmedMean(const DblVector& x, double p, const IntVector* list, int lag);
