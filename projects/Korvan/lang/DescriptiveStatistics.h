#pragma once

// The @-functions that reduce one series, vector, matrix, sym, group or
// table to one number: counts, sums, moments, extremes, median, product,
// geometric and harmonic means (selected by a statistic mask), first and
// last values and their positions (an index statistic), @QUANTILE, and the
// dimensions @ROWS and @COLUMNS.
//
// One evaluator serves every code of the family; it checks the arguments
// and the object's kind and hands the work to the statistics of the
// objects (SeriesStatistics.h for series over a sample, MatrixStatistics.h
// for the column statistics and the quantiles of the matrix kinds).
//
// Series are read over the page's current sample, or over the sample of a
// trailing sample argument (a text such as "1991 1995" or a sample object)
// as in series formulas; the argument x(k) reads the series k observations
// on. The matrix kinds use all their elements. NA values are left out; a
// statistic that cannot be formed is NA, not an error.
//
// Note the asymmetry that users rely on: @VAR is the divisor-n variance
// while @STDEV is the divisor n - 1 standard deviation.

#include "ObjectBase.h"

class ExprNode;

// The family evaluator (ExprNode::EvalStatistic of the node).
ObjectRef EvalDescriptiveStatisticsFamily(ExprNode& node);

// Installs EvalDescriptiveStatisticsFamily for its family.
void InstallDescriptiveStatistics();
