#include "Prewhitening.h"

#include <cmath>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "CholeskySolves.h"
#include "DenseFactor.h"
#include "ErrorState.h"
#include "PackedSymFactor.h"
#include "krvcommon.h"

namespace {

constexpr int kErrNearSingular = 15;
constexpr int kErrInternalWhitening = 500;
constexpr double kPivotTolerance = 1e-12;

// For every row with all of its `lags` previous observations present, the
// rows of those observations: entry [l - 1] of a row's list is the row of
// lag l.
struct LaggedRows {
    std::vector<int> rows;
    std::vector<std::vector<int>> lagRows;
};

LaggedRows FindLaggedRows(int t, const IntVector* positions, int lags)
{
    std::unordered_map<int, int> rowOf;
    for (int r = 0; r < t; ++r)
        rowOf[positions ? (*positions)[r] : r] = r;
    LaggedRows out;
    for (int r = 0; r < t; ++r) {
        const int p = positions ? (*positions)[r] : r;
        std::vector<int> lagged;
        for (int l = 1; l <= lags; ++l) {
            auto it = rowOf.find(p - l);
            if (it == rowOf.end())
                break;
            lagged.push_back(it->second);
        }
        if (static_cast<int>(lagged.size()) == lags) {
            out.rows.push_back(r);
            out.lagRows.push_back(std::move(lagged));
        }
    }
    return out;
}

// log det of a symmetric positive definite matrix; false when it is not.
bool LogDeterminant(const PackedSym& s, double& value)
{
    PackedSym factor = s.Clone();
    if (Cholesky(factor) != 0)
        return false;
    value = 0;
    for (int i = 0; i < factor.Order(); ++i)
        value += 2 * std::log(factor(i, i));
    return true;
}

// v_k = log det S_k - m log T for k = 0 .. maxLag, S_k the residual cross
// products of the series on the intercept and lags 1 .. k over the rows
// that have maxLag lags. Nonzero when a factorisation fails.
int VarLogDetByLag(std::vector<double>& v, int& observations, const DblMatrix& z, const IntVector* positions,
                   int flags, int series0, int seriesCount)
{
    const int c = (flags & 1) ? 1 : 0;
    const int m = seriesCount;
    const int maxLag = static_cast<int>(v.size()) - 1;
    const LaggedRows lagged = FindLaggedRows(z.Rows(), positions, maxLag);
    const int t = static_cast<int>(lagged.rows.size());
    observations = t;
    const int width = c + maxLag * m + m;
    DblMatrix design(t, width);
    for (int i = 0; i < t; ++i) {
        int col = 0;
        if (c)
            design(i, col++) = 1.0;
        for (int l = 1; l <= maxLag; ++l)
            for (int a = 0; a < m; ++a)
                design(i, col++) = z(lagged.lagRows[static_cast<size_t>(i)][static_cast<size_t>(l - 1)], series0 + a);
        for (int a = 0; a < m; ++a)
            design(i, col++) = z(lagged.rows[static_cast<size_t>(i)], series0 + a);
    }
    const PackedSym cross = PackedSym::CrossProduct(design);
    for (int k = 0; k <= maxLag; ++k) {
        const int lead = c + k * m;
        PackedSym work = cross.Clone();
        if (lead > 0 && CholeskyTol(work, width - lead, false, kPivotTolerance, nullptr) != 0)
            return 1;
        PackedSym s(m);
        const int base = width - m;
        for (int j = 0; j < m; ++j)
            for (int i = j; i < m; ++i)
                s(i, j) = work(base + i, base + j);
        double logDet = 0;
        if (!LogDeterminant(s, logDet))
            return 1;
        v[static_cast<size_t>(k)] = logDet - m * std::log(static_cast<double>(t));
    }
    return 0;
}

// Least squares of y on the columns of x; false when x'x is singular.
bool LeastSquares(const DblMatrix& x, const std::vector<double>& y, std::vector<double>& b)
{
    const int n = x.Rows();
    const int p = x.Cols();
    PackedSym xx = PackedSym::CrossProduct(x);
    DblVector xy(p);
    for (int j = 0; j < p; ++j) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += x(i, j) * y[static_cast<size_t>(i)];
        xy[j] = sum;
    }
    if (p > 0 && CholeskyTol(xx, 0, false, kPivotTolerance, nullptr) != 0)
        return false;
    if (p > 0)
        SolveCholesky(xy, xx);
    b.assign(static_cast<size_t>(p), 0.0);
    for (int j = 0; j < p; ++j)
        b[static_cast<size_t>(j)] = xy[j];
    return true;
}

} // namespace

