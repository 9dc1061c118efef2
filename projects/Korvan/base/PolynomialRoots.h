#pragma once

// All roots of a polynomial with complex coefficients by Laguerre's method
// with deflation. The polynomial of degree m is a[0] + a[1] x + ... +
// a[m] x^m. Failures (an NA met by the complex arithmetic, an overflow,
// no convergence) stay in the calling thread's error record.

#include "ComplexArithmetic.h"

constexpr int kMaxPolynomialDegree = 99; // the work copy holds 100 coefficients

// Improves the estimate x of a root of the degree-m polynomial a; iterations
// receives the number of steps taken. Error 999 (silent) after 80 steps
// without convergence.
void LaguerreRoot(const Complex* a, int m, Complex& x, int& iterations);

// The m roots of the degree-m polynomial a (m <= kMaxPolynomialDegree) into
// roots[1..m], sorted stably by ascending real part; a root whose imaginary
// part is at most 4e-6 times its real part in magnitude is made exactly
// real. With polish, each root is refined on the undeflated polynomial.
// Returns false (error 500 for a degree outside 1..99) when an error is
// pending afterwards.
bool PolynomialRoots(const Complex* a, int m, Complex* roots, bool polish);
