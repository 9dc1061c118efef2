// Polynomial distributed lags: the basis of each constraint, the terms'
// counts, the constructed regressors and the recovery of lag weights.
#include <cmath>
#include <vector>

#include "EqHandlerFixture.h"
#include "PDL_list.h"
#include "SymMatrix.h"

namespace {

struct BasisCase {
    int lags;
    int degree;
    int constraint;
    int freeCount;
    int firstPower;
    // Values of the free powers at lags 0..lags, power by power.
    std::vector<std::vector<double>> basis;
};

TEST(PdlTermTest, BasisOfEachConstraint)
{
    // No constraint: m = l - 2 for L = 4. Near end: m = l + 1. Far end:
    // G = 3 (m runs -2..2), B_k = m^k - 3^k m^2 / 9. Both ends: G = 6
    // (m runs 1..5), B_1 = m - m^2 / 6.
    const BasisCase cases[] = {
        {4, 2, 0, 3, 0, {{1, 1, 1, 1, 1}, {-2, -1, 0, 1, 2}, {4, 1, 0, 1, 4}}},
        {4, 2, 1, 2, 1, {{1, 2, 3, 4, 5}, {1, 4, 9, 16, 25}}},
        {4,
         2,
         2,
         2,
         0,
         {{1 - 4.0 / 9, 1 - 1.0 / 9, 1, 1 - 1.0 / 9, 1 - 4.0 / 9},
          {-2 - 4.0 / 3, -1 - 1.0 / 3, 0, 1 - 1.0 / 3, 2 - 4.0 / 3}}},
        {4, 2, 3, 1, 1, {{1 - 1.0 / 6, 2 - 4.0 / 6, 3 - 9.0 / 6, 4 - 16.0 / 6, 5 - 25.0 / 6}}},
        {3, 1, 0, 2, 0, {{1, 1, 1, 1}, {-1, 0, 1, 2}}},
    };
    for (const BasisCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "L=" << c.lags << " P=" << c.degree << " C=" << c.constraint);
        PdlTerm term;
        term.lags = static_cast<int16_t>(c.lags);
        term.degree = static_cast<int16_t>(c.degree);
        term.constraint = static_cast<int16_t>(c.constraint);
        EXPECT_EQ(term.FirstPower(), c.firstPower);
        EXPECT_EQ(term.LastPower() - term.FirstPower() + 1, c.freeCount);
        for (int k = 0; k < c.freeCount; ++k) {
            for (int lag = 0; lag <= c.lags; ++lag) {
                const double expected = c.basis[static_cast<size_t>(k)][static_cast<size_t>(lag)];
                EXPECT_NEAR(term.Basis(c.firstPower + k, lag), expected, 1e-14)
                    << "power " << c.firstPower + k << " lag " << lag;
            }
        }
        // A constrained end makes every basis value vanish one lag beyond.
        if (term.FarEnd()) {
            for (int k = c.firstPower; k <= term.LastPower(); ++k)
                EXPECT_NEAR(term.Basis(k, c.lags + 1), 0.0, 1e-13);
        }
        if (term.NearEnd()) {
            for (int k = c.firstPower; k <= term.LastPower(); ++k)
                EXPECT_NEAR(term.Basis(k, -1), 0.0, 1e-13);
        }
    }
}

class PdlListTest : public EqHandlerFixture {};

TEST_F(PdlListTest, TermsCountFreeCoefficientsAndLags)
{
    PDL_list list(1);
    list.AddTermFromArgs("X", "4", "2", "");
    list.AddTermFromArgs("X1", "3", "2", "3");
    list.AddTermFromArgs("X2", " 5 ", "1", "1");
    ASSERT_EQ(ErrorCode(), 0) << Error();
    EXPECT_EQ(list.TermCount(), 3);
    EXPECT_GE(list.TermCapacity(), 3);
    EXPECT_EQ(list.coefficientTotal, 3 + 1 + 1);
    EXPECT_EQ(list.lagTotal, 5 + 4 + 6);
    EXPECT_STREQ(list.TermSeriesText(1).optr(), "X1");
}

TEST_F(PdlListTest, NonPositiveLagsOrDegreeAreIncomplete)
{
    const char* bad[][2] = {{"0", "2"}, {"4", "0"}, {"-1", "2"}, {"", "2"}};
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0]);
        ClearError();
        PDL_list list(10);
        list.AddTermFromArgs("X", args[0], args[1], "");
        EXPECT_EQ(ErrorCode(), kErrIncompletePdl);
        EXPECT_EQ(list.TermCount(), 0);
        EXPECT_EQ(list.coefficientTotal, 0);
    }
    ClearError();
}

