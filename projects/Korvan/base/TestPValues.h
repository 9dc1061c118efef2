#pragma once

// p-values of test statistics, as every estimation output and test view
// prints them: a coefficient's t or z statistic from its estimate and
// standard error, and the upper tail of a chi-square statistic.
//
// Tail codes of the t and normal tests.
constexpr int kTailTwoSided = 0; // P(|T| > |t|)
constexpr int kTailUpper = 1;    // P(T > t)
constexpr int kTailLower = 2;    // P(T < t)

// P(X > x) for X chi-square with df degrees of freedom (@CHISQ).
double ChiSquarePValue(double x, double df);

// The p-value of t = estimate/standardError under Student's t with df
// degrees of freedom for the given tail code. `t` receives the statistic,
// and stays NA unless the standard error is positive. An NA estimate or standard error
// gives NA; a negative standard error gives NA with error 603. A zero
// standard error gives 1 for a zero estimate and 0 otherwise. An unknown
// tail code gives NA without an error.
double TTestPValue(double estimate, double standardError, double df, double& t, int tail);

// The same under the standard normal, with `z` as the statistic; an
// unknown tail code gives NA with error 500.
double NormalTestPValue(double estimate, double standardError, double& z, int tail);
