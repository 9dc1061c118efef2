// Least squares by QR (LeastSquaresByQR) on the NIST StRD Longley data:
// coefficients, standard errors and residual standard deviation against
// the certified values, by correct significant digits.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "GuardedInverse.h"
#include "InPlaceReference.h"
#include "NumericTestData.h"
#include "TestSupport.h"

namespace {

class LongleyLeastSquaresTest : public NumericTest {};

double CorrectDigits(double q, double c) { return q == c ? 16.0 : -std::log10(std::fabs(q - c) / std::fabs(c)); }

TEST_F(LongleyLeastSquaresTest, QrReachesTheCertifiedValues)
{
    std::ifstream in(TestDataDir() / "nist" / "Longley.dat");
    ASSERT_TRUE(in) << "tests/data/nist/Longley.dat";
    std::string line;
    int number = 0;
    const int obs = 16, k = 7;
    std::vector<double> y;
    Dense x;
    while (std::getline(in, line)) {
        ++number;
        if (number < 61)
            continue;
        std::istringstream fields(line);
        double value[7];
        for (double& v : value)
            fields >> v;
        if (!fields)
            continue;
        y.push_back(value[0]);
        x.push_back(1.0);
        for (int j = 1; j < 7; ++j)
            x.push_back(value[j]);
    }
    ASSERT_EQ(static_cast<int>(y.size()), obs);

    DblVector b;
    double ssr = 0.0;
    PackedSym covariance;
    LeastSquaresByQR(b, ToVector(y), FromDense(x, obs, k), &ssr, &covariance, 1e-15);
    ASSERT_EQ(ErrorCode(), 0);
    const double certified[] = {-3482258.63459582,    15.0618722713733,  -0.358191792925910E-01, -2.02022980381683,
                                -1.03322686717359,    -0.511041056535807E-01, 1829.15146461355};
    const double certifiedSe[] = {890420.383607373,     84.9149257747669, 0.334910077722432E-01, 0.488399681651699,
                                  0.214274163161675,    0.226073200069370, 455.478499142212};
    const double sigma = std::sqrt(ssr / (obs - k));
    EXPECT_GE(CorrectDigits(sigma, 304.854073561965), 9.0);
    for (int j = 0; j < k; ++j) {
        EXPECT_GE(CorrectDigits(b[j], certified[j]), 9.0) << "B" << j;
        EXPECT_GE(CorrectDigits(sigma * std::sqrt(covariance(j, j)), certifiedSe[j]), 9.0) << "SE" << j;
    }
}

TEST_F(LongleyLeastSquaresTest, WellConditionedDataMatchTheNormalEquations)
{
    std::mt19937 rng{TestSeed()};
    SCOPED_TRACE(SeedText(TestSeed()));
    const int obs = 50, k = 4;
    const Dense x = RandomDense(rng, obs, k);
    const Dense y = RandomDense(rng, obs, 1);
    DblVector b;
    LeastSquaresByQR(b, ToVector(y), FromDense(x, obs, k), nullptr, nullptr, 1e-12);
    const Dense xt = Transpose(x, obs, k);
    const Dense normal = NaiveSolve(Multiply(xt, x, k, obs, k), Multiply(xt, y, k, obs, 1), k, 1);
    EXPECT_LT(RelDiff(FromVector(b), normal), 1e-13);
}

} // namespace
