#include "SandwichCovariance.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "CholeskySolves.h"
#include "CrossProducts.h"
#include "ErrorState.h"
#include "GroupMatrix.h"
#include "HacKernel.h"
#include "LongRunCovariance.h"
#include "PackedKernels.h"
#include "PackedProducts.h"
#include "PackedSymFactor.h"
#include "Prewhitening.h"

namespace {

constexpr double kWaldTolerance = 1e-12;

// Cluster numbers 0 .. G - 1 of every row; NA values share one cluster.
std::vector<int> ClusterNumbers(const DblVector& values, int n, int& count)
{
    std::map<double, int> seen;
    int naCluster = -1;
    std::vector<int> numbers(static_cast<size_t>(n));
    count = 0;
    for (int i = 0; i < n; ++i) {
        const double value = values[i];
        if (!std::isfinite(value)) {
            if (naCluster < 0)
                naCluster = count++;
            numbers[i] = naCluster;
            continue;
        }
        auto [it, added] = seen.emplace(value, count);
        if (added)
            ++count;
        numbers[i] = it->second;
    }
    return numbers;
}

// M (order k) := factor * sum over clusters of u_g u_g', u_g the sum of the
// scores of the cluster's rows.
PackedSym ClusterMiddle(const DblMatrix& x, const DblVector& e, const std::vector<int>& numbers, int count,
                        double factor)
{
    const int n = x.Rows();
    const int k = x.Cols();
    PackedSym m(k);
    if (!m.HasValues())
        return m;
    m.Fill(0.0);
    if (count == 0 || k == 0)
        return m;
    DblMatrix u(count, k);
    if (!u.HasValues())
        return m;
    for (int j = 0; j < k; ++j)
        for (int g = 0; g < count; ++g)
            u(g, j) = 0.0;
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < n; ++i)
            u(numbers[i], j) += x(i, j) * e[i];
    for (int b = 0; b < k; ++b)
        for (int a = b; a < k; ++a) {
            double sum = 0;
            for (int g = 0; g < count; ++g)
                sum += u(g, a) * u(g, b);
            m(a, b) = factor * sum;
        }
    return m;
}

double Cr1Factor(int clusters, int n, int k)
{
    if (clusters <= 1 || n <= k)
        return kNaValue;
    return static_cast<double>(clusters) / (clusters - 1) * (n - 1.0) / (n - k);
}

// The kernel sum of the residuals of the whitening regression of the
// scores, re-coloured.
PackedSym WhitenedScoreCovariance(const DblMatrix& x, const DblVector& e, const IntVector* positions,
                                  HacOptions& options, PrewhitenOptions& prewhiten)
{
    const int n = x.Rows();
    const int k = x.Cols();
    PackedSym m(k);
    DblMatrix scores(n, k);
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < n; ++i)
            scores(i, j) = x(i, j) * e[i];
    const int flags = prewhiten.WhiteningFlags();
    const int c = (flags & 1) ? 1 : 0;
    const int lags = WhiteningLags(prewhiten, scores, positions);
    if (ErrorCode() != 0)
        return m;
    if (lags < 0 || n < c + lags * k) {
        SetError(29);
        return m;
    }
    prewhiten.obsCount = n;
    prewhiten.lagsUsed = lags;
    WhiteningFit fit;
    if (!WhiteningRegression(fit, lags, scores, positions, flags))
        return m;
    const int kept = fit.residuals.Rows();
    prewhiten.obsAfterWhitening = kept;
    GroupMatrix residuals(fit.residuals);
    HacKernel kernel = HacKernel::FromOptions(options);
    DblVector weights(1);
    weights[0] = 1.0;
    if (kernel.kernelKind != HacOptions::kNone) {
        kernel.ComputeBandwidth(residuals, nullptr, nullptr, nullptr, &fit.positions);
        if (ErrorCode() != 0)
            return m;
        const int span = kept == 0 ? 0 : fit.positions[kept - 1] - fit.positions[0] + 1;
        weights = kernel.Weights(span);
    }
    PackedSym whitened(k);
    LongRunCovariance(whitened, residuals, nullptr, weights, nullptr, 0, &fit.positions, nullptr, nullptr, 1.0, 0.0);
    if (ErrorCode() != 0)
        return m;
    options.bandwidthUsed = kernel.bandwidth;
    options.nwLagUsed = kernel.nwLagUsed;
    options.offsetUsed = kernel.offsetUsed;
    return Recolour(whitened, fit.coefficients, lags, flags);
}

} // namespace

DblVector LeverageValues(const PackedSym& v, const DblMatrix& x, const DblVector* weights)
{
    const int n = x.Rows();
    const int k = x.Cols();
    DblVector h(n);
    DblVector row(k);
    if (!h.HasValues() && n > 0)
        return h;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < k; ++j)
            row[j] = x(i, j);
        double value = PackedQuadForm(k, v.Data(), row.Data(), 1);
        if (weights)
            value *= (*weights)[i];
        h[i] = value;
    }
    return h;
}

