// The standard estimation output of an equation whose estimates are filled
// by hand, rendered as text.
//
// Reference regression (computed with R outside the tests): 30
// observations of y = 1 + 2 x1 - 0.5 x2 + e on a constant, x1 and x2
// (the data and the script are in tests/data/results_table/reference.R,
// its output in reference.out).
// The table computes only the standard errors, the t-statistics and the
// p-values from what it is given; those are checked against R's values as
// the table prints them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EqEstimates.h"
#include "Equation.h"
#include "ErrorState.h"
#include "ExtendedRegTable.h"
#include "Matrix.h"
#include "ResultsTableText.h"
#include "SymMatrix.h"
#include "TestPValues.h"
#include "krvcommon.h"

namespace {

// R: coef(lm(y ~ x1 + x2)), vcov, and the summary statistics.
constexpr double kCoef[3] = {1.1037210063598828, 1.9463412866670116, -0.93403578557536726};
// Lower triangle of the covariance by rows: (0,0) (1,0) (1,1) (2,0) (2,1) (2,2).
constexpr double kCov[6] = {0.0096796335123390184, -0.0012688872366970498, 0.0095741288811258679,
                            -0.0016628435380998039, 0.0040822356046053962, 0.010620377339347068};
constexpr double kRSquared = 0.96507423293223615;
constexpr double kAdjRSquared = 0.96248713907536476;
constexpr double kSER = 0.53018134112977544;
constexpr double kSSR = 7.5894908710185165;
constexpr double kLogL = -21.951662924814688;
constexpr double kF = 373.03410170797292;
constexpr double kProbF = 2.1501579706426789e-20;
constexpr double kMeanDep = 1.1388333333333334;
constexpr double kSDDep = 2.7373753107591994;
constexpr double kAIC = 1.6634441949876457;
constexpr double kSC = 1.8035639331538613;
constexpr double kHQ = 1.7082697031279541;
constexpr double kDW = 2.2050809732288608;

std::vector<std::string> Lines(const vstring& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text.optr());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Splits a line into its blank-separated fields.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; in >> field;)
        fields.push_back(field);
    return fields;
}

int FindLine(const std::vector<std::string>& lines, const std::string& start)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(start, 0) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// The line whose first field is `word` (labels may be centred).
int FindFirstField(const std::vector<std::string>& lines, const std::string& word)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> fields = Fields(lines[i]);
        if (!fields.empty() && fields[0] == word)
            return static_cast<int>(i);
    }
    return -1;
}

bool IsRule(const std::string& line)
{
    return line.size() >= 60 && line.find_first_not_of('=') == std::string::npos;
}

class ResultsTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearError();
        equation = std::make_unique<Equation>();
        equation->dependentName = new vstring("y");
        equation->regressorLabels = new command("C X1 X2");
        equation->specification = "y c x1 x2";
        auto* estimates = new EqEstimates(equation.get(), 3, 3);
        for (int i = 0; i < 3; ++i)
            *estimates->ElementAddress(0, i) = kCoef[i];
        int k = 0;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j <= i; ++j)
                *estimates->covariance->PackedElement(i, j) = kCov[k++];
        }
        estimates->SetNote(0, "Sample: 1990 2019");
        estimates->SetNote(1, "Included observations: 30");
        SummaryStatList& stats = estimates->Stats();
        const double values[] = {kRSquared, kMeanDep, kAdjRSquared, kSDDep, kSER, kAIC, kSSR,
                                 kSC,       kLogL,    kHQ,          kF,     kDW,  kProbF};
        for (int code = 0; code <= kStatProbF; ++code)
            stats.Set(values[code], code, code, 0);
        stats.Set(3, kStatCoefficients, kStatCoefficients, 0);
        stats.Set(30, kStatObservations, kStatObservations, 0);
        equation->SetEstimates(estimates);
        equation->SetEstimated(1);
    }
    void TearDown() override { ClearError(); }

    EqEstimates& Estimates() { return *equation->Estimates(); }

    std::vector<std::string> Render()
    {
        int row = 0;
        std::unique_ptr<Table> table(equation->MakeResultsView(row, nullptr, nullptr));
        EXPECT_EQ(ErrorCode(), 0);
        if (!table)
            return {};
        return Lines(table->RenderAsText(-1, -1, -1, -1, true));
    }

    std::unique_ptr<Equation> equation;
};

