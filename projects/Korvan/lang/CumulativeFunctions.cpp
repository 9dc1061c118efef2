// Cumulative statistics (@CUMSUM ... @CUMQUANTILE forward, @CUMBSUM ...
// @CUMBQUANTILE backward, codes RPN_CUMMEAN to RPN_CUMBQUANTILE): a result
// series holding, at each observation of the sample, the statistic of the
// values from the start of the walk (the sample's first observation
// forward, its last backward) up to that observation. One pass with
// running updates; the variance by Welford's update (B. P. Welford,
// Technometrics 4 (1962) 419-420): m := m + (x - m) / n,
// s := s + (x - m_new)(x - m_old). A new cross-section of a panel starts
// the accumulators afresh. A NA value counts as missing and repeats the
// statistic so far.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "DblVector.h"
#include "ErrorState.h"
#include "IntVector.h"
#include "Opcodes.h"
#include "RunningQuantiles.h"
#include "Sample.h"
#include "Series.h"
#include "SpecialFunctionCall.h"

using namespace specialfn;

namespace {

// The forward code of a forward or backward function.
int ForwardCode(int code) { return code >= RPN_CUMBMEAN ? code - (RPN_CUMBMEAN - RPN_CUMMEAN) : code; }

bool TakesQuantile(int code) { return ForwardCode(code) == RPN_CUMQUANTILE; }

// The divisor offset of the variances and deviations; -1 for the other
// statistics.
int DivisorOffset(int forward)
{
    switch (forward) {
    case RPN_CUMSTDEV:
    case RPN_CUMSTDEVS:
    case RPN_CUMVARS:
        return 1;
    case RPN_CUMSTDEVP:
    case RPN_CUMVAR:
    case RPN_CUMVARP:
        return 0;
    default:
        return -1;
    }
}

bool IsDeviation(int forward) { return forward >= RPN_CUMSTDEV && forward <= RPN_CUMSTDEVS; }

struct Accumulators {
    int n = 0;
    int missing = 0;
    double sum = 0;
    double product = 1;
    double mean = 0;
    double deviations = 0;
    double squares = 0;
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::max();

    void Add(double x)
    {
        if (++n == 1)
            *this = Accumulators{1, missing};
        const double old = mean;
        mean += (x - mean) / n;
        deviations += (x - mean) * (x - old);
        sum += x;
        product *= x;
        squares += x * x;
        minimum = std::min(minimum, x);
        maximum = std::max(maximum, x);
    }

    // Before the first value only the counts have a value: the other
    // accumulators have not started.
    double Output(int forward) const
    {
        if (forward == RPN_CUMOBS)
            return n;
        if (forward == RPN_CUMNAS)
            return missing;
        if (n == 0)
            return kNaValue;
        switch (forward) {
        case RPN_CUMMEAN:
            return mean;
        case RPN_CUMSUM:
            return sum;
        case RPN_CUMPROD:
            return product;
        case RPN_CUMMAX:
            return maximum;
        case RPN_CUMMIN:
            return minimum;
        case RPN_CUMSUMSQ:
            return squares;
        default:
            break;
        }
        const int k = DivisorOffset(forward);
        if (k < 0 || n <= k)
            return kNaValue;
        const double variance = deviations / (n - k);
        return IsDeviation(forward) ? std::sqrt(variance) : variance;
    }
};

// The running median or quantile over the walk's observations, restarted
// at each new cross-section.
void RunningOrderStatistic(SpecialFunctionCall& call, const SeriesArgument& x, const std::vector<int>& walk,
                           const std::vector<char>& restarts)
{
    double* out = call.result->Data();
    DblVector target = DblVector::View(out, call.PageObservations());
    size_t begin = 0;
    while (begin < walk.size()) {
        size_t end = begin + 1;
        while (end < walk.size() && !restarts[end])
            ++end;
        std::vector<double> values;
        std::vector<int> positions;
        for (size_t i = begin; i < end; ++i) {
            const int t = walk[i];
            values.push_back(x.values[t + x.offset]);
            positions.push_back(t);
        }
        const int m = static_cast<int>(values.size());
        DblVector v = DblVector::View(values.data(), m);
        IntVector p = IntVector::View(positions.data(), m);
        if (ForwardCode(call.code) == RPN_CUMMEDIAN)
            CumulativeMedian(target, &p, v, nullptr);
        else
            CumulativeQuantile(target, &p, v, nullptr, call.parameter, 0);
        begin = end;
    }
}

} // namespace