void ScaleResidualsByLeverage(DblVector& e, const DblVector& h, int type, int k, double p1, double p2, double p3)
{
    const int n = e.Length();
    if (type < kLevHc2 || type > kLevHc5 || n == 0)
        return;
    const double r = k > 0 ? static_cast<double>(n) / k : kNaValue;
    double hMax = h[0];
    for (int i = 1; i < n; ++i)
        hMax = std::max(hMax, h[i]);
    for (int i = 0; i < n; ++i) {
        const double oneMinus = 1.0 - h[i];
        const double rh = r * h[i];
        double exponent = 0;
        switch (type) {
        case kLevHc2: exponent = 0.5; break;
        case kLevHc3: exponent = 1.0; break;
        case kLevHc4: exponent = std::min(4.0, rh) / 2.0; break;
        case kLevHc4m: exponent = (std::min(p2, rh) + std::min(p1, rh)) / 2.0; break;
        case kLevHc5: exponent = std::min(rh, std::max(4.0, p3 * hMax * r)) / 4.0; break;
        default: break;
        }
        e[i] = e[i] / std::pow(oneMinus, exponent);
    }
}

PackedSym ScoreOuterSum(const DblMatrix& x, const DblVector& e)
{
    PackedSym m(x.Cols());
    GroupMatrix g(x);
    GroupInner(m, g, nullptr, &e, nullptr, 2.0, 0, 1.0, 0.0, nullptr);
    return m;
}

PackedSym SandwichOf(const PackedSym& v, const PackedSym& m)
{
    PackedSym result(v.Order());
    // PackedSymProduct forms B A B: the middle is A, V is B.
    PackedSymProduct(result, m, v, 1.0, 0.0);
    return result;
}

PackedSym LongRunScoreCovariance(const DblMatrix& x, const DblVector& e, const IntVector* positions,
                                 HacOptions& options, bool lagZeroOnly, PrewhitenOptions* prewhiten)
{
    const int k = x.Cols();
    PackedSym m(k);
    GroupMatrix g(x);
    if (lagZeroOnly) {
        GroupInner(m, g, nullptr, &e, nullptr, 2.0, 0, 1.0, 0.0, nullptr);
        return m;
    }
    if (ErrorCode() != 0)
        return m;
    if (prewhiten && prewhiten->IsOn())
        return WhitenedScoreCovariance(x, e, positions, options, *prewhiten);
    HacKernel kernel = HacKernel::FromOptions(options);
    kernel.ComputeBandwidth(g, nullptr, &e, nullptr, positions);
    if (ErrorCode() != 0)
        return m;
    const int n = x.Rows();
    const int span = n == 0 ? 0 : (positions ? (*positions)[n - 1] - (*positions)[0] + 1 : n);
    const DblVector weights = kernel.Weights(span);
    LongRunCovariance(m, g, nullptr, weights, nullptr, 0, positions, &e, nullptr, 1.0, 0.0);
    options.bandwidthUsed = kernel.bandwidth;
    options.nwLagUsed = kernel.nwLagUsed;
    options.offsetUsed = kernel.offsetUsed;
    return m;
}

PackedSym ClusterSandwich(const PackedSym& v0, const DblMatrix& x, const DblVector& e,
                          const std::vector<DblVector>& clusters, bool cr1, std::vector<int>& counts)
{
    const int n = x.Rows();
    const int k = x.Cols();
    counts.assign(clusters.size(), 0);
    PackedSym middle(k);
    if (clusters.empty() || clusters.size() > 2) {
        SetError(500);
        return middle;
    }
    std::vector<std::vector<int>> numbers;
    for (size_t s = 0; s < clusters.size(); ++s) {
        numbers.push_back(ClusterNumbers(clusters[s], n, counts[s]));
        const double factor = cr1 ? Cr1Factor(counts[s], n, k) : 1.0;
        PackedSym m = ClusterMiddle(x, e, numbers[s], counts[s], factor);
        if (s == 0)
            middle.CopyValues(m);
        else
            middle.Add(m);
    }
    if (clusters.size() == 2) {
        // The intersection clusters: one per distinct pair of values.
        std::map<std::pair<int, int>, int> pairs;
        std::vector<int> both(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            auto [it, added] = pairs.emplace(std::make_pair(numbers[0][i], numbers[1][i]),
                                             static_cast<int>(pairs.size()));
            both[i] = it->second;
        }
        const int count = static_cast<int>(pairs.size());
        const double factor = cr1 ? Cr1Factor(count, n, k) : 1.0;
        PackedSym m12 = ClusterMiddle(x, e, both, count, factor);
        m12.Scale(-1.0);
        middle.Add(m12);
    }
    return SandwichOf(v0, middle);
}

double WaldFStatistic(const DblVector& b, const PackedSym& v, const std::vector<int>& excluded, int* tested)
{
    const int k = v.Order();
    std::vector<int> kept;
    for (int i = 0; i < k; ++i)
        if (std::find(excluded.begin(), excluded.end(), i) == excluded.end())
            kept.push_back(i);
    const int m = static_cast<int>(kept.size());
    if (tested)
        *tested = m;
    if (m == 0)
        return kNaValue;
    IntVector positions(m);
    DblVector bt(m);
    DblVector solved(m);
    for (int i = 0; i < m; ++i) {
        positions[i] = kept[i];
        bt[i] = b[kept[i]];
        solved[i] = bt[i];
    }
    PackedSym block = PackedSym::SubMatrix(v, positions);
    if (ErrorCode() != 0 || CholeskyTol(block, 0, false, kWaldTolerance, nullptr) != 0)
        return kNaValue;
    SolveCholesky(solved, block);
    double w = 0;
    for (int i = 0; i < m; ++i)
        w += bt[i] * solved[i];
    return w / m;
}
