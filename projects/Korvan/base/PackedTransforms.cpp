#include "PackedTransforms.h"

#include <algorithm>
#include <cmath>

#include "BlasLapack.h"
#include "ErrorState.h"
#include "SymmetricEigen.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

bool Fail()
{
    SetError(kErrInternal);
    return false;
}

double* PackedColumn(const PackedSym& s, int j) { return s.Data() + PackedIndex(s.Order(), j, j); }

// Shared by the power and the function forms: decompose, then rebuild
// from the pairs while value(lambda) stays finite.
template <class F>
int RebuildFromEigen(PackedSym& s, DblMatrix& vectors, DblVector& values, F value)
{
    const int n = s.Order();
    if (n == 0 || !s.HasValues())
        return 0;
    if (SymEigen(values, vectors, s, true) != 0)
        return -1;
    s.Fill(0.0);
    const int one = 1;
    for (int i = 0; i < n; ++i) {
        const double w = value(values[i]);
        if (ISNA(w))
            return i + 1;
        dspr_("L", &n, &w, vectors.Column(i), &one, s.Data(), 1);
    }
    return 0;
}

} // namespace

void ToCorrelation(PackedSym& s, bool tolerant)
{
    const int n = s.Order();
    if (n == 0 || !s.HasValues())
        return;
    ScratchDoubles q(n);
    if (!q)
        return;
    for (int i = 0; i < n; ++i) {
        const double d = s(i, i);
        const bool bad = ISNA(d) || d == 0.0;
        q.Data()[i] = bad && tolerant ? 1.0 : 1.0 / std::sqrt(std::fabs(d));
    }
    for (int j = 0; j < n; ++j) {
        double* column = PackedColumn(s, j);
        for (int i = j + 1; i < n; ++i)
            column[i - j] *= q.Data()[i] * q.Data()[j];
        const double d = column[0];
        if (ISNA(d) || d == 0.0)
            column[0] = tolerant ? d : kNaValue;
        else
            column[0] = d > 0.0 ? 1.0 : -1.0;
    }
}

void LowerTimesTranspose(PackedSym& l)
{
    const int n = l.Order();
    if (n == 0 || !l.HasValues())
        return;
    // (L L')(i, j) for i >= j sums L(i, k) L(j, k) over k <= j; working
    // from the last column down, column j only reads columns k <= j, which
    // are not yet overwritten.
    for (int j = n - 1; j >= 0; --j) {
        for (int i = n - 1; i >= j; --i) {
            double s = 0.0;
            for (int k = 0; k <= j; ++k)
                s += l(i, k) * l(j, k);
            l(i, j) = s;
        }
    }
}

void PackedLowerMultiply(const PackedSym& l, PackedSym& a)
{
    const int n = l.Order();
    if (a.Order() != n)
        return void(Fail());
    if (n == 0 || !l.HasValues() || !a.HasValues())
        return;
    // Column j of A is lower triangular (rows j..n-1), and so is column j
    // of L A; rows from the bottom up keep the rows still to be read.
    for (int j = 0; j < n; ++j) {
        for (int i = n - 1; i >= j; --i) {
            double s = 0.0;
            for (int k = j; k <= i; ++k)
                s += l(i, k) * a(k, j);
            a(i, j) = s;
        }
    }
}

void PackedLowerScaleRows(PackedSym& l, const DblVector& v)
{
    const int n = l.Order();
    if (v.Length() != n)
        return void(Fail());
    if (n == 0 || !l.HasValues() || !v.HasValues())
        return;
    for (int j = 0; j < n; ++j) {
        double* column = PackedColumn(l, j);
        for (int i = j; i < n; ++i)
            column[i - j] *= v[i];
    }
}

void CholeskyDifferential(PackedSym& q, const PackedSym& l)
{
    const int n = l.Order();
    if (q.Order() != n)
        return void(Fail());
    if (n == 0 || !l.HasValues() || !q.HasValues())
        return;
    for (int i = 0; i < n; ++i)
        q(i, i) *= 0.5;
    // Row by row, with rows before i done: for j <= i,
    // Q(i, j) = sum_{k <= j} X(i, k) L(j, k) + sum_{k <= i} L(i, k) X(j, k)
    // (the halved diagonal for j = i), solved for X(i, j) in order of j.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= i; ++j) {
            double r = q(i, j);
            for (int k = 0; k < j; ++k)
                r -= q(i, k) * l(j, k);
            if (j < i) {
                for (int k = 0; k <= j; ++k)
                    r -= l(i, k) * q(j, k);
            }
            const double d = j < i ? l(j, j) : l(i, i);
            q(i, j) = d == 0.0 ? 0.0 : r / d;
        }
    }
}

int FromEigenPower(PackedSym& s, DblMatrix& vectors, DblVector& values, double x)
{
    return RebuildFromEigen(s, vectors, values, [x](double lambda) { return std::pow(lambda, x); });
}

int FromEigenFunction(PackedSym& s, DblMatrix& vectors, DblVector& values, const std::function<double(double)>& f)
{
    return RebuildFromEigen(s, vectors, values, f);
}

void EigenBounds(const PackedSym& s, int start, double& lower, double& upper)
{
    const int n = s.Order();
    if (start < 0 || start >= n || !s.HasValues())
        return;
    ScratchDoubles r(n);
    if (!r)
        return;
    int f = start;
    int g = start;
    double gershLow = 0.0;
    double gershHigh = 0.0;
    for (int i = start; i < n; ++i) {
        double sum = 0.0;
        for (int j = start; j < n; ++j)
            if (j != i)
                sum += std::fabs(s(i, j));
        r.Data()[i] = sum;
        const double low = s(i, i) - sum;
        const double high = s(i, i) + sum;
        if (i == start || low < gershLow) {
            gershLow = low;
            f = i;
        }
        if (i == start || high > gershHigh) {
            gershHigh = high;
            g = i;
        }
    }
    const double* rs = r.Data();
    // Two-by-two bounds around row f (lower) and row g (upper).
    double tightLow = s(f, f);
    double tightHigh = s(g, g);
    double worstLow = -HUGE_VAL;
    double worstHigh = -HUGE_VAL;
    for (int j = start; j < n; ++j) {
        if (j != f) {
            const double a = std::fabs(s(f, j));
            const double u = (s(f, f) - s(j, j) + rs[j] - a) / 2.0;
            worstLow = std::max(worstLow, u + std::sqrt(u * u + a * rs[f]));
        }
        if (j != g) {
            const double a = std::fabs(s(g, j));
            const double u = (s(j, j) - s(g, g) + rs[j] - a) / 2.0;
            worstHigh = std::max(worstHigh, u + std::sqrt(u * u + a * rs[g]));
        }
    }
    if (n - start > 1) {
        tightLow -= worstLow;
        tightHigh += worstHigh;
    }
    lower = std::max(tightLow, gershLow);
    upper = std::min(tightHigh, gershHigh);
}
