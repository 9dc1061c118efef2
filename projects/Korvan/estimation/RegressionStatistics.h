#pragma once

// The standard regression statistics of a least-squares fit from its
// summary numbers: the arithmetic behind EqHandler::ComputeRegressionStatistics,
// kept free of the driver so that it can be checked on its own.
//
// The statistics land in an array of 19 values indexed by statistic code
// (0 R-squared, 1 mean dependent var, 2 adjusted R-squared, 3 S.D.
// dependent var, 4 S.E. of regression, 5 Akaike, 6 sum squared resid, 7
// Schwarz, 8 log likelihood, 9 Hannan-Quinn, 10 F-statistic, 11
// Durbin-Watson, 12 Prob(F), 14 unconditional variance, 15 coefficients, 16
// observations, 17 second-stage SSR); NA where a statistic cannot be formed.

#include <array>

constexpr int kStandardStatisticCount = 19;
using StandardStatistics = std::array<double, kStandardStatisticCount>;

// Count, mean, standard deviation and centred sum of squares of a column.
struct DependentMoments {
    double count;
    double mean;
    double sd;
    double tss;
};

struct RegressionSummary {
    double n;                // effective observations
    int k;                   // coefficients estimated
    double dfCoefficients;   // the coefficient count for the degrees of freedom
    double ssr;              // sum of squared residuals s
    DependentMoments p;      // the dependent as fitted (TSS, count)
    DependentMoments q;      // the dependent as reported (mean, S.D.)
    bool hasConstant;
    // The sum of squared residual differences over adjacent pairs and the
    // number of pairs; NA sum for none (frequency weights).
    double dwSum;
    double dwPairs;
    // The SSR the F-statistic uses (NA: no F); entry 17 when not NA.
    double fSsr;
    // The log likelihood is the Gaussian one of the fit.
    bool gaussianLikelihood;
    // A companion (unweighted) call: Durbin-Watson only after R-squared.
    bool companion;
    // R-squared and F are not formed (robust least squares).
    bool robust;
};

// Fills every entry that can be formed; the rest stay NA.
StandardStatistics ComputeStandardStatistics(const RegressionSummary& in);
