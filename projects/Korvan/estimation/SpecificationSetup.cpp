// Specification set-up of the estimation driver: a dependent variable with
// a list of regressors and special terms (AR, MA, SAR, SMA, the
// fractional-integration term D, PDL terms), or an explicit formula in
// coefficients compiled into an RPNequation.
//
// A formula that is linear in its coefficients is estimated by linear
// least squares on its derivative columns: with every coefficient 0 the
// formula gives its offset o(t), with coefficient j alone 1 it gives
// o(t) + d_j(t). The data list then holds the dependent variable less the
// offset and the columns d_j, which are exact for a linear formula.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ARMAstruct.h"
#include "ConditionEvaluator.h"
#include "DblVector.h"
#include "CoefList.h"
#include "CoefVector.h"
#include "CurrentWorkfile.h"
#include "EqEstimates.h"
#include "EqHandler.h"
#include "Equation.h"
#include "ErrorState.h"
#include "LeastSquaresOptions.h"
#include "ObjectTypes.h"
#include "PDL_list.h"
#include "RPNequation.h"
#include "Sample.h"
#include "Series.h"
#include "SeriesList.h"
#include "Workfile.h"
#include "command.h"

namespace {

constexpr int kErrUndefined = 6;
constexpr int kErrSyntax = 14;
constexpr int kErrSizeMismatch = 16;
constexpr int kErrTooManyArma = 30;
constexpr int kErrArmaNotAllowed = 31;
constexpr int kErrIncomplete = 37;
constexpr int kErrBadArmaLag = 430;
constexpr int kErrNoExplicitEquation = 449;
constexpr int kErrListHasCoefficients = 450;
constexpr int kErrUnsupportedMethod = 461;
constexpr int kErrArmaInProcedure = 474;
constexpr int kErrTooManyCoefficients = 631;
// "Not available for censoring/truncation models specified by index"
constexpr int kErrIndexTruncation = 615;
// "Random number generators not allowed"
constexpr int kErrRandomDraws = 707;
constexpr int kErrFractionalTerm = 1961;
// ARMA lags a list specification may hold, all four kinds together.
constexpr int kMaxArmaTerms = 24;
// Compile flags of an equation specification: target, "=", formula, with
// a left side rewritten into a variable when it is none, scalar cells
// first.
constexpr int kSpecificationCompileFlags = 0x9000;

// The word's head (before its first "(") and the text inside its
// outermost parentheses.
void SplitWord(const vstring& word, vstring& head, vstring& args)
{
    const char* text = word.optr();
    const char* open = std::strchr(text, '(');
    if (!open) {
        head = word;
        args.clear();
        return;
    }
    head = vstring(std::string(text, static_cast<size_t>(open - text)).c_str());
    const char* close = std::strrchr(text, ')');
    if (!close || close < open)
        close = text + std::strlen(text);
    args = vstring(std::string(open + 1, static_cast<size_t>(close - open - 1)).c_str());
}

bool IsArmaAllowedMethod(unsigned method)
{
    return method == kEqMethodLS || method == kEqMethodTSLS || method == kEqMethodARCH || method == kEqMethodGMM ||
           method == kEqMethodSWITCHREG;
}

// Whether the text refers to a coefficient: a name of a coefficient vector
// of the page (or C) followed by "(".
bool UsesCoefficients(const vstring& text, workfile* page)
{
    command reader(text);
    vstring previous;
    for (;;) {
        vstring token(reader.eqword());
        if (token.IsEmpty())
            return false;
        if (token == "(" && !previous.IsEmpty()) {
            vstring name(previous);
            name.upr();
            if (name == "C")
                return true;
            const nobject* object = page ? page->FindObject(name.optr(), 0, false) : nullptr;
            if (object && object->TypeCode() == kTypeCoef)
                return true;
        }
        const char first = token.optr()[0];
        const bool isName = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '_';
        previous = isName ? token : vstring();
    }
}

// "NAME(i)" split into the name and the 1-based element; 0 when the text
// has no such form.
int ParseCoefficientText(const vstring& text, vstring& name)
{
    vstring head;
    vstring args;
    SplitWord(text, head, args);
    head.itrim();
    head.upr();
    args.itrim();
    name = head;
    if (args.IsEmpty() || !args.isNumber())
        return 0;
    const double value = args.number();
    return ISNA(value) ? 0 : static_cast<int>(value);
}

} // namespace

