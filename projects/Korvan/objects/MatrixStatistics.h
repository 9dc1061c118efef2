#pragma once

// Statistics of the matrix objects: column statistics (@CSUM ...
// @CQUANTILE), covariance and correlation matrices, quantiles of all
// elements, ranks and sorts of the elements, comparisons of whole objects
// and the reductions over all elements that estimators use.
//
// Columns of a series run over the observations of the current page's
// sample; columns of every other object over all rows. A symmetric object
// is read as its full n x n form unless stated. Every operation returns
// at once (null, 0 or NA) while an error is pending; new objects belong to
// the caller.

#include "MatrixObject.h"

class DblVector;
class IntVector;
class Scalar;
class TriangularMatrix;
class Vector;

// Column statistic codes (the @-functions in brackets).
enum ColumnStatisticCode : int {
    kColSum = 0,      // @CSUM, @CSUMS
    kColMean = 1,     // @CMEAN, @CMEANS
    kColObs = 2,      // @COBS
    kColNAs = 3,      // @CNAS
    kColMin = 4,      // @CMIN
    kColMax = 5,      // @CMAX
    kColIMin = 6,     // @CIMIN
    kColIMax = 7,     // @CIMAX
    kColFirst = 8,    // @CFIRST
    kColLast = 9,     // @CLAST
    kColIFirst = 10,  // @CIFIRST
    kColILast = 11,   // @CILAST
    kColProd = 12,    // @CPROD, @CPRODS
    kColVarP = 13,    // @CVAR, @CVARP: divisor n
    kColVarS = 14,    // @CVARS: divisor n - 1
    kColStdevS = 15,  // @CSTDEV, @CSTDEVS
    kColStdevP = 16,  // @CSTDEVP
    kColMedian = 17,  // @CMEDIAN
    kColSumSq = 18,   // @CSUMSQ
    kColQuantile = 19 // @CQUANTILE at p, quantile method 0
};

// One statistic per column over its non-NA values (read at row + offset),
// into the target (at least ColumnCount entries) or a new column vector.
// Positions (@CIMIN, @CIFIRST, ...) are 1-based observation or row
// numbers, 0 when the column has no value. An unknown code is error 500,
// the column keeping 0.
Vector* ColumnStatistic(BaseMatrix& m, int code, int offset, Vector* target, double p);
// The same for a vector, as a value.
double VectorStatistic(BaseMatrix& v, int code, int offset, double p);

// The covariance of the columns over the rows without NA (divisor m with
// divisorFlag, else m - 1), as a new symmetric matrix, all NA when the
// divisor is not positive.
TriangularMatrix* Covariance(BaseMatrix& m, bool divisorFlag);
// The correlation matrix from Covariance with divisor m.
TriangularMatrix* Correlation(BaseMatrix& m);
// The correlation (corrFlag) or covariance of two vectors as a new
// scalar: the other must be a vector (error 227) of as many elements
// (error 16).
Scalar* PairStatistic(BaseMatrix& self, object& other, bool corrFlag, bool divisorFlag);
// The quantile of all elements at p by the quantile method (0 to 5), NA
// values left out; NA for an NA p or one outside [0, 1] (error 605).
double Quantile(BaseMatrix& m, double p, int method);

// ---- ranks and sorts (into the target, or a new object) ----

// The rank of every element in column-major order, NA elements kept NA;
// ties by rule 0 lowest, 1 highest, 2 mean, 3 random, 4 by position. With
// percent the ranks are scaled by 100 / (the number of non-NA elements).
// The result shows in the general format with 10 digits.
BaseMatrix* ElementRanks(BaseMatrix& m, bool descending, int ties, BaseMatrix* target, bool percent);
// The elements in sorted order (column-major), NA last (option 0) or
// first (any other option).
BaseMatrix* SortElements(BaseMatrix& m, bool descending, int option, BaseMatrix* target);

// ---- comparisons of whole objects ----

// Relations: 0 equal (NA equal to NA only), 1 a > b, 2 a >= b, 3 a < b, 4
// a <= b (a pair holding NA never breaks 1 to 4). 1 when the relation
// holds for every element pair; shapes must agree (error 127 and 0).
int CompareAll(BaseMatrix& a, BaseMatrix& b, int relation);
int CompareAllWithScalar(BaseMatrix& a, double x, int relation);

// ---- reductions over all elements ----

// The smallest (wantMin) or largest non-NA element scanned row by row,
// the first occurrence winning; positions -1 and value +-1.797e308 when
// there is none.
void ExtremeElement(BaseMatrix& m, bool wantMin, double& value, int& row, int& column);
// The largest magnitude; -1 without rows.
double MaxAbsElement(BaseMatrix& m);
// The largest |a - b| / max(1, |a|, |b|) over the element pairs of two
// objects of one shape (error 127 and NA otherwise); -1 without rows.
double MaxRelativeDifference(BaseMatrix& m, BaseMatrix& other);
// The number of elements equal to x (NA elements when x is NA).
int CountEqual(BaseMatrix& m, double x);
// The mean over rows of the product of the given columns' values; NA
// without rows; columns out of range are error 119.
double ThirdCrossMoment(BaseMatrix& m, int a, int b, int c);
double FourthCrossMoment(BaseMatrix& m, int a, int b, int c, int d);
// The product of the vector's values (through the list when given), NA
// values skipped on request; NA when there are none. count (may be null)
// receives the number multiplied.
double VectorProduct(const DblVector& v, const IntVector* list, bool skipNA, int* count);
