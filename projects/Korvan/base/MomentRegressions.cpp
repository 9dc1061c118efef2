#include "MomentRegressions.h"

#include <algorithm>
#include <vector>

#include "BlasLapack.h"
#include "ErrorState.h"
#include "MomentRegression.h"
#include "PackedSymFactor.h"
#include "krvcommon.h"

namespace {

constexpr int kInternalError = 500;

inline long PackedIndex(int i, int j, int n)
{
    return static_cast<long>(j) * n - static_cast<long>(j) * (j + 1) / 2 + i;
}

inline double Weight(const DblVector* w, const IntVector* wRows, int s)
{
    return w ? (*w)[wRows ? (*wRows)[s] : s] : 1.0;
}

// S += the outer product of v (length n), lower triangle.
void AddOuter(PackedSym& s, const double* v, int n)
{
    double* p = s.Data();
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i)
            *p++ += v[i] * v[j];
}

} // namespace

int VarLayout::Span(int levelLag) const
{
    int span = lags == 0 ? 0 : (lagZero ? lags - 1 : lags) + (differences ? 1 : 0);
    if (levelRows > 0)
        span = std::max(span, levelLag);
    return span;
}

bool MakeVarLayout(VarLayout& layout, int flags, int g, int levelRows, int rows)
{
    layout.g = g;
    layout.levelRows = (flags & kVarLevelBlock) ? levelRows : 0;
    layout.constant = (flags & kVarConstant) != 0;
    layout.trend = (flags & kVarTrend) != 0;
    layout.lagZero = (flags & kVarLagZero) != 0;
    layout.differences = (flags & kVarDifferences) != 0;
    layout.presample = (flags & kVarPresample) != 0;
    const int lagRows = rows - layout.Deterministic();
    if (g <= 0 || lagRows < 0 || lagRows % g != 0)
        return false;
    layout.lags = lagRows / g;
    return true;
}

bool ObservationHistory(const IntVector* sample, int t, int span, bool presample, int& s)
{
    if (!sample) {
        s = t;
        return t >= span;
    }
    s = (*sample)[t];
    if (s < span)
        return false;
    if (t >= span && (*sample)[t - span] == s - span)
        return true;
    return presample && s - (*sample)[0] == t;
}

void VarRegressorRow(const VarLayout& layout, const GroupMatrix& x, const IntVector* xRows, const GroupMatrix* level,
                     const IntVector* levelRows, int levelLag, const DblVector* w, const IntVector* wRows, int s,
                     double* z)
{
    auto value = [&](const GroupMatrix& g, const IntVector* rows, int obs, int j) {
        return g(rows ? (*rows)[obs] : obs, j) * Weight(w, wRows, obs);
    };
    int r = 0;
    for (int j = 0; j < layout.levelRows; ++j)
        z[r++] = value(*level, levelRows, s - levelLag, j);
    if (layout.constant)
        z[r++] = 1.0;
    if (layout.trend)
        z[r++] = s;
    for (int l = 0; l < layout.lags; ++l) {
        const int obs = s - (l + layout.FirstLag());
        for (int j = 0; j < layout.g; ++j)
            z[r++] = layout.differences ? value(x, xRows, obs, j) - value(x, xRows, obs - 1, j)
                                        : value(x, xRows, obs, j);
    }
}

int AutoregMoments(PackedSym& s, const DblVector& y, const IntVector* positions, const DblVector* w,
                   const IntVector* wPositions, bool constant)
{
    const int n = s.Order(), p = n - 1 - (constant ? 1 : 0);
    if (p < 0) {
        SetError(kInternalError);
        return 0;
    }
    if (!s.HasValues())
        return 0;
    s.Fill(0.0);
    const int count = positions ? positions->Length() : y.Length();
    std::vector<double> z(static_cast<size_t>(n));
    int used = 0;
    for (int t = p; t < count; ++t) {
        int r = 0;
        for (int j = 0; j <= p; ++j) {
            const int at = positions ? (*positions)[t - j] : t - j;
            z[static_cast<size_t>(r++)] = y[at] * Weight(w, wPositions, t - j);
            if (j == 0 && constant)
                z[static_cast<size_t>(r++)] = 1.0;
        }
        AddOuter(s, z.data(), n);
        ++used;
    }
    return used;
}

int VarMoments(PackedSym& s, const GroupMatrix& x, const IntVector* rows, const DblVector* w, const IntVector* wRows,
               const GroupMatrix* exog, const IntVector* exogRows, int flags, double scale)
{
    const int g = x.Cols(), order = s.Order();
    if (g == 0) {
        s.Scale(scale);
        return 0;
    }
    VarLayout layout;
    const int levelRows = exog ? exog->Cols() : 0;
    if (!MakeVarLayout(layout, flags, g, levelRows, order - g) || ((flags & kVarLevelBlock) && !exog)) {
        SetError(kInternalError);
        return 0;
    }
    if (!s.HasValues())
        return 0;
    s.Fill(0.0);
    const IntVector* sample = rows;
    const int n = sample ? sample->Length() : x.Rows();
    const int span = layout.Span(0);
    std::vector<double> z(static_cast<size_t>(order));
    int used = 0;
    for (int t = 0; t < n; ++t) {
        int obs = 0;
        if (!ObservationHistory(sample, t, span, layout.presample, obs))
            continue;
        const double weight = Weight(w, wRows, obs);
        for (int j = 0; j < g; ++j)
            z[static_cast<size_t>(j)] = x(obs, j) * weight;
        VarRegressorRow(layout, x, nullptr, exog, exogRows, 0, w, wRows, obs, z.data() + g);
        AddOuter(s, z.data(), order);
        ++used;
    }
    s.Scale(scale);
    return used;
}