int EqHandler::ParsePositiveLag(const vstring& text)
{
    if (ErrorCode())
        return 0;
    vstring copy(text);
    copy.itrim();
    int value = 0;
    if (!copy.IsEmpty())
        value = copy.evaluateToInt(nullptr);
    if (ErrorCode())
        return 0;
    if (value <= 0) {
        SetError(kErrBadArmaLag);
        return 0;
    }
    return value;
}

// Reads one AR, MA, SAR or SMA word into the lag lists: one lag, or a
// range "a TO b" giving every lag from a to b. 1 for an ARMA word, 0 for
// any other (error 430 for a bad argument).
int EqHandler::ParseArmaTerm(std::array<std::vector<int>, 4>& lags, const vstring& head, const vstring& args)
{
    int kind = -1;
    if (head == "AR")
        kind = 0;
    else if (head == "MA")
        kind = 1;
    else if (head == "SAR")
        kind = 2;
    else if (head == "SMA")
        kind = 3;
    if (kind < 0)
        return 0;
    vstring upper(args);
    upper.upr();
    command reader(upper);
    vstring first(reader.word(0));
    vstring to(reader.word(0));
    if (to.IsEmpty()) {
        const int lag = ParsePositiveLag(first);
        if (ErrorCode())
            return 0;
        lags[static_cast<size_t>(kind)].push_back(lag);
        return 1;
    }
    vstring last(reader.word(0));
    vstring rest(reader.word(0));
    if (!(to == "TO") || last.IsEmpty() || !rest.IsEmpty()) {
        SetError(kErrBadArmaLag);
        return 0;
    }
    const int from = ParsePositiveLag(first);
    const int end = ParsePositiveLag(last);
    if (ErrorCode())
        return 0;
    for (int lag = from; lag <= end; ++lag)
        lags[static_cast<size_t>(kind)].push_back(lag);
    return 1;
}

void EqHandler::SetupListSpecification()
{
    if (ErrorCode() || !equation)
        return;
    equation->listFormCache = 1;
    // Every estimator reads ARMA words here; those that cannot use them
    // refuse them once the list is read (error 31), so that the error
    // names the estimator rather than a procedure.
    ParseListSpecification(1, nullptr, nullptr);
    listForm = 1;
    if (ErrorCode())
        return;
    if (methodCode == kEqMethodCensored) {
        ++coefCount;
        ++reportedCoefCount;
        ++regressionCoefCount;
    }
    if (refinedMethod == 34)
        ++coefCount;
    delete coefList;
    coefList = new coef_list(std::max(coefCount, 1));
    coefList->AddCoefficients(equation->GetCoefVectorName(), coefCount, pdlLagCount);
}

