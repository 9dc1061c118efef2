// Sample statistics of whole series (@OBS ... @HMEAN, codes RPN_OBS to
// RPN_HMEAN): one scalar per call, computed over the call's sample. One
// series: the mask statistics of SeriesStatistics.h, @FIRST and @LAST,
// @QUANTILE and @ELEM; two series: @CROSS, the covariances and
// correlation, and the forecast-evaluation statistics, over the
// observations where both are available.

#include <cmath>
#include <vector>

#include "CompilerText.h"
#include "ErrorState.h"
#include "ForecastEvaluation.h"
#include "Opcodes.h"
#include "OrderStatistics.h"
#include "Sample.h"
#include "SeriesStatistics.h"
#include "SpecialFunctionCall.h"
#include "Workfile.h"

using namespace specialfn;

namespace {

// How many arguments are the function's own (the sample argument follows).
int CountedArguments(int code)
{
    if (code <= RPN_GMEAN || code == RPN_HMEAN)
        return 1;
    return code == RPN_QUANTILE ? 3 : 2;
}

bool IsTwoSeries(int code) { return code >= RPN_COV && code <= RPN_THEIL; }

int SelectorOf(int code)
{
    switch (code) {
    case RPN_OBS:
        return kSeriesStatObs;
    case RPN_SUM:
        return kSeriesStatSum;
    case RPN_SUMSQ:
        return kSeriesStatSumSq;
    case RPN_NAS:
        return kSeriesStatNAs;
    case RPN_MEAN1:
        return kSeriesStatMean1;
    case RPN_MEAN:
        return kSeriesStatMean;
    case RPN_VAR:
    case RPN_VARP:
        return kSeriesStatVarP;
    case RPN_VARS:
        return kSeriesStatVarS;
    case RPN_STDEVP:
        return kSeriesStatStdevP;
    case RPN_STDEV:
    case RPN_STDEVS:
        return kSeriesStatStdevS;
    case RPN_SKEW:
        return kSeriesStatSkew;
    case RPN_KURT:
        return kSeriesStatKurt;
    case RPN_MIN:
        return kSeriesStatMin;
    case RPN_MAX:
        return kSeriesStatMax;
    case RPN_MEDIAN:
        return kSeriesStatMedian;
    case RPN_PROD:
        return kSeriesStatProd;
    case RPN_GMEAN:
        return kSeriesStatGMean;
    case RPN_HMEAN:
        return kSeriesStatHMean;
    default:
        return 0;
    }
}

bool IsMethodLetter(const vstring& text)
{
    return text == "B" || text == "R" || text == "O" || text == "T" || text == "G" || text == "V";
}

// The observation of @ELEM's date argument, -1 when the page has none.
int ElementDateObs(const SpecialFunctionCall& call, const vstring& argument, vstring& dateText)
{
    dateText = argument;
    dateText.StripQuotes();
    dateText.itrim();
    dateText.upr();
    if (!call.Page() || dateText.IsEmpty())
        return -1;
    sample probe(call.Page(), -1, nullptr);
    if (ErrorCode() != 0)
        return -1;
    ErrorGuard aside;
    command reader(dateText);
    const vstring word(reader.word(1));
    SampleDate date;
    bool outside = false;
    int obs = -1;
    if (probe.ReadDateWord(reader, word, false, false, date))
        obs = probe.DateToObs(date.date, date.offset, false, -1, outside);
    ClearErrorUnlessBreak();
    if (outside || obs < 0 || obs >= call.PageObservations())
        return -1;
    return obs;
}

void SetElementRangeError(const vstring& dateText)
{
    vstring before(dateText);
    before += " is out of range in @ELEM";
    SetErrorText(kRangeText, before, vstring());
}

// The quantile method of @QUANTILE's third argument: a number n gives
// n - 1 (0 when not whole; above 5 is error 194), a letter o, v, b, t or g
// 1 to 5, anything else 0; -1 after an error.
int QuantileMethod(const SpecialFunctionCall& call, const vstring& argument)
{
    vstring text(argument);
    text.StripQuotes();
    text.itrim();
    int whole = 0;
    double n = kNaValue;
    if (IntegerText(text, whole)) {
        n = whole;
    } else if (!text.IsEmpty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.' ||
                                   text[0] == '-' || text[0] == '+')) {
        n = call.NumberOf(text);
        ClearErrorUnlessBreak();
    }
    if (!ISNA(n)) {
        const double j = n - 1;
        if (j != std::floor(j))
            return 0;
        if (j > 5) {
            SetErrorText(kInvalidArgument, vstring(), vstring("value for quantile type"));
            return -1;
        }
        return j < 0 ? 0 : static_cast<int>(j);
    }
    text.lwr();
    if (text == "o")
        return 1;
    if (text == "v")
        return 2;
    if (text == "b")
        return 3;
    if (text == "t")
        return 4;
    if (text == "g")
        return 5;
    return 0;
}

