// The lag distributions of polynomial distributed lags in an equation's
// results: the lag weights and their standard errors that the estimates
// keep, the lag-distribution block of the results table, and their stored
// form across WFSAVE and WFOPEN.
//
// Reference values: tests/data/pdl/lag_distribution.R (R 4, lm on the
// constructed regressors, the weights and their standard errors as linear
// combinations of the coefficients), output in lag_distribution.out.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DblArray.h"
#include "EqEstimates.h"
#include "Equation.h"
#include "EstimationFixture.h"
#include "ExtendedRegTable.h"
#include "SymMatrix.h"
#include "Table.h"
#include "TableCell.h"
#include "TestSupport.h"
#include "krvcommon.h"

namespace {

// The fits are small and well conditioned: agreement to 1e-9 relative.
constexpr double kRelTol = 1e-9;
// Numbers of the lag-distribution block print with eight characters.
constexpr double kPrintTol = 5e-5;

struct TermReference {
    const char* name;
    std::vector<double> weights;
    std::vector<double> errors;
    double sum;
    double sumError;
};

struct EquationReference {
    const char* declaration;
    const char* name;
    // The estimated coefficients (constant first).
    std::vector<double> coefficients;
    std::vector<TermReference> terms;
};

const std::vector<EquationReference>& References()
{
    static const std::vector<EquationReference> references = {
        {"equation e1.ls z c pdl(u, 4, 2)",
         "E1",
         {0.64523693590361897, 0.41862164247391304, -0.20054293105741336, -0.0022407213631161853},
         {{"U",
           {0.81074461913627505, 0.61692385216821022, 0.41862164247391304, 0.2158379900533835,
            0.0085728949066215757},
           {0.045923716157998791, 0.024399833917933024, 0.02037736404429934, 0.024355946213243208,
            0.045842861915865292},
           2.0707009987384035,
           0.14766315519245218}}},
        {"equation e2.ls z c pdl(u, 4, 2, 1) pdl(v, 3, 2, 2)",
         "E2",
         {0.63050550297516861, 0.3942173438303111, -0.097081390205478332, 0.088050854438765758,
          -0.13456706478618297},
         {{"U",
           {0.29713595362483275, 0.40010912683870886, 0.30891951964162828, 0.023567132033591065,
            -0.45594803598540279},
           {0.01262171106496396, 0.019667483180267932, 0.021980985590734445, 0.022001725412170371,
            0.02569636794541235},
           0.57378369615335822,
           0.089860384036008725},
          {"V",
           {0.25769017921603571, 0.088050854438765758, -0.011443950356330211, -0.040794235169252124},
           {0.032930837616849028, 0.018218089683904658, 0.02308297522747816, 0.018888154557064375},
           0.29350284812921912,
           0.060726965613015521}}},
    };
    return references;
}

void ExpectRelNear(double actual, double expected, double tolerance, const std::string& what)
{
    EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::fabs(expected))) << what;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; in >> field;)
        fields.push_back(field);
    return fields;
}

bool IsRule(const std::string& line)
{
    return line.size() >= 60 && line.find_first_not_of('=') == std::string::npos;
}

class PdlLagDistributionTest : public EquationCommandFixture {
protected:
    void SetUp() override
    {
        EquationCommandFixture::SetUp();
        RunAll({"series u = sin(t) + 0.5 * sin(t * t / 7)", "series v = cos(t * t / 5) + t / 100",
                "series z = 0.5 + 0.8 * u + 0.6 * u(-1) + 0.4 * u(-2) + 0.2 * u(-3) + 0.3 * v + 0.1 * sin(5 * t)"});
    }

    static std::string Output(Equation& eq)
    {
        int row = 0;
        std::unique_ptr<Table> table(eq.MakeResultsView(row, nullptr, nullptr));
        return table ? std::string(table->RenderAsText(-1, -1, -1, -1, true).optr()) : std::string();
    }

    Equation* Declare(const EquationReference& reference)
    {
        if (Run(reference.declaration) != 0) {
            ADD_FAILURE() << reference.declaration << ": " << Message();
            return nullptr;
        }
        return Eq(reference.name);
    }
};

