#include "MatrixAlgebra.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "BlasLapack.h"
#include "DenseInPlaceProducts.h"
#include "ErrorState.h"
#include "NumberText.h"
#include "krvcommon.h"

namespace {

constexpr int kInternalError = 500;

// The packed index of (i, j), i >= j, in order n.
inline long PackedIndex(int i, int j, int n)
{
    return static_cast<long>(j) * n - static_cast<long>(j) * (j + 1) / 2 + i;
}

// n with n^2 = squares, or -1.
int SquareRootOf(int squares)
{
    const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(squares))));
    return n >= 0 && static_cast<long>(n) * n == squares ? n : -1;
}

void Zero(DblMatrix& a)
{
    for (int j = 0; j < a.Cols(); ++j)
        for (int i = 0; i < a.Rows(); ++i)
            a(i, j) = 0.0;
}

// The order n of a vech dimension of n(n + 1)/2 whose other side is n^2.
bool VechShape(int vech, int squares, int& n)
{
    n = SquareRootOf(squares);
    return n >= 0 && static_cast<long>(n) * (n + 1) / 2 == vech;
}

bool Fits(bool ok, const DblMatrix& a)
{
    if (!ok) {
        SetError(kInternalError);
        return false;
    }
    return a.HasValues() || a.Rows() == 0 || a.Cols() == 0;
}

} // namespace

void SetCommutation(DblMatrix& k, int m, int n)
{
    const long mn = static_cast<long>(m) * n;
    if (!Fits(m >= 0 && n >= 0 && k.Rows() == mn && k.Cols() == mn, k))
        return;
    Zero(k);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            k(i * n + j, j * m + i) = 1.0;
}

void SetDuplication(DblMatrix& d)
{
    int n = 0;
    if (!Fits(VechShape(d.Cols(), d.Rows(), n), d))
        return;
    Zero(d);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            d(i * n + j, static_cast<int>(PackedIndex(std::max(i, j), std::min(i, j), n))) = 1.0;
}

void SetDuplicationInverse(DblMatrix& d)
{
    int n = 0;
    if (!Fits(VechShape(d.Rows(), d.Cols(), n), d))
        return;
    Zero(d);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            d(static_cast<int>(PackedIndex(std::max(i, j), std::min(i, j), n)), i * n + j) = i == j ? 1.0 : 0.5;
}

void SetElimination(DblMatrix& l)
{
    int n = 0;
    if (!Fits(VechShape(l.Rows(), l.Cols(), n), l))
        return;
    Zero(l);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i)
            l(static_cast<int>(PackedIndex(i, j, n)), j * n + i) = 1.0;
}

void AddKronecker(DblMatrix& r, const DblMatrix& a, const DblMatrix& b, double x, double beta)
{
    const int rb = b.Rows(), cb = b.Cols();
    if (!Fits(r.Rows() == static_cast<long>(a.Rows()) * rb && r.Cols() == static_cast<long>(a.Cols()) * cb, r) ||
        !a.Readable() || !b.Readable())
        return;
    if (beta == 0.0) {
        for (int ja = 0; ja < a.Cols(); ++ja)
            for (int ia = 0; ia < a.Rows(); ++ia) {
                const double f = x * a(ia, ja);
                for (int jb = 0; jb < cb; ++jb)
                    for (int ib = 0; ib < rb; ++ib)
                        r(ia * rb + ib, ja * cb + jb) = f * b(ib, jb);
            }
        return;
    }
    if (beta != 1.0)
        for (int j = 0; j < r.Cols(); ++j)
            for (int i = 0; i < r.Rows(); ++i)
                r(i, j) *= beta;
    const int one = 1;
    for (int ja = 0; ja < a.Cols(); ++ja)
        for (int ia = 0; ia < a.Rows(); ++ia) {
            const double f = x * a(ia, ja);
            if (f == 0.0)
                continue;
            for (int jb = 0; jb < cb; ++jb)
                daxpy_(&rb, &f, b.Column(jb), &one, &r(ia * rb, ja * cb + jb), &one);
        }
}

