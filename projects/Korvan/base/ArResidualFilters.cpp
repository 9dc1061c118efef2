#include "ArResidualFilters.h"

#include <vector>

#include "ErrorState.h"
#include "MomentRegression.h"
#include "MomentRegressions.h"
#include "UiHost.h"
#include "krvcommon.h"

namespace {

constexpr int kInternalError = 500;
constexpr int kUserBreak = 1;

int WalkLength(const IntVector* sample, const IntVector* rows, int dataRows)
{
    return sample ? sample->Length() : rows ? rows->Length() : dataRows;
}

inline double Weight(const DblVector* w, const IntVector* wRows, int s)
{
    return w ? (*w)[wRows ? (*wRows)[s] : s] : 1.0;
}

} // namespace

int VarResidualFilter(GroupMatrix& e, const IntVector* eRows, const GroupMatrix& x, const IntVector* xRows,
                      const DblMatrix& b, int flags, const DblVector* w, const IntVector* wRows,
                      const IntVector* sample, double alpha, double beta, double fill)
{
    const int g = x.Cols();
    if (g == 0)
        return 0;
    VarLayout layout;
    if (!MakeVarLayout(layout, flags & ~kVarOwnLags, g, g, b.Rows()) || b.Cols() != g || e.Cols() != g) {
        SetError(kInternalError);
        return 0;
    }
    const int n = WalkLength(sample, xRows, x.Rows()), r = b.Rows(), span = layout.Span(1);
    std::vector<double> z(static_cast<size_t>(r));
    int filtered = 0;
    for (int t = 0; t < n; ++t) {
        int s = 0;
        const bool ok = ObservationHistory(sample, t, span, layout.presample, s);
        const int row = eRows ? (*eRows)[s] : s;
        if (!ok) {
            for (int i = 0; i < g; ++i)
                e(row, i) = fill;
            continue;
        }
        VarRegressorRow(layout, x, xRows, &x, xRows, 1, w, wRows, s, z.data());
        const double weight = Weight(w, wRows, s);
        const int xRow = xRows ? (*xRows)[s] : s;
        for (int i = 0; i < g; ++i) {
            double fit = 0.0;
            for (int k = 0; k < r; ++k)
                fit += b(k, i) * z[static_cast<size_t>(k)];
            double v = alpha * fit;
            if (beta != 0.0)
                v += beta * x(xRow, i) * weight;
            e(row, i) = v;
        }
        ++filtered;
    }
    return filtered;
}

int ArResidualFilter(DblVector& out, const IntVector* outRows, const DblVector& x, const IntVector* xRows,
                     const DblVector& phi, bool constant, const DblVector* w, const IntVector* wRows,
                     const IntVector* sample, double alpha, double beta, double fill)
{
    const int q = phi.Length() - (constant ? 1 : 0);
    if (q < 0) {
        SetError(kInternalError);
        return 0;
    }
    const int n = WalkLength(sample, xRows, x.Length());
    auto value = [&](int s) { return x[xRows ? (*xRows)[s] : s] * Weight(w, wRows, s); };
    int filtered = 0;
    for (int t = 0; t < n; ++t) {
        int s = 0;
        const bool ok = ObservationHistory(sample, t, q, false, s);
        double& target = out[outRows ? (*outRows)[s] : s];
        if (!ok) {
            target = fill;
            continue;
        }
        double fit = constant ? phi[0] : 0.0;
        for (int k = 1; k <= q; ++k)
            fit += phi[k - (constant ? 0 : 1)] * value(s - k);
        target = beta != 0.0 ? beta * value(s) + alpha * fit : alpha * fit;
        ++filtered;
    }
    return filtered;
}

