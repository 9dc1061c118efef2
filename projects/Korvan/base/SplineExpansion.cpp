#include "SplineExpansion.h"

#include <climits>
#include <cmath>
#include <vector>

#include "DenseFactor.h"
#include "ErrorState.h"
#include "krvcommon.h"

namespace {

constexpr int kErrNearSingular = 15;
constexpr int kNoKnot = INT_MIN;

// The destination span and knot of every source observation.
struct Knots {
    std::vector<int> knot, spanFirst, spanLast;
    int firstPlaced = -1, lastPlaced = -1;
};

class Writer {
public:
    explicit Writer(const ExpansionInput& in) : m_in(in)
    {
        if (in.flags & kTransferOverwriteMask)
            m_mode = 0;
        else if (in.flags & kTransferSkipNA)
            m_mode = 1;
        else if (in.flags & kTransferUpdate)
            m_mode = 2;
        else if (in.flags & kTransferFill)
            m_mode = 3;
        if (m_mode == 0)
            for (int p = 0; p < in.destCount; ++p)
                Slot(p) = dNA;
    }

    bool Active() const { return m_mode >= 0; }
    // Writes v at destination position p as the mode says (always with
    // `force`); positions outside the destination are skipped.
    void Put(int p, double v, bool force = false)
    {
        if (m_mode < 0 || p < 0 || p >= m_in.destCount)
            return;
        double& slot = Slot(p);
        if (force || m_mode == 0 || m_mode == 2 || (m_mode == 1 && !std::isnan(v)) ||
            (m_mode == 3 && std::isnan(slot)))
            slot = v;
    }

private:
    double& Slot(int p) { return m_in.dest[m_in.destMap ? m_in.destMap[p] : p]; }

    const ExpansionInput& m_in;
    int m_mode = -1;
};

double SourceValue(const ExpansionInput& in, int j)
{
    if (j < 0 || j >= in.sourceCount)
        return dNA;
    return in.source[in.sourceMap ? in.sourceMap[j] : j];
}

// Walks the plan and places the knot of every source observation that meets
// a destination span.
Knots PlaceKnots(const ExpansionInput& in)
{
    Knots k;
    const int n = in.sourceCount;
    k.knot.assign(static_cast<size_t>(n > 0 ? n : 0), kNoKnot);
    k.spanFirst = k.knot;
    k.spanLast = k.knot;
    int di = in.destCounter ? *in.destCounter : 0;
    int si = in.sourceCounter ? *in.sourceCounter : 0;
    const int b = in.ratio > 0 ? in.ratio : 1;
    const bool atLast = in.method == kExpandSplineLast || in.method == 3 || in.method == 7;
    const int exclusionTest = (in.flags & kTransferExcludeOne) ? 1 : 3;
    auto spanEnd = [&](int p) {
        while (p < in.destCount - 1 && !(in.destGroupMarks ? in.destGroupMarks[p] : 1))
            ++p;
        return p;
    };
    auto runEnd = [&](int p) {
        while (p < n - 1 && !(in.sourceRunMarks ? in.sourceRunMarks[p] : 1))
            ++p;
        return p;
    };
    for (int step = 0;; ++step) {
        int kind, marks = 0;
        if (in.plan) {
            if (step >= in.planLength)
                break;
            kind = in.plan[step] & 3;
            marks = (in.plan[step] >> 6) & 3;
        } else {
            kind = (di < in.destCount ? 1 : 0) | (si < n ? 2 : 0);
            if (kind == 0)
                break;
        }
        const bool hasDest = (kind & 1) && di < in.destCount;
        const bool hasSource = (kind & 2) && si < n;
        if (hasDest && hasSource) {
            const int j = runEnd(si);
            si = j + 1;
            const int first = di, last = spanEnd(di);
            di = last + 1;
            if ((marks & exclusionTest) == exclusionTest)
                continue;
            int pos = atLast ? last : first;
            if (last - first + 1 < b) {
                if (atLast && k.firstPlaced >= 0)
                    pos = first + b - 1;
                else if (!atLast && k.firstPlaced < 0)
                    pos = last - b + 1;
            }
            k.knot[static_cast<size_t>(j)] = pos;
            k.spanFirst[static_cast<size_t>(j)] = first;
            k.spanLast[static_cast<size_t>(j)] = last;
            if (k.firstPlaced < 0)
                k.firstPlaced = j;
            k.lastPlaced = j;
        } else if (hasDest) {
            di = spanEnd(di) + 1;
        } else if (hasSource) {
            si = runEnd(si) + 1;
        } else if (!in.plan) {
            break;
        }
    }
    if (in.destCounter)
        *in.destCounter = di;
    if (in.sourceCounter)
        *in.sourceCounter = si;
    return k;
}

// Natural cubic spline through (x[i], y[i]), i < n (n >= 2): second
// derivatives by the tridiagonal sweep, evaluated at every integer
// position between the knots.
void SplineRun(const double* x, const double* y, int n, std::vector<double>& d2, std::vector<double>& u,
               Writer& out)
{
    d2[0] = u[0] = 0;
    for (int i = 1; i < n - 1; ++i) {
        const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const double p = sig * d2[static_cast<size_t>(i - 1)] + 2;
        d2[static_cast<size_t>(i)] = (sig - 1) / p;
        const double slope = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[static_cast<size_t>(i)] = (6 * slope / (x[i + 1] - x[i - 1]) - sig * u[static_cast<size_t>(i - 1)]) / p;
    }
    d2[static_cast<size_t>(n - 1)] = 0;
    for (int i = n - 2; i >= 0; --i)
        d2[static_cast<size_t>(i)] = d2[static_cast<size_t>(i)] * d2[static_cast<size_t>(i + 1)] + u[static_cast<size_t>(i)];
    out.Put(static_cast<int>(x[0]), y[0], true);
    for (int i = 0; i + 1 < n; ++i) {
        const double h = x[i + 1] - x[i];
        for (int m = static_cast<int>(x[i]) + 1; m <= static_cast<int>(x[i + 1]); ++m) {
            const double a = (x[i + 1] - m) / h, c = (m - x[i]) / h;
            const double v = a * y[i] + c * y[i + 1] +
                             ((a * a * a - a) * d2[static_cast<size_t>(i)] + (c * c * c - c) * d2[static_cast<size_t>(i + 1)]) *
                                 (h * h) / 6;
            out.Put(m, m == static_cast<int>(x[i + 1]) ? y[i + 1] : v);
        }
    }
}

// Places the knots and runs `body` with them and the writer; nothing while
// an error is pending, without a write mode or without a knot.
template <class Body>
void Expand(const ExpansionInput& in, Body body)
{
    if (ErrorCode() != 0)
        return;
    const Knots k = PlaceKnots(in);
    Writer out(in);
    if (!out.Active() || k.firstPlaced < 0)
        return;
    body(k, out);
}

} // namespace

