#pragma once

// Naive dense references for the factorisation tests: full matrices as
// row-major std::vector<double> of n x n, built, multiplied and solved by
// plain loops (long double where it helps the reference), so that every
// LAPACK-backed routine is checked against arithmetic it does not share.

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "PackedSym.h"
#include "VectorKernels.h"

using Dense = std::vector<double>;

constexpr double kEps = std::numeric_limits<double>::epsilon();

inline DblVector ToVector(const std::vector<double>& x)
{
    DblVector v(static_cast<int>(x.size()));
    for (int i = 0; i < v.Length(); ++i)
        v[i] = x[i];
    return v;
}

inline Dense FromVector(const DblVector& v)
{
    Dense x(v.Length());
    for (int i = 0; i < v.Length(); ++i)
        x[i] = v[i];
    return x;
}

inline double& Elem(Dense& a, int n, int i, int j) { return a[static_cast<size_t>(i) * n + j]; }
inline double Elem(const Dense& a, int n, int i, int j) { return a[static_cast<size_t>(i) * n + j]; }

inline Dense Hilbert(int n)
{
    Dense h(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            Elem(h, n, i, j) = 1.0 / (i + j + 1);
    return h;
}

// A random symmetric positive definite matrix B'B + n I of order n.
inline Dense RandomSpd(std::mt19937& rng, int n)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Dense b(static_cast<size_t>(n) * n);
    for (double& x : b)
        x = u(rng);
    Dense a(b.size(), 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = i == j ? n : 0.0;
            for (int k = 0; k < n; ++k)
                s += Elem(b, n, k, i) * Elem(b, n, k, j);
            Elem(a, n, i, j) = s;
        }
    return a;
}

// A random symmetric matrix with entries in [-1, 1].
inline Dense RandomSymmetric(std::mt19937& rng, int n)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Dense a(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j)
            Elem(a, n, i, j) = Elem(a, n, j, i) = u(rng);
    return a;
}

inline PackedSym ToPacked(const Dense& a, int n)
{
    PackedSym s(n);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i)
            s(i, j) = Elem(a, n, i, j);
    return s;
}

inline Dense FromPacked(const PackedSym& s)
{
    const int n = s.Order();
    Dense a(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            Elem(a, n, i, j) = s(i, j);
    return a;
}

// The lower triangle of a packed factor as a full matrix (zeros above).
inline Dense LowerFromPacked(const PackedSym& l)
{
    const int n = l.Order();
    Dense a(static_cast<size_t>(n) * n, 0.0);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i)
            Elem(a, n, i, j) = l(i, j);
    return a;
}

// a (r x k) times b (k x c).
inline Dense Multiply(const Dense& a, const Dense& b, int r, int k, int c)
{
    Dense out(static_cast<size_t>(r) * c, 0.0);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) {
            long double s = 0.0L;
            for (int m = 0; m < k; ++m)
                s += static_cast<long double>(a[static_cast<size_t>(i) * k + m]) * b[static_cast<size_t>(m) * c + j];
            out[static_cast<size_t>(i) * c + j] = static_cast<double>(s);
        }
    return out;
}

inline Dense Transpose(const Dense& a, int r, int c)
{
    Dense t(a.size());
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j)
            t[static_cast<size_t>(j) * r + i] = a[static_cast<size_t>(i) * c + j];
    return t;
}

inline Dense Identity(int n)
{
    Dense a(static_cast<size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i)
        Elem(a, n, i, i) = 1.0;
    return a;
}

// The largest absolute row sum (the infinity norm; the one-norm of a
// symmetric matrix) of an r x c matrix.
inline double NormInf(const Dense& a, int r, int c)
{
    double best = 0.0;
    for (int i = 0; i < r; ++i) {
        double s = 0.0;
        for (int j = 0; j < c; ++j)
            s += std::fabs(a[static_cast<size_t>(i) * c + j]);
        best = std::fmax(best, s);
    }
    return best;
}

inline double MaxAbsDiff(const Dense& a, const Dense& b)
{
    double d = 0.0;
    for (size_t k = 0; k < a.size(); ++k)
        d = std::fmax(d, std::fabs(a[k] - b[k]));
    return d;
}

// Solution of a x = b by Gaussian elimination with partial pivoting in
// long double (b has c columns, row-major n x c).
inline Dense NaiveSolve(Dense a, Dense b, int n, int c)
{
    std::vector<long double> m(a.begin(), a.end());
    std::vector<long double> r(b.begin(), b.end());
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(m[static_cast<size_t>(i) * n + k]) > std::fabs(m[static_cast<size_t>(p) * n + k]))
                p = i;
        for (int j = 0; j < n; ++j)
            std::swap(m[static_cast<size_t>(k) * n + j], m[static_cast<size_t>(p) * n + j]);
        for (int j = 0; j < c; ++j)
            std::swap(r[static_cast<size_t>(k) * c + j], r[static_cast<size_t>(p) * c + j]);
        for (int i = k + 1; i < n; ++i) {
            const long double f = m[static_cast<size_t>(i) * n + k] / m[static_cast<size_t>(k) * n + k];
            for (int j = k; j < n; ++j)
                m[static_cast<size_t>(i) * n + j] -= f * m[static_cast<size_t>(k) * n + j];
            for (int j = 0; j < c; ++j)
                r[static_cast<size_t>(i) * c + j] -= f * r[static_cast<size_t>(k) * c + j];
        }
    }
    for (int i = n - 1; i >= 0; --i)
        for (int j = 0; j < c; ++j) {
            long double s = r[static_cast<size_t>(i) * c + j];
            for (int k = i + 1; k < n; ++k)
                s -= m[static_cast<size_t>(i) * n + k] * r[static_cast<size_t>(k) * c + j];
            r[static_cast<size_t>(i) * c + j] = s / m[static_cast<size_t>(i) * n + i];
        }
    return Dense(r.begin(), r.end());
}

// log2 |det a| by Gaussian elimination in long double, and the sign.
inline long double NaiveLog2Det(Dense a, int n, int& sign)
{
    std::vector<long double> m(a.begin(), a.end());
    long double log2det = 0.0L;
    sign = 1;
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(m[static_cast<size_t>(i) * n + k]) > std::fabs(m[static_cast<size_t>(p) * n + k]))
                p = i;
        if (p != k) {
            sign = -sign;
            for (int j = 0; j < n; ++j)
                std::swap(m[static_cast<size_t>(k) * n + j], m[static_cast<size_t>(p) * n + j]);
        }
        const long double pivot = m[static_cast<size_t>(k) * n + k];
        if (pivot < 0)
            sign = -sign;
        log2det += std::log2(std::fabs(pivot));
        for (int i = k + 1; i < n; ++i) {
            const long double f = m[static_cast<size_t>(i) * n + k] / pivot;
            for (int j = k; j < n; ++j)
                m[static_cast<size_t>(i) * n + j] -= f * m[static_cast<size_t>(k) * n + j];
        }
    }
    return log2det;
}