TEST_F(PdlLagDistributionTest, WeightsStandardErrorsAndSumsMatchR)
{
    for (const EquationReference& reference : References()) {
        SCOPED_TRACE(reference.declaration);
        Equation* eq = Declare(reference);
        ASSERT_NE(eq, nullptr);
        const EqEstimates* estimates = eq->Estimates();
        ASSERT_NE(estimates, nullptr);
        ASSERT_NE(estimates->lagDistribution, nullptr);
        const int k = static_cast<int>(reference.coefficients.size());
        for (int i = 0; i < k; ++i)
            ExpectRelNear(estimates->Coefficient(i), reference.coefficients[static_cast<size_t>(i)], kRelTol,
                          "coefficient " + std::to_string(i));

        // The weights follow the estimated coefficients in the estimates;
        // the array holds an unused first value, then per term the
        // standard errors, the sum and its standard error.
        size_t lagTotal = 0;
        for (const TermReference& term : reference.terms)
            lagTotal += term.weights.size();
        ASSERT_EQ(estimates->CoefficientCount(), k + static_cast<int>(lagTotal));
        ASSERT_EQ(estimates->LagDistributionCount(), static_cast<int>(lagTotal + 2 * reference.terms.size() + 1));
        const double* array = estimates->lagDistribution->Values();
        int weight = k;
        int at = 1;
        for (const TermReference& term : reference.terms) {
            for (size_t lag = 0; lag < term.weights.size(); ++lag) {
                const std::string what = std::string(term.name) + " lag " + std::to_string(lag);
                ExpectRelNear(estimates->Coefficient(weight++), term.weights[lag], kRelTol, what + " weight");
                ExpectRelNear(array[at++], term.errors[lag], kRelTol, what + " standard error");
            }
            ExpectRelNear(array[at++], term.sum, kRelTol, std::string(term.name) + " sum");
            ExpectRelNear(array[at++], term.sumError, kRelTol, std::string(term.name) + " sum standard error");
        }
    }
}

