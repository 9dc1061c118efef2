// Statistics by group (@OBSBY ... @LASTSBY and @GROUPID, codes RPN_OBSBY
// to RPN_GROUPID): the observations of the sample fall into groups by the
// combination of the values of up to 19 grouping series; the statistic of
// the value series over each group is written to the result series at
// every page observation of that group (inside the sample or not); the
// observations of a combination that the sample does not hold get NA.
// @GROUPID numbers the groups from 1 in ascending order of their values.
// A missing grouping value is a category of its own, ordered last.

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <vector>

#include "CellStatistics.h"
#include "ErrorState.h"
#include "Opcodes.h"
#include "Sample.h"
#include "Series.h"
#include "SpecialFunctionCall.h"
#include "VarList.h"
#include "Workfile.h"

using namespace specialfn;

namespace {

constexpr int kMostGroupSeries = 19;

int RequiredArguments(int code)
{
    if (code == RPN_GROUPID)
        return 1;
    return code == RPN_QUANTILESBY ? 3 : 2;
}

// The classification statistic behind each function.
int StatisticOf(int code)
{
    switch (code) {
    case RPN_MEANSBY:
        return kStatMean;
    case RPN_MEDIANSBY:
        return kStatMedian;
    case RPN_MAXSBY:
        return kStatMax;
    case RPN_MINSBY:
        return kStatMin;
    case RPN_SUMSBY:
        return kStatSum;
    case RPN_SUMSQSBY:
        return kStatSumSq;
    case RPN_VARSBY:
    case RPN_VARPSBY:
    case RPN_STDEVPSBY:
        return kStatVar;
    case RPN_STDEVSBY:
    case RPN_STDEVSSBY:
    case RPN_VARSSBY:
        return kStatStdev;
    case RPN_SKEWSBY:
        return kStatSkew;
    case RPN_KURTSBY:
        return kStatKurt;
    case RPN_QUANTILESBY:
        return kStatQuantile;
    case RPN_OBSBY:
        return kStatNobs;
    case RPN_NASBY:
        return kStatNAs;
    case RPN_FIRSTSBY:
        return kStatFirst;
    case RPN_LASTSBY:
        return kStatLast;
    default:
        return kStatMean;
    }
}

// Grouping values ordered ascending with NA after every number.
struct KeyLess {
    bool operator()(const std::vector<double>& a, const std::vector<double>& b) const
    {
        for (size_t i = 0; i < a.size(); ++i) {
            const bool na = ISNA(a[i]);
            const bool nb = ISNA(b[i]);
            if (na != nb)
                return nb;
            if (!na && a[i] != b[i])
                return a[i] < b[i];
        }
        return false;
    }
};

// The counted arguments: the value series (absent for @GROUPID) and the
// grouping series; @QUANTILESBY's last one is the quantile.
int SeriesArguments(const SpecialFunctionCall& call)
{
    return call.code == RPN_QUANTILESBY ? call.argumentCount - 1 : call.argumentCount;
}

// The series of an argument appended to the list: the members of a group
// at their element offsets, or the one series the argument gives (an
// expression computed only with `computeValues`); false with the error set
// (an alpha value is a bad argument here).
bool ResolveSeriesList(const SpecialFunctionCall& call, const vstring& text, std::deque<SeriesArgument>& list,
                       bool computeValues)
{
    vstring name(text);
    name.itrim();
    auto* group = call.Page() ? dynamic_cast<var_list*>(call.Page()->FindObject(name.optr(), 0, false)) : nullptr;
    if (group) {
        for (int i = 0; i < group->Count(); ++i) {
            auto* member = dynamic_cast<series*>(group->GetMember(i));
            if (!member) {
                if (ErrorCode() == 0)
                    SetError(kBadArgument);
                return false;
            }
            SeriesArgument argument;
            argument.object = member;
            argument.values = member->Data();
            argument.offset = group->MemberElementIndex(i);
            list.push_back(std::move(argument));
        }
        return true;
    }
    list.emplace_back();
    if (!call.ResolveArgument(text, list.back(), computeValues))
        return false;
    if (list.back().alpha) {
        SetError(kBadArgument);
        return false;
    }
    return true;
}

} // namespace

void ParseByGroupStatistic(SpecialFunctionCall& call, RPNCompiler& compiler)
{
    const int required = RequiredArguments(call.code);
    int count = call.GivenArguments();
    if (count < required) {
        SetErrorText(kArgumentCount, vstring(), call.FunctionName());
        return;
    }
    const int at = std::max(count - 1, required);
    vstring text;
    if (at < kMaxArguments && call.IsSampleArgument(call.arguments[at], text)) {
        call.TakeSampleArgument(at, false);
        if (at < count)
            count = at;
    } else {
        call.sampleText = vstring();
    }
    if (count < required) {
        SetErrorText(kArgumentCount, vstring(), call.FunctionName());
        return;
    }
    call.argumentCount = count;
    const bool canonical = !call.ForModel();
    for (int i = 0; i < SeriesArguments(call); ++i) {
        std::deque<SeriesArgument> resolved;
        if (!ResolveSeriesList(call, call.arguments[i], resolved, false)) {
            if (i == 0 && call.code != RPN_GROUPID && ErrorCode() == kBadArgument) {
                ClearError();
                SetErrorText(kStringToNumeric, vstring(), vstring("function"));
            }
            return;
        }
        if (canonical && resolved.size() == 1 && !resolved[0].canonical.IsEmpty())
            call.arguments[i] = resolved[0].canonical;
    }
    call.NormaliseText(compiler);
    if (ErrorCode() == 0)
        call.MakeResultSeries();
}

