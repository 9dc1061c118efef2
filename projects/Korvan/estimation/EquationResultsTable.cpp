// The standard estimation output of an equation: the header (dependent
// variable, method, time, sample lines), notes and the specification line,
// the instrument lines, the coefficient block, the summary statistics in
// two columns, the inverted ARMA roots and the lag distributions of
// polynomial distributed lags. The table is built fresh each
// time it is asked for; nothing of it is kept with the equation.
//
// Every builder writes at the row cursor and advances it. Cell codes are
// the justification bits of the cell flags (0 left, 2 right, 4 centred);
// number formats are compact codes: -9 nine significant characters, 6.4
// fixed with four decimals.

#include <algorithm>
#include <cmath>
#include <optional>

#include "EqEstimates.h"
#include "Equation.h"
#include "DblArray.h"
#include "EquationMethods.h"
#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "ExtendedRegTable.h"
#include "Matrix.h"
#include "ResultsTableText.h"
#include "SymMatrix.h"
#include "TableCell.h"
#include "TestPValues.h"
#include "TextColumnFit.h"
#include "TextFormatting.h"
#include "krvcommon.h"

namespace {

constexpr int kErrEstimatesNotValid = 53;

constexpr uint32_t kCodeLeft = 0;
constexpr uint32_t kCodeRight = 2;
constexpr uint32_t kCodeCentre = 4;

constexpr float kFormatGeneral = -9.0f;
constexpr float kFormatProbability = 6.4f;
// Whole numbers: fixed with no decimals.
constexpr float kFormatCount = 9.0f;
// Width of the summary statistics' number formats.
constexpr int kStatisticWidth = 9;
// Blanks kept between neighbouring texts of a row in the text form.
constexpr int kTextGap = 2;

// Rows and columns of the table.
constexpr int kBaseRowEstimate = 32;
// The row estimate counts a row for every 40 characters of the equation's
// text.
constexpr int kCharactersPerRow = 40;
constexpr int kPanelRows = 8;
constexpr int kLagDistributionRows = 12;
// Lag-distribution numbers: eight significant characters.
constexpr float kFormatLag = -8.0f;
// The lag-distribution graph places its points on a scale of 10 to 230
// inside the graph cell's 0 to 253; 245 marks the cell's right end.
constexpr double kLagGraphSpan = 220.0;
constexpr double kLagGraphOffset = 10.0;
constexpr uint8_t kLagGraphEnd = 245;
constexpr int kArchRows = 2;
constexpr int kRootsPerRow = 4;
// The rows a selection model's SIGMA and RHO take, the rule included.
constexpr int kSelectionRows = 3;
constexpr double kTwoOverPi = 0.6366197723675814;
// A root is stationary (invertible) inside the unit circle.
constexpr double kUnitModulus = 1.0;

bool ShowsRoots(int baseMethod)
{
    return baseMethod == kEqMethodLS || baseMethod == kEqMethodTSLS || baseMethod == kEqMethodARCH ||
           baseMethod == kEqMethodGMM || baseMethod == kEqMethodSWITCHREG;
}

bool NonEmpty(const vstring* text) { return text && text->len() > 0; }

// Mark the row at the cursor as a rule and move past it.
void RuleBelow(Table& table, int& row)
{
    table.MarkLineRow(row);
    ++row;
}

// Leave the row at the cursor, rule the next one, move past both.
void SkipAndRule(Table& table, int& row)
{
    table.MarkLineRow(row + 1);
    row += 2;
}

void WrappedText(Table& table, int& row, const vstring& text)
{
    table.AddWrappedText(row, text);
    ++row;
}

void PutText(Table& table, int column, int row, const vstring& text, uint32_t code)
{
    table.SetCellStringFlagged(column, row, text, code);
}

void PutNumber(Table& table, int column, int row, double value, float format, uint32_t code)
{
    table.SetCellNumberFlagged(column, row, value, format, code);
}

// A title in column 1 whose cell run spans columns 1 and 2.
void SectionTitle(Table& table, int& row, const vstring& title, std::optional<uint32_t> code)
{
    if (code)
        PutText(table, 1, row, title, *code);
    else
        table.SetCellString(1, row, title);
    table.MergeRow(1, 2, 1, row);
    ++row;
}

// The first word of a text when it has 1 to 14 characters, else empty.
vstring ShortFirstWord(const vstring& text)
{
    vstring word(text.WordQ(1));
    return word.len() >= 1 && word.len() <= 14 ? word : vstring();
}

// The title of a "*" section of the coefficient block; empty for methods
// without titled sections.
vstring SectionTitleText(const Equation& equation, int sectionsSeen)
{
    switch (equation.baseMethod) {
    case kEqMethodARCH:
        return "Variance Equation";
    case kEqMethodCensored:
        return "Error Distribution";
    case kEqMethodOrdered:
        return "Limit Points";
    case kEqMethodCount:
        return "Mixture Parameter";
    case kEqMethodHECKIT: {
        if (sectionsSeen > 0)
            return "Interaction terms";
        vstring title("Selection Equation");
        if (equation.selectionEquation) {
            vstring word(ShortFirstWord(*equation.selectionEquation));
            if (word.len() > 0) {
                word.uprnq();
                title += " - ";
                title += word;
            }
        }
        return title;
    }
    default:
        return vstring();
    }
}

// A label written "XXXX:" with its first colon as the fifth character gets
// a blank after the colon (the variance-equation labels of ARCH models).
bool ColonAtFifth(const vstring& label) { return label.instr(':', 1, 1) == 5; }

} // namespace