TEST_F(PdlLagDistributionTest, ResultsTableShowsOneBlockPerTermInSixColumns)
{
    const EquationReference& reference = References()[1];
    Equation* eq = Declare(reference);
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->ResultsTableColumns(), 6);
    {
        ExtendedRegTable table(*eq, 0);
        EXPECT_EQ(table.ColumnCount(), 6);
        // 5 coefficients and 9 lag weights, 35 characters of
        // specification, 32, and 12 + trunc(1.2 x 14 values).
        EXPECT_EQ(table.RowCount(), 14 + 35 / 40 + 32 + 12 + 16) << eq->specification.optr();
    }

    const std::vector<std::string> lines = Lines(Output(*eq));
    size_t line = 0;
    for (const TermReference& term : reference.terms) {
        SCOPED_TRACE(term.name);
        const std::string title = std::string("Lag Distribution of ") + term.name;
        while (line < lines.size() && lines[line].find(title) == std::string::npos)
            ++line;
        ASSERT_LT(line, lines.size()) << title;
        const std::vector<std::string> header = Fields(lines[line]);
        ASSERT_GE(header.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(header.end() - 5, header.end()),
                  (std::vector<std::string>{"i", "Coefficient", "Std.", "Error", "t-Statistic"}));
        ASSERT_LT(line + 2, lines.size());
        EXPECT_TRUE(IsRule(lines[line + 1])) << lines[line + 1];
        line += 2;
        for (size_t lag = 0; lag < term.weights.size(); ++lag, ++line) {
            ASSERT_LT(line, lines.size());
            const std::vector<std::string> fields = Fields(lines[line]);
            ASSERT_GE(fields.size(), 4u) << lines[line];
            const size_t n = fields.size();
            EXPECT_EQ(fields[n - 4], std::to_string(lag)) << lines[line];
            const double b = term.weights[lag];
            const double se = term.errors[lag];
            ExpectRelNear(std::stod(fields[n - 3]), b, kPrintTol, lines[line]);
            ExpectRelNear(std::stod(fields[n - 2]), se, kPrintTol, lines[line]);
            ExpectRelNear(std::stod(fields[n - 1]), b / se, kPrintTol, lines[line]);
            // The graph of the weights stands before the lag number.
            EXPECT_NE(lines[line].find('*'), std::string::npos) << lines[line];
        }
        ASSERT_LT(line + 1, lines.size());
        EXPECT_TRUE(IsRule(lines[line])) << lines[line];
        const std::vector<std::string> sum = Fields(lines[line + 1]);
        ASSERT_EQ(sum.size(), 6u) << lines[line + 1];
        EXPECT_EQ(sum[0] + " " + sum[1] + " " + sum[2], "Sum of Lags");
        ExpectRelNear(std::stod(sum[3]), term.sum, kPrintTol, lines[line + 1]);
        ExpectRelNear(std::stod(sum[4]), term.sumError, kPrintTol, lines[line + 1]);
        ExpectRelNear(std::stod(sum[5]), term.sum / term.sumError, kPrintTol, lines[line + 1]);
        ASSERT_LT(line + 2, lines.size());
        EXPECT_TRUE(IsRule(lines[line + 2])) << lines[line + 2];
    }
    // The coefficient block shows the constructed regressors, not the lags.
    const std::string text = Output(*eq);
    for (const char* label : {"PDL01", "PDL04"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
    EXPECT_EQ(text.find("U(-1)"), std::string::npos);
}

TEST_F(PdlLagDistributionTest, GraphCellsPlaceEachWeightAndItsNeighbours)
{
    // e1's weights are all positive: lo = 0, hi = b0, scale 220 / b0 and
    // offset 10, so lag 0 sits at 230 and zero at 10.
    const EquationReference& reference = References()[0];
    Equation* eq = Declare(reference);
    ASSERT_NE(eq, nullptr);
    int row = 0;
    std::unique_ptr<Table> table(eq->MakeResultsTable(row, nullptr));
    ASSERT_NE(table, nullptr) << Message();
    int first = -1;
    for (int r = 0; r < row && first < 0; ++r) {
        cell* c = table->CellAt(0, r);
        if (c && dynamic_cast<graphCell*>(c))
            first = r;
    }
    ASSERT_GE(first, 0);
    // In the six-column form the coefficient block's standard error moves
    // past the spacer column 2.
    const auto textAt = [&](int column, int r) {
        cell* c = table->CellAt(column, r);
        const vstring* text = c ? c->Text(table.get(), 0, "") : nullptr;
        return text ? std::string(text->optr()) : std::string();
    };
    int header = -1;
    for (int r = 0; r < row && header < 0; ++r) {
        if (textAt(1, r) == "Coefficient")
            header = r;
    }
    ASSERT_GE(header, 0);
    EXPECT_EQ(textAt(2, header), "");
    EXPECT_EQ(textAt(3, header), "Std. Error");
    const std::vector<double>& b = reference.terms[0].weights;
    const double scale = 220.0 / b[0];
    const auto point = [&](size_t lag) { return static_cast<int>(std::trunc(b[lag] * scale + 10.0)); };
    for (size_t lag = 0; lag < b.size(); ++lag) {
        SCOPED_TRACE(lag);
        auto* graph = dynamic_cast<graphCell*>(table->CellAt(0, first + static_cast<int>(lag)));
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->GetMark(graphCell::kPoint), point(lag));
        EXPECT_EQ(graph->GetMark(graphCell::kBarStart), lag == 0 ? 255 : point(lag - 1));
        EXPECT_EQ(graph->GetMark(graphCell::kBarEnd), lag + 1 == b.size() ? 255 : point(lag + 1));
        EXPECT_EQ(graph->GetMark(graphCell::kZeroMark), 10);
        EXPECT_EQ(graph->GetMark(graphCell::kMark1), 245);
    }
}

TEST_F(PdlLagDistributionTest, EstimatingWithoutLagsDropsTheDistribution)
{
    Equation* eq = Declare(References()[0]);
    ASSERT_NE(eq, nullptr);
    ASSERT_NE(eq->Estimates()->lagDistribution, nullptr);
    ASSERT_EQ(Run("equation e1.ls z c u v"), 0) << Message();
    eq = Eq("E1");
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->Estimates()->lagDistribution, nullptr);
    EXPECT_EQ(eq->ResultsTableColumns(), 5);
    EXPECT_EQ(Output(*eq).find("Lag Distribution"), std::string::npos);
}

