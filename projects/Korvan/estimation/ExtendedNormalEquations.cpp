#include "ExtendedNormalEquations.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CrossProducts.h"
#include "ErrorState.h"
#include "IntVector.h"
#include "ThreadedTaskOmp.h"

namespace {

using Extended = long double;

// A part of the sample needs at least this many rows: below it the
// extended-precision sums of one thread are cheaper than a parallel region.
constexpr int kRowsPerPart = 4000;

// Packed index of (i, j), i >= j, in the lower triangle by columns of
// order n.
inline size_t PackedAt(int n, int i, int j)
{
    return static_cast<size_t>(j) * n - static_cast<size_t>(j) * (j + 1) / 2 + i;
}

// The moments are first formed in double precision by the cross-product
// kernel, raw, and centred from themselves: with the constant among the
// columns, S(j, c) = W m_j gives the means and C = S - W m m'. The
// centring cancels digits in proportion to a_j = S(j, j) / C(j, j) (1 +
// mean^2 / variance), and the solution loses digits in proportion to the
// inverse of the smallest pivot ratio of C (1 - R-squared of a regressor on
// those before it). When the product of the largest a_j and that inverse
// stays below 1e3, the double-precision sums lose at most three digits and
// the extended-precision moments are not needed.
constexpr double kDoubleMomentsLimit = 1e3;
// Below this many observations the extended-precision sums cost less than
// the kernel's set-up, and every fit takes them; so does every fit without
// a constant, whose moments are not centred.
constexpr int kDoubleMomentsRows = 20000;

// The raw moments of order cols in double precision through the
// cross-product kernel in one pass, then the centred moments, the weight
// sum and the means from them (constantColumn, 1 and above, the column of
// ones). `amplification` receives the largest a_j. False when the kernel
// could not run, the weights sum to nothing, or a centred diagonal of a
// regressor is not positive.
bool DoubleMoments(const GroupMatrix& data, const SampleSpan& rows, const double* weights, int constantColumn,
                   const std::vector<int>& free, std::vector<Extended>& moments, Extended& weightSum,
                   std::vector<Extended>& means, double& amplification)
{
    const int cols = data.Cols();
    if (rows.count <= 0 || !rows.list)
        return false;
    IntVector list = IntVector::View(const_cast<int*>(rows.list), rows.count);
    DblVector w;
    if (weights)
        w = DblVector::View(const_cast<double*>(weights), data.Rows());
    PackedSym s(cols);
    double total = 0;
    GroupInner(s, data, &list, weights ? &w : nullptr, weights ? &list : nullptr, 1.0, 0, 1.0, 0.0, &total);
    if (ErrorCode() != 0 || !s.HasValues() || !(total > 0))
        return false;
    weightSum = total;
    means.assign(static_cast<size_t>(cols), 0.0L);
    moments.assign(static_cast<size_t>(cols) * (cols + 1) / 2, 0.0L);
    amplification = 1;
    for (int j = 0; j < cols; ++j)
        means[static_cast<size_t>(j)] = static_cast<Extended>(s(j, constantColumn)) / total;
    for (int j = 0; j < cols; ++j)
        for (int i = j; i < cols; ++i)
            moments[PackedAt(cols, i, j)] =
                s(i, j) - weightSum * means[static_cast<size_t>(i)] * means[static_cast<size_t>(j)];
    std::vector<int> checked(free);
    checked.push_back(0);
    for (int j : checked) {
        const Extended centredDiagonal = moments[PackedAt(cols, j, j)];
        if (j == 0 && !(centredDiagonal > 0))
            continue;
        if (!(centredDiagonal > 0))
            return false;
        amplification = std::max(amplification, static_cast<double>(s(j, j) / centredDiagonal));
    }
    return true;
}

// The passes over the rows, one partial sum per part. Each pass reads the
// columns of `data` at the observations of the span; `shift` (length
// cols) is subtracted from each value before it enters the sums.
class MomentPass : public SampleDivideThreadedTask {
public:
    enum Kind { kSums, kCrossProducts, kResidualProducts };

    MomentPass(const GroupMatrix& data, const SampleSpan& span, const double* weights, Kind kind,
               const std::vector<Extended>& shift, const std::vector<Extended>* coefficients)
        : SampleDivideThreadedTask(&span, kRowsPerPart, -1), m_data(data), m_span(span), m_weights(weights),
          m_kind(kind), m_shift(shift), m_coefficients(coefficients)
    {
        const int cols = data.Cols();
        m_width = m_kind == kCrossProducts ? static_cast<size_t>(cols) * (cols + 1) / 2 : static_cast<size_t>(cols) + 1;
        m_partSums.assign(static_cast<size_t>(DividedParts()), std::vector<Extended>(m_width, 0.0L));
    }

