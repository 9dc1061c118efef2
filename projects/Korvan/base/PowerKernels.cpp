#include "PowerKernels.h"

#include <climits>

#include "BlasLapack.h"
#include "IndexedAddressing.h"
#include "MathErrors.h"
#include "SparseBlas.h"

namespace {

enum class Power { One, Two, Half, MinusOne, MinusTwo, MinusHalf, Zero, Other };

Power Classify(double p)
{
    if (p == 1.0)
        return Power::One;
    if (p == 2.0)
        return Power::Two;
    if (p == 0.5)
        return Power::Half;
    if (p == -1.0)
        return Power::MinusOne;
    if (p == -2.0)
        return Power::MinusTwo;
    if (p == -0.5)
        return Power::MinusHalf;
    if (p == 0.0)
        return Power::Zero;
    return Power::Other;
}

// Runs apply(f) with f(x) = x ^ p by the in-place column of the table;
// nothing for p = 1.
template <class Apply>
void WithPowerOf(double p, Apply apply)
{
    switch (Classify(p)) {
    case Power::One:
        return;
    case Power::Two:
        return apply([](double x) { return x * x; });
    case Power::Half:
        return apply([](double x) { return CheckedSqrt(x); });
    case Power::MinusOne:
        return apply([](double x) { return 1.0 / x; });
    case Power::MinusTwo:
        return apply([](double x) { return 1.0 / (x * x); });
    case Power::MinusHalf:
        return apply([](double x) { return 1.0 / CheckedSqrt(x); });
    case Power::Zero:
        return apply([](double) { return 1.0; });
    case Power::Other:
        return apply([p](double x) { return CheckedPow(x, p); });
    }
}

// Runs apply(f) with f(x, y) = y * x ^ p by the multiplying column of the
// table (negative powers divide); nothing for p = 0.
template <class Apply>
void WithMultiplyBy(double p, Apply apply)
{
    switch (Classify(p)) {
    case Power::Zero:
        return;
    case Power::One:
        return apply([](double x, double y) { return y * x; });
    case Power::Two:
        return apply([](double x, double y) { return (x * x) * y; });
    case Power::Half:
        return apply([](double x, double y) { return CheckedSqrt(x) * y; });
    case Power::MinusOne:
        return apply([](double x, double y) { return y / x; });
    case Power::MinusTwo:
        return apply([](double x, double y) { return y / (x * x); });
    case Power::MinusHalf:
        return apply([](double x, double y) { return y / CheckedSqrt(x); });
    case Power::Other:
        return apply([p](double x, double y) { return CheckedPow(x, p) * y; });
    }
}

// The scale factor w ^ p of the matrix kernels (p = 0 and the general
// powers both through the power function).
double ScaleFactor(Power kind, double p, double w)
{
    switch (kind) {
    case Power::One:
        return w;
    case Power::Two:
        return w * w;
    case Power::Half:
        return CheckedSqrt(w);
    case Power::MinusOne:
        return 1.0 / w;
    case Power::MinusTwo:
        return 1.0 / (w * w);
    case Power::MinusHalf:
        return 1.0 / CheckedSqrt(w);
    case Power::Zero:
    case Power::Other:
        break;
    }
    return CheckedPow(w, p);
}

// x := c x over a run with a positive increment. A zero factor multiplies
// element by element, because the BLAS routine would write 0 over NaN and
// infinite elements and so disagree with the inline loops.
void ScaleRun(int n, double c, double* x, int inc)
{
    if (n <= 0)
        return;
    if (c == 0.0) {
        for (int k = 0; k < n; ++k, x += inc)
            *x *= c;
        return;
    }
    dscal_(&n, &c, x, &inc);
}

// Rows scaled by w ^ p with the weight of row i from weightOf(i); for
// p = 1 matrices of up to `inlineCols` columns are scaled by an inline
// loop instead of one BLAS call per row.
template <class Weight>
void ScaleRows(int rows, int cols, double p, double* M, int ldm, int inlineCols, Weight weightOf)
{
    const Power kind = Classify(p);
    if (kind == Power::One && cols <= inlineCols) {
        for (long i = 0; i < rows; ++i) {
            const double c = weightOf(i);
            for (long j = 0; j < cols; ++j)
                M[i + j * ldm] *= c;
        }
        return;
    }
    for (long i = 0; i < rows; ++i)
        ScaleRun(cols, ScaleFactor(kind, p, weightOf(i)), M + i, ldm);
}

constexpr int kInlineRowCols = 32;
constexpr int kInlineListedRowCols = 30;

} // namespace