// The included observations where both arguments have values, as two
// aligned lists.
void PairedValues(const SeriesArgument& x, const SeriesArgument& y, const sample& s, std::vector<double>& a,
                  std::vector<double>& b)
{
    for (int t = std::max(s.first, 0); t <= s.last && t < s.obsCount; ++t) {
        if (!s.IsIncluded(t) || !s.InRange(t, x.offset) || !s.InRange(t, y.offset))
            continue;
        const double u = x.values[t + x.offset];
        const double v = y.values[t + y.offset];
        if (ISNA(u) || ISNA(v))
            continue;
        a.push_back(u);
        b.push_back(v);
    }
}

double TwoSeriesStatistic(int code, const std::vector<double>& a, const std::vector<double>& b)
{
    const int n = static_cast<int>(a.size());
    switch (code) {
    case RPN_CROSS: {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += a[size_t(i)] * b[size_t(i)];
        return sum;
    }
    case RPN_RMSE:
        return ForecastEvaluation(kForecastRmse, n, a.data(), b.data());
    case RPN_MAE:
        return ForecastEvaluation(kForecastMae, n, a.data(), b.data());
    case RPN_MAPE:
        return ForecastEvaluation(kForecastMape, n, a.data(), b.data());
    case RPN_THEIL:
        return ForecastEvaluation(kForecastTheil, n, a.data(), b.data());
    default:
        break;
    }
    // The covariances and the correlation, on deviations from the means.
    const int divisor = code == RPN_COVS ? n - 1 : n;
    if (n == 0 || divisor <= 0)
        return kNaValue;
    double ma = 0;
    double mb = 0;
    for (int i = 0; i < n; ++i) {
        ma += a[size_t(i)];
        mb += b[size_t(i)];
    }
    ma /= n;
    mb /= n;
    double sab = 0;
    double saa = 0;
    double sbb = 0;
    for (int i = 0; i < n; ++i) {
        const double da = a[size_t(i)] - ma;
        const double db = b[size_t(i)] - mb;
        sab += da * db;
        saa += da * da;
        sbb += db * db;
    }
    if (code != RPN_COR)
        return sab / divisor;
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : kNaValue;
}

} // namespace