// ---- geometry ----

int Equation::ResultsTableColumns() const
{
    // The lag-distribution graph needs the room of a spacer column beside
    // the labels.
    const EqEstimates* results = Estimates();
    return results && results->lagDistribution ? 6 : 5;
}

int Equation::ResultsTableRowEstimate() const
{
    const EqEstimates* results = Estimates();
    int rows = results ? results->CoefficientCount() : 0;
    rows += specification.len() / kCharactersPerRow + kBaseRowEstimate;
    if (results && results->roots) {
        rows += results->roots->RowCount();
        if (method == kEqMethodSWITCHREG)
            rows += results->roots->ColumnCount() / 2;
    }
    if (results && results->lagDistribution) {
        // A header, rules and a sum row per term, and a lag row per value
        // with room to spare (1.2 rows per value, truncated).
        const int values = results->LagDistributionCount();
        rows += kLagDistributionRows + values * 6 / 5;
    }
    if (baseMethod == kEqMethodARCH)
        rows += kArchRows;
    if (UsesPanelEstimates())
        rows += kPanelRows;
    return rows;
}

vstring Equation::ResultsLabelList() const
{
    vstring labels;
    if (NonEmpty(regressorLabels))
        labels = *regressorLabels;
    if (NonEmpty(extraLabels)) {
        labels += " * ";
        labels += *extraLabels;
    }
    if (labels.len() == 0 && coefficientList)
        labels = *coefficientList;
    return labels;
}

double Equation::CoefficientDegreesOfFreedom() const
{
    const EqEstimates* results = Estimates();
    if (results->clusterCounts && !results->clusterCounts->empty())
        return *std::min_element(results->clusterCounts->begin(), results->clusterCounts->end()) - 1.0;
    return results->Stats().Get(kStatObservations) - results->Stats().Get(kStatCoefficients);
}

// ---- the whole table ----

Table* Equation::MakeResultsTable(int& row, Table* table)
{
    if (ErrorCode())
        return nullptr;
    if (!Estimates() || !IsEstimated()) {
        SetError(kErrEstimatesNotValid);
        return nullptr;
    }
    if (!table) {
        table = new ExtendedRegTable(*this, 0);
        row = 0;
        if (ErrorCode()) {
            delete table;
            return nullptr;
        }
    }
    const int six = ResultsTableColumns() == 6 ? 1 : 0;

    AddResultsHeader(*table, row);
    AddResultsNotes(*table, row);
    // A functional-coefficient regression shows its coefficients in views
    // of their own.
    if (method == kEqMethodFUNCOEF && !ErrorCode()) {
        WidenColumnsForText(*table, kTextGap);
        return table;
    }
    const bool instrumental = baseMethod == kEqMethodTSLS || baseMethod == kEqMethodGMM || baseMethod == kEqMethodLIML;
    if (instrumental && NonEmpty(instruments))
        AddInstrumentLines(*table, row);
    if (!ErrorCode())
        RuleBelow(*table, row);

    const vstring labels = ResultsLabelList();
    const char* firstHeader = NonEmpty(regressorLabels) || NonEmpty(extraLabels) ? "Variable" : "";
    AddCoefficientBlock(*this, *table, row, labels, firstHeader, six);
    AddSelectionExtraRows(*table, row);
    if (!ErrorCode())
        RuleBelow(*table, row);
    AddSummaryStatistics(*table, row, six);
    AddInvertedRoots(*table, row, six);
    if (Estimates()->lagDistribution && !ErrorCode())
        AddLagDistributions(*table, row, labels);

    // The fixed-width text form needs wider columns than the proportional
    // font the widths are set for: "Coefficient" or "Akaike info
    // criterion" would otherwise run into the next column.
    if (!ErrorCode())
        WidenColumnsForText(*table, kTextGap);
    if (ErrorCode()) {
        delete table;
        return nullptr;
    }
    return table;
}

