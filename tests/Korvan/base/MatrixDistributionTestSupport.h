#pragma once

// Shared pieces of the multivariate normal and Wishart tests: plain-loop
// Cholesky factors and inverses (independent of LAPACK), and the standard
// error test for sample moments.

#include <gtest/gtest.h>

#include <cmath>

#include "DenseReference.h"

// The lower Cholesky factor of a symmetric positive definite matrix.
inline PackedSym NaiveCholesky(const Dense& a, int n)
{
    PackedSym l(n);
    for (int j = 0; j < n; ++j) {
        double d = Elem(a, n, j, j);
        for (int k = 0; k < j; ++k)
            d -= l(j, k) * l(j, k);
        l(j, j) = std::sqrt(d);
        for (int i = j + 1; i < n; ++i) {
            double s = Elem(a, n, i, j);
            for (int k = 0; k < j; ++k)
                s -= l(i, k) * l(j, k);
            l(i, j) = s / l(j, j);
        }
    }
    return l;
}

inline Dense NaiveInverse(const Dense& a, int n) { return NaiveSolve(a, Identity(n), n, n); }

// |estimate - target| within `count` standard errors.
inline void ExpectWithinSe(double estimate, double target, double se, double count = 4.0)
{
    EXPECT_LE(std::fabs(estimate - target), count * se) << "estimate " << estimate << " target " << target;
}