void ParseSampleStatistic(SpecialFunctionCall& call, RPNCompiler& compiler)
{
    const int code = call.code;
    const int count = CountedArguments(code);
    call.argumentCount = count;
    vstring first(call.arguments[0]);
    vstring second(call.arguments[1]);
    if (first.itrim().IsEmpty() || (count >= 2 && second.itrim().IsEmpty())) {
        SetError(kSyntax);
        return;
    }
    if (code == RPN_QUANTILE) {
        vstring method(call.arguments[2]);
        method.StripQuotes();
        method.itrim();
        method.upr();
        if (!IsMethodLetter(method)) {
            double n = kNaValue;
            {
                ErrorGuard aside;
                n = call.NumberOf(method);
                ClearErrorUnlessBreak();
            }
            if (ISNA(n) || n - 1 < 0 || n - 1 > 6)
                method = vstring("R");
        }
        vstring quoted("\"");
        quoted += method;
        quoted += "\"";
        call.arguments[2] = quoted;
    }
    if (code != RPN_ELEM)
        call.TakeSampleArgument(count, false);

    const bool canonical = !call.ForModel();
    SeriesArgument x;
    if (!call.NumericSeriesArgument(0, x, canonical, false))
        return;
    if (code == RPN_ELEM) {
        vstring dateText;
        const int obs = ElementDateObs(call, call.arguments[1], dateText);
        if (obs < 0 || obs + x.offset < 0 || obs + x.offset >= call.PageObservations()) {
            SetElementRangeError(dateText);
            return;
        }
    } else if (IsTwoSeries(code)) {
        SeriesArgument y;
        if (!call.ResolveArgument(call.arguments[1], y, false)) {
            if (ErrorCode() != 0 && ErrorCode() != 1) {
                ClearErrorUnlessBreak();
                SetError(kBadArgument);
            }
            return;
        }
        if (y.alpha) {
            if (canonical)
                SetErrorText(kStringToNumeric, vstring(), vstring("function"));
            else
                SetError(kBadArgument);
            return;
        }
        if (canonical && !y.canonical.IsEmpty())
            call.arguments[1] = y.canonical;
    }
    call.NormaliseText(compiler);
}

void EvaluateSampleStatistic(SpecialFunctionCall& call)
{
    call.value = kNaValue;
    const int code = call.code;
    SeriesArgument x;
    if (!call.NumericSeriesArgument(0, x, false))
        return;
    if (code == RPN_ELEM) {
        vstring dateText;
        const int obs = ElementDateObs(call, call.arguments[1], dateText);
        const int at = obs + x.offset;
        if (obs < 0 || at < 0 || at >= call.PageObservations()) {
            SetElementRangeError(dateText);
            return;
        }
        call.value = x.values[at];
        return;
    }
    const std::unique_ptr<sample> s = call.BuildSample();
    if (!s)
        return;
    if (code == RPN_FIRST || code == RPN_LAST) {
        // The series' own values, whatever the element offset.
        const bool forward = code == RPN_FIRST;
        const int from = forward ? std::max(s->first, 0) : std::min(s->last, s->obsCount - 1);
        for (int t = from; t >= 0 && t <= s->last && t < s->obsCount; t += forward ? 1 : -1) {
            if (s->IsIncluded(t) && !ISNA(x.values[t])) {
                call.value = x.values[t];
                return;
            }
        }
        return;
    }
    if (code == RPN_QUANTILE) {
        const double q = call.NumberOf(call.arguments[1]);
        if (ErrorCode() != 0)
            return;
        const int method = QuantileMethod(call, call.arguments[2]);
        if (method < 0 || ISNA(q))
            return;
        if (q < 0 || q > 1) {
            SetError(kProbabilityRange);
            return;
        }
        std::vector<double> numbers = SampleValues(x.values, x.offset, *s, nullptr);
        if (!numbers.empty())
            call.value = Quantile(static_cast<int>(numbers.size()), numbers.data(), q, method, false, nullptr);
        return;
    }
    if (IsTwoSeries(code)) {
        SeriesArgument y;
        if (!call.ResolveArgument(call.arguments[1], y))
            return;
        if (y.alpha) {
            SetErrorText(kStringToNumeric, vstring(), vstring("function"));
            return;
        }
        std::vector<double> a;
        std::vector<double> b;
        PairedValues(x, y, *s, a, b);
        call.value = TwoSeriesStatistic(code, a, b);
        return;
    }
    call.value = SeriesStatistic(x.values, x.offset, *s, SelectorOf(code));
}