void EqHandler::ParseListSpecification(int armaAllowed, nobject* replaced, nobject* replacement)
{
    if (ErrorCode() || !equation)
        return;
    workfile* page = CurrentPage();
    delete dataList;
    dataList = new series_list(30);
    for (auto& kind : armaLags)
        kind.clear();
    fractionalIntegration = 0;
    LsOptEstTransfer lsOptions(ClassifySpecification(equation->specification), equation->Options(),
                               equation->version);

    command reader(equation->specification);
    reader.reset();
    vstring expandWords;
    for (;;) {
        vstring word(reader.word(1));
        if (ErrorCode())
            return;
        if (word.IsEmpty())
            break;
        word.uprnq();
        vstring head;
        vstring args;
        SplitWord(word, head, args);
        if (replaced && replacement && replaced->Name() && head.caselessEqual(replaced->Name())) {
            vstring swapped(replacement->Name());
            if (!args.IsEmpty()) {
                swapped += "(";
                swapped += args;
                swapped += ")";
            }
            word = swapped;
            head = vstring(replacement->Name());
        }

        if (ParseArmaTerm(armaLags, head, args)) {
            // read above
        } else if (ErrorCode()) {
            return;
        } else if (word == "D") {
            if (methodCode == kEqMethodLS && lsOptions.armaMethod != LsOptEstTransfer::kArmaCls &&
                lsOptions.armaMethod != LsOptEstTransfer::kArmaClsNew) {
                fractionalIntegration = 1;
            } else {
                SetErrorText(kErrFractionalTerm, "",
                             methodCode == kEqMethodLS ? "ARMA estimation by ML or GLS"
                                                       : "equations estimated using the LS method");
                return;
            }
        } else if (head == "PDL" && !args.IsEmpty()) {
            if (!pdl)
                pdl = new PDL_list(10);
            vstring parts[4];
            command argsReader(args);
            for (int i = 0; i < 4; ++i) {
                parts[i] = argsReader.word(',', 0, 1);
                if (argsReader.GetOffset() < argsReader.len() && argsReader.optr()[argsReader.GetOffset()] == ',')
                    argsReader.SetOffset(argsReader.GetOffset() + 1);
            }
            pdl->AddTermFromArgs(parts[0], parts[1], parts[2], parts[3]);
            if (ErrorCode())
                return;
            pdlExtraCount = pdl->coefficientTotal;
            pdlLagCount = pdl->lagTotal;
        } else if (std::strstr(word.optr(), "@EXPAND")) {
            expandWords += word;
            expandWords += " ";
        } else if (word == "C") {
            if (methodCode != kEqMethodOrdered && page && page->ConstSeries()) {
                const vstring text("C");
                dataList->InsertMember(page->ConstSeries(), 0, false, -1, true, &text);
            }
        } else {
            if (UsesCoefficients(word, page)) {
                SetErrorText(kErrListHasCoefficients, "", word);
                return;
            }
            MemberTextOptions options;
            options.allowDuplicates = true;
            options.acceptC = false;
            dataList->AddMemberExpression(word, options);
            if (ErrorCode())
                return;
        }

        const int armaCount = static_cast<int>(armaLags[0].size() + armaLags[1].size() + armaLags[2].size() +
                                               armaLags[3].size());
        if (!armaAllowed && armaCount > 0) {
            SetErrorText(kErrArmaInProcedure, "", "in procedure");
            return;
        }
        if (armaAllowed && armaCount > kMaxArmaTerms) {
            SetError(kErrTooManyArma);
            return;
        }
    }

    if (!expandWords.IsEmpty()) {
        // Dummy expansion of categories is not available to estimation
        // yet: refuse it rather than estimate without the dummies.
        SetErrorText(kErrNotAvailable, "@EXPAND", "in equation specifications");
        return;
    }
    if (dataList->Count() > 0 && !dataList->RequireAllSeries(true, false))
        return;

    coefCount = pdlExtraCount + dataList->Count() - 1;
    reportedCoefCount = coefCount;
    regressionCoefCount = coefCount;
    if (coefCount < 0) {
        SetError(kErrIncomplete);
        return;
    }

    const bool anyArma = !armaLags[0].empty() || !armaLags[1].empty() || !armaLags[2].empty() ||
                         !armaLags[3].empty() || fractionalIntegration;
    if (!anyArma)
        return;
    if (!IsArmaAllowedMethod(methodCode)) {
        SetError(kErrArmaNotAllowed);
        return;
    }
    delete arma;
    arma = new ARMAstruct(maInitialisation);
    arma->SetTerms(armaLags[0], armaLags[1], armaLags[2], armaLags[3], coefCount, equation->GetCoefVectorName(),
                   fractionalIntegration != 0);
    armaTermCount = arma->TermCount();
    // Maximum likelihood of ARMA errors estimates the innovation variance
    // as one more coefficient.
    if (methodCode == kEqMethodLS && !equation->IsPanelMethodOnPanelPage() &&
        lsOptions.armaMethod == LsOptEstTransfer::kArmaMl)
        ++armaTermCount;
    coefCount += armaTermCount;
    reportedCoefCount += armaTermCount;
}

