#include "PanelGls.h"

#include <cmath>
#include <vector>

#include "CholeskySolves.h"
#include "ErrorState.h"
#include "MatrixError.h"
#include "PackedProducts.h"
#include "PackedSymFactor.h"
#include "krvcommon.h"

namespace {

using Values = std::vector<double>;

inline int Entry(const int* list, int t) { return list ? list[t] : t; }

// w^p with the common exponents done directly.
double WeightPower(double w, double p)
{
    if (p == 1.0)
        return w;
    if (p == 2.0)
        return w * w;
    if (p == 0.0)
        return 1.0;
    if (p == -1.0)
        return 1.0 / w;
    if (p == -2.0)
        return 1.0 / (w * w);
    if (p == 0.5)
        return std::sqrt(w);
    if (p == -0.5)
        return 1.0 / std::sqrt(w);
    return std::pow(w, p);
}

// One panel product's operands, read per segment in period order.
struct MomentOperands {
    const DblSegmentGrid& x;
    const IntSegments* xLists;
    const DblSegments& y;
    const IntSegments* yLists;
    const DblSegments* weights;
    const IntSegments* weightLists;
    const PanelStructureOptions& options;
    bool transpose;

    int Length() const { return y.length; }
    const double* YSegment(int i) const { return i < y.count ? y.Segment(i) : nullptr; }
    const int* YList(int i) const { return yLists ? yLists->Segment(i) : nullptr; }

