// The extended-precision normal equations on the NIST StRD linear
// regression sets: coefficients and standard errors against the certified
// values by correct significant digits, Filip refused as too
// ill-conditioned, and exact collinearity caught by the pivot test.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ExtendedNormalEquations.h"
#include "NistData.h"
#include "SymMatrixSolves.h"
#include "ThreadedTaskOmp.h"

namespace {

// The design of a set as columns (y first) over rows 0..n-1.
struct Design {
    std::vector<std::vector<double>> columns;
    int constant = 0;
    int rows = 0;
};

Design MakeDesign(const NistSet& set, const NistCertified& data)
{
    Design d;
    d.rows = static_cast<int>(data.rows.size());
    std::vector<double> y;
    for (const auto& row : data.rows)
        y.push_back(row[0]);
    d.columns.push_back(y);
    if (set.intercept) {
        d.columns.emplace_back(static_cast<size_t>(d.rows), 1.0);
        d.constant = 1;
    }
    if (set.degree > 0) {
        for (int p = 1; p <= set.degree; ++p) {
            std::vector<double> column;
            for (const auto& row : data.rows)
                column.push_back(std::pow(row[1], p));
            d.columns.push_back(column);
        }
    } else {
        for (size_t j = 1; j < data.rows[0].size(); ++j) {
            std::vector<double> column;
            for (const auto& row : data.rows)
                column.push_back(row[j]);
            d.columns.push_back(column);
        }
    }
    return d;
}

bool Fit(Design& d, double tolerance, NormalEquationsFit& fit)
{
    std::vector<double*> pointers;
    for (auto& column : d.columns)
        pointers.push_back(column.data());
    const GroupMatrix matrix(pointers.data(), d.rows, static_cast<int>(pointers.size()), true);
    std::vector<int> list(static_cast<size_t>(d.rows));
    for (int i = 0; i < d.rows; ++i)
        list[static_cast<size_t>(i)] = i;
    SampleSpan span;
    span.first = 0;
    span.last = d.rows - 1;
    span.listed = true;
    span.list = list.data();
    span.count = d.rows;
    return FitNormalEquations(matrix, span, nullptr, d.constant, tolerance, fit);
}

double ResidualSd(const Design& d, const NormalEquationsFit& fit)
{
    const int k = fit.coefficients.Length();
    double ssr = 0;
    for (int i = 0; i < d.rows; ++i) {
        double e = d.columns[0][static_cast<size_t>(i)];
        for (int j = 0; j < k; ++j)
            e -= fit.coefficients[j] * d.columns[static_cast<size_t>(j + 1)][static_cast<size_t>(i)];
        ssr += e * e;
    }
    return std::sqrt(ssr / (d.rows - k));
}

// The fewest correct digits of the coefficients the kernel must reach (one
// fewer for the standard errors), about one digit below what it reaches.
// The residual pass of the program is in double precision; see
// NistLeastSquaresTest for the figures through the language.
const NistSet kSets[] = {
    {"Norris", 1, true, 13},   {"Pontius", 2, true, 12},  {"NoInt1", 1, false, 14},
    {"NoInt2", 1, false, 14},  {"Longley", 0, true, 12},  {"Wampler1", 5, true, 12},
    {"Wampler2", 5, true, 12}, {"Wampler3", 5, true, 12}, {"Wampler4", 5, true, 10},
    {"Wampler5", 5, true, 8},
};

class ExtendedNormalEquationsTest : public ::testing::TestWithParam<NistSet> {};

TEST_P(ExtendedNormalEquationsTest, ReachesTheCertifiedDigits)
{
    const NistSet& set = GetParam();
    NistCertified data;
    ASSERT_TRUE(ReadNistFile(set.name, data)) << set.name;
    Design d = MakeDesign(set, data);
    NormalEquationsFit fit;
    ASSERT_TRUE(Fit(d, kCholeskyTolerance, fit)) << set.name << " failed at " << fit.failedColumn;
    const int k = fit.coefficients.Length();
    ASSERT_EQ(k, static_cast<int>(data.coefficients.size()));
    const double sd = ResidualSd(d, fit);
    for (int j = 0; j < k; ++j) {
        const double b = fit.coefficients[j];
        EXPECT_GE(CorrectDigits(b, data.coefficients[static_cast<size_t>(j)]), set.minimumDigits)
            << set.name << " B" << j << " = " << b;
        if (data.standardErrors[static_cast<size_t>(j)] != 0) {
            const double se = sd * std::sqrt(fit.inverse(j, j));
            EXPECT_GE(CorrectDigits(se, data.standardErrors[static_cast<size_t>(j)]), set.minimumDigits - 1)
                << set.name << " SE" << j << " = " << se;
        }
    }
    if (set.intercept) {
        EXPECT_GE(CorrectDigits(1 - data.residualSs / fit.dependentTss, data.rSquared), set.minimumDigits - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Nist, ExtendedNormalEquationsTest, ::testing::ValuesIn(kSets),
                         [](const ::testing::TestParamInfo<NistSet>& info) { return info.param.name; });

TEST(ExtendedNormalEquations, FilipIsTooIllConditioned)
{
    NistCertified data;
    ASSERT_TRUE(ReadNistFile("Filip", data));
    Design d = MakeDesign({"Filip", 10, true, 0}, data);
    NormalEquationsFit fit;
    EXPECT_FALSE(Fit(d, kCholeskyTolerance, fit));
    EXPECT_GT(fit.failedColumn, 0);
}

TEST(ExtendedNormalEquations, CollinearColumnsFailAtTheLaterColumn)
{
    // x2 = 2 x1 - 3 (collinear with the constant and x1), with and without
    // centring.
    for (int constant : {1, 0}) {
        Design d;
        d.rows = 6;
        d.constant = constant;
        d.columns = {{1, 3, 2, 5, 4, 6}, {1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6}, {-1, 1, 3, 5, 7, 9}};
        NormalEquationsFit fit;
        EXPECT_FALSE(Fit(d, kCholeskyTolerance, fit)) << constant;
        EXPECT_EQ(fit.failedColumn, 3) << constant;
    }
}

TEST(ExtendedNormalEquations, WeightsActAsRepeatedRows)
{
    // Weight 2 on a row equals the row entered twice.
    Design weighted;
    weighted.rows = 4;
    weighted.constant = 1;
    weighted.columns = {{1, 2, 2, 5}, {1, 1, 1, 1}, {0, 1, 2, 3}};
    Design repeated;
    repeated.rows = 5;
    repeated.constant = 1;
    repeated.columns = {{1, 2, 2, 5, 5}, {1, 1, 1, 1, 1}, {0, 1, 2, 3, 3}};
    std::vector<double> w = {1, 1, 1, 2};
    std::vector<double*> pointers;
    for (auto& column : weighted.columns)
        pointers.push_back(column.data());
    const GroupMatrix matrix(pointers.data(), 4, 3, true);
    int list[] = {0, 1, 2, 3};
    SampleSpan span;
    span.first = 0;
    span.last = 3;
    span.listed = true;
    span.list = list;
    span.count = 4;
    NormalEquationsFit a, b;
    ASSERT_TRUE(FitNormalEquations(matrix, span, w.data(), 1, kCholeskyTolerance, a));
    ASSERT_TRUE(Fit(repeated, kCholeskyTolerance, b));
    for (int j = 0; j < 2; ++j) {
        EXPECT_NEAR(a.coefficients[j], b.coefficients[j], 1e-14);
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(a.inverse(i, j), b.inverse(i, j), 1e-14);
    }
    EXPECT_DOUBLE_EQ(a.weightSum, 5);
    EXPECT_NEAR(a.dependentTss, b.dependentTss, 1e-13);
}

} // namespace

namespace {

// Large samples first try double-precision moments. With well-scaled data
// they are accepted; with a regressor whose mean dwarfs its deviation the
// centring would cancel too many digits and the extended sums take over.
// Both must recover the coefficients of an exact linear relation.
TEST(ExtendedNormalEquations, LargeSamplesKeepTheirDigitsOnBothPaths)
{
    // Several threads, so that the sums run in parts.
    StartThreadSettings(4);
    const int n = 30000;
    for (double offset : {0.0, 1e7}) {
        Design d;
        d.rows = n;
        d.constant = 1;
        d.columns.assign(4, std::vector<double>(static_cast<size_t>(n)));
        for (int i = 0; i < n; ++i) {
            const double x1 = offset + (static_cast<long long>(i) * 7919 % 1000) / 8.0;
            const double x2 = (static_cast<long long>(i) * 104729 % 997) / 4.0 - 100;
            d.columns[1][static_cast<size_t>(i)] = 1.0;
            d.columns[2][static_cast<size_t>(i)] = x1;
            d.columns[3][static_cast<size_t>(i)] = x2;
            // Exact in double: small integers and eighths.
            d.columns[0][static_cast<size_t>(i)] = 3.0 + 0.5 * (x1 - offset) - 2.0 * x2;
        }
        NormalEquationsFit fit;
        ASSERT_TRUE(Fit(d, kCholeskyTolerance, fit)) << offset;
        const double expected[] = {3.0 - 0.5 * offset, 0.5, -2.0};
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(fit.coefficients[j], expected[j], 1e-9 * std::max(1.0, std::fabs(expected[j])))
                << "offset " << offset << " b" << j;
    }
    StopThreadSettings();
}

} // namespace