void KroneckerSandwich(PackedSym& result, const PackedSym& a, const PackedSym& b, const DblMatrix& m, double alpha,
                       double beta)
{
    const int na = a.Order(), nb = b.Order(), q = m.Cols();
    if (m.Rows() != static_cast<long>(na) * nb || result.Order() != q) {
        SetError(kInternalError);
        return;
    }
    if (!result.HasValues() || !a.HasValues() || !b.HasValues() || !m.Readable())
        return;
    DblMatrix t(nb, na);
    if (!t.HasValues() && na * nb > 0)
        return;
    for (int i = 0; i < q; ++i) {
        for (int c = 0; c < na; ++c)
            for (int r = 0; r < nb; ++r)
                t(r, c) = m(c * nb + r, i);
        MulSymLeft(t, b, 1.0);
        MulSymRight(t, a, 1.0);
        for (int j = i; j < q; ++j) {
            double sum = 0.0;
            for (int c = 0; c < na; ++c)
                for (int r = 0; r < nb; ++r)
                    sum += m(c * nb + r, j) * t(r, c);
            double& out = result(j, i);
            out = beta == 0.0 ? alpha * sum : alpha * sum + beta * out;
        }
    }
}

void ColumnScale(const DblMatrix& a, DblVector& scale, double& smallest, double& largest)
{
    const int n = a.Cols(), rows = a.Rows(), one = 1;
    if (scale.Length() != n)
        scale.ResizeReset(n);
    smallest = kNaValue;
    largest = kNaValue;
    if (!scale.HasValues() || !a.Readable())
        return;
    for (int j = 0; j < n; ++j) {
        const double norm = rows > 0 ? dnrm2_(&rows, a.Column(j), &one) : 0.0;
        scale[j] = std::isfinite(norm) && norm > 0.0 ? 1.0 / norm : 1.0;
        if (j == 0 || norm < smallest)
            smallest = norm;
        if (j == 0 || norm > largest)
            largest = norm;
    }
}

double GivensRotation(double a, double b, double& c, double& s)
{
    drotg_(&a, &b, &c, &s);
    if (a < 0.0) {
        a = -a;
        c = -c;
        s = -s;
    }
    return a;
}

void HyperbolicRotation(double a, double b, double& c, double& s)
{
    if (a == 0.0) {
        c = 1.0;
        s = 0.0;
    } else if (std::fabs(b) > std::fabs(a)) {
        const double t = a / b;
        c = 1.0 / std::sqrt(1.0 - t * t);
        s = t * c;
    } else if (std::fabs(b) < std::fabs(a)) {
        const double t = b / a;
        s = 1.0 / std::sqrt(1.0 - t * t);
        c = t * s;
    } else {
        c = 0.0;
        s = 0.0;
    }
}

namespace {

template <class Round>
double RoundDirected(double x, int d, Round round)
{
    if (d == 0)
        return round(x);
    return ScalePow10(round(ScalePow10(x, d)), -d);
}

int TruncatedDigits(double d)
{
    const double t = std::trunc(d);
    return t > INT_MAX ? INT_MAX : t < INT_MIN ? INT_MIN : static_cast<int>(t);
}

} // namespace

double RoundUpDigits(double x, int d)
{
    return RoundDirected(x, d, [](double v) { return std::ceil(v); });
}

double RoundDownDigits(double x, int d)
{
    return RoundDirected(x, d, [](double v) { return std::floor(v); });
}

double RoundUpDigitsNA(double x, double d)
{
    return ISNA(x) || ISNA(d) ? kNaValue : RoundUpDigits(x, TruncatedDigits(d));
}

double RoundDownDigitsNA(double x, double d)
{
    return ISNA(x) || ISNA(d) ? kNaValue : RoundDownDigits(x, TruncatedDigits(d));
}

double InvSqrt(double x) { return 1.0 / std::sqrt(x); }

void FillTwiddles(DblVector& v)
{
    const int m = v.Length() / 2;
    if (!v.HasValues())
        return;
    const double twoPi = 6.283185307179586;
    for (int i = 0; i < m; ++i) {
        const double angle = twoPi * i / m;
        v[i] = std::cos(angle);
        v[m + i] = std::sin(angle);
    }
}