void EqHandler::SetupFormulaSpecification()
{
    if (ErrorCode() || !equation)
        return;
    listForm = 0;
    equation->listFormCache = 0;
    CompileSpecification(kSpecificationCompileFlags, nullptr);
    if (ErrorCode())
        return;
    switch (methodCode) {
    case kEqMethodLS:
    case kEqMethodTSLS:
    case kEqMethodARCH:
    case kEqMethodGMM:
    case kEqMethodBREAKLS:
    case kEqMethodARDL:
    case kEqMethodTHRESHOLD:
    case kEqMethodENET:
        break;
    default:
        if (methodCode < kEqMethodCensored || methodCode > kEqMethodCOINTREG) {
            SetErrorText(kErrNoExplicitEquation, "Estimator", "");
            return;
        }
        break;
    }
    if (methodCode == kEqMethodCensored || refinedMethod == 34) {
        const IntVector free = FreeCoefficientNumbers();
        if (ErrorCode())
            return;
        if (free.Length() == 0) {
            SetError(kErrTooManyCoefficients);
            return;
        }
        vstring text("C");
        text.paren_int(free[0]);
        workfile* page = CurrentPage();
        nobject* vector = page ? page->CoefVector() : nullptr;
        if (vector) {
            coefList->InsertMember(vector, free[0] - 1, false, -1, true, &text);
            ++coefCount;
        }
    }
}

void EqHandler::CompileSpecification(int flags, const char* text)
{
    if (ErrorCode() || !equation)
        return;
    ReleaseWorkData();
    delete dataList;
    dataList = nullptr;
    delete coefList;
    coefList = nullptr;
    vstring source(text ? vstring(text) : vstring(equation->specification));
    if (std::strchr(source.optr(), '[')) {
        // ARMA terms of explicit equations need the ARMA estimators.
        SetErrorText(kErrUnsupportedMethod, "ARMA terms:", "");
        return;
    }
    compiled = new RPNequation();
    compiled->Compile(source.optr(), flags | kCompileCellList);
    // A left side that is an expression (LOG(Y), D(Y), Y/X) cannot be the
    // compiled formula's target. The estimation only needs its values:
    // the right side is compiled alone and the left side becomes the data
    // list's first member, an expression series.
    vstring leftSide;
    const int assignment = source.instrAssign();
    if (ErrorCode() == kErrSyntax && assignment > 1) {
        leftSide = source.left(assignment - 1);
        leftSide.itrim();
        vstring rightSide(source.mid(assignment + 1, source.len() - assignment));
        rightSide.itrim();
        // An empty right side compiles to nothing: the syntax error stands.
        if (!rightSide.IsEmpty()) {
            ClearError();
            delete compiled;
            compiled = new RPNequation();
            compiled->Compile(rightSide.optr(), kCompileValueTarget | kCompileCellList);
        }
    }
    if (ErrorCode())
        return;
    // Derivatives, and so the fit, need the formula to give the same value
    // each time it is evaluated.
    if (compiled->PropertyFlags() & kPropRandomDraws) {
        SetErrorText(kErrRandomDraws, "", "in equation specification");
        return;
    }
    linear = compiled->IsNonlinearInCoefficients() ? 0 : 1;
    compiledSpec = 1;

    workfile* page = CurrentPage();
    if (!page) {
        SetError(kErrInternal);
        return;
    }
    // The coefficient list: one member per scalar cell the formula uses.
    coefList = new coef_list(30);
    for (const vstring& cellText : compiled->ScalarCellTexts()) {
        vstring name;
        const int element = ParseCoefficientText(cellText, name);
        nobject* vector = element > 0 ? page->FindObject(name.optr(), kTypeCoef, false) : nullptr;
        if (!vector) {
            SetErrorText(kErrUndefined, cellText, "");
            return;
        }
        coefList->InsertMember(vector, element - 1, false, -1, false, &cellText);
        if (ErrorCode())
            return;
    }
    coefCount = coefList->Count();
    reportedCoefCount = coefCount;
    regressionCoefCount = coefCount;

    // The variable list: the dependent variable (member 0 of the compiled
    // formula, or the left-side expression) and the series the formula
    // reads, each at its lag.
    dataList = new series_list(30);
    if (!leftSide.IsEmpty()) {
        MemberTextOptions options;
        options.allowDuplicates = true;
        options.acceptC = false;
        options.lagRanges = false;
        options.wildcards = false;
        options.expandGroups = false;
        dataList->AddMemberExpression(leftSide, options);
        if (ErrorCode())
            return;
        if (dataList->Count() != 1) {
            SetErrorText(kErrSyntax, leftSide, "");
            return;
        }
    }
    for (const SeriesMember& member : compiled->SeriesGroup()) {
        if (!member.object)
            continue;
        dataList->InsertMember(member.object, member.lag, false, -1, false, nullptr);
        if (ErrorCode())
            return;
    }
    if (linear) {
        BuildLinearFormulaColumns();
        // The columns are the exact regressors of a linear formula, so the
        // estimation reads them as it reads a list: NA exclusion and
        // residuals (dependent less offset, less the fitted columns) give
        // the formula's own.
        compiledSpec = 0;
    }
}

