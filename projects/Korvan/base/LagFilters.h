#pragma once

// Linear filters along the observation axis. Data matrices are stored by
// columns (row t an observation, element (t, i) at p + t + i * ld).
// Observation lists give each row's observation number (consecutive
// observations differ by 1), so that a lag window is used only where it lies
// inside one unbroken run of observations. Nothing is checked: list entries
// and presample rows are the caller's.

// Flags of MatLagFilter.
enum LagFilterFlags : int {
    kLagConstant = 1,   // each output series has a constant coefficient
    kLagOwnValue = 2,   // add the series' own current value; lags start one row back
    kLagSubtract = 4,   // the combination is subtracted instead of added
    kLagTrend = 8,      // a coefficient times the observation number
};

// Rows 0 .. T-1 of the T x n output. Column i of B (B + i * ldb) holds the
// constant (kLagConstant), the trend coefficient (kLagTrend), then L groups
// of n coefficients, group j for lag j of the window (lag j + 1 with
// kLagOwnValue). Row t's value of series i is
//   w = sign * (constant + trend * obs_t + sum_j,k B * in(t' - j, k)) [+ in(t, i)]
// with t' = t - 1 under kLagOwnValue, and out(t, i) = alpha * w (beta 0) or
// beta * out(t, i) + alpha * w. obs_t is obs[t * s] with a list, s + t
// without one. When the window of row t spans a gap in the list the row gets
// fill (beta 0) or beta * out(t, i) + fill. With L < 1 and no trend the
// list is ignored and out(t, i) = beta * out(t, i) + alpha * (sign * constant
// [+ in(t, i)]). `in` may be `out`: rows run from last to first and each row
// is computed into work (n doubles) before it is stored. The caller
// provides the presample: the window's rows before row 0 and as many list
// entries before obs[0].
void MatLagFilter(int T, int n, int L, double* out, int ldo, const double* in, int ldi, const double* B, int ldb,
                  int flags, const int* obs, int s, double* work, double fill, double alpha, double beta);

// y[j] = beta y[j] + alpha sum_{i<k} w[i] x[obs[j] - i], j < n, in blocks of
// 400 outputs; zero coefficients cost nothing, and beta 0 never reads y.
// The caller guarantees obs[j] - (k - 1) >= 0.
void VecLagPolyIndexed(int n, int k, const double* x, const int* obs, const double* w, double* y, double alpha,
                       double beta);

// out[i] = alpha w[0] x[i] + sum_{d>=1} w[d] x[i + d] (and, two-sided,
// + w[d] x[i - d]) over the rows within the band of k coefficients; x has a
// values. With an observation list the distance d of two rows is the
// difference of their observation numbers, and a side stops at the first
// row at distance k or more. k <= 0 writes zeros.
void ToeplitzMulVec(int n, double* out, int a, const double* x, int k, const double* w, double alpha,
                    const int* obs, bool twoSided);

// y (n values, increment incy) = beta y + alpha (sum of the consecutive
// n-value blocks of x, which has m values, a multiple of n).
void VecSumBlocks(int m, int n, double* y, int incy, const double* x, int incx, double alpha, double beta);