void ParseCumulativeStatistic(SpecialFunctionCall& call, RPNCompiler& compiler)
{
    call.argumentCount = 1;
    vstring first(call.arguments[0]);
    if (first.itrim().IsEmpty()) {
        SetError(kSyntax);
        return;
    }
    SeriesArgument x;
    if (!call.NumericSeriesArgument(0, x, !call.ForModel(), false))
        return;
    if (TakesQuantile(call.code)) {
        // Without its quantile the call could only give NA.
        vstring quantile(call.arguments[1]);
        if (quantile.itrim().IsEmpty()) {
            SetError(kSyntax);
            return;
        }
        call.parameter = call.NumberOf(call.arguments[1]);
        if (ErrorCode() != 0)
            return;
        call.argumentCount = 2;
    }
    call.TakeSampleArgument(call.argumentCount, true);
    call.NormaliseText(compiler);
    if (ErrorCode() == 0)
        call.MakeResultSeries();
}

void EvaluateCumulativeStatistic(SpecialFunctionCall& call)
{
    if (!call.result || call.result->ObservationCount() != call.PageObservations())
        call.MakeResultSeries();
    double* out = call.result->Data();
    std::fill(out, out + call.PageObservations(), kNaValue);
    SeriesArgument x;
    if (!call.NumericSeriesArgument(0, x, false))
        return;
    if (TakesQuantile(call.code)) {
        call.parameter = call.NumberOf(call.arguments[1]);
        if (ErrorCode() != 0)
            return;
    }
    const std::unique_ptr<sample> s = call.BuildSample();
    if (!s || s->included <= 0)
        return;
    const bool backward = call.code >= RPN_CUMBMEAN;
    const int step = backward ? 1 : -1;
    const int from = backward ? std::min(s->last, s->obsCount - 1) : std::max(s->first, 0);
    const int to = backward ? std::max(s->first, 0) : std::min(s->last, s->obsCount - 1);
    const int forward = ForwardCode(call.code);
    const bool ordered = forward == RPN_CUMMEDIAN || forward == RPN_CUMQUANTILE;
    const bool zeroRule = DivisorOffset(forward) >= 0;

    std::vector<int> walk;
    std::vector<char> restarts;
    Accumulators a;
    double previousOutput = kNaValue;
    double previousValue = kNaValue;
    bool restart = false;
    for (int t = from;; t -= step) {
        // The step from the neighbour in walking order leaves the
        // cross-section: everything starts again.
        if (t != from && !call.Exists(t, step)) {
            a = Accumulators{};
            previousOutput = kNaValue;
            previousValue = kNaValue;
            restart = true;
        }
        if (s->IsIncluded(t) && call.Exists(t, x.offset)) {
            const double value = x.values[t + x.offset];
            if (ordered) {
                walk.push_back(t);
                restarts.push_back(restart || walk.size() == 1 ? 1 : 0);
                restart = false;
            } else {
                if (ISNA(value))
                    ++a.missing;
                else
                    a.Add(value);
                double output = a.Output(forward);
                // A constant stretch gives exact zeros for the variances.
                if (zeroRule && previousOutput == 0 && value == previousValue)
                    output = 0;
                out[t] = output;
                previousOutput = output;
                previousValue = value;
            }
        }
        if (t == to)
            break;
    }
    if (ordered && !walk.empty())
        RunningOrderStatistic(call, x, walk, restarts);
}
