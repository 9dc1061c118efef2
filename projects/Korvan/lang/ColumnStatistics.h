#pragma once

// The @-functions that read a whole matrix: one statistic per column as a
// row vector (@CSUM, @CMEAN, @COBS ... @CQUANTILE) and one number that
// describes the matrix (@DET, @TRACE, @RANK, @NORM, @COND, @ISSINGULAR).
//
// The evaluator checks the argument count and the object's kind and hands
// the work to the matrix objects' own operations: ColumnStatistic of
// MatrixStatistics.h for the columns (a series over the page's current
// sample, the matrix kinds over all rows, NA values left out), and the
// determinant, norm, rank, condition, singularity and trace of
// MatrixDecompositions.h and MatrixReshape.h for the scalars. A matrix
// holding NA has no determinant or norm: the scalar members refuse it with
// error 265 before any of them is formed.

#include "ObjectBase.h"

class ExprNode;

// The family evaluator: column statistics and matrix scalars by the
// node's code.
ObjectRef EvalColumnStatisticsFamily(ExprNode& node);

// Installs EvalColumnStatisticsFamily for its family.
void InstallColumnStatistics();