Table* Equation::MakeResultsView(int row, Table* table, vstring* name)
{
    table = MakeResultsTable(row, table);
    if (!table)
        return nullptr;
    table->HideRowsFrom(row);
    if (name) {
        *name = DisplayLabel();
        *name += ".results";
    }
    return table;
}

// ---- header and notes ----

void Equation::AddResultsHeader(Table& table, int& row) { AddResultsHeaderLines(table, row, MethodDescription()); }

void Equation::AddResultsHeaderLines(Table& table, int& row, const vstring& methodText)
{
    if (ErrorCode())
        return;
    const EqEstimates* results = Estimates();

    vstring dependent;
    if (dependentName)
        dependent = *dependentName;
    dependent.uprnq();
    if (dependent.len() == 0) {
        // Without a dependent variable the equation is implicit, and only
        // GMM estimates such an equation.
        dependent = "Implicit Equation";
        if (baseMethod != kEqMethodGMM)
            dependent += " Estimated by GMM";
    }
    vstring line("Dependent Variable: ");
    line += dependent;
    WrappedText(table, row, line);

    line = "Method: ";
    line += methodText;
    WrappedText(table, row, line);

    PutText(table, 0, row, TimeStampText(results ? results->estimationTime : 0), kCodeLeft);
    ++row;

    for (int i = 0; results && i < EqEstimates::kFirstFreeNote && !ErrorCode(); ++i) {
        if (results->Note(i).len() > 0)
            WrappedText(table, row, results->Note(i));
    }
}

void Equation::AddResultsNotes(Table& table, int& row)
{
    if (ErrorCode())
        return;
    const EqEstimates* results = Estimates();
    for (int i = EqEstimates::kFirstFreeNote; results && i < results->NoteCount() && !ErrorCode(); ++i) {
        if (results->Note(i).len() > 0)
            WrappedText(table, row, results->Note(i));
    }
    if (NonEmpty(regressorLabels) || ErrorCode())
        return;

    switch (baseMethod) {
    case kEqMethodCensored:
    case kEqMethodCount:
    case kEqMethodBinary:
    case kEqMethodGLM: {
        // The index of these models is the right-hand side of the first
        // line of the substitution text.
        if (!substitutionText)
            return;
        vstring first(*substitutionText);
        const int cr = first.instr('\r', 1, 1);
        if (cr == 0)
            return;
        first.trunc(cr - 1);
        const int equals = first.instr('=', 1, 1);
        if (equals == 0)
            return;
        vstring index(first.optr() + equals);
        index.itrim();
        vstring line("Index = ");
        line += index;
        line.upr();
        WrappedText(table, row, line);
        return;
    }
    default:
        if (NonEmpty(estimationEquation)) {
            vstring line(*estimationEquation);
            line.upr();
            WrappedText(table, row, line);
        }
        return;
    }
}

void Equation::AddInstrumentLines(Table& table, int& row)
{
    if (ErrorCode() || !instruments)
        return;
    vstring text(*instruments);
    text.itrim();
    text.upr();
    vstring line("Instrument specification: ");
    line += text;
    WrappedText(table, row, line);
    // Names are caseless: a constant written "c" is the constant too, so
    // the test for it reads the upper-cased text.
    if (!text.hasC() && !HasOptionWord("NOCINST", Options())) {
        PutText(table, 0, row, "Constant added to instrument list", kCodeLeft);
        ++row;
    }
    if (Estimates() && Estimates()->roots) {
        line = "Lagged dependent variable & regressors ";
        if (HasOptionWord("NOEXINST", Options()))
            line += "not ";
        line += "added to instrument list";
        WrappedText(table, row, line);
    }
}