    // v := segment i of y (missing entries 0); false when it is absent.
    bool ReadY(int i, Values& v) const
    {
        const double* segment = YSegment(i);
        const int* list = YList(i);
        for (int t = 0; t < Length(); ++t) {
            const int e = Entry(list, t);
            v[t] = segment && e >= 0 ? segment[e] : 0.0;
        }
        return segment != nullptr;
    }
    // v := v times segment i's observation weights (a missing one is 0).
    void Weigh(int i, Values& v) const
    {
        if (!weights)
            return;
        const double* segment = i < weights->count ? weights->Segment(i) : nullptr;
        const int* list = weightLists ? weightLists->Segment(i) : nullptr;
        for (int t = 0; t < Length(); ++t) {
            const int e = Entry(list, t);
            v[t] *= segment && e >= 0 ? WeightPower(segment[e], options.weightPower) : 0.0;
        }
    }
    void Structure(const Values& in, Values& out, const int* list) const
    {
        ApplyStructure(Length(), out.data(), in.data(), options.structure, options.parameters, transpose, list);
    }
    // out += f X_i' z.
    void AddCross(int i, const Values& z, double f, DblVector& out) const
    {
        const int* list = xLists ? xLists->Segment(i) : nullptr;
        for (int j = 0; j < x.columns; ++j) {
            const double* block = x.Block(i, j);
            if (!block)
                continue;
            double sum = 0.0;
            for (int t = 0; t < Length(); ++t) {
                const int e = Entry(list, t);
                if (e >= 0)
                    sum += block[e] * z[t];
            }
            out[j] += f * sum;
        }
    }
};

bool ShapesFit(const MomentOperands& m)
{
    const PanelStructureOptions& o = m.options;
    const int n = m.Length();
    auto listFits = [n](const IntSegments* lists) { return !lists || lists->length == n; };
    bool fits = m.x.length == n && listFits(m.xLists) && listFits(m.yLists) &&
                (!m.weights || m.weights->length == n) && listFits(m.weightLists);
    if (o.weightKind == 1)
        fits = fits && o.weights.Length() >= 1;
    if (o.weightKind == 2)
        fits = fits && o.weights.Length() >= m.x.count;
    if (o.weightKind == 6 || o.weightKind == 7)
        fits = fits && o.crossWeights.Order() >= m.x.count && o.crossWeights.HasValues();
    if (!fits)
        SetError(kErrInternal);
    return fits;
}

// Kinds 0 to 2: each segment on its own.
void SegmentwiseMoment(const MomentOperands& m, double alpha, DblVector& out)
{
    const int n = m.Length();
    Values u(static_cast<size_t>(n)), z(static_cast<size_t>(n));
    for (int i = 0; i < m.x.count; ++i) {
        if (!m.ReadY(i, u))
            continue;
        double f = alpha;
        if (m.options.weightKind == 1)
            f *= m.options.weights[0];
        else if (m.options.weightKind == 2)
            f *= m.options.weights[i];
        m.Weigh(i, u);
        m.Structure(u, z, m.YList(i));
        m.Weigh(i, z);
        m.AddCross(i, z, f, out);
    }
}

// Kinds 3 and 4: through the period profile.
void ProfileMoment(const MomentOperands& m, double alpha, DblVector& out)
{
    const int n = m.Length();
    const PanelStructureOptions& o = m.options;
    Values p(static_cast<size_t>(n), 0.0), q(static_cast<size_t>(n)), u(static_cast<size_t>(n)),
        z(static_cast<size_t>(n));
    for (int k = 0; k < m.x.count; ++k) {
        if (!m.ReadY(k, u))
            continue;
        m.Weigh(k, u);
        for (int t = 0; t < n; ++t)
            p[t] += u[t];
    }
    m.Structure(p, q, nullptr);
    for (int i = 0; i < m.x.count; ++i) {
        if (o.weightKind == 3) {
            z = q;
        } else if (m.ReadY(i, u)) {
            m.Weigh(i, u);
            m.Structure(u, z, m.YList(i));
            for (int t = 0; t < n; ++t)
                z[t] = o.s0 * z[t] + o.s1 * q[t];
        } else {
            // An absent y segment is a segment of zeros: only s1 q is left.
            for (int t = 0; t < n; ++t)
                z[t] = o.s1 * q[t];
        }
        m.Weigh(i, z);
        m.AddCross(i, z, alpha, out);
    }
}

// Kinds 6 and 7: weighting across segments.
void CrossSegmentMoment(const MomentOperands& m, double alpha, DblVector& out)
{
    const int n = m.Length();
    const int count = m.x.count;
    const PackedSym& w = m.options.crossWeights;
    std::vector<Values> weighted(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        Values u(static_cast<size_t>(n));
        if (!m.ReadY(k, u))
            continue;
        m.Weigh(k, u);
        weighted[static_cast<size_t>(k)] = std::move(u);
    }
    Values c(static_cast<size_t>(n)), z(static_cast<size_t>(n));
    for (int j = 0; j < count; ++j) {
        std::fill(c.begin(), c.end(), 0.0);
        bool any = false;
        for (int k = 0; k < count; ++k) {
            const Values& u = weighted[static_cast<size_t>(k)];
            if (u.empty())
                continue;
            if (m.options.weightKind == 7 && (m.transpose ? k < j : k > j))
                continue;
            const double f = w(j, k);
            for (int t = 0; t < n; ++t)
                c[t] += f * u[t];
            any = true;
        }
        if (!any)
            continue;
        m.Structure(c, z, m.YList(j));
        m.Weigh(j, z);
        m.AddCross(j, z, alpha, out);
    }
}

} // namespace

void PanelCrossMoment(DblVector& out, const DblSegmentGrid& x, const IntSegments* xLists, const DblSegments& y,
                      const IntSegments* yLists, const DblSegments* weights, const IntSegments* weightLists,
                      const PanelStructureOptions& options, double alpha, double beta, bool transpose)
{
    const MomentOperands m{x, xLists, y, yLists, weights, weightLists, options, transpose};
    if (!ShapesFit(m))
        return;
    if ((out.Length() != x.columns && !out.ResizeReset(x.columns)) || !out.Readable())
        return;
    out.Scale(beta);
    switch (options.weightKind) {
    case 3:
    case 4:
        ProfileMoment(m, alpha, out);
        return;
    case 6:
    case 7:
        CrossSegmentMoment(m, alpha, out);
        return;
    default:
        SegmentwiseMoment(m, alpha, out);
        return;
    }
}