namespace {

// sigma := the residual cross products Syy - B'Szy - Syz B + B'Szz B for
// any B (rows r) over the moment matrix S = [Syy Syz; Szy Szz].
void ResidualCrossProducts(PackedSym& sigma, const PackedSym& s, const DblMatrix& b, int g)
{
    const int r = b.Rows();
    std::vector<double> szzB(static_cast<size_t>(r) * g);
    for (int e = 0; e < g; ++e)
        for (int i = 0; i < r; ++i) {
            double sum = 0.0;
            for (int k = 0; k < r; ++k)
                sum += s(g + i, g + k) * b(k, e);
            szzB[static_cast<size_t>(i + e * r)] = sum;
        }
    for (int f = 0; f < g; ++f)
        for (int e = f; e < g; ++e) {
            double v = s(e, f);
            for (int i = 0; i < r; ++i)
                v += -b(i, f) * s(g + i, e) - b(i, e) * s(g + i, f) + b(i, f) * szzB[static_cast<size_t>(i + e * r)];
            sigma(e, f) = v;
        }
}

void FillNa(DblMatrix& b)
{
    for (int j = 0; j < b.Cols(); ++j)
        for (int i = 0; i < b.Rows(); ++i)
            b(i, j) = kNaValue;
}

} // namespace

int VarLeastSquares(DblMatrix& b, PackedSym* sigma, int* observations, const GroupMatrix& x, const IntVector* rows,
                    const DblVector* w, const IntVector* wRows, const GroupMatrix* exog, const IntVector* exogRows,
                    int flags)
{
    const int g = x.Cols(), r = b.Rows();
    if (b.Cols() != g) {
        SetError(kInternalError);
        return -1;
    }
    PackedSym s(g + r);
    if (!s.HasValues() || !b.HasValues())
        return -1;
    const int used = VarMoments(s, x, rows, w, wRows, exog, exogRows, flags & ~kVarOwnLags, 1.0);
    if (ErrorCode() != 0)
        return -1;
    if (observations)
        *observations = used;
    if (flags & kVarOwnLags) {
        VarLayout layout;
        MakeVarLayout(layout, flags, g, exog ? exog->Cols() : 0, r);
        const int det = layout.Deterministic(), k = det + layout.lags;
        IntVector positions(1 + k);
        DblVector coefficients;
        for (int j = 0; j < g; ++j)
            for (int i = 0; i < r; ++i)
                b(i, j) = 0.0;
        for (int e = 0; e < g; ++e) {
            positions[0] = e;
            for (int i = 0; i < det; ++i)
                positions[1 + i] = g + i;
            for (int l = 0; l < layout.lags; ++l)
                positions[1 + det + l] = g + det + l * g + e;
            PackedSym sub = PackedSym::SubMatrix(s, positions);
            double value = 0.0;
            int count = used;
            const int status = LeastSquaresFromMomentMatrix(coefficients, sub, used, value, &count);
            if (status != 0) {
                FillNa(b);
                return status > 0 && status <= k ? positions[status] - g + 1 : status;
            }
            for (int i = 0; i < det; ++i)
                b(i, e) = coefficients[i];
            for (int l = 0; l < layout.lags; ++l)
                b(det + l * g + e, e) = coefficients[det + l];
        }
    } else {
        const long offset = PackedIndex(g, g, g + r);
        PackedSym factor = s.Clone();
        if (!factor.HasValues())
            return -1;
        const int status = CholeskyTol(r, factor.Data() + offset, 0, false, CholeskyPivotTolerance, nullptr);
        if (status != 0) {
            FillNa(b);
            return status;
        }
        for (int e = 0; e < g; ++e)
            for (int i = 0; i < r; ++i)
                b(i, e) = s(g + i, e);
        const int ld = b.LeadingDim();
        int info = 0;
        if (r > 0 && g > 0) {
            dtptrs_("L", "N", "N", &r, &g, factor.Data() + offset, b.Data(), &ld, &info, 1, 1, 1);
            dtptrs_("L", "T", "N", &r, &g, factor.Data() + offset, b.Data(), &ld, &info, 1, 1, 1);
        }
    }
    if (sigma) {
        if (sigma->Order() != g)
            *sigma = PackedSym(g);
        if (!sigma->HasValues())
            return -1;
        ResidualCrossProducts(*sigma, s, b, g);
        if (!observations)
            sigma->Scale(1.0 / (used - r));
    }
    return 0;
}