void VecPowInPlace(int n, double p, double* x, int incx)
{
    WithPowerOf(p, [=](auto f) {
        double* at = x;
        for (int k = 0; k < n; ++k, at += incx)
            *at = f(*at);
    });
}

void VecPowIndexed(int n, double p, double* x, int incx, const int* list, int liststride, int start)
{
    WithPowerOf(p, [=](auto f) {
        ForEachIndexed(n, {incx, list, liststride}, start, [x, f](long e) { x[e] = f(x[e]); });
    });
}

void VecMulPow(int n, double p, const double* x, int incx, double* y, int incy)
{
    WithMultiplyBy(p, [=](auto f) {
        const double* from = x;
        double* to = y;
        for (int k = 0; k < n; ++k, from += incx, to += incy)
            *to = f(*from, *to);
    });
}

void VecMulPowIndexed(int n, double p, const double* x, const int* list, double* y, int incy, int start)
{
    if (!list) {
        VecMulPow(n, p, x + start, 1, y, incy);
        return;
    }
    WithMultiplyBy(p, [=](auto f) {
        double* to = y;
        for (long k = 0; k < n; ++k, to += incy)
            *to = f(x[list[start + k]], *to);
    });
}

void VecMulPowIndexed2(int n, double p, const double* x, int incx, const int* xlist, int xliststride, double* y,
                       int incy, const int* ylist, int yliststride, int start)
{
    WithMultiplyBy(p, [=](auto f) {
        ForEachIndexedPair(n, {incx, xlist, xliststride}, {incy, ylist, yliststride}, start,
                           [x, y, f](long from, long to) { y[to] = f(x[from], y[to]); });
    });
}

void MatScaleColumnsPow(int rows, int cols, double p, const double* w, int incw, double* M, int ldm)
{
    const Power kind = Classify(p);
    for (long j = 0; j < cols; ++j)
        ScaleRun(rows, ScaleFactor(kind, p, w[j * incw]), M + j * ldm, 1);
}

void MatScaleRowsPow(int rows, int cols, double p, const double* w, int incw, double* M, int ldm)
{
    ScaleRows(rows, cols, p, M, ldm, kInlineRowCols, [w, incw](long i) { return w[i * incw]; });
}

void MatScaleRowsPowIndexed(int rows, int cols, double p, const double* w, const int* wlist, double* M, int ldm)
{
    if (!wlist) {
        MatScaleRowsPow(rows, cols, p, w, 1, M, ldm);
        return;
    }
    ScaleRows(rows, cols, p, M, ldm, kInlineListedRowCols, [w, wlist](long i) { return w[wlist[i]]; });
}

void MatMulPow(char trans, int rows, int cols, double p, const double* X, int ldx, double* Y, int ldy)
{
    if (rows <= 0 || cols <= 0)
        return;
    const bool transposed = trans == 'T' || trans == 't';
    const long count = static_cast<long>(rows) * cols;
    if (!transposed && rows == ldx && rows == ldy && count <= INT_MAX) {
        VecMulPow(static_cast<int>(count), p, X, 1, Y, 1);
        return;
    }
    for (long j = 0; j < cols; ++j) {
        const double* x = transposed ? X + j : X + j * ldx;
        VecMulPow(rows, p, x, transposed ? ldx : 1, Y + j * ldy, 1);
    }
}

void VecGatherPow(int n, double p, const double* x, const int* list, double* dest, int incdest, int start)
{
    if (n <= 0)
        return;
    if (list) {
        if (incdest == 1) {
            Dgthr(n, x, dest, list + start);
        } else {
            for (long k = 0; k < n; ++k)
                dest[k * incdest] = x[list[start + k]];
        }
    } else if (incdest > 0) {
        const int one = 1;
        dcopy_(&n, x + start, &one, dest, &incdest);
    } else {
        for (long k = 0; k < n; ++k)
            dest[k * incdest] = x[start + k];
    }
    VecPowInPlace(n, p, dest, incdest);
}