void EqHandler::BuildLinearFormulaColumns()
{
    if (ErrorCode() || !compiled || !dataList || dataList->Count() == 0 || !coefList)
        return;
    workfile* page = CurrentPage();
    if (!page)
        return;
    const int observations = page->ObsCount();
    const int k = coefList->Count();
    // The formula is evaluated with chosen coefficient values; the cells'
    // own values are put back afterwards.
    std::vector<double*> cells(static_cast<size_t>(k));
    std::vector<double> saved(static_cast<size_t>(k));
    for (int j = 0; j < k; ++j) {
        cells[static_cast<size_t>(j)] = coefList->ElementAddress(j, 0);
        if (!cells[static_cast<size_t>(j)]) {
            SetError(kErrInternal);
            return;
        }
        saved[static_cast<size_t>(j)] = *cells[static_cast<size_t>(j)];
    }
    compiled->BindData(false);
    if (ErrorCode())
        return;
    auto evaluate = [&](std::vector<double>& out) {
        out.assign(static_cast<size_t>(observations), kNaValue);
        for (int t = 0; t < observations; ++t) {
            const double value = EvalConditionAt(compiled, t);
            if (ISNA(value))
                ClearErrorUnlessBreak();
            else
                out[static_cast<size_t>(t)] = value;
            if (ErrorCode())
                return;
        }
    };
    for (double* cell : cells)
        *cell = 0.0;
    std::vector<double> offset;
    evaluate(offset);
    std::vector<std::vector<double>> columns(static_cast<size_t>(k));
    for (int j = 0; j < k && !ErrorCode(); ++j) {
        *cells[static_cast<size_t>(j)] = 1.0;
        evaluate(columns[static_cast<size_t>(j)]);
        *cells[static_cast<size_t>(j)] = 0.0;
        for (int t = 0; t < observations; ++t) {
            double& value = columns[static_cast<size_t>(j)][static_cast<size_t>(t)];
            const double base = offset[static_cast<size_t>(t)];
            value = ISNA(value) || ISNA(base) ? kNaValue : value - base;
        }
    }
    for (int j = 0; j < k; ++j)
        *cells[static_cast<size_t>(j)] = saved[static_cast<size_t>(j)];
    if (ErrorCode())
        return;

    // The dependent variable less the offset, then one column per
    // coefficient, as unnamed series of the page.
    const vstring dependentText(dataList->GetMemberText(0));
    auto* dependent = dynamic_cast<const ValueColumn*>(dataList->GetMember(0));
    const int dependentLag = dataList->MemberElementIndex(0);
    if (!dependent) {
        SetError(kErrInternal);
        return;
    }
    auto regressors = std::make_unique<series_list>(std::max(k + 1, 1));
    regressors->AddNewSeries(k + 1);
    if (ErrorCode())
        return;
    for (int c = 0; c <= k; ++c) {
        auto* column = dynamic_cast<series*>(regressors->GetMember(c));
        if (!column) {
            SetError(kErrInternal);
            return;
        }
        double* values = column->Data();
        const int length = std::min(observations, column->ObservationCount());
        for (int t = 0; t < length; ++t) {
            if (c == 0) {
                const double y = dependent->ValueAt(t + dependentLag);
                const double base = offset[static_cast<size_t>(t)];
                values[t] = ISNA(y) || ISNA(base) ? kNaValue : y - base;
            } else {
                values[t] = columns[static_cast<size_t>(c - 1)][static_cast<size_t>(t)];
            }
        }
        regressors->SetMemberText(c, c == 0 ? dependentText : coefList->GetMemberText(c - 1));
    }
    // The first coefficient whose derivative is the number 1 is the
    // formula's constant: its column is entered as C, as a list's constant
    // is, so that the fit and the statistics treat it as the intercept.
    for (int j = 0; j < k; ++j) {
        const std::vector<double>& column = columns[static_cast<size_t>(j)];
        bool ones = false;
        bool other = false;
        for (double value : column) {
            if (ISNA(value))
                continue;
            if (value == 1.0)
                ones = true;
            else
                other = true;
        }
        if (ones && !other) {
            regressors->SetMemberText(j + 1, vstring("C"));
            break;
        }
    }
    delete dataList;
    dataList = regressors.release();
}

