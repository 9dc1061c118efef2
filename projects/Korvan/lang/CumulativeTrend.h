#pragma once

// The @-functions that run down the elements of a matrix, a vector or a
// series: running sums, sums of squares and products (@CUMSUM ...
// @COLCUMPROD), centring and detrending (@DEMEAN, @DETREND, @COLDEMEAN,
// @COLDETREND), the straight-line trend's coefficients (@CINTERCEPT,
// @CTRENDCOEF, @INTERCEPT, @TRENDCOEF) and trimmed means (@CTRMEAN,
// @TRMEAN).
//
// A matrix is read column after column, the order of its storage; the
// functions whose names begin with COL, and the C trend statistics, treat
// each column apart. In a trend the position of an element is its 0-based
// place in the sequence, and for a series the observation's 0-based number
// in the page. Running functions let NA flow through the arithmetic; the
// others leave NA elements out of their sums and NA in their results.

#include "ObjectBase.h"

class ExprNode;

// The family evaluator, by the node's code.
ObjectRef EvalCumulativeTrendFamily(ExprNode& node);

// Installs EvalCumulativeTrendFamily for its family.
void InstallCumulativeTrend();
