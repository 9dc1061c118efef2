#pragma once

// The regularised lower incomplete gamma ratio P(a, x) and its first and
// second derivatives in x and in the shape a, after algorithm AS 187
// (Moore, Applied Statistics 31, 1982): the power series for x < 1 or
// x < a, Legendre's continued fraction otherwise, each carrying the
// a-derivatives of its terms or convergents along.

// What GammaIncDer returns.
enum GammaIncDerType {
    kGammaIncDx = 1,    // dP/dx, the gamma density
    kGammaIncDa = 2,    // dP/da
    kGammaIncDx2 = 3,   // d2P/dx2
    kGammaIncDxDa = 4,  // d2P/dx da
    kGammaIncDa2 = 5,   // d2P/da2
    kGammaIncValue = 6, // P(a, x)
};

// NA for NA a or x; 603 through LogGamma for a <= 0; 63 when the series or
// the fraction does not settle within 250 terms or steps. A type outside
// 1..6 gives NA with error 194 ("Invalid argument").
double GammaIncDer(double a, double x, int type);