    // The parts' sums added in part order.
    std::vector<Extended> Total()
    {
        Run();
        std::vector<Extended> total(m_width, 0.0L);
        for (const auto& part : m_partSums)
            for (size_t i = 0; i < m_width; ++i)
                total[i] += part[i];
        return total;
    }

protected:
    void RunPart(int index, int64_t /*datum*/) override
    {
        const int from = ListPosition(index);
        const int to = index + 1 < DividedParts() ? ListPosition(index + 1) : m_span.count;
        std::vector<Extended>& sums = m_partSums[static_cast<size_t>(index)];
        const int cols = m_data.Cols();
        std::vector<Extended> row(static_cast<size_t>(cols));
        for (int p = from; p < to; ++p) {
            const int obs = m_span.list[p];
            const Extended w = m_weights ? static_cast<Extended>(m_weights[obs]) : 1.0L;
            for (int j = 0; j < cols; ++j)
                row[static_cast<size_t>(j)] = static_cast<Extended>(m_data(obs, j)) - m_shift[static_cast<size_t>(j)];
            switch (m_kind) {
            case kSums:
                // Weighted column sums, the weight sum last.
                for (int j = 0; j < cols; ++j)
                    sums[static_cast<size_t>(j)] += w * row[static_cast<size_t>(j)];
                sums[static_cast<size_t>(cols)] += w;
                break;
            case kCrossProducts:
                for (int j = 0; j < cols; ++j) {
                    const Extended wj = w * row[static_cast<size_t>(j)];
                    for (int i = j; i < cols; ++i)
                        sums[PackedAt(cols, i, j)] += wj * row[static_cast<size_t>(i)];
                }
                break;
            case kResidualProducts: {
                // X'W(y - Xb) on the raw values (the shift is 0 here).
                Extended e = row[0];
                for (int j = 1; j < cols; ++j)
                    e -= (*m_coefficients)[static_cast<size_t>(j - 1)] * row[static_cast<size_t>(j)];
                const Extended we = w * e;
                for (int j = 1; j < cols; ++j)
                    sums[static_cast<size_t>(j)] += we * row[static_cast<size_t>(j)];
                sums[0] += we * e;
                break;
            }
            }
        }
    }

private:
    const GroupMatrix& m_data;
    const SampleSpan& m_span;
    const double* m_weights;
    Kind m_kind;
    const std::vector<Extended>& m_shift;
    const std::vector<Extended>* m_coefficients;
    size_t m_width = 0;
    std::vector<std::vector<Extended>> m_partSums;
};

// The factored system over the free regressors (those that are not the
// constant), in extended precision.
class ExtendedSystem {
public:
    // `moments` is the packed (centred or raw) cross product of order
    // cols = k + 1 with the dependent first; `free` the regressor columns
    // (1-based data columns) that take part.
    ExtendedSystem(const std::vector<Extended>& moments, int cols, const std::vector<int>& free)
        : m_order(static_cast<int>(free.size())), m_factor(static_cast<size_t>(m_order) * m_order, 0.0L)
    {
        for (int a = 0; a < m_order; ++a)
            for (int b = 0; b <= a; ++b)
                At(a, b) = moments[PackedAt(cols, free[static_cast<size_t>(a)], free[static_cast<size_t>(b)])];
    }

    // Cholesky L L' by columns with the relative pivot test; 0 or the
    // failing position (1-based, among the free columns). smallestRatio
    // receives the least pivot / diagonal ratio met (1 - R-squared of the
    // column on the columns before it).
    int Factor(double tolerance, double& smallestRatio)
    {
        smallestRatio = 1;
        for (int j = 0; j < m_order; ++j) {
            const Extended before = At(j, j);
            Extended pivot = before;
            for (int p = 0; p < j; ++p)
                pivot -= At(j, p) * At(j, p);
            if (!(pivot > 0) || !(pivot > before * tolerance) || !std::isfinite(static_cast<double>(pivot)))
                return j + 1;
            smallestRatio = std::min(smallestRatio, static_cast<double>(pivot / before));
            const Extended root = std::sqrt(pivot);
            At(j, j) = root;
            for (int i = j + 1; i < m_order; ++i) {
                Extended v = At(i, j);
                for (int p = 0; p < j; ++p)
                    v -= At(i, p) * At(j, p);
                At(i, j) = v / root;
            }
        }
        return 0;
    }

