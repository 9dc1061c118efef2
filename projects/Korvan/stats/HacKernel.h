#pragma once

// The working record of one long-run (HAC) covariance: kernel, bandwidth
// rule and the bandwidth that the data give. Users take it from the
// options (FromOptions), compute the bandwidth on their data, build the
// lag weights for the span of the data and hand them to the kernel
// accumulations (LongRunCovariance.h).
//
// Weight of lag j, x = |j / b|: Bartlett 1 - x; Bohman (1 - x) cos(pi x) +
// sin(pi x) / pi; Daniell sin(pi x) / (pi x); Parzen 1 - 6x^2 (1 - x) up to
// 1/2, 2 (1 - x)^3 above; Parzen-Riesz 1 - x^2; Parzen-Geometric
// 1 / (1 + x); Parzen-Cauchy 1 / (1 + x^2); Quadratic-Spectral
// 3 / z^2 (sin z / z - cos z), z = 1.2 pi x, never truncated; truncated
// uniform 1; Tukey-Hamming .54 + .46 cos(pi x); Tukey-Hanning .5 + .5
// cos(pi x); Tukey-Parzen .436 + .564 cos(pi x); zero beyond x = 1 except
// for the Quadratic-Spectral kernel, and 1 at lag 0 always.
//
// Bandwidth rules (Newey and West 1994, Andrews 1991), T observations:
// fixed Newey-West floor(4 (T/100)^e) + 1 with e = 2/9 for Bartlett and
// Parzen-Geometric, 0.08 for Quadratic-Spectral (which gets no + 1) and
// 0.16 for the others; the automatic rules c_k (T alpha)^(1/(2q+1)) plus
// the offset (+ 1 for the Newey-West rule), q = 1 for Bartlett and
// Parzen-Geometric, else 2.

#include "DblVector.h"
#include "GroupMatrix.h"
#include "HacOptions.h"
#include "IntVector.h"

struct HacKernel {
    // Kernel, method and rounding of the options; the user bandwidth
    // evaluated (NA for the other methods).
    static HacKernel FromOptions(const HacOptions& options);

    // The weight of lag j at bandwidth b; NA for the user and unknown
    // kernels.
    static double Weight(int kernel, double b, double j);

    // The offset text's value (0 when empty), kept in offsetUsed.
    double Offset();
    // The Newey-West automatic lag length for T observations, kept in
    // nwLagUsed; -1 when the lag text gives no integer.
    int NeweyWestLag(int t);
    // Sets the bandwidth from the data: columns of x at the rows (all rows
    // without a list), row weights w (through wRows, else by place) and the
    // observation numbers of the rows (their places without a list). Error
    // 29 when an automatic rule has too few observations.
    void ComputeBandwidth(const GroupMatrix& x, const IntVector* rows, const DblVector* w, const IntVector* wRows,
                          const IntVector* positions);
    // The lag weights w_0, w_1, ... for data spanning `span` observations
    // (no limit when negative).
    DblVector Weights(int span) const;

    int kernelKind = HacOptions::kInvalidKernel;
    int bandwidthMethod = HacOptions::kInvalidMethod;
    int integerBandwidth = 0;
    double bandwidth = kNaValue;
    vstring nwLagText = "*";
    vstring offsetText;
    int nwLagUsed = -1;
    double offsetUsed = 0;
};