// ---- coefficients ----

int Equation::AddCoefficientBlock(Equation& equation, Table& table, int& row, const vstring& labels,
                                  const char* firstHeader, int sixColumns)
{
    if (ErrorCode())
        return 0;
    const EqEstimates& results = *equation.Estimates();
    const int n = table.ColumnCount();
    const int s = sixColumns ? 1 : 0;
    const bool zStatistic = UsesNormalCoefficientTests(equation.baseMethod);

    table.SetCellString(0, row, firstHeader ? firstHeader : "");
    PutText(table, 1, row, "Coefficient", kCodeRight);
    PutText(table, 2 + s, row, "Std. Error", kCodeRight);
    PutText(table, n - 2, row, zStatistic ? "z-Statistic" : "t-Statistic", kCodeRight);
    PutText(table, n - 1, row, equation.method == kEqMethodARDL ? "Prob.*  " : "Prob.  ", kCodeRight);
    SkipAndRule(table, row);

    if (equation.baseMethod == kEqMethodHECKIT) {
        vstring title("Response Equation");
        const vstring word(ShortFirstWord(equation.specification));
        if (word.len() > 0) {
            title += " - ";
            title += word;
        }
        SectionTitle(table, row, title, std::nullopt);
        RuleBelow(table, row);
    }

    const double df = equation.CoefficientDegreesOfFreedom();
    const int coefficients = results.CoefficientCount();
    const int method = equation.method;

    int labelCount = 0;
    int sections = 0;
    bool colonLabels = false;
    const int words = labels.WCount();
    for (int w = 1; w <= words && !ErrorCode(); ++w) {
        vstring label(labels.WordQ(w));
        if (label == "@")
            break;
        uint32_t labelCode = kCodeCentre;
        const uint32_t numberCode = kCodeRight;

        if (label == "*") {
            const vstring title = SectionTitleText(equation, sections);
            ++sections;
            if (++w > words)
                break;
            label = labels.WordQ(w);
            if (label == "@")
                break;
            if (equation.baseMethod == kEqMethodARCH && label.instr(':', 1, 1) > 0)
                colonLabels = true;
            if (title.len() > 0) {
                if (labelCount > 0)
                    RuleBelow(table, row);
                SectionTitle(table, row, title, std::nullopt);
                RuleBelow(table, row);
            }
        }

        if (colonLabels && ColonAtFifth(label)) {
            vstring spaced(label.left(5));
            spaced += " ";
            spaced += label.optr() + 5;
            label = spaced;
            labelCode = kCodeLeft;
        } else {
            label.remove_parens();
            label.outCase();
        }
        if (label.caselessEqual("DIST-PARAM")) {
            RuleBelow(table, row);
            if (method == kEqMethodArchT)
                label = "t-dist. dof";
            else if (method == kEqMethodArchGed)
                label = "GED parameter";
        }
        if (label.caselessEqual("D"))
            label = "D";
        FitFirstColumnWidth(label, table);
        PutText(table, 0, row, label, labelCode);

        if (labelCount < coefficients) {
            const double value = results.Coefficient(labelCount);
            const double se = results.StandardError(labelCount);
            double statistic = dNA;
            const double p = zStatistic ? NormalTestPValue(value, se, statistic, kTailTwoSided)
                                        : TTestPValue(value, se, df, statistic, kTailTwoSided);
            PutNumber(table, 1, row, value, kFormatGeneral, numberCode);
            PutNumber(table, 2 + s, row, se, kFormatGeneral, numberCode);
            PutNumber(table, n - 2, row, statistic, kFormatGeneral, numberCode);
            PutNumber(table, n - 1, row, p, kFormatProbability, numberCode);
        }
        ++labelCount;
        ++row;
    }
    return labelCount;
}

// ---- summary statistics ----