    // x := (L L')^-1 x in place.
    void Solve(std::vector<Extended>& x) const
    {
        for (int i = 0; i < m_order; ++i) {
            Extended v = x[static_cast<size_t>(i)];
            for (int p = 0; p < i; ++p)
                v -= At(i, p) * x[static_cast<size_t>(p)];
            x[static_cast<size_t>(i)] = v / At(i, i);
        }
        for (int i = m_order - 1; i >= 0; --i) {
            Extended v = x[static_cast<size_t>(i)];
            for (int p = i + 1; p < m_order; ++p)
                v -= At(p, i) * x[static_cast<size_t>(p)];
            x[static_cast<size_t>(i)] = v / At(i, i);
        }
    }

    // The full inverse (row-major, order m_order).
    std::vector<Extended> Inverse() const
    {
        std::vector<Extended> inv(static_cast<size_t>(m_order) * m_order, 0.0L);
        std::vector<Extended> e(static_cast<size_t>(m_order));
        for (int c = 0; c < m_order; ++c) {
            std::fill(e.begin(), e.end(), 0.0L);
            e[static_cast<size_t>(c)] = 1.0L;
            Solve(e);
            for (int r = 0; r < m_order; ++r)
                inv[static_cast<size_t>(r) * m_order + c] = e[static_cast<size_t>(r)];
        }
        return inv;
    }

    int Order() const { return m_order; }

private:
    Extended& At(int i, int j) { return m_factor[static_cast<size_t>(i) * m_order + j]; }
    const Extended& At(int i, int j) const { return m_factor[static_cast<size_t>(i) * m_order + j]; }

    int m_order;
    std::vector<Extended> m_factor;
};

} // namespace

