#pragma once

// New vectors and matrices filled with constants, sequences or random
// draws, and row access to the dense and column-pointer matrices. The fill
// members of DblVector and DblMatrix (FillUniform, FillNormal) and
// DblMatrix::SelectRows are defined with these.
//
// New containers live on the default allocator with stride 1 (vectors) or
// leading dimension = rows (matrices); a size of 0 or less gives an empty
// container on the thread's empty block. When the block cannot be had the
// container has no values (error pending) and nothing is written.

#include "DblMatrix.h"
#include "GroupMatrix.h"
#include "RandomGenerators.h"

DblVector MakeZeroVector(int n);
DblVector MakeOnesVector(int n);
// Element 0 = start, each next one the previous plus step (a running sum,
// not start + i step).
DblVector MakeSequenceVector(int n, double start, double step);
DblMatrix MakeZeroMatrix(int rows, int cols);
// n uniform draws of the generator, in order.
DblVector MakeUniformVector(int n, RndGen& generator);

// A column-pointer matrix of range.Count() rows and g's columns whose
// pointers point range.first rows further into g's columns (a view of the
// same values; the step only sets the count, the rows stay consecutive).
GroupMatrix GroupMatrixRowRange(const GroupMatrix& g, const IndexRange& range);
// target[i] := column i of g at observation t, for every column (NA for a
// null column pointer); nothing when t is not a row of g or target is
// shorter than g's columns.
void GroupMatrixGetRow(const GroupMatrix& g, int t, DblVector& target);