void AddPanelCrossProduct(PackedSym& s, const DblSegmentGrid& x, const IntSegments* xLists,
                          const PanelStructureOptions& options, double alpha, double beta, int trailing,
                          bool transpose)
{
    const int n = x.columns;
    if (s.Order() != n)
        s = PackedSym(n);
    if (!s.HasValues())
        return;
    for (int i = 0; i < n - std::max(trailing, 0); ++i) {
        DblVector column = s.ColumnSegment(i, IndexRange{i, n - 1, 1});
        PanelCrossMoment(column, x.ColumnsFrom(i), xLists, x.ColumnSegments(i), xLists, nullptr, nullptr, options,
                         alpha, beta, transpose);
        if (ErrorCode() != 0)
            return;
    }
}

bool PanelGlsStep(DblVector& b, const DblSegments& y, const IntSegments* yLists, const DblSegmentGrid& x,
                  const IntSegments* xLists, const DblMatrix& r, const DblVector& b0,
                  const PanelStructureOptions& options, PackedSym* covariance, DblVector* theta,
                  PackedSym* inverse, PackedSym* rsr)
{
    const int k = x.columns;
    if ((b.Length() != k && !b.ResizeReset(k)) || !b.Readable())
        return false;
    for (int j = 0; j < k; ++j)
        b[j] = kNaValue;
    if (r.Cols() != k || b0.Length() != k || y.length != x.length || y.count != x.count ||
        (yLists && (yLists->length != y.length || yLists->count < y.count))) {
        SetError(kErrInternal);
        return false;
    }
    const int n = y.length;
    // e := y - X b0 in period order, stacked; its lists keep y's missing
    // periods (and whole absent segments) missing.
    DblVector e;
    GatherAllSegments(e, y, yLists, 0.0);
    IntVector periods(y.count * n);
    if (ErrorCode() != 0 || !periods.Readable())
        return false;
    for (int i = 0; i < y.count; ++i) {
        const int* list = yLists ? yLists->Segment(i) : nullptr;
        for (int t = 0; t < n; ++t)
            periods[i * n + t] = y.Segment(i) && Entry(list, t) >= 0 ? t : kMissingObservation;
    }
    PanelGridTimes(e, x, xLists, b0, -1.0, 1.0);
    const DblSegments residuals(e, n, y.count, -1);
    const IntSegments residualLists(periods, n, y.count, -1);
    PackedSym s;
    AddPanelCrossProduct(s, x, xLists, options, 1.0, 0.0, 0, false);
    DblVector v(k);
    if (ErrorCode() != 0 || !v.Readable())
        return false;
    PanelCrossMoment(v, x, xLists, residuals, &residualLists, nullptr, nullptr, options, 1.0, 0.0, false);
    PackedSym q;
    SandwichT(q, s, r, 1.0, 0.0);
    if (ErrorCode() != 0)
        return false;
    if (rsr)
        *rsr = q.Clone();
    if (CholeskyTol(q, 0, false, CholeskyPivotTolerance, nullptr) != 0) {
        MatrixError(kMatrixErrorFunction);
        return false;
    }
    DblVector t = DblMatrix::TimesVector(r, v);
    SolveCholesky(t, q);
    if (ErrorCode() != 0)
        return false;
    if (theta)
        *theta = t.Clone();
    b.CopyFrom(b0);
    b.AssignTransposedProduct(r, t, 1.0, 1.0);
    if (covariance || inverse) {
        if (InvertFromCholesky(q) != 0) {
            MatrixError(kMatrixErrorFunction);
            return false;
        }
        if (inverse)
            *inverse = q.Clone();
        if (covariance)
            Sandwich(*covariance, q, r, 1.0, 0.0);
    }
    return ErrorCode() == 0;
}