void CubicSplineExpansion(const ExpansionInput& in)
{
    Expand(in, [&](const Knots& k, Writer& out) {
        const size_t n = static_cast<size_t>(in.sourceCount);
        std::vector<double> x(n), y(n), d2(n), u(n);
        int count = 0;
        auto flush = [&]() {
            if (count >= 2)
                SplineRun(x.data(), y.data(), count, d2, u, out);
            count = 0;
        };
        for (int j = k.firstPlaced; j <= k.lastPlaced; ++j) {
            const double v = SourceValue(in, j);
            const int pos = k.knot[static_cast<size_t>(j)];
            if (std::isnan(v) || pos == kNoKnot) {
                flush();
                continue;
            }
            x[static_cast<size_t>(count)] = pos;
            y[static_cast<size_t>(count)] = v;
            ++count;
        }
        flush();
    });
}

void QuadraticExpansion(const ExpansionInput& in)
{
    Expand(in, [&](const Knots& k, Writer& out) {
        const bool matchSum = in.method == kExpandQuadraticSum;
        auto missing = [&](int j) {
            return j < k.firstPlaced || j > k.lastPlaced || std::isnan(SourceValue(in, j)) ||
                   k.spanFirst[static_cast<size_t>(j)] == kNoKnot;
        };
        for (int j = k.firstPlaced; j <= k.lastPlaced; ++j) {
            if (missing(j))
                continue;
            int first = j - 1;
            if (j == k.firstPlaced || (j <= k.lastPlaced - 2 && missing(j - 1)))
                first = j;
            else if (j == k.lastPlaced || (j >= k.firstPlaced + 2 && missing(j + 1)))
                first = j - 2;
            if (missing(first) || missing(first + 1) || missing(first + 2))
                continue;
            const int anchor = k.spanFirst[static_cast<size_t>(first)];
            DblMatrix a(3, 3);
            DblVector rhs(3);
            if (!a.HasValues() || !rhs.HasValues())
                return;
            for (int r = 0; r < 3; ++r) {
                const int obs = first + r;
                const int lo = k.spanFirst[static_cast<size_t>(obs)] - anchor;
                const int hi = k.spanLast[static_cast<size_t>(obs)] - anchor;
                double count = 0, st = 0, st2 = 0;
                for (int t = lo; t <= hi; ++t) {
                    count += 1;
                    st += t;
                    st2 += static_cast<double>(t) * t;
                }
                const double scale = matchSum ? 1.0 : 1.0 / count;
                a(r, 0) = count * scale;
                a(r, 1) = st * scale;
                a(r, 2) = st2 * scale;
                rhs[r] = SourceValue(in, obs);
            }
            IntVector pivots;
            double rcond = 0;
            if (LUFactor(a, pivots, &rcond) != 0 || rcond < std::ldexp(1.0, -52) || InvertFromLU(a, pivots) != 0) {
                if (ErrorCode() == 0)
                    SetError(kErrNearSingular);
                continue;
            }
            double coef[3];
            for (int r = 0; r < 3; ++r)
                coef[r] = a(r, 0) * rhs[0] + a(r, 1) * rhs[1] + a(r, 2) * rhs[2];
            for (int l = k.spanFirst[static_cast<size_t>(j)]; l <= k.spanLast[static_cast<size_t>(j)]; ++l) {
                const double t = l - anchor;
                out.Put(l, coef[0] + coef[1] * t + coef[2] * t * t);
            }
        }
    });
}
