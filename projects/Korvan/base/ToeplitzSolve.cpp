#include "ToeplitzSolve.h"

#include <algorithm>
#include <cmath>

#include "TempStackAllocator.h"
#include "VectorKernels.h"

namespace {

// The Schur recursion over the generators u (whose leading element at
// step i is the pivot d_i and whose elements i .. end are d_i times column
// i of L) and v. `step` (i, column u, pivot d, last row end) is called
// after each accepted pivot.
template <class Step>
int SchurFactor(int n, const DblVector& r, double tolerance, double* pivots, Step step)
{
    if (n <= 0)
        return 0;
    const int given = std::min(n, r.HasValues() ? r.Length() : 0);
    int width = given;
    while (width > 0 && r[width - 1] == 0.0)
        --width;
    ScratchDoubles generators(2LL * n);
    if (!generators)
        return -1;
    double* u = generators.Data();
    double* v = u + n;
    VecFill(2 * n, 0.0, u, 1);
    for (int k = 0; k < width; ++k)
        u[k] = v[k] = r[k];
    v[0] = 0.0;
    double previous = given > 0 ? r[0] : 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = u[i];
        if (!(d > 0.0) || !(d >= previous * tolerance))
            return i + 1;
        if (pivots)
            pivots[i] = d;
        const int end = std::min(i + std::max(width, 1) - 1, n - 1);
        step(i, u, d, end);
        if (i == n - 1)
            break;
        // Shift u down one place, then the hyperbolic rotation that zeroes
        // v at row i + 1.
        const int last = std::min(end + 1, n - 1);
        for (int k = last; k > i; --k)
            u[k] = u[k - 1];
        const double rho = v[i + 1] / u[i + 1];
        for (int k = i + 1; k <= last; ++k) {
            const double uk = u[k];
            u[k] = uk - rho * v[k];
            v[k] -= rho * uk;
        }
        previous = d;
    }
    return 0;
}

// Forward substitution with C over n rows of `columns` columns, row i at
// data + i x rowStride, columns columnStride apart.
int SolveRows(int n, int columns, double* data, long rowStride, long columnStride, DblVector& pivots,
              const DblVector& r, double tolerance)
{
    if (pivots.Length() != n || !pivots.HasValues())
        pivots = DblVector(n);
    if (!pivots.HasValues() && n > 0)
        return -1;
    auto row = [&](int i, int c) -> double& { return data[i * rowStride + c * columnStride]; };
    return SchurFactor(n, r, tolerance, nullptr, [&](int i, const double* u, double d, int end) {
        pivots[i] = d;
        for (int k = i + 1; k <= end; ++k) {
            const double multiplier = u[k] / d;
            if (multiplier != 0.0) {
                for (int c = 0; c < columns; ++c)
                    row(k, c) -= multiplier * row(i, c);
            }
        }
        const double scale = 1.0 / std::sqrt(d);
        for (int c = 0; c < columns; ++c)
            row(i, c) *= scale;
    });
}

} // namespace

int ToeplitzSolve(DblMatrix& data, DblVector& pivots, const DblVector& r, double tolerance)
{
    if (!data.Readable())
        return 0;
    return SolveRows(data.Rows(), data.Cols(), data.Data(), 1, data.LeadingDim(), pivots, r, tolerance);
}

int ToeplitzSolve(DblVector& data, DblVector& pivots, const DblVector& r, double tolerance)
{
    if (!data.Readable())
        return 0;
    return SolveRows(data.Length(), 1, data.Data(), data.Stride(), 0, pivots, r, tolerance);
}

int ToeplitzCholesky(DblVector& x, const DblVector& r)
{
    const int n = x.Length();
    if (n == 0 || !x.HasValues())
        return 0;
    if (!r.HasValues() || r.Length() == 0 || !(r[0] > 0.0))
        return 1;
    ScratchDoubles product(n);
    if (!product)
        return -1;
    double* y = product.Data();
    VecFill(n, 0.0, y, 1);
    const int status = SchurFactor(n, r, 0.0, nullptr, [&](int i, const double* u, double d, int end) {
        const double xi = x[i] / std::sqrt(d);
        for (int k = i; k <= end; ++k)
            y[k] += u[k] * xi;
    });
    if (status == 0)
        VecCopy(n, y, 1, x.Data(), x.Stride());
    return status;
}