void EvaluateByGroupStatistic(SpecialFunctionCall& call)
{
    const int n = call.PageObservations();
    if (!call.result || call.result->ObservationCount() != n)
        call.MakeResultSeries();
    double* out = call.result->Data();
    std::fill(out, out + n, kNaValue);
    const std::unique_ptr<sample> s = call.BuildSample();
    if (!s)
        return;
    double q = 0.5;
    if (call.code == RPN_QUANTILESBY) {
        q = call.NumberOf(call.arguments[call.argumentCount - 1]);
        if (ErrorCode() != 0)
            return;
    }
    // Every argument gives its series: a group all of its members.
    // A deque: an expression's values stay where its argument points.
    std::deque<SeriesArgument> arguments;
    for (int i = 0; i < SeriesArguments(call); ++i) {
        const int before = static_cast<int>(arguments.size());
        if (!ResolveSeriesList(call, call.arguments[i], arguments, true))
            return;
        const int made = static_cast<int>(arguments.size()) - before;
        if (i == 0 && call.code != RPN_GROUPID && made != 1) {
            vstring after("in ");
            after += call.FunctionName();
            SetErrorText(kNotASeries, call.arguments[0], after);
            return;
        }
    }
    const int seriesCount = static_cast<int>(arguments.size());
    if (seriesCount < (call.code == RPN_GROUPID ? 1 : 2)) {
        SetErrorText(kArgumentCount, vstring(), call.FunctionName());
        return;
    }
    const int first = call.code == RPN_GROUPID ? 0 : 1;
    if (seriesCount - first > kMostGroupSeries) {
        vstring after("in ");
        after += call.FunctionName();
        SetErrorText(kTooManyCategories, vstring(), after);
        return;
    }

    // The group of every page observation whose grouping values all exist.
    std::vector<std::vector<double>> keys(static_cast<size_t>(n));
    std::vector<char> keyed(static_cast<size_t>(n), 0);
    for (int t = 0; t < n; ++t) {
        std::vector<double>& key = keys[static_cast<size_t>(t)];
        bool exists = true;
        for (int i = first; i < seriesCount && exists; ++i) {
            const SeriesArgument& g = arguments[static_cast<size_t>(i)];
            exists = call.Exists(t, g.offset);
            const double v = exists ? g.values[t + g.offset] : kNaValue;
            key.push_back(ISNA(v) ? kNaValue : v);
        }
        keyed[static_cast<size_t>(t)] = exists ? 1 : 0;
    }
    std::map<std::vector<double>, std::vector<double>, KeyLess> groups;
    std::map<std::vector<double>, bool, KeyLess> hadMissing;
    const SeriesArgument* x = call.code == RPN_GROUPID ? nullptr : &arguments[0];
    for (int t = std::max(s->first, 0); t <= s->last && t < n; ++t) {
        if (!s->IsIncluded(t) || !keyed[static_cast<size_t>(t)])
            continue;
        std::vector<double>& members = groups[keys[static_cast<size_t>(t)]];
        if (!x)
            continue;
        const double v = call.Exists(t, x->offset) ? x->values[t + x->offset] : kNaValue;
        members.push_back(v);
        if (ISNA(v))
            hadMissing[keys[static_cast<size_t>(t)]] = true;
    }

    std::map<std::vector<double>, double, KeyLess> results;
    int number = 0;
    AggregationSpec spec;
    spec.code = StatisticOf(call.code);
    spec.naMode = 1;
    spec.probability = q;
    spec.quantileMethod = 0;
    for (auto& [key, members] : groups) {
        ++number;
        if (!x) {
            results[key] = number;
            continue;
        }
        if (spec.code == kStatQuantile && (ISNA(q) || q < 0 || q > 1)) {
            results[key] = kNaValue;
            continue;
        }
        const bool missing = hadMissing.count(key) != 0;
        double value = GroupStatistic(static_cast<int>(members.size()), members.data(), nullptr, spec, 0, nullptr,
                                      missing);
        if (ErrorCode() != 0)
            return;
        if (call.code == RPN_STDEVPSBY && !ISNA(value))
            value = std::sqrt(value);
        else if (call.code == RPN_VARSSBY && !ISNA(value))
            value *= value;
        results[key] = value;
    }
    for (int t = 0; t < n; ++t) {
        if (!keyed[static_cast<size_t>(t)])
            continue;
        const auto found = results.find(keys[static_cast<size_t>(t)]);
        if (found != results.end())
            out[t] = found->second;
    }
}