void Equation::AddStatisticsList(Table& table, int& row, const SummaryStatList& list, bool mainList,
                                 int sixColumns)
{
    const int n = table.ColumnCount();
    const int s = sixColumns ? 1 : 0;
    bool left = true;
    for (int i = 0; i < list.Count() && !ErrorCode(); ++i) {
        const SummaryStat& entry = list.At(i);
        if (entry.code == kStatSecondStageSSR && !(mainList && method == kEqMethodTSLS))
            continue;
        double value = dNA;
        float format = kFormatGeneral;
        vstring label;
        if (!SummaryStat::VisibleEntry(entry, value, format, label, kStatisticWidth))
            continue;
        if (left) {
            PutText(table, 0, row, label, kCodeLeft);
            PutNumber(table, 1, row, value, format, kCodeRight);
        } else {
            vstring right(s ? "" : "    ");
            right += label;
            PutText(table, 2 + s, row, right, kCodeLeft);
            PutNumber(table, n - 1, row, value, format, kCodeRight);
            ++row;
        }
        left = !left;
    }
    if (!left)
        ++row;
}

void Equation::AddSummaryStatistics(Table& table, int& row, int sixColumns)
{
    if (ErrorCode())
        return;
    const EqEstimates& results = *Estimates();
    const SummaryStatList* second = results.SecondStats();
    const bool robust = baseMethod == kEqMethodROBUSTLS;
    if (second) {
        SectionTitle(table, row, robust ? "Robust Statistics" : "Weighted Statistics", kCodeCentre);
        RuleBelow(table, row);
    }
    AddStatisticsList(table, row, results.Stats(), true, sixColumns);
    if (second && !ErrorCode()) {
        RuleBelow(table, row);
        SectionTitle(table, row, robust ? "Non-robust Statistics" : "Unweighted Statistics", kCodeCentre);
        RuleBelow(table, row);
        AddStatisticsList(table, row, *second, false, sixColumns);
    }
    if (ErrorCode())
        return;
    RuleBelow(table, row);
    AddCategoryCounts(table, row);
    if (method == kEqMethodARDL) {
        WrappedText(table, row, "*Note: p-values and any subsequent tests do not account for model selection.");
    }
}

int Equation::AddSelectionExtraRows(Table& table, int& row)
{
    if (ErrorCode() || baseMethod != kEqMethodHECKIT || HasOptionWord("2STEP", Options()))
        return 0;
    const EqEstimates& results = *Estimates();
    const int k = results.CoefficientCount();
    if (k < 2 || !results.covariance)
        return 0;
    const double df = CoefficientDegreesOfFreedom();
    const auto variance = [&results](int i) {
        const double* v = results.covariance->PackedElement(i, i);
        return v && !ISNA(*v) && *v >= 0 ? *v : dNA;
    };
    const auto putRow = [&](const char* label, double value, double se) {
        table.SetCellString(0, row, label);
        double statistic = dNA;
        const double p = TTestPValue(value, se, df, statistic, kTailTwoSided);
        PutNumber(table, 1, row, value, kFormatGeneral, kCodeRight);
        PutNumber(table, 2, row, se, kFormatGeneral, kCodeRight);
        PutNumber(table, 3, row, statistic, kFormatGeneral, kCodeRight);
        PutNumber(table, 4, row, p, kFormatProbability, kCodeRight);
        ++row;
    };
    RuleBelow(table, row);
    // The estimator works with log(sigma) and with b, rho = (2/pi) atan(b)
    // keeping rho inside (-1, 1); the standard errors follow by the delta
    // method.
    const double logSigma = results.Coefficient(k - 2);
    const double sigma = std::exp(logSigma);
    const double sigmaVariance = variance(k - 2);
    putRow("SIGMA", sigma, ISNA(sigmaVariance) ? dNA : sigma * std::sqrt(sigmaVariance));
    const double b = results.Coefficient(k - 1);
    const double rhoVariance = variance(k - 1);
    putRow("RHO", kTwoOverPi * std::atan(b),
           ISNA(rhoVariance) ? dNA : kTwoOverPi / (1 + b * b) * std::sqrt(rhoVariance));
    return kSelectionRows;
}

