#include "LagFilters.h"

#include <algorithm>

namespace {

using Index = long;

constexpr int kPolyBlock = 400;

void StoreRow(int n, double* out, Index t, int ldo, const double* work, double alpha, double beta)
{
    for (Index i = 0; i < n; ++i) {
        double& o = out[t + i * ldo];
        o = beta == 0.0 ? alpha * work[i] : beta * o + alpha * work[i];
    }
}

} // namespace

void MatLagFilter(int T, int n, int L, double* out, int ldo, const double* in, int ldi, const double* B, int ldb,
                  int flags, const int* obs, int s, double* work, double fill, double alpha, double beta)
{
    const double sign = (flags & kLagSubtract) ? -1.0 : 1.0;
    const bool own = (flags & kLagOwnValue) != 0;
    const bool constant = (flags & kLagConstant) != 0;
    const bool trend = (flags & kLagTrend) != 0;

    if (L < 1 && !trend) {
        for (Index i = 0; i < n; ++i) {
            const double c = constant ? sign * B[i * ldb] : 0.0;
            for (Index t = 0; t < T; ++t) {
                double& o = out[t + i * ldo];
                double add = c;
                if (own)
                    add += in[t + i * ldi];
                if (!constant && !own)
                    o = beta == 0.0 ? 0.0 : beta * o;
                else
                    o = beta == 0.0 ? alpha * add : beta * o + alpha * add;
            }
        }
        return;
    }

    const int lmax = L - 1 + (own ? 1 : 0);
    const bool gapTest = obs && lmax >= 1;
    const int lagStart = (constant ? 1 : 0) + (trend ? 1 : 0);
    for (Index t = static_cast<Index>(T) - 1; t >= 0; --t) {
        if (gapTest && obs[t * s] - obs[(t - lmax) * s] != lmax) {
            for (Index i = 0; i < n; ++i) {
                double& o = out[t + i * ldo];
                o = beta == 0.0 ? fill : beta * o + fill;
            }
            continue;
        }
        const double obsNumber = obs ? static_cast<double>(obs[t * s]) : static_cast<double>(s) + t;
        const Index from = own ? t - 1 : t;
        for (Index i = 0; i < n; ++i) {
            const double* b = B + i * ldb;
            double acc = 0.0;
            if (constant)
                acc += b[0];
            if (trend)
                acc += b[constant ? 1 : 0] * obsNumber;
            const double* coef = b + lagStart;
            for (Index j = 0; j < L; ++j)
                for (Index k = 0; k < n; ++k)
                    acc += in[(from - j) + k * ldi] * coef[j * n + k];
            work[i] = acc * sign + (own ? in[t + i * ldi] : 0.0);
        }
        StoreRow(n, out, t, ldo, work, alpha, beta);
    }
}

void VecLagPolyIndexed(int n, int k, const double* x, const int* obs, const double* w, double* y, double alpha,
                       double beta)
{
    for (Index j0 = 0; j0 < n; j0 += kPolyBlock) {
        const Index j1 = std::min<Index>(n, j0 + kPolyBlock);
        for (Index i = 0; i < k; ++i) {
            const double c = alpha * w[i];
            if (i == 0) {
                for (Index j = j0; j < j1; ++j) {
                    if (c == 0.0)
                        y[j] = beta == 0.0 ? 0.0 : beta * y[j];
                    else if (beta == 0.0)
                        y[j] = c * x[obs[j]];
                    else if (beta == 1.0)
                        y[j] = c * x[obs[j]] + y[j];
                    else
                        y[j] = c * x[obs[j]] + beta * y[j];
                }
            } else if (c != 0.0) {
                for (Index j = j0; j < j1; ++j)
                    y[j] += c * x[obs[j] - i];
            }
        }
    }
}

void ToeplitzMulVec(int n, double* out, int a, const double* x, int k, const double* w, double alpha,
                    const int* obs, bool twoSided)
{
    for (Index i = 0; i < n; ++i) {
        if (k <= 0) {
            out[i] = 0.0;
            continue;
        }
        double acc = alpha * w[0] * x[i];
        const Index forward = std::min<Index>(k, a - i);
        const Index backward = std::min<Index>(k, i + 1);
        for (Index j = 1; j < forward; ++j) {
            const Index d = obs ? obs[i + j] - obs[i] : j;
            if (d >= k)
                break;
            acc += x[i + j] * w[d];
        }
        if (twoSided) {
            for (Index j = 1; j < backward; ++j) {
                const Index d = obs ? obs[i] - obs[i - j] : j;
                if (d >= k)
                    break;
                acc += w[d] * x[i - j];
            }
        }
        out[i] = acc;
    }
}

void VecSumBlocks(int m, int n, double* y, int incy, const double* x, int incx, double alpha, double beta)
{
    if (n <= 0)
        return;
    if (beta != 1.0) {
        for (Index r = 0; r < n; ++r)
            y[r * incy] = beta == 0.0 ? 0.0 : beta * y[r * incy];
    }
    for (Index b = 0; b * n < m; ++b) {
        const double* block = x + b * n * incx;
        for (Index r = 0; r < n; ++r) {
            const double v = block[r * incx];
            if (alpha == 1.0)
                y[r * incy] += v;
            else if (alpha == -1.0)
                y[r * incy] -= v;
            else
                y[r * incy] += alpha * v;
        }
    }
}
