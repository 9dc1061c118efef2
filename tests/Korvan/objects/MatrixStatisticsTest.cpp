#include "MatrixStatistics.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "DblVector.h"
#include "ErrorState.h"
#include "FormulaTestSupport.h"
#include "MatrixTestSupport.h"
#include "Scalar.h"
#include "SymMatrix.h"
#include "Vector.h"

using namespace matrixtest;

namespace {

const double NA = dNA;

class MatrixStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(MatrixStatisticsTest, ColumnStatisticsSkipNAAndAnswerEmptyColumns)
{
    // Column 0 holds 3, NA, 1, 2; column 1 is all NA.
    Matrix m(2, 4, false);
    SetValues(m, {3, NA, 1, 2, NA, NA, NA, NA});
    struct Case {
        int code;
        double column0, column1;
    };
    const Case cases[] = {
        {kColSum, 6, 0},
        {kColMean, 2, NA},
        {kColObs, 3, 0},
        {kColNAs, 1, 4},
        {kColMin, 1, NA},
        {kColMax, 3, NA},
        {kColIMin, 3, 0},
        {kColIMax, 1, 0},
        {kColFirst, 3, NA},
        {kColLast, 2, NA},
        {kColIFirst, 1, 0},
        {kColILast, 4, 0},
        {kColProd, 6, NA},
        {kColVarP, 2.0 / 3, NA},
        {kColVarS, 1, NA},
        {kColStdevS, 1, NA},
        {kColStdevP, std::sqrt(2.0 / 3), NA},
        {kColMedian, 2, NA},
        {kColSumSq, 14, 0},
        {kColQuantile, 2, NA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::unique_ptr<Vector> result(ColumnStatistic(m, c.code, 0, nullptr, 0.5));
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->GetElementCount(), 2);
        if (ISNA(c.column0))
            EXPECT_TRUE(ISNA(result->Values()[0]));
        else
            EXPECT_NEAR(result->Values()[0], c.column0, 1e-15);
        EXPECT_TRUE(SameValues({result->Values()[1]}, {c.column1}));
    }
    std::unique_ptr<Vector> unknown(ColumnStatistic(m, 20, 0, nullptr, 0));
    EXPECT_EQ(ErrorCode(), 500);
    ClearError();