void Equation::AddCategoryCounts(Table& table, int& row)
{
    if (ErrorCode())
        return;
    Matrix* counts = Estimates()->roots;
    if (!counts || counts->RowCount() < 1)
        return;
    const auto count = [counts](int column) {
        const double* address = counts->ElementAddress(column, 0);
        return address ? *address : dNA;
    };
    const auto putCount = [&](int column, int r, const char* label, int valueColumn, double value) {
        PutText(table, column, r, label, kCodeLeft);
        PutNumber(table, valueColumn, r, value, kFormatCount, kCodeRight);
    };
    if (baseMethod == kEqMethodBinary && counts->ColumnCount() >= 2) {
        putCount(0, row, "Obs with Dep=0", 1, count(0));
        putCount(2, row, "     Total obs", 4, count(0) + count(1));
        ++row;
        putCount(0, row, "Obs with Dep=1", 1, count(1));
        SkipAndRule(table, row);
    } else if (baseMethod == kEqMethodCensored && counts->ColumnCount() >= 3) {
        putCount(0, row, "Left censored obs", 1, count(0));
        putCount(2, row, "     Right censored obs", 4, count(2));
        ++row;
        putCount(0, row, "Uncensored obs", 1, count(1));
        putCount(2, row, "     Total obs", 4, count(0) + count(1) + count(2));
        SkipAndRule(table, row);
    }
}

// ---- inverted roots ----

void Equation::AddInvertedRoots(Table& table, int& row, int sixColumns)
{
    if (ErrorCode() || !ShowsRoots(baseMethod))
        return;
    Matrix* roots = Estimates()->roots;
    if (!roots || roots->ColumnCount() < kRootsPerRow)
        return;
    const int regimes = roots->ColumnCount() / kRootsPerRow;
    const int rows = roots->RowCount();
    const auto element = [roots](int column, int r) {
        const double* address = roots->ElementAddress(column, r);
        return address ? *address : 0.0;
    };
    bool titled = false;
    for (int regime = 0; regime < regimes && !ErrorCode(); ++regime) {
        for (int side = 0; side < 2 && !ErrorCode(); ++side) {
            const int reColumn = regime * kRootsPerRow + 2 * side;
            const int imColumn = reColumn + 1;
            // A root of 0 + 0i ends the list.
            const auto isEnd = [&](int r) { return element(reColumn, r) == 0.0 && element(imColumn, r) == 0.0; };
            if (rows == 0 || isEnd(0))
                continue;
            vstring title;
            if (regimes > 1) {
                title = vstring(FormatNumberPrintf(regime + 1, "%.0f"));
                title += ":  ";
            }
            title += side == 0 ? "Inverted AR Roots" : "Inverted MA Roots";
            PutText(table, 0, row, title, kCodeLeft);
            titled = true;

            double largest = 0;
            int k = 0;
            for (int r = 0; r < rows && !isEnd(r) && !ErrorCode(); ++r, ++k) {
                const double re = element(reColumn, r);
                const double im = element(imColumn, r);
                largest = std::max(largest, re * re + im * im);
                const int place = k % kRootsPerRow;
                if (k > 0 && place == 0)
                    ++row;
                int column = 1 + place;
                if (sixColumns && place > 0)
                    ++column;
                vstring text;
                if (!sixColumns && place == 1)
                    text = "    ";
                else if (place == 2)
                    text = "  ";
                text += RootText(re, im);
                PutText(table, column, row, text, kCodeLeft);
            }
            ++row;
            if (largest > kUnitModulus) {
                PutText(table, 1, row,
                        side == 0 ? "Estimated AR process is nonstationary" : "Estimated MA process is noninvertible",
                        kCodeLeft);
                ++row;
            }
        }
    }
    if (titled && !ErrorCode())
        RuleBelow(table, row);
}

// ---- lag distributions ----

namespace {

// A position of the lag-distribution graph; absent for NA.
uint8_t LagGraphPoint(double value, double scale, double offset)
{
    const double position = value * scale + offset;
    if (ISNA(position))
        return graphCell::kAbsent;
    return static_cast<uint8_t>(std::clamp(std::trunc(position), 0.0, 254.0));
}

// A statistic of the lag distribution: the value over its standard error
// when that is a positive number, else NA.
double LagStatistic(double value, double se) { return !ISNA(se) && se > 0 ? value / se : dNA; }

} // namespace