int FitOwnLagsPerColumn(DblMatrix& b, DblVector& results, double* total, const GroupMatrix& x, const IntVector* rows,
                        const DblVector* w, const IntVector* wRows, int flags)
{
    if (ErrorCode() != 0)
        return -1;
    const int g = x.Cols(), c = (flags & kVarConstant) ? 1 : 0;
    if (g == 0)
        return 0;
    if (b.Cols() != g || b.Rows() < c || (b.Rows() - c) % g != 0) {
        SetError(kInternalError);
        return -1;
    }
    const int p = (b.Rows() - c) / g;
    if (results.Length() != g)
        results.ResizeReset(g);
    PackedSym s(p + 1 + c);
    if (!results.HasValues() || !s.HasValues())
        return -1;
    for (int j = 0; j < g; ++j)
        for (int i = 0; i < b.Rows(); ++i)
            b(i, j) = 0.0;
    DblVector coefficients;
    for (int i = 0; i < g; ++i) {
        if (i > 0 && PumpMessages() == kUserBreak)
            return 0;
        const DblVector column = DblVector::View(x.Column(i), x.Rows());
        const int used = AutoregMoments(s, column, rows, w, wRows, c != 0);
        if (total)
            *total = used;
        double variance = 0.0;
        const int status = LeastSquaresFromMomentMatrix(coefficients, s, used, variance, nullptr);
        results[i] = variance;
        if (status != 0)
            return status;
        if (c)
            b(0, i) = coefficients[0];
        for (int l = 1; l <= p; ++l)
            b(c + (l - 1) * g + i, i) = coefficients[c + l - 1];
    }
    return 0;
}

namespace {

void FillRows(GroupMatrix& e, const IntVector* eRows, const IntVector* sample, int n, double value)
{
    for (int t = 0; t < n; ++t) {
        const int s = sample ? (*sample)[t] : t;
        const int row = eRows ? (*eRows)[s] : s;
        for (int i = 0; i < e.Cols(); ++i)
            e(row, i) = value;
    }
}

} // namespace

int Prewhiten(DblMatrix& b, PackedSym* sigma, double* total, GroupMatrix& e, const IntVector* eRows,
              const GroupMatrix& x, const IntVector* xRows, int flags, const DblVector* w, const IntVector* wRows,
              const IntVector* sample, double fill)
{
    const int g = x.Cols(), n = WalkLength(sample, xRows, x.Rows());
    if (e.Cols() != g) {
        SetError(kInternalError);
        return -1;
    }
    if (b.Rows() == 0) {
        for (int t = 0; t < n; ++t) {
            const int s = sample ? (*sample)[t] : t;
            const int from = xRows ? (*xRows)[s] : s, to = eRows ? (*eRows)[s] : s;
            const double weight = Weight(w, wRows, s);
            for (int i = 0; i < g; ++i)
                if (&e(to, i) != &x(from, i) || weight != 1.0)
                    e(to, i) = x(from, i) * weight;
        }
        return 0;
    }
    // The fits read the observations through one list of positions in X.
    IntVector positions;
    const IntVector* fitRows = sample;
    if (xRows) {
        positions = IntVector(n);
        if (!positions.HasValues() && n > 0)
            return -1;
        for (int t = 0; t < n; ++t)
            positions[t] = (*xRows)[sample ? (*sample)[t] : t];
        fitRows = &positions;
    }
    int status = 0;
    if (flags & kVarOwnLags) {
        DblVector variances;
        status = FitOwnLagsPerColumn(b, variances, total, x, fitRows, w, wRows, flags);
        if (status == 0 && sigma) {
            if (sigma->Order() != g)
                *sigma = PackedSym(g);
            if (sigma->HasValues()) {
                sigma->Fill(0.0);
                sigma->SetDiagonal(0, variances);
            }
        }
    } else {
        int observations = 0;
        status = VarLeastSquares(b, sigma, total ? &observations : nullptr, x, fitRows, w, wRows, nullptr, nullptr,
                                 flags);
        if (total)
            *total = observations;
    }
    if (status != 0) {
        FillRows(e, eRows, sample, n, kNaValue);
        return status;
    }
    VarResidualFilter(e, eRows, x, xRows, b, flags & ~kVarOwnLags, w, wRows, sample, -1.0, 1.0, fill);
    return 0;
}
