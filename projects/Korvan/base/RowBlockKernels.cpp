#include "RowBlockKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BlasLapack.h"

namespace {

using Index = long;

// Position k of a list, or k itself.
Index At(const int* list, int stride, Index k) { return list ? list[k * stride] : k; }

// The rows of column j addressed by (list, first): row i is list[first + i]
// or first + i.
template <class Op>
void EachRow(int rows, double* column, const int* list, int listStride, int first, Op op)
{
    if (list) {
        const int* at = list + static_cast<Index>(first) * listStride;
        for (Index i = 0; i < rows; ++i)
            op(column[at[i * listStride]], i);
    } else {
        double* at = column + first;
        for (Index i = 0; i < rows; ++i)
            op(at[i], i);
    }
}

} // namespace

double VecDot(int n, const double* x, int incx, const double* y, int incy)
{
    if (n <= 0)
        return 0.0;
    if (incx > 0 && incy > 0)
        return ddot_(&n, x, &incx, y, &incy);
    return ListedDot(n, x, incx, nullptr, 1, y, incy, nullptr, 1);
}

double ListedDot(int n, const double* x, int incx, const int* xList, int xListStride, const double* y, int incy,
                 const int* yList, int yListStride)
{
    double sum = 0.0;
    for (Index k = 0; k < n; ++k)
        sum += x[At(xList, xListStride, k) * incx] * y[At(yList, yListStride, k) * incy];
    return sum;
}

void ScatterBlockAdd(int rows, int cols, const double* block, int ld, double beta, double* const* columns,
                     const int* list, int listStride, int first)
{
    for (Index j = 0; j < cols; ++j) {
        if (!columns[j])
            continue;
        const double* in = block + j * ld;
        if (beta == 0.0)
            EachRow(rows, columns[j], list, listStride, first, [in](double& y, Index i) { y = in[i]; });
        else
            EachRow(rows, columns[j], list, listStride, first,
                    [in, beta](double& y, Index i) { y = beta * y + in[i]; });
    }
}

void FillColumns(int rows, int cols, double value, double* const* columns, const int* list, int listStride,
                 int first)
{
    for (Index j = 0; j < cols; ++j) {
        if (columns[j])
            EachRow(rows, columns[j], list, listStride, first, [value](double& y, Index) { y = value; });
    }
}

void ScaleColumnsAt(int rows, int cols, double x, double* const* columns, const int* list, int listStride, int first)
{
    if (x == 1.0)
        return;
    if (x == 0.0) {
        FillColumns(rows, cols, 0.0, columns, list, listStride, first);
        return;
    }
    for (Index j = 0; j < cols; ++j) {
        if (columns[j])
            EachRow(rows, columns[j], list, listStride, first, [x](double& y, Index) { y *= x; });
    }
}
