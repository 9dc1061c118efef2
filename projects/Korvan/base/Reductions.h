#pragma once

// Sums, moments, a simple regression, counts, a scaled norm and an
// overflow-safe product over strided vectors (count, data, increment).
// Where a kernel takes an index list, its k-th value is
// x[incx * list[liststride * k]] (the list may be null: then x[incx * k]).
//
// Missing values: the sums, VecMeanVarNA and VecCountValid test the
// exponent bits (NA, every other NaN and both infinities are missing);
// VecCovarianceNA and VecRegressionNA test the exact NA bit pattern only and
// drop a pair when either value is NA, so other NaNs and infinities there
// take part as numbers.
//
// Means, variances and covariances take two passes: the second sums the
// deviations from the first mean too and corrects the mean and the sum of
// squares with that sum. Nothing is reported: with no values used the mean,
// variance, covariance and slope are NaN and the sums are 0.

// Sum (of squares) of the n values, with two accumulators (values at even
// positions in one, odd in the other); 0 for n <= 0.
double VecSum(int n, const double* x, int incx);
double VecSumSq(int n, const double* x, int incx);

// Sum (of squares) of the values used; with `skip` values whose exponent
// bits are all set are left out. Without skipping the two-accumulator
// scheme is used unless a list addresses a vector of increment other than 1.
// countOut (may be null) receives the number of values used.
double VecSumNA(int n, const double* x, int incx, const int* list, int liststride, bool skip, int* countOut);
double VecSumSqNA(int n, const double* x, int incx, const int* list, int liststride, bool skip, int* countOut);

// Variance with divisor n - 1; with nOut (may be null) n is stored there
// and the corrected sum of squared deviations is returned instead. meanOut
// (may be null) receives the mean.
double VecMeanVar(int n, const double* x, int incx, double* nOut, double* meanOut);
// The same over the values used (m of them, with `skip` the exponent test
// leaves values out); countOut (int) and nOut (double) receive m.
double VecMeanVarNA(int n, const double* x, int incx, const int* list, int liststride, bool skip, int* countOut,
                    double* nOut, double* meanOut);

// Covariance of the pairs (x, y) used, divisor m - 1; with nOut m is stored
// and the corrected sum of cross products returned. The list addresses both
// vectors. With `skip` a pair holding the exact NA pattern in either value
// is left out.
double VecCovarianceNA(int n, const double* x, int incx, const double* y, int incy, const int* list, int liststride,
                       bool skip, double* nOut, double* meanXOut, double* meanYOut);
// Least-squares slope of y on x over the pairs used (pairs as in
// VecCovarianceNA); interceptOut (may be null) receives the intercept.
double VecRegressionNA(int n, const double* x, int incx, const double* y, int incy, const int* list, int liststride,
                       bool skip, double* interceptOut);

// n minus the number of addressed values whose exponent bits are all set
// (0 for n <= 0).
int VecCountValid(int n, const double* x, int incx, const int* list, int liststride);

// Euclidean norm of the terms x[k] * w[k]^p, accumulated with a running
// scale so that neither overflows nor underflows; an infinite or NaN term
// ends the walk and is the result.
double VecWeightedNorm2(int n, const double* x, int incx, const double* w, int incw, double p);

// Product of the n values as r * 2^e (1 <= |r| <= 2 while the product is
// finite and not zero), folded in chunks that shrink (from 32 values,
// halving) whenever a chunk's product, or a partial product on the way,
// is not a normal number; a single subnormal value is folded exactly. With
// growth 0 the d-th value is x[d * inc]; otherwise the steps between values
// start at inc and grow by `growth` each (inc = n, growth = -1 walks the
// diagonal of a packed matrix of order n). A zero, infinite or NaN value
// makes r that value times r so far and restarts e at 0. Returns r; r and e
// are also stored through the outputs (either may be null).
double VecProdScaled(int n, const double* x, int inc, int growth, double* mantissaOut, int* exponentOut);