void EqHandler::ZeroCoefficients(var_list* list)
{
    var_list* target = list ? list : coefList;
    if (!target)
        return;
    for (int i = 0; i < target->Count(); ++i) {
        if (double* cell = target->ElementAddress(i, 0))
            *cell = 0.0;
    }
}

void EqHandler::ShrinkStartValues(series_list* data, double x, int count)
{
    if (ErrorCode() || !coefList || !data || x < 0.0 || x >= 1.0)
        return;
    const int n = std::min(count, coefList->Count());
    for (int i = 0; i < n; ++i) {
        if (double* cell = coefList->ElementAddress(i, 0))
            *cell *= x;
    }
    const int constant = data->FindConstantTerm();
    if (constant <= 0 || constant - 1 >= coefList->Count() || !estSample)
        return;
    const auto* dependent = dynamic_cast<const ValueColumn*>(data->GetMember(0));
    if (!dependent)
        return;
    const int lag = data->MemberElementIndex(0);
    double sum = 0.0;
    int used = 0;
    for (int t = estSample->first; t <= estSample->last; ++t) {
        if (!estSample->IsIncluded(t))
            continue;
        const double y = dependent->ValueAt(t + lag);
        if (ISNA(y))
            continue;
        sum += y;
        ++used;
    }
    if (used == 0)
        return;
    if (double* cell = coefList->ElementAddress(constant - 1, 0))
        *cell += (1.0 - x) * sum / used;
}