bool FitNormalEquations(const GroupMatrix& data, const SampleSpan& rows, const double* weights, int constantColumn,
                        double tolerance, NormalEquationsFit& fit)
{
    fit.failedColumn = 0;
    if (ErrorCode() != 0)
        return false;
    const int cols = data.Cols();
    const int k = cols - 1;
    const bool centred = constantColumn >= 1 && constantColumn <= k;

    std::vector<int> free;
    for (int j = 1; j <= k; ++j)
        if (!centred || j != constantColumn)
            free.push_back(j);

    // Double-precision moments first, in one pass of the kernel; the
    // extended ones (means, then centred products) when the design is too
    // ill-conditioned for them or fails with them.
    std::vector<Extended> moments;
    std::vector<Extended> means;
    Extended weightSum = 0;
    double smallestRatio = 0;
    bool fast = false;
    double amplification = 1;
    if (centred && rows.count >= kDoubleMomentsRows &&
        DoubleMoments(data, rows, weights, constantColumn, free, moments, weightSum, means, amplification)) {
        ExtendedSystem trial(moments, cols, free);
        fast = trial.Factor(tolerance, smallestRatio) == 0 && amplification / smallestRatio <= kDoubleMomentsLimit;
    }
    if (ErrorCode() != 0)
        return false;
    if (!fast) {
        std::vector<Extended> shift(static_cast<size_t>(cols), 0.0L);
        const std::vector<Extended> sums =
            MomentPass(data, rows, weights, MomentPass::kSums, shift, nullptr).Total();
        if (ErrorCode() != 0)
            return false;
        weightSum = sums[static_cast<size_t>(cols)];
        means.assign(static_cast<size_t>(cols), 0.0L);
        if (weightSum > 0)
            for (int j = 0; j < cols; ++j)
                means[static_cast<size_t>(j)] = sums[static_cast<size_t>(j)] / weightSum;
        if (centred && !(weightSum > 0)) {
            fit.weightSum = static_cast<double>(weightSum);
            fit.failedColumn = constantColumn;
            return false;
        }
        // Centred, the constant becomes 0 and takes no part in the system.
        if (centred)
            shift = means;
        moments = MomentPass(data, rows, weights, MomentPass::kCrossProducts, shift, nullptr).Total();
        if (ErrorCode() != 0)
            return false;
    }
    fit.weightSum = static_cast<double>(weightSum);

    // The dependent's weighted mean and centred sum of squares: from the
    // centred moments directly, or from the raw ones.
    fit.dependentMean = static_cast<double>(means[0]);
    fit.dependentTss = centred ? static_cast<double>(moments[0])
                               : static_cast<double>(moments[0] - weightSum * means[0] * means[0]);

    ExtendedSystem system(moments, cols, free);
    const int failed = system.Factor(tolerance, smallestRatio);
    if (failed != 0) {
        fit.failedColumn = free[static_cast<size_t>(failed - 1)];
        return false;
    }

    // Solves (X'WX) d = g for raw right-hand sides g (g[j - 1] for regressor
    // j): with a constant through the centred blocks.
    const int c = constantColumn;
    auto solveRaw = [&](const std::vector<Extended>& g) {
        std::vector<Extended> d(static_cast<size_t>(k), 0.0L);
        std::vector<Extended> x(free.size());
        const Extended g0 = centred ? g[static_cast<size_t>(c - 1)] : 0.0L;
        for (size_t a = 0; a < free.size(); ++a) {
            const int j = free[a];
            x[a] = g[static_cast<size_t>(j - 1)] - (centred ? means[static_cast<size_t>(j)] * g0 : 0.0L);
        }
        system.Solve(x);
        Extended meanPart = 0.0L;
        for (size_t a = 0; a < free.size(); ++a) {
            d[static_cast<size_t>(free[a] - 1)] = x[a];
            meanPart += means[static_cast<size_t>(free[a])] * x[a];
        }
        if (centred)
            d[static_cast<size_t>(c - 1)] = g0 / weightSum - meanPart;
        return d;
    };

    // X'Wy from the moments: the centred products give the slopes, and the
    // constant's equation is the weighted sum of y.
    std::vector<Extended> rhs(static_cast<size_t>(k), 0.0L);
    for (int j = 1; j <= k; ++j)
        rhs[static_cast<size_t>(j - 1)] = moments[PackedAt(cols, j, 0)];
    std::vector<Extended> b(static_cast<size_t>(k), 0.0L);
    {
        std::vector<Extended> x(free.size());
        for (size_t a = 0; a < free.size(); ++a)
            x[a] = rhs[static_cast<size_t>(free[a] - 1)];
        system.Solve(x);
        Extended meanPart = 0.0L;
        for (size_t a = 0; a < free.size(); ++a) {
            b[static_cast<size_t>(free[a] - 1)] = x[a];
            meanPart += means[static_cast<size_t>(free[a])] * x[a];
        }
        if (centred)
            b[static_cast<size_t>(c - 1)] = means[0] - meanPart;
    }

    // One refinement step for the ill-conditioned designs: g = X'W(y - Xb)
    // with extended residuals.
    if (k > 0 && !fast) {
        const std::vector<Extended> zero(static_cast<size_t>(cols), 0.0L);
        const std::vector<Extended> g =
            MomentPass(data, rows, weights, MomentPass::kResidualProducts, zero, &b).Total();
        if (ErrorCode() != 0)
            return false;
        const std::vector<Extended> gx(g.begin() + 1, g.end() - 1);
        const std::vector<Extended> d = solveRaw(gx);
        for (int j = 0; j < k; ++j)
            b[static_cast<size_t>(j)] += d[static_cast<size_t>(j)];
    }

    fit.coefficients = DblVector(k);
    for (int j = 0; j < k; ++j)
        fit.coefficients[j] = static_cast<double>(b[static_cast<size_t>(j)]);

    // The inverse of X'WX in regressor order.
    fit.inverse = PackedSym(k);
    const std::vector<Extended> inv = system.Inverse();
    const int m = system.Order();
    std::vector<int> place(static_cast<size_t>(k) + 1, -1);
    for (int a = 0; a < m; ++a)
        place[static_cast<size_t>(free[static_cast<size_t>(a)])] = a;
    // C^-1 m over the free columns.
    std::vector<Extended> invMean(static_cast<size_t>(m), 0.0L);
    Extended quad = 0.0L;
    if (centred) {
        for (int a = 0; a < m; ++a) {
            Extended v = 0.0L;
            for (int b2 = 0; b2 < m; ++b2)
                v += inv[static_cast<size_t>(a) * m + b2] * means[static_cast<size_t>(free[static_cast<size_t>(b2)])];
            invMean[static_cast<size_t>(a)] = v;
            quad += means[static_cast<size_t>(free[static_cast<size_t>(a)])] * v;
        }
    }
    for (int j = 1; j <= k; ++j) {
        for (int i = j; i <= k; ++i) {
            Extended v;
            if (centred && i == c && j == c)
                v = 1.0L / weightSum + quad;
            else if (centred && (i == c || j == c))
                v = -invMean[static_cast<size_t>(place[static_cast<size_t>(i == c ? j : i)])];
            else
                v = inv[static_cast<size_t>(place[static_cast<size_t>(i)]) * m + place[static_cast<size_t>(j)]];
            fit.inverse(i - 1, j - 1) = static_cast<double>(v);
        }
    }
    return true;
}
