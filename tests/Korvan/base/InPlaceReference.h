#pragma once

// Conversions between the column-major containers and the row-major dense
// references of DenseReference.h, for the in-place product and
// factorisation tests.

#include <random>

#include "DblMatrix.h"
#include "DenseReference.h"

// Row-major r x c copy of a DblMatrix.
inline Dense ToDense(const DblMatrix& m)
{
    Dense d(static_cast<size_t>(m.Rows()) * m.Cols());
    for (int i = 0; i < m.Rows(); ++i)
        for (int j = 0; j < m.Cols(); ++j)
            d[static_cast<size_t>(i) * m.Cols() + j] = m(i, j);
    return d;
}

inline DblMatrix FromDense(const Dense& d, int r, int c)
{
    DblMatrix m(r, c);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j)
            m(i, j) = d[static_cast<size_t>(i) * c + j];
    return m;
}

inline Dense RandomDense(std::mt19937& rng, int r, int c)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Dense d(static_cast<size_t>(r) * c);
    for (double& x : d)
        x = u(rng);
    return d;
}

// A random lower-triangular factor with diagonal in [1, 2].
inline Dense RandomLower(std::mt19937& rng, int n)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Dense l(static_cast<size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j)
            Elem(l, n, i, j) = i == j ? 1.5 + 0.5 * u(rng) : u(rng);
    return l;
}

// Maximum |a - b| relative to the largest |b| (at least 1).
inline double RelDiff(const Dense& a, const Dense& b)
{
    double scale = 1.0;
    for (double x : b)
        scale = std::fmax(scale, std::fabs(x));
    return MaxAbsDiff(a, b) / scale;
}
