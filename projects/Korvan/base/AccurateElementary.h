#pragma once

// Elementary functions that keep full relative precision where the plain
// formula cancels, and the scalar forms of the element-wise matrix
// operators. Doubles in and out; NA is any NaN or infinity. The precision
// argument `eps` of some helpers is the relative size of the last series
// term kept (callers pass 2.220446049250313e-16 or 1e-15).

// log(1 + x) by DiDonato and Morris's ALNREL (ACM Algorithm 708): a rational
// form for |x| <= 0.375, else the logarithm, whose failure at x <= -1 goes
// through the math-error hook (64 and NA). An NA x is returned unchanged.
double Log1p(double x);
// log(1 + x), with one correction step for -0.2928 < x < 0.4142.
double LogOnePlusX(double x);
// log(1 + x) - x.
double Log1pMinusX(double x);
// (e^x - 1)/x, 1 at 0.
double ExpM1OverX(double x, double eps);
// (e^x - 1 - x)/(x^2/2), 1 at 0.
double ExpM1MinusXOverHalfSq(double x, double eps);
// sinh x: a series below 0.12, triplication below 0.36, else exponentials.
double SinhSeries(double x, double eps);
// log(1 - e^x) for x < 0; NA (no error) for x >= 0.
double Log1mExp(double x);
// a^b - 1, by the binomial series near a = 1.
double PowM1(double a, double b);
// (1 + a)^b - 1, by the binomial series for small a.
double Pow1pM1(double a, double b);
// (a/b)^c - 1, by the binomial series when a/b is near 1.
double RatioPowM1(double a, double b, double c);

// Element-wise operators on two doubles; the comparisons give 1 or 0. Only
// the ...NA forms test for NA; the plain comparisons compare infinities as
// numbers and any NaN compares unequal.
double ElementDiv(double a, double b);       // a / b
double ElementMult(double a, double b);      // a * b
double ElementEq(double a, double b);        // a == b
double ElementNeq(double a, double b);       // a != b
double ElementGe(double a, double b);        // a >= b
double ElementGt(double a, double b);        // a > b
double ElementLe(double a, double b);        // a <= b
double ElementLt(double a, double b);        // a < b
double ElementEqNA(double a, double b);      // 1 when both are NA, 0 when one is, else a == b
double ElementNeqNA(double a, double b);     // 0 when both are NA, 1 when one is, else a != b
