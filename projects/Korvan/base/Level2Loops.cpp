#include "Level2Loops.h"

#include "BlasLapack.h"
#include "VectorKernels.h"

namespace {

// y := beta y, beta 0 filling zeros without reading.
void ScaleResult(int n, double beta, double* y, int incy)
{
    if (beta == 0.0)
        VecFill(n, 0.0, y, incy);
    else if (beta != 1.0)
        for (int i = 0; i < n; ++i)
            y[static_cast<long>(i) * incy] *= beta;
}

} // namespace

void Gemv(bool blas, char trans, int m, int n, double alpha, const double* a, int lda, const double* x, int incx,
          double beta, double* y, int incy)
{
    if (blas) {
        DenseGemv(trans, m, n, alpha, a, lda, x, incx, beta, y, incy);
        return;
    }
    const bool transposed = trans == 'T' || trans == 't';
    ScaleResult(transposed ? n : m, beta, y, incy);
    if (m <= 0 || n <= 0 || alpha == 0.0)
        return;
    for (int j = 0; j < n; ++j) {
        const double* column = a + static_cast<long>(j) * lda;
        if (transposed) {
            double s = 0.0;
            for (int i = 0; i < m; ++i)
                s += column[i] * x[static_cast<long>(i) * incx];
            y[static_cast<long>(j) * incy] += alpha * s;
        } else {
            const double t = alpha * x[static_cast<long>(j) * incx];
            for (int i = 0; i < m; ++i)
                y[static_cast<long>(i) * incy] += t * column[i];
        }
    }
}

void PackedSymv(bool blas, int n, double alpha, const double* ap, const double* x, int incx, double beta, double* y,
                int incy)
{
    if (n <= 0)
        return;
    ScaleResult(n, beta, y, incy);
    if (alpha == 0.0)
        return;
    if (blas) {
        const double one = 1.0;
        dspmv_("L", &n, &alpha, ap, x, &incx, &one, y, &incy, 1);
        return;
    }
    const double* column = ap;
    for (int j = 0; j < n; ++j) {
        const double xj = x[static_cast<long>(j) * incx];
        double s = column[0] * xj;
        for (int i = j + 1; i < n; ++i) {
            const double aij = column[i - j];
            s += aij * x[static_cast<long>(i) * incx];
            y[static_cast<long>(i) * incy] += alpha * aij * xj;
        }
        y[static_cast<long>(j) * incy] += alpha * s;
        column += n - j;
    }
}
