#include "KernelCrossProducts.h"

#include <algorithm>
#include <vector>

#include "ErrorState.h"

namespace {

constexpr int kInternalError = 500;

struct ModeRule {
    double lagZero;
    bool xThenY;
    bool yThenX;
};

constexpr ModeRule kModes[] = {
    {0.5, true, true}, {1.0, false, true}, {0.0, false, true}, {1.0, true, false}, {0.0, true, false},
};

// Logical row t of a column set, gathered with its row weight into out.
void GatherRow(const GroupMatrix& g, const IntVector* rows, const DblVector* w, const IntVector* wRows, int t,
               double* out)
{
    const int row = rows ? (*rows)[t] : t;
    const double weight = w ? (*w)[wRows ? (*wRows)[t] : t] : 1.0;
    for (int j = 0; j < g.Cols(); ++j)
        out[j] = weight * g(row, j);
}

// R += alpha sum_t first(t) z(t)', z(t) = sum_j k'[j] second(t + j), as
// R(i, l) += ... with first of R's rows (transposeR false) or of R's
// columns (true). first and second are n x kf and n x ks, row-major.
void AddDirection(DblMatrix& r, const std::vector<double>& first, int kf, const std::vector<double>& second, int ks,
                  int n, const std::vector<double>& weights, int lags, const IntVector* sample, double alpha,
                  bool transposeR)
{
    std::vector<double> z(static_cast<size_t>(ks));
    for (int t = 0; t < n; ++t) {
        std::fill(z.begin(), z.end(), 0.0);
        bool any = false;
        for (int u = t; u < n; ++u) {
            const int lag = sample ? (*sample)[u] - (*sample)[t] : u - t;
            if (lag >= lags)
                break;
            const double kw = weights[static_cast<size_t>(lag)];
            if (kw == 0.0)
                continue;
            any = true;
            const double* row = &second[static_cast<size_t>(u) * ks];
            for (int l = 0; l < ks; ++l)
                z[static_cast<size_t>(l)] += kw * row[l];
        }
        if (!any)
            continue;
        const double* f = &first[static_cast<size_t>(t) * kf];
        for (int a = 0; a < kf; ++a) {
            const double fa = alpha * f[a];
            if (fa == 0.0)
                continue;
            for (int b = 0; b < ks; ++b) {
                double& out = transposeR ? r(b, a) : r(a, b);
                out += fa * z[static_cast<size_t>(b)];
            }
        }
    }
}

} // namespace

int KernelLength(const DblVector& k)
{
    int length = k.Length();
    while (length > 0 && k[length - 1] == 0.0)
        --length;
    return length;
}

bool WithoutGaps(const IntVector* list)
{
    return !list || list->Length() == 0 || (*list)[list->Length() - 1] - (*list)[0] + 1 == list->Length();
}

void GroupKernelCross(DblMatrix& r, const GroupMatrix& x, const IntVector* xRows, const GroupMatrix& y,
                      const IntVector* yRows, const DblVector& k, int mode, const IntVector* sample,
                      const DblVector* w1, const IntVector* w1Rows, const DblVector* w2, const IntVector* w2Rows,
                      double alpha, double beta)
{
    const int kx = x.Cols(), ky = y.Cols();
    if (kx == 0 || ky == 0)
        return;
    if (mode < 0 || mode > 4 || r.Rows() != kx || r.Cols() != ky) {
        SetError(kInternalError);
        return;
    }
    if (!r.HasValues())
        return;
    if (beta != 1.0)
        for (int j = 0; j < ky; ++j)
            for (int i = 0; i < kx; ++i)
                r(i, j) = beta == 0.0 ? 0.0 : beta * r(i, j);
    const int lags = KernelLength(k);
    const ModeRule rule = kModes[mode];
    if (lags == 0 || (lags == 1 && rule.lagZero == 0.0))
        return;
    const int n = std::min(xRows ? xRows->Length() : x.Rows(), yRows ? yRows->Length() : y.Rows());
    if (n <= 0)
        return;
    if (WithoutGaps(sample))
        sample = nullptr;
    std::vector<double> gx(static_cast<size_t>(n) * kx), gy(static_cast<size_t>(n) * ky);
    for (int t = 0; t < n; ++t) {
        GatherRow(x, xRows, w1, w1Rows, t, &gx[static_cast<size_t>(t) * kx]);
        GatherRow(y, yRows, w2, w2Rows, t, &gy[static_cast<size_t>(t) * ky]);
    }
    std::vector<double> weights(static_cast<size_t>(lags));
    for (int j = 0; j < lags; ++j)
        weights[static_cast<size_t>(j)] = j == 0 ? rule.lagZero * k[0] : k[j];
    if (rule.xThenY)
        AddDirection(r, gx, kx, gy, ky, n, weights, lags, sample, alpha, false);
    if (rule.yThenX)
        AddDirection(r, gy, ky, gx, kx, n, weights, lags, sample, alpha, true);
}