int SelectWhiteningLag(int maxLag, int criterion, const DblMatrix& z, const IntVector* positions, int flags,
                       int* observations)
{
    if (ErrorCode() != 0)
        return -1;
    if (maxLag < 0) {
        SetError(kErrInternalWhitening);
        return -1;
    }
    const int m = z.Cols();
    std::vector<double> v(static_cast<size_t>(maxLag + 1), 0.0);
    int t = 0;
    int failed = 0;
    if (flags & 4) {
        for (int a = 0; a < m && !failed; ++a) {
            std::vector<double> one(v.size(), 0.0);
            failed = VarLogDetByLag(one, t, z, positions, flags, a, 1);
            for (size_t k = 0; k < v.size(); ++k)
                v[k] += one[k];
        }
    } else {
        failed = VarLogDetByLag(v, t, z, positions, flags, 0, m);
    }
    if (failed) {
        SetErrorText(kErrNearSingular, vstring(), vstring("in lag-length selection."));
        return -1;
    }
    if (observations)
        *observations = t;
    double penalty;
    switch (criterion) {
    case 2: penalty = 2.0 / t; break;
    case 3: penalty = std::log(static_cast<double>(t)) / t; break;
    case 4: penalty = 2.0 * std::log(std::log(static_cast<double>(t))) / t; break;
    default: SetError(kErrInternalWhitening); return -1;
    }
    const int c = (flags & 1) ? 1 : 0;
    int best = -1;
    double bestValue = 0;
    for (int k = 0; k <= maxLag; ++k) {
        const double parameters = c * m + k * ((flags & 4) ? m : m * m);
        const double value =
            v[static_cast<size_t>(k)] + m * (1 + std::log(2 * std::numbers::pi)) + parameters * penalty;
        if (std::isnan(value))
            continue;
        if (best < 0 || value < bestValue) {
            best = k;
            bestValue = value;
        }
    }
    return best;
}

int WhiteningLags(const PrewhitenOptions& options, const DblMatrix& z, const IntVector* positions)
{
    if (ErrorCode() != 0)
        return -1;
    if (options.lagMethod == 0 || options.lagMethod == 1)
        return options.FixedLag();
    const int maxLag = options.MaxLags(z.Rows());
    if (maxLag < 0) {
        SetErrorText(713, vstring(), vstring("for the maximum number of lags (must be greater than 0)."));
        return -1;
    }
    return SelectWhiteningLag(maxLag, options.lagMethod, z, positions, options.WhiteningFlags(), nullptr);
}

bool WhiteningRegression(WhiteningFit& fit, int lags, const DblMatrix& z, const IntVector* positions, int flags)
{
    if (ErrorCode() != 0)
        return false;
    const int c = (flags & 1) ? 1 : 0;
    const bool diagonal = (flags & 4) != 0;
    const int m = z.Cols();
    const LaggedRows lagged = FindLaggedRows(z.Rows(), positions, lags);
    const int t = static_cast<int>(lagged.rows.size());
    fit.coefficients = DblMatrix(c + lags * m, m);
    fit.residuals = DblMatrix(t, m);
    fit.positions = IntVector(t);
    for (int i = 0; i < t; ++i) {
        const int r = lagged.rows[static_cast<size_t>(i)];
        fit.positions[i] = positions ? (*positions)[r] : r;
    }
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < c + lags * m; ++i)
            fit.coefficients(i, j) = 0.0;
    for (int e = 0; e < m; ++e) {
        const int own = diagonal ? 1 : m;
        const int p = c + lags * own;
        DblMatrix x(t, p);
        std::vector<double> y(static_cast<size_t>(t));
        for (int i = 0; i < t; ++i) {
            int col = 0;
            if (c)
                x(i, col++) = 1.0;
            for (int l = 1; l <= lags; ++l)
                for (int a = 0; a < own; ++a)
                    x(i, col++) = z(lagged.lagRows[static_cast<size_t>(i)][static_cast<size_t>(l - 1)],
                                    diagonal ? e : a);
            y[static_cast<size_t>(i)] = z(lagged.rows[static_cast<size_t>(i)], e);
        }
        std::vector<double> b;
        if (!LeastSquares(x, y, b)) {
            for (int j = 0; j < m; ++j)
                for (int i = 0; i < t; ++i)
                    fit.residuals(i, j) = kNaValue;
            fit.coefficients = DblMatrix();
            SetErrorText(kErrNearSingular, vstring(), vstring("in whitening regression"));
            return false;
        }
        if (c)
            fit.coefficients(0, e) = b[0];
        for (int l = 1; l <= lags; ++l)
            for (int a = 0; a < own; ++a)
                fit.coefficients(c + (l - 1) * m + (diagonal ? e : a), e) =
                    b[static_cast<size_t>(c + (l - 1) * own + a)];
        for (int i = 0; i < t; ++i) {
            double fitted = 0;
            for (int j = 0; j < p; ++j)
                fitted += x(i, j) * b[static_cast<size_t>(j)];
            fit.residuals(i, e) = y[static_cast<size_t>(i)] - fitted;
        }
    }
    return true;
}

PackedSym Recolour(const PackedSym& s, const DblMatrix& coefficients, int lags, int flags)
{
    const int m = s.Order();
    const int c = (flags & 1) ? 1 : 0;
    // The VAR z_t = sum_l B_l z_(t-l) + u_t has B_l(e, a) = coefficient of
    // series a at lag l in equation e; its long-run covariance is
    // (I - sum B_l)^-1 S (I - sum B_l)^-T.
    DblMatrix a(m, m);
    for (int e = 0; e < m; ++e)
        for (int k = 0; k < m; ++k) {
            double sum = 0;
            for (int l = 1; l <= lags; ++l)
                sum += coefficients(c + (l - 1) * m + k, e);
            a(e, k) = (e == k ? 1.0 : 0.0) - sum;
        }
    PackedSym result(m);
    IntVector pivots(m);
    if (m == 0)
        return result;
    if (LUFactor(a, pivots) != 0 || InvertFromLU(a, pivots) != 0) {
        result.Fill(kNaValue);
        return result;
    }
    for (int i = 0; i < m; ++i)
        for (int j = 0; j <= i; ++j) {
            double sum = 0;
            for (int p = 0; p < m; ++p)
                for (int q = 0; q < m; ++q)
                    sum += a(i, p) * s(p, q) * a(j, q);
            result(i, j) = sum;
        }
    return result;
}