TEST_F(PdlLagDistributionTest, LagDistributionsSurviveSaveAndOpen)
{
    std::vector<std::string> outputs;
    std::vector<std::unique_ptr<EqEstimates>> kept;
    for (const EquationReference& reference : References()) {
        Equation* eq = Declare(reference);
        ASSERT_NE(eq, nullptr);
        outputs.push_back(Output(*eq));
        // A copy of the estimates holds its own lag distribution.
        kept.push_back(std::make_unique<EqEstimates>(*eq->Estimates()));
        ASSERT_NE(kept.back()->lagDistribution, nullptr);
        EXPECT_NE(kept.back()->lagDistribution, eq->Estimates()->lagDistribution);
    }
    const std::string path = (TestHome() / "pdl.kwf").string();
    std::filesystem::remove(path);
    ASSERT_EQ(Run(("wfsave \"" + path + "\"").c_str()), 0) << Message();
    ASSERT_EQ(Run("wfclose"), 0) << Message();
    ASSERT_EQ(Run(("wfopen \"" + path + "\"").c_str()), 0) << Message();

    for (size_t i = 0; i < References().size(); ++i) {
        SCOPED_TRACE(References()[i].name);
        Equation* eq = Eq(References()[i].name);
        ASSERT_NE(eq, nullptr);
        const EqEstimates* estimates = eq->Estimates();
        ASSERT_NE(estimates, nullptr);
        ASSERT_NE(estimates->lagDistribution, nullptr);
        const dblArray& before = *kept[i]->lagDistribution;
        ASSERT_EQ(estimates->LagDistributionCount(), before.Count());
        // The unused first value is NA and reads back as NA.
        EXPECT_TRUE(ISNA(estimates->lagDistribution->Values()[0]));
        for (int j = 1; j < before.Count(); ++j)
            EXPECT_EQ(std::bit_cast<uint64_t>(estimates->lagDistribution->Values()[j]),
                      std::bit_cast<uint64_t>(before.Values()[j]))
                << j;
        ASSERT_EQ(estimates->CoefficientCount(), kept[i]->CoefficientCount());
        for (int j = 0; j < estimates->CoefficientCount(); ++j)
            EXPECT_EQ(std::bit_cast<uint64_t>(estimates->Coefficient(j)),
                      std::bit_cast<uint64_t>(kept[i]->Coefficient(j)))
                << j;
        EXPECT_EQ(Output(*eq), outputs[i]);
    }
}

// Estimates filled by hand: a constant and one term of two lags whose
// weights are both zero, the first with an NA standard error and the
// second with a zero one.
TEST(PdlLagDistributionBlockTest, FlatOrUnknownWeightsGiveNoGraphScaleAndNoStatistic)
{
    ClearError();
    Equation equation;
    equation.dependentName = new vstring("y");
    equation.regressorLabels = new command("C PDL01 @ X(-1) X");
    equation.specification = "y c pdl(x, 1, 1)";
    auto* estimates = new EqEstimates(&equation, 2, 4);
    const double coefficients[] = {1.5, 0.25, 0.0, 0.0};
    for (int i = 0; i < 4; ++i)
        *estimates->ElementAddress(0, i) = coefficients[i];
    *estimates->covariance->PackedElement(0, 0) = 0.04;
    *estimates->covariance->PackedElement(1, 1) = 0.01;
    estimates->Stats().Set(2, kStatCoefficients, kStatCoefficients, 0);
    estimates->Stats().Set(20, kStatObservations, kStatObservations, 0);
    estimates->SetLagDistribution({kNaValue, kNaValue, 0.0, 0.0, 0.0});
    equation.SetEstimates(estimates);
    equation.SetEstimated(1);

    int row = 0;
    std::unique_ptr<Table> table(equation.MakeResultsTable(row, nullptr));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->ColumnCount(), 6);
    int first = -1;
    for (int r = 0; r < row && first < 0; ++r) {
        if (dynamic_cast<graphCell*>(table->CellAt(0, r)))
            first = r;
    }
    ASSERT_GE(first, 0);
    for (int lag = 0; lag < 2; ++lag) {
        SCOPED_TRACE(lag);
        auto* graph = dynamic_cast<graphCell*>(table->CellAt(0, first + lag));
        ASSERT_NE(graph, nullptr);
        // Without a range the scale and the offset are 0 and zero has no
        // place.
        EXPECT_EQ(graph->GetMark(graphCell::kPoint), 0);
        EXPECT_EQ(graph->GetMark(graphCell::kZeroMark), 255);
        auto* statistic = dynamic_cast<numCell*>(table->CellAt(5, first + lag));
        ASSERT_NE(statistic, nullptr);
        EXPECT_TRUE(ISNA(statistic->Value())) << lag;
    }
    // The coefficient rows stop at the "@": X(-1) and X are no rows of
    // their own, and the term is named by its lag-0 word.
    const std::string text = table->RenderAsText(-1, -1, -1, -1, true).optr();
    EXPECT_NE(text.find("Lag Distribution of X "), std::string::npos) << text;
    EXPECT_EQ(text.find("X(-1)"), std::string::npos) << text;
    ClearError();
}

} // namespace