void EqHandler::WeightedCrossProduct(DblVector& out, nvMatrix& list, int column, series_list& data, sample& range,
                                     series_list* weights)
{
    if (ErrorCode())
        return;
    const int columns = data.Count();
    if (columns > out.Length()) {
        SetError(kErrSizeMismatch);
        return;
    }
    for (int j = 0; j < out.Length(); ++j)
        out[j] = 0.0;
    // A group or a series is read by observation; a matrix or vector holds
    // the sample's observations in order.
    const bool byObservation = list.IsGroupLike() || list.IsSeriesLike();
    auto* group = dynamic_cast<var_list*>(&list);
    const auto* weight = weights && weights->Count() > 0 ? dynamic_cast<const ValueColumn*>(weights->GetMember(0))
                                                         : nullptr;
    const int weightLag = weight ? weights->MemberElementIndex(0) : 0;
    std::vector<const ValueColumn*> x(static_cast<size_t>(columns));
    for (int j = 0; j < columns; ++j)
        x[static_cast<size_t>(j)] = dynamic_cast<const ValueColumn*>(data.GetMember(j));
    int position = 0;
    for (int t = range.first; t <= range.last && range.included > 0; ++t) {
        if (!range.IsIncluded(t))
            continue;
        double y = kNaValue;
        if (byObservation && group) {
            const auto* member = dynamic_cast<const ValueColumn*>(group->GetMember(column));
            y = member ? member->ValueAt(t + group->MemberElementIndex(column)) : kNaValue;
        } else if (byObservation) {
            const auto* series = dynamic_cast<const ValueColumn*>(&list);
            y = series ? series->ValueAt(t) : kNaValue;
        } else {
            const double* cell = list.ElementAddress(column, position);
            y = cell ? *cell : kNaValue;
        }
        ++position;
        const double w = weight ? weight->ValueAt(t + weightLag) : 1.0;
        const double scale = y * w * w;
        for (int j = 0; j < columns; ++j) {
            const ValueColumn* xj = x[static_cast<size_t>(j)];
            out[j] += scale * (xj ? xj->ValueAt(t + data.MemberElementIndex(j)) : kNaValue);
        }
    }
}

namespace {

// A copy over the page of the limit a censoring option names: a number
// fills the copy, anything else is read as a series or an expression.
series* CopyLimit(const vstring& text, workfile& page)
{
    if (ErrorCode())
        return nullptr;
    const int observations = page.ObsCount();
    auto copy = std::make_unique<series>(true);
    if (ErrorCode())
        return nullptr;
    double* values = copy->Data();
    const int length = std::min(observations, copy->ObservationCount());
    if (text.isNumber()) {
        const double value = text.number();
        for (int t = 0; t < length; ++t)
            values[t] = value;
        return copy.release();
    }
    series_list source(1);
    MemberTextOptions options;
    options.acceptC = false;
    options.lagRanges = false;
    options.wildcards = false;
    options.expandGroups = false;
    source.AddMemberExpression(text, options);
    if (ErrorCode())
        return nullptr;
    const auto* column = source.Count() == 1 ? dynamic_cast<const ValueColumn*>(source.GetMember(0)) : nullptr;
    if (!column) {
        SetErrorText(kListErrNotSeries, text, "");
        return nullptr;
    }
    const int lag = source.MemberElementIndex(0);
    for (int t = 0; t < length; ++t)
        values[t] = column->ValueAt(t + lag);
    return copy.release();
}

} // namespace

void EqHandler::ReadCensoringLimits()
{
    if (ErrorCode() || !equation)
        return;
    workfile* page = CurrentPage();
    if (!page)
        return;
    vstring leftText;
    vstring rightText;
    limitsByIndex = 0;
    truncated = 0;
    for (const vstring* option = equation->Options(); option != equation->Options() + kEquationOptionCount;
         ++option) {
        if (option->IsEmpty())
            continue;
        const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(option->optr()[0])));
        if (option->instr('=') > 0) {
            vstring value(option->right_of_equal());
            if (value.IsEmpty())
                continue;
            if (first == 'L')
                leftText = value;
            else if (first == 'R')
                rightText = value;
        } else if (first == 'I') {
            limitsByIndex = 1;
        } else if (first == 'T') {
            truncated = 1;
        }
    }
    if (limitsByIndex && truncated) {
        SetError(kErrIndexTruncation);
        return;
    }
    if (leftText.IsEmpty() && rightText.IsEmpty())
        leftText = "0";
    delete leftLimit;
    leftLimit = nullptr;
    delete rightLimit;
    rightLimit = nullptr;
    if (!leftText.IsEmpty())
        leftLimit = CopyLimit(leftText, *page);
    if (!rightText.IsEmpty() && !ErrorCode())
        rightLimit = CopyLimit(rightText, *page);
}
