// The views and procedures of an equation run as commands.
#include "CurrentWorkfile.h"
#include "Equation.h"
#include "EquationVerbs.h"
#include "ErrorState.h"
#include "ObjectCodeTables.h"
#include "Workfile.h"

namespace {

constexpr int kErrNotSupported = 461;
// The estimation procedures are 200 + method code; those after them make
// things from an estimated equation (forecasts, models, series).
constexpr int kFirstEstimationProcedure = 201;
constexpr int kLastEstimationProcedure = 249;

} // namespace

viewObject* Equation::DoCommand(int& code, const vstring* opts, const vstring& text)
{
    if (ErrorCode())
        return nullptr;
    if (IsCommonCommand(code) || code == kViewLabel)
        return nobject::DoCommand(code, opts, text);
    if (code >= kFirstEstimationProcedure && code <= kLastEstimationProcedure) {
        const int verbMethod = RefineEstimationMethod(code - kEstimationProcedureBase, opts);
        vstring spec(text);
        vstring second;
        const int hasSecond = SplitSecondSpecification(BaseEstimationMethod(verbMethod), spec, second);
        workfile* page = CurrentPage();
        EstimateByVerb(verbMethod, spec, opts, hasSecond ? &second : nullptr, nullptr,
                       page ? page->ResidSeries() : nullptr);
        return nullptr;
    }
    if (code > kLastEstimationProcedure) {
        // Forecasts, models and the series made from estimates come with
        // the forecasting of equations, which this program does not have.
        SetError(kErrNotSupported);
        return nullptr;
    }
    return MakeView(code, opts, text);
}
