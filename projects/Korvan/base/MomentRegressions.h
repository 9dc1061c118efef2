#pragma once

// Moment matrices of autoregressions and vector autoregressions accumulated
// straight from the series, and the VAR least-squares driver that solves
// from them by Cholesky.
//
// VAR coefficient layout (rows of the coefficient matrix, one column per
// equation; flag bits as in SteinEquation.h): the level block (bit 10, one
// row per column of its source), the constant (bit 0), the trend (bit 3,
// times the observation number), then p lag blocks of one row per data
// column: lags 1 .. p, or 0 .. p - 1 with bit 1; with bit 8 the lag blocks
// act on first differences X(s - l) - X(s - l - 1).
//
// Observation values are taken times the weight of their own observation
// (w[wRows[s]] or w[s]) when weights are given; the constant and the trend
// are not weighted.

#include "DblMatrix.h"
#include "DblVector.h"
#include "GroupMatrix.h"
#include "IntVector.h"
#include "PackedSym.h"
#include "SteinEquation.h"

// The shape of a VAR coefficient layout.
struct VarLayout {
    int g = 0;         // data columns (equations)
    int levelRows = 0; // rows of the level block
    bool constant = false, trend = false, lagZero = false, differences = false, presample = false;
    int lags = 0; // p

    int Deterministic() const { return levelRows + (constant ? 1 : 0) + (trend ? 1 : 0); }
    int Rows() const { return Deterministic() + lags * g; }
    int FirstLag() const { return lagZero ? 0 : 1; }
    // The earlier observations a filtered observation needs.
    int Span(int levelLag) const;
};

// The layout of `rows` coefficient rows for g data columns; false when the
// lag blocks do not divide evenly.
bool MakeVarLayout(VarLayout& layout, int flags, int g, int levelRows, int rows);

// Observation t of a walk over n observations (the sample list's entries,
// else 0 .. n - 1): its number, and whether the `span` observations before
// it lie in the same unbroken run of the list (before the first run they
// count as there with `presample`); an observation number below span never
// has them.
bool ObservationHistory(const IntVector* sample, int t, int span, bool presample, int& s);

// The regressor row of observation s in the layout's order: the level
// block from `level` levelLag observations earlier, the constant, the
// trend s and the lags of X (rows of X and of the level source through
// xRows / levelRows indexed by observation number, weights as above).
void VarRegressorRow(const VarLayout& layout, const GroupMatrix& x, const IntVector* xRows, const GroupMatrix* level,
                     const IntVector* levelRows, int levelLag, const DblVector* w, const IntVector* wRows, int s,
                     double* z);

// S (order p + 1, + 1 with the constant) := the moments of
// (y_t, [1], y_t-1 .. y_t-p) over the positions from p on (positions index
// y; none means 0 .. length - 1). Returns the observations used.
int AutoregMoments(PackedSym& s, const DblVector& y, const IntVector* positions, const DblVector* w,
                   const IntVector* wPositions, bool constant);

// S (order g + coefficient rows) := scale x the moments of (X_s, regressor
// row of s) over the observations of `rows` (else every row of X) that
// have the earlier observations they need (bit 17: before the first run
// too). The level block comes from `exog` at the same observation. With
// no data column S := scale S. Returns the observations used.
int VarMoments(PackedSym& s, const GroupMatrix& x, const IntVector* rows, const DblVector* w, const IntVector* wRows,
               const GroupMatrix* exog, const IntVector* exogRows, int flags, double scale);

// B (its shape given: the coefficient rows x g) := the least-squares VAR
// coefficients, all equations on the same regressors (with bit 2 each on
// the deterministic rows and its own lags, the other coefficients 0).
// sigma (made of order g when it has another): the residual cross
// products, divided by observations - rows of B unless `observations` is
// asked, which receives the count. Returns 0, or the 1-based failing
// column of the regressors' Cholesky factor (B then NA).
int VarLeastSquares(DblMatrix& b, PackedSym* sigma, int* observations, const GroupMatrix& x, const IntVector* rows,
                    const DblVector* w, const IntVector* wRows, const GroupMatrix* exog, const IntVector* exogRows,
                    int flags);