    Vector v(3, Vector::kColumn, false);
    SetValues(v, {2, NA, 4});
    EXPECT_EQ(VectorStatistic(v, kColMean, 0, 0), 3.0);
}

TEST_F(MatrixStatisticsTest, SeriesColumnsRunOverThePageSample)
{
    formulatest::FormulaPage p(kFreqAnnual, "2001", "2005");
    series* x = p.Series("X", {1, NA, 3, 4, 5});
    p.PageSample().SetRange(0, 2);
    struct Case {
        int code;
        double value;
    };
    // Observations 0 to 2 hold 1, NA, 3; the NA count covers all five.
    for (const Case& c : {Case{kColMean, 2}, Case{kColObs, 2}, Case{kColNAs, 3}, Case{kColILast, 3}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(VectorStatistic(*x, c.code, 0, 0), c.value);
    }
    // With offset 1 each observation reads its successor: NA, 3, 4.
    EXPECT_EQ(VectorStatistic(*x, kColSum, 1, 0), 7.0);
}

TEST_F(MatrixStatisticsTest, CovarianceOverCompleteRows)
{
    // Complete rows (1, 2), (3, 6), (5, 10); the row with NA is left out.
    Matrix m(2, 4, false);
    SetValues(m, {1, 2, 3, 5, 2, NA, 6, 10});
    std::unique_ptr<TriangularMatrix> population(Covariance(m, true));
    std::unique_ptr<TriangularMatrix> sampled(Covariance(m, false));
    std::unique_ptr<TriangularMatrix> correlation(Correlation(m));
    EXPECT_EQ(ValuesOf(*population), (std::vector<double>{8.0 / 3, 16.0 / 3, 32.0 / 3}));
    EXPECT_EQ(ValuesOf(*sampled), (std::vector<double>{4, 8, 16}));
    EXPECT_EQ(ValuesOf(*correlation), (std::vector<double>{1, 1, 1}));

    Matrix allNA(2, 2, false);
    SetValues(allNA, {NA, 1, 1, NA});
    Matrix oneRow(2, 2, false);
    SetValues(oneRow, {NA, 1, 1, 2});
    std::unique_ptr<TriangularMatrix> none(Covariance(allNA, true));
    std::unique_ptr<TriangularMatrix> single(Covariance(oneRow, false));
    EXPECT_TRUE(SameValues(ValuesOf(*none), {NA, NA, NA}));
    EXPECT_TRUE(SameValues(ValuesOf(*single), {NA, NA, NA}));
}

TEST_F(MatrixStatisticsTest, PairStatisticsOfTwoVectors)
{
    Vector x(3, Vector::kColumn, false);
    SetValues(x, {1, 2, 3});
    Vector y(3, Vector::kColumn, false);
    SetValues(y, {2, 4, 7});
    std::unique_ptr<Scalar> covariance(PairStatistic(x, y, false, false));
    std::unique_ptr<Scalar> correlation(PairStatistic(x, y, true, false));
    EXPECT_NEAR(covariance->Value(), 2.5, 1e-15);
    EXPECT_NEAR(correlation->Value(), 0.9933992677987828, 1e-15);
    Matrix m(1, 3, false);
    SetValues(m, {1, 2, 3});
    EXPECT_EQ(PairStatistic(x, m, true, false), nullptr);
    EXPECT_EQ(ErrorCode(), 227);
    ClearError();
    Vector shorter(2, Vector::kColumn, true);
    EXPECT_EQ(PairStatistic(x, shorter, true, false), nullptr);
    EXPECT_EQ(ErrorCode(), 16);
}

TEST_F(MatrixStatisticsTest, QuantileOfAllElements)
{
    Matrix m(2, 2, false);
    SetValues(m, {1, NA, 3, 2});
    EXPECT_EQ(Quantile(m, 0.5, 2), 2.0);
    TriangularMatrix s(2);
    SetValues(s, {1, 5, 3}); // full form 1 5 5 3: the median is 4
    EXPECT_EQ(Quantile(s, 0.5, 2), 4.0);
    EXPECT_TRUE(ISNA(Quantile(m, 1.5, 2)));
    EXPECT_EQ(ErrorCode(), 605);
}

TEST_F(MatrixStatisticsTest, RanksAndSortsKeepNA)
{
    Matrix m(2, 2, false);
    SetValues(m, {3, NA, 1, 3});
    struct Case {
        bool descending;
        int ties;
        bool percent;
        std::vector<double> values;
    };
    const Case cases[] = {
        {false, 2, false, {2.5, NA, 1, 2.5}},
        {true, 0, false, {1, NA, 3, 1}},
        {false, 1, true, {100, NA, 100.0 / 3, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ties);
        std::unique_ptr<BaseMatrix> ranks(ElementRanks(m, c.descending, c.ties, nullptr, c.percent));
        ASSERT_NE(ranks, nullptr);
        EXPECT_TRUE(SameValues(ValuesOf(*ranks), c.values));
    }
    std::unique_ptr<BaseMatrix> ranks(ElementRanks(m, false, 2, nullptr, false));
    EXPECT_EQ(DisplayCodeKind(ranks->DisplayFormat().codes[0]), kDisplayGeneral);
    EXPECT_EQ(DisplayCodeDigits(ranks->DisplayFormat().codes[0]), 10);

    Matrix n(2, 2, false);
    SetValues(n, {3, NA, 1, 2});
    std::unique_ptr<BaseMatrix> up(SortElements(n, false, 0, nullptr));
    std::unique_ptr<BaseMatrix> naFirst(SortElements(n, false, 1, nullptr));
    std::unique_ptr<BaseMatrix> down(SortElements(n, true, 0, nullptr));
    EXPECT_TRUE(SameValues(ValuesOf(*up), {1, 2, 3, NA}));
    EXPECT_TRUE(SameValues(ValuesOf(*naFirst), {NA, 1, 2, 3}));
    EXPECT_TRUE(SameValues(ValuesOf(*down), {3, 2, 1, NA}));
    // Sorting into itself.
    EXPECT_EQ(SortElements(n, false, 0, &n), &n);
    EXPECT_TRUE(SameValues(ValuesOf(n), {1, 2, 3, NA}));
}

TEST_F(MatrixStatisticsTest, WholeObjectComparisons)
{
    Matrix a(1, 3, false);
    SetValues(a, {1, NA, 3});
    Matrix b(1, 3, false);
    SetValues(b, {0, NA, 2});
    struct Case {
        int relation;
        int ab, aa;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{1, 1, 0}, Case{2, 1, 1}, Case{3, 0, 0}, Case{4, 0, 1}}) {
        SCOPED_TRACE(c.relation);
        EXPECT_EQ(CompareAll(a, b, c.relation), c.ab);
        EXPECT_EQ(CompareAll(a, a, c.relation), c.aa);
    }
    EXPECT_EQ(CompareAllWithScalar(a, 1, 2), 1);
    EXPECT_EQ(CompareAllWithScalar(a, 1, 1), 0);

    TriangularMatrix s(2);
    SetValues(s, {1, 2, 3});
    Matrix full(2, 2, false);
    SetValues(full, {1, 2, 2, 3});
    EXPECT_EQ(CompareAll(s, full, 0), 1);
    EXPECT_EQ(CompareAll(a, full, 0), 0);
    EXPECT_EQ(ErrorCode(), 127);
}

TEST_F(MatrixStatisticsTest, ReductionsOverAllElements)
{
    Matrix m(2, 2, false);
    SetValues(m, {1, 5, 5, NA}); // [[1 5] [5 NA]]
    double value = 0;
    int row = 0;
    int column = 0;
    ExtremeElement(m, false, value, row, column);
    EXPECT_EQ(value, 5.0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 1);
    ExtremeElement(m, true, value, row, column);
    EXPECT_EQ(value, 1.0);
    Matrix allNA(1, 2, false);
    SetValues(allNA, {NA, NA});
    ExtremeElement(allNA, true, value, row, column);
    EXPECT_EQ(value, DBL_MAX);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(column, -1);

    EXPECT_EQ(CountEqual(m, 5), 2);
    EXPECT_EQ(CountEqual(m, NA), 1);
    Matrix a(2, 1, false);
    SetValues(a, {1, -4});
    Matrix b(2, 1, false);
    SetValues(b, {1.5, -4});
    EXPECT_EQ(MaxAbsElement(a), 4.0);
    EXPECT_NEAR(MaxRelativeDifference(a, b), 1.0 / 3, 1e-16);
    Matrix empty;
    EXPECT_EQ(MaxAbsElement(empty), -1.0);

    Matrix c(3, 3, false);
    SetValues(c, {1, 2, 3, 2, 2, 2, 1, 1, 1});
    EXPECT_EQ(ThirdCrossMoment(c, 0, 1, 2), 4.0);
    EXPECT_EQ(FourthCrossMoment(c, 0, 0, 1, 2), 28.0 / 3);
    EXPECT_TRUE(ISNA(ThirdCrossMoment(c, 0, 1, 3)));
    EXPECT_EQ(ErrorCode(), 119);
    ClearError();

    DblVector v = DblVector::View(m.Values(), 4);
    int count = 0;
    EXPECT_EQ(VectorProduct(v, nullptr, true, &count), 25.0);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(ISNA(VectorProduct(v, nullptr, false, &count)));
}

} // namespace
