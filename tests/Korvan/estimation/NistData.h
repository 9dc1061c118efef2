#pragma once

// The NIST StRD linear regression files of tests/data/nist: certified
// coefficients and standard errors, residual standard deviation,
// R-squared and the ANOVA sums, and the data. Each set has its model: a
// polynomial in one predictor (degree, with or without intercept) or the
// predictors as they stand (Longley).

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

struct NistSet {
    std::string name;
    // Regressors: with degree > 0, x^1 .. x^degree of the one predictor;
    // with degree 0, every predictor column as it is.
    int degree = 0;
    bool intercept = true;
    // The least number of correct significant digits each certified value
    // must reach through the program.
    double minimumDigits = 0;
};

// The set's name in test messages.
inline void PrintTo(const NistSet& set, std::ostream* os) { *os << set.name; }

struct NistCertified {
    std::vector<double> coefficients;
    std::vector<double> standardErrors;
    double residualSd = 0;
    double rSquared = 0;
    double regressionSs = 0;
    double residualSs = 0;
    double fStatistic = 0;
    // y first, then the predictors, one vector per observation.
    std::vector<std::vector<double>> rows;
};

inline bool ReadNistFile(const std::string& name, NistCertified& out)
{
    std::ifstream in(TestDataDir() / "nist" / (name + ".dat"));
    if (!in)
        return false;
    std::string line;
    bool data = false;
    bool residualBlock = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (data) {
            std::istringstream values(line);
            std::vector<double> row;
            double v;
            while (values >> v)
                row.push_back(v);
            if (!row.empty())
                out.rows.push_back(row);
            continue;
        }
        if (first == "Data:" && line.find(" y") != std::string::npos) {
            data = true;
        } else if (first.size() >= 2 && first[0] == 'B' && std::isdigit(static_cast<unsigned char>(first[1]))) {
            double estimate = 0, se = 0;
            words >> estimate >> se;
            out.coefficients.push_back(estimate);
            out.standardErrors.push_back(se);
        } else if (first == "Residual" && line.find("Residual ") == std::string::npos) {
            residualBlock = true;
        } else if (first == "Standard" && residualBlock) {
            std::string deviation;
            words >> deviation >> out.residualSd;
            residualBlock = false;
        } else if (first == "R-Squared") {
            words >> out.rSquared;
        } else if (first == "Regression") {
            double df = 0, meanSquare = 0;
            words >> df >> out.regressionSs >> meanSquare >> out.fStatistic;
        } else if (first == "Residual") {
            double df = 0;
            words >> df >> out.residualSs;
        }
    }
    return !out.rows.empty() && !out.coefficients.empty();
}

// Correct significant digits of q against c (the log relative error; the
// log absolute error when c is 0), capped at 15.
inline double CorrectDigits(double q, double c)
{
    if (std::isnan(q))
        return 0;
    if (q == c)
        return 15;
    const double lre = c == 0 ? -std::log10(std::fabs(q)) : -std::log10(std::fabs(q - c) / std::fabs(c));
    return std::min(15.0, std::max(0.0, lre));
}