void Equation::AddLagDistributions(Table& table, int& row, const vstring& labels)
{
    if (ErrorCode() || table.ColumnCount() != 6)
        return;
    const EqEstimates& results = *Estimates();
    if (!results.lagDistribution)
        return;
    const dblArray& distribution = *results.lagDistribution;
    const int available = distribution.Count();
    const double* errors = distribution.Values();
    // The lag weights follow the estimated coefficients in the vector.
    const double counted = results.Stats().Get(kStatCoefficients);
    int weight = ISNA(counted) ? (results.covariance ? results.covariance->Order() : 0) : static_cast<int>(counted);
    // The array's first value is not used.
    int next = 1;

    const int words = labels.WCount();
    int w = 1;
    while (w <= words && !(labels.WordQ(w) == "@"))
        ++w;
    while (w <= words && !ErrorCode()) {
        // The words of a term follow its "@" from the last lag down to the
        // series itself (lag 0), which names the term.
        const int first = w + 1;
        int end = first;
        while (end <= words && !(labels.WordQ(end) == "@"))
            ++end;
        w = end;
        const int lags = end - first;
        if (lags == 0)
            continue;
        // Lag values, their standard errors, the sum and its standard
        // error; a term the array or the vector cannot hold ends the block.
        if (next + lags + 2 > available || weight + lags > results.CoefficientCount())
            break;
        vstring term(labels.WordQ(end - 1));
        term.remove_parens();
        term.outCase();

        vstring title("      Lag Distribution of ");
        title += term;
        table.SetCellString(0, row, title);
        PutText(table, 1, row, "i", kCodeRight);
        PutText(table, 3, row, "Coefficient", kCodeLeft);
        table.SetCellString(4, row, "Std. Error");
        PutText(table, 5, row, "t-Statistic", kCodeRight);
        SkipAndRule(table, row);

        std::vector<double> b(static_cast<size_t>(lags));
        for (int k = 0; k < lags; ++k)
            b[static_cast<size_t>(k)] = results.Coefficient(weight + k);
        double lo = 0.0;
        double hi = 0.0;
        for (double value : b) {
            if (ISNA(value))
                continue;
            lo = std::min(lo, value);
            hi = std::max(hi, value);
        }
        double scale = 0.0;
        double offset = 0.0;
        uint8_t zero = graphCell::kAbsent;
        if (lo < hi) {
            scale = kLagGraphSpan / (hi - lo);
            offset = kLagGraphOffset - lo * scale;
            zero = LagGraphPoint(0.0, scale, offset);
        }
        for (int k = 0; k < lags && !ErrorCode(); ++k) {
            const double value = b[static_cast<size_t>(k)];
            const double se = errors[next + k];
            graphCell graph;
            graph.SetMark(graphCell::kPoint, LagGraphPoint(value, scale, offset));
            graph.SetMark(graphCell::kBarStart,
                          k > 0 ? LagGraphPoint(b[static_cast<size_t>(k - 1)], scale, offset) : graphCell::kAbsent);
            graph.SetMark(graphCell::kBarEnd, k + 1 < lags ? LagGraphPoint(b[static_cast<size_t>(k + 1)], scale, offset)
                                                           : graphCell::kAbsent);
            graph.SetMark(graphCell::kZeroMark, zero);
            graph.SetMark(graphCell::kMark1, kLagGraphEnd);
            table.StoreCell(0, row, graph);
            PutNumber(table, 1, row, k, kFormatCount, kCodeRight);
            PutNumber(table, 3, row, value, kFormatLag, kCodeRight);
            PutNumber(table, 4, row, se, kFormatLag, kCodeRight);
            PutNumber(table, 5, row, LagStatistic(value, se), kFormatLag, kCodeRight);
            ++row;
        }
        if (ErrorCode())
            return;
        const double sum = errors[next + lags];
        const double sumError = errors[next + lags + 1];
        RuleBelow(table, row);
        PutText(table, 1, row, "Sum of Lags", kCodeRight);
        PutNumber(table, 3, row, sum, kFormatLag, kCodeRight);
        PutNumber(table, 4, row, sumError, kFormatLag, kCodeRight);
        PutNumber(table, 5, row, LagStatistic(sum, sumError), kFormatLag, kCodeRight);
        SkipAndRule(table, row);
        next += lags + 2;
        weight += lags;
    }
}
