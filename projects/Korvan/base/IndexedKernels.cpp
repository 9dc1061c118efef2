#include "IndexedKernels.h"

#include "BlasLapack.h"
#include "IndexedAddressing.h"
#include "SparseBlas.h"


void VecIndexedCopy(int n, const double* x, int incx, const int* xlist, int xliststride, double* y, int incy,
                    const int* ylist, int yliststride, int start)
{
    if (n <= 0)
        return;
    if (!xlist && !ylist && incx > 0 && incy > 0) {
        dcopy_(&n, x + static_cast<long>(incx) * start, &incx, y + static_cast<long>(incy) * start, &incy);
        return;
    }
    if (!xlist && ylist && incx == 1 && incy == 1 && yliststride == 1) {
        Dsctr(n, x + start, ylist + start, y);
        return;
    }
    if (xlist && !ylist && incx == 1 && xliststride == 1 && incy == 1) {
        Dgthr(n, x, y + start, xlist + start);
        return;
    }
    ForEachIndexedPair(n, {incx, xlist, xliststride}, {incy, ylist, yliststride}, start,
                [x, y](long from, long to) { y[to] = x[from]; });
}

void VecAxpyIndexed(int n, double alpha, const double* x, int incx, const int* xlist, int xliststride, double* y,
                    int incy, const int* ylist, int yliststride, int start)
{
    if (n <= 0)
        return;
    if (!xlist && !ylist && incx > 0 && incy > 0) {
        daxpy_(&n, &alpha, x + static_cast<long>(incx) * start, &incx, y + static_cast<long>(incy) * start, &incy);
        return;
    }
    if (!xlist && ylist && incx == 1 && incy == 1 && yliststride == 1) {
        Daxpyi(n, alpha, x + start, ylist + start, y);
        return;
    }
    ForEachIndexedPair(n, {incx, xlist, xliststride}, {incy, ylist, yliststride}, start,
                [alpha, x, y](long from, long to) { y[to] += alpha * x[from]; });
}

void VecAxpyGather(int n, double alpha, const double* x, const int* list, double* y)
{
    if (alpha == 0.0)
        return;
    for (int k = 0; k < n; ++k)
        y[k] += alpha * x[list[k]];
}

void VecAddScalarIndexed(int n, double alpha, double* x, int incx, const int* list, int liststride, int start)
{
    if (alpha == 0.0)
        return;
    ForEachIndexed(n, {incx, list, liststride}, start, [alpha, x](long at) { x[at] += alpha; });
}

void VecScaleIndexed(int n, double alpha, double* x, int incx, const int* list, int liststride, int start)
{
    if (alpha == 1.0)
        return;
    if (alpha == 0.0) {
        VecFillIndexed(n, 0.0, x, incx, list, liststride, start);
        return;
    }
    ForEachIndexed(n, {incx, list, liststride}, start, [alpha, x](long at) { x[at] *= alpha; });
}

void VecFillIndexed(int n, double value, double* x, int incx, const int* list, int liststride, int start)
{
    ForEachIndexed(n, {incx, list, liststride}, start, [value, x](long at) { x[at] = value; });
}

void VecMulGather(int n, const double* x, const int* xlist, const double* y, const int* ylist, double* out,
                  int incout, int start)
{
    const IndexedSide xs{1, xlist, 1};
    const IndexedSide ys{1, ylist, 1};
    for (long k = 0; k < n; ++k) {
        const long at = start + k;
        const double value = x[xs.Offset(at)];
        out[k * incout] = y ? value * y[ys.Offset(at)] : value;
    }
}
