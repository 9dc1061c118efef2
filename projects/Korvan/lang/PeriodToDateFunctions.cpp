// Period-to-date sums (@PERIODTODATE(X, P) and @YTD(X), codes
// RPN_PERIODTODATE and RPN_YTD): over the sample's range in order, a
// running sum of X that starts again at 0 whenever the period series P
// (for @YTD the year, "@YEAR") changes from the previous observation or
// the previous observation is not adjacent on the page; missing values
// add nothing.

#include <algorithm>

#include "ErrorState.h"
#include "Opcodes.h"
#include "Sample.h"
#include "Series.h"
#include "SpecialFunctionCall.h"

using namespace specialfn;

namespace {

// Periods compare by value; two missing periods are the same period.
bool SamePeriod(double a, double b) { return (ISNA(a) && ISNA(b)) || a == b; }

} // namespace

void ParsePeriodToDate(SpecialFunctionCall& call, RPNCompiler& compiler)
{
    call.argumentCount = 1;
    vstring first(call.arguments[0]);
    if (first.itrim().IsEmpty()) {
        SetError(kSyntax);
        return;
    }
    const bool canonical = !call.ForModel();
    SeriesArgument x;
    if (!call.NumericSeriesArgument(0, x, canonical, false))
        return;
    if (call.code == RPN_PERIODTODATE) {
        vstring second(call.arguments[1]);
        if (second.itrim().IsEmpty()) {
            SetErrorText(kArgumentCount, vstring(), call.FunctionName());
            return;
        }
        SeriesArgument period;
        if (!call.ResolveArgument(call.arguments[1], period, false))
            return;
        if (canonical && !period.canonical.IsEmpty())
            call.arguments[1] = period.canonical;
        call.argumentCount = 2;
    }
    call.TakeSampleArgument(call.argumentCount, true);
    call.NormaliseText(compiler);
    if (ErrorCode() == 0)
        call.MakeResultSeries();
}

void EvaluatePeriodToDate(SpecialFunctionCall& call)
{
    const int n = call.PageObservations();
    if (!call.result || call.result->ObservationCount() != n)
        call.MakeResultSeries();
    double* out = call.result->Data();
    std::fill(out, out + n, kNaValue);
    SeriesArgument x;
    if (!call.NumericSeriesArgument(0, x, false))
        return;
    SeriesArgument period;
    if (!call.ResolveArgument(call.code == RPN_YTD ? vstring("@YEAR") : call.arguments[1], period))
        return;
    if (period.alpha) {
        SetError(kBadArgument);
        return;
    }
    const std::unique_ptr<sample> s = call.BuildSample();
    if (!s || s->included <= 0)
        return;
    auto periodAt = [&](int t) { return call.Exists(t, period.offset) ? period.values[t + period.offset] : kNaValue; };
    const int from = std::max(s->first, 0);
    const int to = std::min(s->last, n - 1);
    double sum = 0;
    for (int t = from; t <= to; ++t) {
        if (t == from || !call.Exists(t, -1) || !SamePeriod(periodAt(t), periodAt(t - 1)))
            sum = 0;
        if (!s->IsIncluded(t) || !call.Exists(t, x.offset))
            continue;
        const double value = x.values[t + x.offset];
        if (!ISNA(value))
            sum += value;
        out[t] = sum;
    }
}