TEST_F(ResultsTableTest, LeastSquaresHeaderNamesDependentMethodTimeAndSample)
{
    const std::vector<std::string> lines = Render();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_TRUE(IsRule(lines[0])) << lines[0];
    EXPECT_EQ(lines[1], "Dependent Variable: Y");
    EXPECT_EQ(lines[2], "Method: Least Squares");
    EXPECT_EQ(lines[3].rfind("Date: ", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find("   Time: "), std::string::npos) << lines[3];
    EXPECT_EQ(lines[4], "Sample: 1990 2019");
    EXPECT_EQ(lines[5], "Included observations: 30");
    EXPECT_TRUE(IsRule(lines[6])) << lines[6];
}

TEST_F(ResultsTableTest, CoefficientRowsCarryRValues)
{
    const std::vector<std::string> lines = Render();
    const int header = FindFirstField(lines, "Variable");
    ASSERT_GE(header, 0);
    EXPECT_EQ(Fields(lines[header]),
              (std::vector<std::string>{"Variable", "Coefficient", "Std.", "Error", "t-Statistic", "Prob."}));
    EXPECT_TRUE(IsRule(lines[header + 1])) << lines[header + 1];

    // R: se, t and p of each coefficient.
    struct Row {
        const char* label;
        double coef, se, t, p;
    };
    const Row expected[] = {
        {"C", kCoef[0], 0.098385128512082656, 11.218372360252953, 1.1403521442773506e-11},
        {"X1", kCoef[1], 0.097847477643145553, 19.89158365190988, 1.1691662125894636e-17},
        {"X2", kCoef[2], 0.10305521500315774, -9.0634499723934123, 1.1205919664593715e-09},
    };
    for (int i = 0; i < 3; ++i) {
        const std::vector<std::string> fields = Fields(lines[header + 2 + i]);
        ASSERT_EQ(fields.size(), 5u) << lines[header + 2 + i];
        EXPECT_EQ(fields[0], expected[i].label);
        // Nine significant characters: the printed value agrees with R to
        // the last printed digit.
        EXPECT_NEAR(std::stod(fields[1]), expected[i].coef, 5e-6 * std::fabs(expected[i].coef)) << fields[1];
        EXPECT_NEAR(std::stod(fields[2]), expected[i].se, 5e-6 * expected[i].se) << fields[2];
        EXPECT_NEAR(std::stod(fields[3]), expected[i].t, 5e-6 * std::fabs(expected[i].t)) << fields[3];
        // Four decimals: all three are 0.0000.
        EXPECT_EQ(fields[4], "0.0000");
    }
    // The label column is 19 characters, and the labels are centred in it.
    EXPECT_EQ(lines[header + 2].substr(0, 19), std::string(9, ' ') + "C" + std::string(9, ' '));
}

TEST_F(ResultsTableTest, StatisticsStandInTwoColumns)
{
    const std::vector<std::string> lines = Render();
    const int first = FindLine(lines, "R-squared");
    ASSERT_GE(first, 0);
    EXPECT_TRUE(IsRule(lines[first - 1])) << lines[first - 1];
    // (left label, value, right label, value) of each row, in list order.
    struct Pair {
        const char* left;
        double leftValue;
        const char* right;
        double rightValue;
    };
    const Pair rows[] = {
        {"R-squared", kRSquared, "Mean dependent var", kMeanDep},
        {"Adjusted R-squared", kAdjRSquared, "S.D. dependent var", kSDDep},
        {"S.E. of regression", kSER, "Akaike info criterion", kAIC},
        {"Sum squared resid", kSSR, "Schwarz criterion", kSC},
        {"Log likelihood", kLogL, "Hannan-Quinn criter.", kHQ},
        {"F-statistic", kF, "Durbin-Watson stat", kDW},
    };
    for (int i = 0; i < 6; ++i) {
        const std::string& line = lines[first + i];
        const std::string left = rows[i].left;
        const std::string right = rows[i].right;
        ASSERT_EQ(line.rfind(left, 0), 0u) << line;
        const size_t at = line.find(right);
        ASSERT_NE(at, std::string::npos) << line;
        // The right label follows the left value after at least four
        // blanks, and its value after at least two.
        const double leftValue = std::stod(line.substr(left.size(), at - left.size()));
        EXPECT_EQ(line.substr(at - 4, 4), "    ") << line;
        EXPECT_EQ(line.substr(at + right.size(), 2), "  ") << line;
        const double rightValue = std::stod(line.substr(at + right.size()));
        const double tolerance = 5e-6;
        EXPECT_NEAR(leftValue, rows[i].leftValue, tolerance * std::max(1.0, std::fabs(rows[i].leftValue))) << line;
        EXPECT_NEAR(rightValue, rows[i].rightValue, tolerance * std::max(1.0, std::fabs(rows[i].rightValue)))
            << line;
        // Every right label starts at the same position.
        EXPECT_EQ(at - 4, lines[first].find(rows[0].right) - 4) << line;
    }
    // A fraction shows with six decimals.
    EXPECT_NE(lines[first].find("0.965074"), std::string::npos) << lines[first];
    // Prob(F-statistic) is alone on its row; then the closing rule.
    EXPECT_EQ(Fields(lines[first + 6]), (std::vector<std::string>{"Prob(F-statistic)", "0.000000"}));
    EXPECT_TRUE(IsRule(lines[first + 7])) << lines[first + 7];
    EXPECT_EQ(first + 8, static_cast<int>(lines.size()));
}

TEST_F(ResultsTableTest, EquationWithoutValidEstimatesGivesError53)
{
    int row = 5;
    equation->SetEstimated(0);
    EXPECT_EQ(equation->MakeResultsTable(row, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), 53);
    ClearError();
    equation->SetEstimates(nullptr);
    equation->SetEstimated(1);
    EXPECT_EQ(equation->MakeResultsTable(row, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), 53);
    EXPECT_EQ(row, 5);
}

TEST_F(ResultsTableTest, PendingErrorBuildsNothing)
{
    SetError(14);
    int row = 0;
    EXPECT_EQ(equation->MakeResultsTable(row, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), 14);
}

TEST_F(ResultsTableTest, OutputViewIsTheResultsTable)
{
    int code = 1;
    std::unique_ptr<viewObject> view(equation->MakeView(code, nullptr, vstring()));
    ASSERT_NE(view, nullptr);
    auto* table = dynamic_cast<Table*>(view.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->ColumnCount(), 5);
    const std::vector<std::string> lines = Lines(table->RenderAsText(-1, -1, -1, -1, true));
    EXPECT_EQ(lines[1], "Dependent Variable: Y");
    // Hidden rows past the last written one are not rendered.
    EXPECT_TRUE(IsRule(lines.back())) << lines.back();

    // The default view is the results view.
    code = -1;
    std::unique_ptr<viewObject> byDefault(equation->MakeView(code, nullptr, vstring()));
    EXPECT_NE(dynamic_cast<Table*>(byDefault.get()), nullptr);
    EXPECT_EQ(code, 1);

    code = 4;
    EXPECT_EQ(equation->MakeView(code, nullptr, vstring()), nullptr);
    EXPECT_NE(ErrorCode(), 0);
}

TEST_F(ResultsTableTest, GeometryOfTheTable)
{
    ExtendedRegTable table(*equation, 2);
    EXPECT_EQ(table.ColumnCount(), 5);
    const int widths[] = {190, 100, 110, 110, 90};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(table.GetColumnWidth(c), widths[c]) << c;
    // 3 coefficients + 9 characters / 40 + 32, and the 2 extra rows.
    EXPECT_EQ(table.RowCount(), 3 + 0 + 32 + 2);
    const int six[] = {190, 100, 20, 90, 110, 90};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(ExtendedRegTable::DefaultColumnWidth(c, 6), six[c]) << c;
}

TEST_F(ResultsTableTest, AppendsToATablePassedIn)
{
    auto* table = new ExtendedRegTable(*equation, 0);
    table->SetCellString(0, 0, "Before");
    int row = 1;
    Table* result = equation->MakeResultsTable(row, table);
    ASSERT_EQ(result, table);
    std::unique_ptr<Table> owned(result);
    const std::vector<std::string> lines = Lines(table->RenderAsText(-1, -1, -1, -1, true));
    EXPECT_EQ(Fields(lines[1]), (std::vector<std::string>{"Before"}));
    EXPECT_EQ(lines[2], "Dependent Variable: Y");
    EXPECT_GT(row, 20);
}

TEST_F(ResultsTableTest, NonPositiveOrMissingVarianceGivesNA)
{
    *Estimates().covariance->PackedElement(1, 1) = -0.5;
    *Estimates().covariance->PackedElement(2, 2) = dNA;
    const std::vector<std::string> lines = Render();
    const int header = FindFirstField(lines, "Variable");
    ASSERT_GE(header, 0);
    for (int i = 1; i <= 2; ++i) {
        const std::vector<std::string> fields = Fields(lines[header + 2 + i]);
        ASSERT_EQ(fields.size(), 5u) << lines[header + 2 + i];
        EXPECT_EQ(fields[2], "NA");
        EXPECT_EQ(fields[3], "NA");
        EXPECT_EQ(fields[4], "NA");
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(ResultsTableTest, MoreLabelsThanCoefficientsShowExtraLabelsWithoutNumbers)
{
    *equation->regressorLabels = "C X1 X2 EXTRA";
    const std::vector<std::string> lines = Render();
    const int header = FindFirstField(lines, "Variable");
    ASSERT_GE(header, 0);
    EXPECT_EQ(Fields(lines[header + 5]), (std::vector<std::string>{"EXTRA"}));
}

TEST_F(ResultsTableTest, LoneAtEndsTheCoefficientRows)
{
    *equation->regressorLabels = "C X1 X2 @ PDLTERM";
    const std::vector<std::string> lines = Render();
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("PDLTERM"), std::string::npos) << line;
}

TEST_F(ResultsTableTest, OddCountOfShownStatisticsLeavesLastRowWithLeftOnly)
{
    // Without the F probability twelve statistics show, six full rows;
    // removing one more leaves the Durbin-Watson row's partner alone.
    Estimates().Stats().Remove(kStatProbF);
    Estimates().Stats().Remove(kStatDurbinWatson);
    const std::vector<std::string> lines = Render();
    const int last = FindLine(lines, "F-statistic");
    ASSERT_GE(last, 0);
    EXPECT_EQ(Fields(lines[last]).size(), 2u) << lines[last];
    EXPECT_TRUE(IsRule(lines[last + 1])) << lines[last + 1];
}

TEST_F(ResultsTableTest, SecondStageSSRShowsOnlyForTwoStageLeastSquares)
{
    Estimates().Stats().Set(1.25, kStatSecondStageSSR, kStatSecondStageSSR, 0);
    const auto hasSecondStage = [](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            if (line.find("Second-Stage SSR") != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_FALSE(hasSecondStage(Render()));
    equation->method = equation->baseMethod = kEqMethodTSLS;
    equation->instruments = new command("c z1 z2");
    const std::vector<std::string> lines = Render();
    EXPECT_TRUE(hasSecondStage(lines));
    EXPECT_GE(FindLine(lines, "Instrument specification: C Z1 Z2"), 0);
    // The instruments hold the constant (written in lower case): no note
    // on the constant.
    EXPECT_EQ(FindLine(lines, "Constant added to instrument list"), -1);
}

TEST_F(ResultsTableTest, InstrumentsWithoutConstantGetTheConstantNote)
{
    equation->method = equation->baseMethod = kEqMethodTSLS;
    equation->instruments = new command("z1 z2");
    const std::vector<std::string> lines = Render();
    const int at = FindLine(lines, "Instrument specification: Z1 Z2");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1], "Constant added to instrument list");
}

TEST_F(ResultsTableTest, ZStatisticMethodsUseTheNormal)
{
    equation->method = equation->baseMethod = kEqMethodROBUSTLS;
    const std::vector<std::string> lines = Render();
    const int header = FindFirstField(lines, "Variable");
    ASSERT_GE(header, 0);
    EXPECT_NE(lines[header].find("z-Statistic"), std::string::npos);
    // X2: z = -9.06345, two-sided normal p-value 1.26e-19 -> 0.0000; the
    // statistic is the same ratio as the t-statistic.
    const std::vector<std::string> fields = Fields(lines[header + 4]);
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_NEAR(std::stod(fields[3]), -9.0634499723934123, 5e-5);
}

TEST_F(ResultsTableTest, ClusterCountsSetTheDegreesOfFreedom)
{
    // With 3 clusters the t-statistic of C (11.2184) has 2 degrees of
    // freedom: p = 2 * pt(-11.218372360252953, 2) = 0.007853 (R).
    Estimates().clusterCounts = new std::vector<int>{5, 3};
    const std::vector<std::string> lines = Render();
    const int header = FindFirstField(lines, "Variable");
    ASSERT_GE(header, 0);
    EXPECT_EQ(Fields(lines[header + 2])[4], "0.0079");
}

TEST_F(ResultsTableTest, FormulaSpecificationShowsTheEstimationEquation)
{
    delete equation->regressorLabels;
    equation->regressorLabels = nullptr;
    equation->coefficientList = new command("C(1) C(2) C(3)");
    equation->estimationEquation = new command("y = c(1) + c(2)*x1 + c(3)*x2");
    const std::vector<std::string> lines = Render();
    const int at = FindLine(lines, "Y = C(1) + C(2)*X1 + C(3)*X2");
    ASSERT_GE(at, 0);
    // No "Variable" heading; the coefficient names lose nothing but their
    // case.
    EXPECT_EQ(Fields(lines[at + 2]), (std::vector<std::string>{"Coefficient", "Std.", "Error", "t-Statistic",
                                                                  "Prob."}));
    EXPECT_EQ(Fields(lines[at + 4])[0], "C(1)");
}

TEST_F(ResultsTableTest, LongLabelWidensTheFirstColumnUpToItsLimit)
{
    *equation->regressorLabels = "C X1 A_VERY_LONG_REGRESSOR_NAME";
    int row = 0;
    std::unique_ptr<Table> table(equation->MakeResultsTable(row, nullptr));
    ASSERT_NE(table, nullptr);
    // 26 characters.
    EXPECT_EQ(table->GetColumnWidth(0), 260);

    ExtendedRegTable narrow(*equation, 0);
    FitFirstColumnWidth("FOURTEEN_CHARS", narrow);
    EXPECT_EQ(narrow.GetColumnWidth(0), 190);
    FitFirstColumnWidth(vstring(std::string(50, 'X').c_str()), narrow);
    EXPECT_EQ(narrow.GetColumnWidth(0), kMaxLabelColumnWidth);
    FitFirstColumnWidth("FIFTEEN_CHARS_X", narrow);
    EXPECT_EQ(narrow.GetColumnWidth(0), kMaxLabelColumnWidth);
}

TEST_F(ResultsTableTest, WeightedEstimationShowsBothStatisticsLists)
{
    Estimates().secondStatistics = new summary_stat();
    Estimates().SecondStats()->Set(0.5, kStatRSquared, kStatRSquared, 0);
    Estimates().SecondStats()->Set(2.0, kStatDurbinWatson, kStatDurbinWatson, 0);
    const std::vector<std::string> lines = Render();
    const int weighted = FindFirstField(lines, "Weighted");
    ASSERT_GE(weighted, 0);
    EXPECT_EQ(Fields(lines[weighted]), (std::vector<std::string>{"Weighted", "Statistics"}));
    EXPECT_TRUE(IsRule(lines[weighted + 1]));
    EXPECT_EQ(lines[weighted + 2].rfind("R-squared", 0), 0u);
    const int unweighted = FindFirstField(lines, "Unweighted");
    ASSERT_GT(unweighted, weighted);
    EXPECT_TRUE(IsRule(lines[unweighted - 1]));
    EXPECT_TRUE(IsRule(lines[unweighted + 1]));
    // Two statistics make one full row.
    const std::vector<std::string> fields = Fields(lines[unweighted + 2]);
    EXPECT_EQ(fields, (std::vector<std::string>{"R-squared", "0.500000", "Durbin-Watson", "stat", "2.000000"}));
    EXPECT_TRUE(IsRule(lines[unweighted + 3]));
}

TEST_F(ResultsTableTest, SelectionModelShowsSectionsAndSigmaRho)
{
    // Response C X1, selection C Z1, then log(sigma) = -0.4 and b = 0.8
    // with variances 0.0225 and 0.09; 30 observations, 6 coefficients.
    // R, with 30 - 6 = 24 degrees of freedom: sigma = exp(-0.4) =
    // 0.670320, se = sigma * 0.15 = 0.100548, t = 6.666667, p = 2 pt(-t,
    // 24) = 6.8e-07; rho = (2/pi) atan(0.8) = 0.429553, se = (2/pi) / 1.64
    // * 0.3 = 0.116455, t = 3.688584, p = 0.0011527.
    equation->method = equation->baseMethod = kEqMethodHECKIT;
    *equation->regressorLabels = "C X1";
    equation->extraLabels = new command("C Z1");
    equation->selectionEquation = new command("s c z1");
    auto* estimates = new EqEstimates(equation.get(), 6, 6);
    const double b[6] = {1.0, 2.0, 0.5, -0.5, -0.4, 0.8};
    for (int i = 0; i < 6; ++i) {
        *estimates->ElementAddress(0, i) = b[i];
        *estimates->covariance->PackedElement(i, i) = i == 4 ? 0.0225 : i == 5 ? 0.09 : 0.04;
    }
    estimates->Stats().Set(6, kStatCoefficients, kStatCoefficients, 0);
    estimates->Stats().Set(30, kStatObservations, kStatObservations, 0);
    equation->SetEstimates(estimates);
    const std::vector<std::string> lines = Render();

    const int response = FindFirstField(lines, "Response");
    ASSERT_GE(response, 0);
    EXPECT_EQ(Fields(lines[response]), (std::vector<std::string>{"Response", "Equation", "-", "y"}));
    const int selection = FindFirstField(lines, "Selection");
    ASSERT_GT(selection, response);
    EXPECT_EQ(Fields(lines[selection]), (std::vector<std::string>{"Selection", "Equation", "-", "S"}));
    EXPECT_TRUE(IsRule(lines[selection - 1]));
    EXPECT_TRUE(IsRule(lines[selection + 1]));
    EXPECT_EQ(Fields(lines[selection + 3])[0], "Z1");
    EXPECT_TRUE(IsRule(lines[selection + 4]));

    const std::vector<std::string> sigma = Fields(lines[selection + 5]);
    ASSERT_EQ(sigma.size(), 5u);
    EXPECT_EQ(sigma[0], "SIGMA");
    EXPECT_NEAR(std::stod(sigma[1]), 0.670320046036, 5e-7);
    EXPECT_NEAR(std::stod(sigma[2]), 0.100548006905, 5e-7);
    EXPECT_NEAR(std::stod(sigma[3]), 6.66666666667, 5e-6);
    EXPECT_EQ(sigma[4], "0.0000");
    const std::vector<std::string> rho = Fields(lines[selection + 6]);
    ASSERT_EQ(rho.size(), 5u);
    EXPECT_EQ(rho[0], "RHO");
    EXPECT_NEAR(std::stod(rho[1]), 0.42955342504545, 5e-7);
    EXPECT_NEAR(std::stod(rho[2]), 0.11645483640870, 5e-7);
    EXPECT_NEAR(std::stod(rho[3]), 3.68858381748876, 5e-6);
    EXPECT_EQ(rho[4], "0.0012");

    // The two-step estimator has no SIGMA and RHO rows.
    equation->options[0] = "2STEP";
    for (const std::string& line : Render())
        EXPECT_EQ(line.find("SIGMA"), std::string::npos) << line;
}

TEST_F(ResultsTableTest, BinaryModelCountsObservationsByOutcome)
{
    equation->method = kEqMethodProbit;
    equation->baseMethod = kEqMethodBinary;
    auto* counts = new Matrix(2, 1, true);
    *counts->ElementAddress(0, 0) = 12;
    *counts->ElementAddress(1, 0) = 18;
    Estimates().roots = counts;
    const std::vector<std::string> lines = Render();
    const int zero = FindLine(lines, "Obs with Dep=0");
    ASSERT_GE(zero, 0);
    EXPECT_EQ(Fields(lines[zero]), (std::vector<std::string>{"Obs", "with", "Dep=0", "12", "Total", "obs", "30"}));
    EXPECT_EQ(Fields(lines[zero + 1]), (std::vector<std::string>{"Obs", "with", "Dep=1", "18"}));
    EXPECT_TRUE(IsRule(lines[zero + 2]));
    // Binary models report z-statistics.
    EXPECT_NE(lines[FindFirstField(lines, "Variable")].find("z-Statistic"), std::string::npos);
}

TEST_F(ResultsTableTest, ArchVarianceSectionWithColonLabelsAndDistributionParameter)
{
    equation->method = kEqMethodArchT;
    equation->baseMethod = kEqMethodARCH;
    *equation->regressorLabels = "C X1";
    equation->extraLabels = new command("C RESID(-1)^2 GARCH(-1) DIST-PARAM");
    const std::vector<std::string> lines = Render();
    const int variance = FindFirstField(lines, "Variance");
    ASSERT_GE(variance, 0);
    EXPECT_TRUE(IsRule(lines[variance - 1]));
    EXPECT_TRUE(IsRule(lines[variance + 1]));
    EXPECT_EQ(Fields(lines[variance + 2])[0], "C");
    EXPECT_EQ(Fields(lines[variance + 3])[0], "RESID(-1)^2");
    // Labels beyond the three coefficients carry no numbers; the
    // distribution parameter follows a rule under its own name.
    EXPECT_EQ(Fields(lines[variance + 4]), (std::vector<std::string>{"GARCH(-1)"}));
    EXPECT_TRUE(IsRule(lines[variance + 5]));
    EXPECT_EQ(Fields(lines[variance + 6]), (std::vector<std::string>{"t-dist.", "dof"}));
}

TEST_F(ResultsTableTest, ImplicitEquationNamesItsEstimator)
{
    delete equation->dependentName;
    equation->dependentName = nullptr;
    EXPECT_EQ(Render()[1], "Dependent Variable: Implicit Equation Estimated by GMM");
    equation->method = equation->baseMethod = kEqMethodGMM;
    equation->instruments = new command("C Z1 Z2");
    const std::vector<std::string> lines = Render();
    EXPECT_EQ(lines[1], "Dependent Variable: Implicit Equation");
    EXPECT_EQ(lines[2], "Method: Generalized Method of Moments");
}

TEST_F(ResultsTableTest, FurtherNotesFollowTheSampleLines)
{
    Estimates().AddNote("Convergence achieved after 4 iterations");
    Estimates().AddNote("");
    Estimates().AddNote("White heteroskedasticity-consistent standard errors & covariance");
    const std::vector<std::string> lines = Render();
    EXPECT_EQ(lines[5], "Included observations: 30");
    EXPECT_EQ(lines[6], "Convergence achieved after 4 iterations");
    // A long note wraps below itself, indented.
    EXPECT_EQ(lines[7].rfind("White heteroskedasticity-consistent standard errors", 0), 0u) << lines[7];
    EXPECT_EQ(lines[8].rfind("        ", 0), 0u) << lines[8];
    EXPECT_NE(lines[8].find("covariance"), std::string::npos) << lines[8];
    EXPECT_TRUE(IsRule(lines[9]));
}

TEST_F(ResultsTableTest, ResultsViewIsNamedAfterTheEquation)
{
    vstring name;
    int row = 0;
    std::unique_ptr<Table> table(equation->MakeResultsView(row, nullptr, &name));
    ASSERT_NE(table, nullptr);
    // An equation without a name is labelled by its type.
    EXPECT_EQ(std::string(name.optr()), "{%equation}.results");
    // Rows past the last written one are hidden.
    EXPECT_EQ(table->GetRowFlags(table->RowCount() - 1) & kRowHidden, kRowHidden);
}

TEST(RootTextTest, FormatsRealAndComplexRoots)
{
    struct Case {
        double re, im;
        const char* text;
    };
    const Case cases[] = {
        {0.5, 0.0, "      .50"},        {-0.25, 0.5, "-.25+.50i"}, {0.25, -0.5, " .25-.50i"},
        {1.25, 0.009, "      1.25"},    {-0.8, 0.0, "     -.80"},  {0.0, 0.0, "     -.00"},
        {0.123, 0.0096, " .12+.01i"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(RootText(c.re, c.im).optr()), c.text) << c.re << " " << c.im;
}

TEST_F(ResultsTableTest, InvertedRootsFourToARowWithStationarityNote)
{
    // AR roots: 1.2 (nonstationary), -0.5, 0.3+0.4i, 0.3-0.4i, 0.1; no MA
    // roots. A row of zeros ends each list.
    auto* roots = new Matrix(4, 6, true);
    const double ar[5][2] = {{1.2, 0}, {-0.5, 0}, {0.3, 0.4}, {0.3, -0.4}, {0.1, 0}};
    for (int r = 0; r < 5; ++r) {
        *roots->ElementAddress(0, r) = ar[r][0];
        *roots->ElementAddress(1, r) = ar[r][1];
    }
    Estimates().roots = roots;
    const std::vector<std::string> lines = Render();
    const int title = FindLine(lines, "Inverted AR Roots");
    ASSERT_GE(title, 0) << lines.size();
    const std::vector<std::string> first = {"Inverted", "AR", "Roots", "1.20", "-.50", ".30+.40i", ".30-.40i"};
    EXPECT_EQ(Fields(lines[title]), first);
    // The first root stands in column 1 (from character 19), a real root
    // after five blanks and its sign place.
    EXPECT_EQ(lines[title].substr(17, 12), "        1.20") << lines[title];
    EXPECT_EQ(lines[title + 1], std::string(19, ' ') + "      .10");
    EXPECT_EQ(lines[title + 2], std::string(19, ' ') + "Estimated AR process is nonstationary");
    EXPECT_TRUE(IsRule(lines[title + 3]));
    EXPECT_EQ(FindLine(lines, "Inverted MA Roots"), -1);
}

} // namespace
