#pragma once

// The whitening regressions of long-run covariances: the lag count of the
// whitening VAR (fixed, or chosen by AIC, SIC or HQ on one common sample
// for every candidate), the VAR (or, diagonal, one AR per series) fitted by
// least squares, and the re-colouring of the kernel sum of its residuals.
//
// Data are dense: row r of z is the observation whose number positions[r]
// gives (r itself without positions), rows in increasing order; a lag of
// l reaches the row whose number is l less, so gaps are never closed up.
// Flags: 1 an intercept (centring), 4 diagonal.
//
// Coefficient matrices hold c + h m rows and m columns (c = 1 with an
// intercept): column e is the equation of series e, its first row the
// intercept, then h blocks of m rows, block l holding the coefficients of
// the m series at lag l.

#include "DblMatrix.h"
#include "IntVector.h"
#include "PackedSym.h"
#include "PrewhitenOptions.h"

struct WhiteningFit {
    DblMatrix coefficients;
    // The residuals of the rows whose lags are all available, and their
    // observation numbers.
    DblMatrix residuals;
    IntVector positions;
};

// The lag count the options ask for over the data (fixed, or chosen by the
// criterion up to the maximum lags for the data's row count); -1 with the
// error record set on failure (15 when a factorisation fails).
int WhiteningLags(const PrewhitenOptions& options, const DblMatrix& z, const IntVector* positions);

// The lag count 0 .. maxLag with the smallest criterion (2 AIC, 3 SIC,
// 4 HQ); -1 on failure. *observations receives the common sample's size.
int SelectWhiteningLag(int maxLag, int criterion, const DblMatrix& z, const IntVector* positions, int flags,
                       int* observations);

// Fits the whitening regression of `lags` lags; false with error 15 when
// the regressors are singular.
bool WhiteningRegression(WhiteningFit& fit, int lags, const DblMatrix& z, const IntVector* positions, int flags);

// D S D' with D = (I - sum over lags of the lag blocks, transposed)^-1;
// every element NA when I minus the sum is singular.
PackedSym Recolour(const PackedSym& s, const DblMatrix& coefficients, int lags, int flags);