TEST_F(PdlListTest, RegressorsAreTheBasisWeightedSumsOfLags)
{
    PDL_list list(10);
    list.AddTermFromArgs("X", "4", "2", "");
    list.AddTermFromArgs("X1", "2", "2", "1");
    series_list data(30);
    data.AddMembersFromText("Y C X2", false, true, 1, false, false);
    ASSERT_EQ(ErrorCode(), 0) << Error();
    list.MakeRegressors(data, 0);
    ASSERT_EQ(ErrorCode(), 0) << Error();
    EXPECT_EQ(list.firstCoefficient, 2);
    ASSERT_EQ(data.Count(), 3 + 3 + 2);
    const char* names[] = {"PDL01", "PDL02", "PDL03", "PDL04", "PDL05"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(data.GetMemberText(3 + i).optr(), names[i]);
    const double* x = Find("X")->Data();
    const double* x1 = Find("X1")->Data();
    for (int t = 0; t < kObs; ++t) {
        SCOPED_TRACE(t);
        // Term 1: powers 0..2 of m = l - 2 over lags 0..4.
        for (int k = 0; k < 3; ++k) {
            const double value = Find(names[k])->Data()[t];
            if (t < 4) {
                EXPECT_TRUE(ISNA(value));
                continue;
            }
            double expected = 0;
            for (int lag = 0; lag <= 4; ++lag)
                expected += std::pow(lag - 2.0, k) * x[t - lag];
            EXPECT_DOUBLE_EQ(value, expected);
        }
        // Term 2, near end: powers 1 and 2 of m = l + 1 over lags 0..2.
        for (int k = 1; k <= 2; ++k) {
            const double value = Find(names[2 + k])->Data()[t];
            if (t < 2) {
                EXPECT_TRUE(ISNA(value));
                continue;
            }
            double expected = 0;
            for (int lag = 0; lag <= 2; ++lag)
                expected += std::pow(lag + 1.0, k) * x1[t - lag];
            EXPECT_DOUBLE_EQ(value, expected);
        }
    }
}

TEST_F(PdlListTest, MissingValuesKeepThePreviousValues)
{
    Find("X")->Data()[10] = kNaValue;
    auto* existing = MakeSeries("PDL01", std::vector<double>(kObs, -9.0));
    PDL_list list(10);
    list.AddTermFromArgs("X", "2", "1", "");
    series_list data(30);
    data.AddMembersFromText("Y C", false, true, 1, false, false);
    list.MakeRegressors(data, 0);
    ASSERT_EQ(ErrorCode(), 0) << Error();
    // An observation whose lags reach the missing value, or the first two,
    // keeps what the series held.
    for (int t : {0, 1, 10, 11, 12})
        EXPECT_EQ(existing->Data()[t], -9.0) << t;
    const double* x = Find("X")->Data();
    EXPECT_DOUBLE_EQ(existing->Data()[13], x[13] + x[12] + x[11]);
}

TEST_F(PdlListTest, LagWeightsFollowTheEstimatedCoefficients)
{
    Specify(kEqMethodLS, "Y C PDL(X,4,2,3) PDL(X1,2,1)");
    EqHandler driver(equation.get(), 0, 1, 0, 1, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << Error();
    ASSERT_NE(driver.pdl, nullptr);
    series_list& data = *driver.dataList;
    driver.pdl->MakeRegressors(data, 0);
    ASSERT_EQ(ErrorCode(), 0) << Error();
    // The constant, one coefficient of the first term, two of the second.
    ASSERT_EQ(driver.coefCount, 4);
    double* c = dynamic_cast<BaseMatrix*>(page->CoefVector())->Values();
    c[0] = 5;
    c[1] = 2;
    c[2] = 0.5;
    c[3] = -1;
    // Covariance: the identity over the four coefficients.
    TriangularMatrix covariance(4);
    for (int i = 0; i < 4; ++i)
        *covariance.PackedElement(i, i) = 1.0;
    driver.coefCovariance = &covariance;
    driver.pdl->LagDistribution(driver);
    ASSERT_EQ(ErrorCode(), 0) << Error();
    // First term: B_1(m) = m - m^2/6 with m = l + 1.
    const double first[] = {5.0 / 6, 4.0 / 3, 1.5, 4.0 / 3, 5.0 / 6};
    // Second term: powers 0, 1 of m = l - 1.
    const double second[] = {0.5 + 1.0, 0.5, 0.5 - 1.0};
    for (int l = 0; l < 5; ++l)
        EXPECT_NEAR(c[4 + l], 2 * first[l], 1e-14) << l;
    for (int l = 0; l < 3; ++l)
        EXPECT_NEAR(c[9 + l], second[l], 1e-14) << l;
    const std::vector<double>& d = driver.pdl->lagDistribution;
    ASSERT_EQ(d.size(), 1u + 5u + 2u + 3u + 2u);
    // Under the identity the standard error of a weight is the norm of its
    // basis values.
    EXPECT_NEAR(d[1], 5.0 / 6, 1e-14);
    EXPECT_NEAR(d[6], 2 * (5.0 / 6 + 4.0 / 3 + 1.5 + 4.0 / 3 + 5.0 / 6), 1e-13);
    EXPECT_NEAR(d[7], 5.0 / 6 + 4.0 / 3 + 1.5 + 4.0 / 3 + 5.0 / 6, 1e-13);
    EXPECT_NEAR(d[8], std::sqrt(1.0 + 1.0), 1e-14);
    EXPECT_NEAR(d[11], 1.5 + 0.5 - 0.5, 1e-14);
    EXPECT_NEAR(d[12], std::sqrt(3.0 * 3.0 + 0.0), 1e-14);
    driver.coefCovariance = nullptr;
}

} // namespace
