#include "ExpressionTextService.h"

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "RPNequation.h"
#include "Sample.h"
#include "Workfile.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

namespace {

// The first observation of the current page's sample; 0 without a page,
// a sample, or an included observation.
int FirstSampleObservation()
{
    workfile* page = RequireCurrentPage(true, false) == 0 ? CurrentPage() : nullptr;
    const auto* current = page ? dynamic_cast<const sample*>(page->SampleObject()) : nullptr;
    return current && current->included > 0 && current->first >= 0 ? current->first : 0;
}

// Whole-sample statistics and the other special functions read page
// series too, though through their own records.
bool ReadsPageData(const RPNequation& formula)
{
    return !formula.SeriesGroup().empty() || !formula.FlagList().empty() || !formula.SpecialFunctions().empty() ||
           formula.ObservationDependent() != 0;
}

} // namespace

double EvaluateExpressionText(const vstring& text, int* refersToData)
{
    if (refersToData)
        *refersToData = 0;
    if (ErrorCode() != 0 || text.IsEmpty())
        return kNaValue;
    double percent = kNaValue;
    if (ReadPercentText(text, percent))
        return percent;

    RPNequation formula;
    formula.Compile(text.optr(), kCompileValueTarget);
    if (ErrorCode() != 0)
        return kNaValue;
    if (refersToData)
        *refersToData = ReadsPageData(formula) ? 1 : 0;

    formula.BindData(true);
    if (ErrorCode() != 0)
        return kNaValue;
    const int obs = FirstSampleObservation();
    formula.SelectEvaluator(1);
    // EvalConditionAt keeps an error only with an NA value and applies the
    // permissive math setting.
    const double value = formula.LeadLagInRange(obs) ? EvalConditionAt(&formula, obs) : kNaValue;
    return formula.TargetKind() == kTargetAlpha ? kNaValue : value;
}

void InstallExpressionTextService() { SetExpressionTextService(&EvaluateExpressionText); }
