// Opcodes that take a series or group reference (pushed by RPN_SERIESREF or
// RPN_OBJREF as an operand record below its lag): the moving-window and
// row statistics, the moving covariances, and the series and group
// elements at an observation-specific offset; and the annuity functions.
// The statistics themselves are those of WindowStatistics.h and
// AnnuityFunctions.h, shared with the runtime helpers of native code.

#include <algorithm>
#include <cmath>

#include "AnnuityFunctions.h"
#include "OpcodeHandlers.h"
#include "Opcodes.h"
#include "WindowStatistics.h"

namespace {

// A reference taken off the stack: its operand record and lag.
template <class Member>
struct Reference {
    const Member* member;
    int lag;
};

template <class Member>
Reference<Member> PopReference(EvalFrame& f)
{
    const int lag = (f.top--)->lag;
    const auto* member = static_cast<const Member*>((f.top--)->operand);
    return {member, lag};
}

const WindowPage& Page(const EvalFrame& f) { return f.expression.Shape().page; }

// An observation offset from a stack value: false for NA.
bool Offset(double x, int& offset)
{
    if (ISNA(x))
        return false;
    offset = static_cast<int>(std::clamp(std::trunc(x), -2147483647.0, 2147483647.0));
    return true;
}

void MovingWindow(EvalFrame& f, int code)
{
    const double n = f.Pop();
    const Reference<SeriesMember> r = PopReference<SeriesMember>(f);
    double value;
    if (code == RPN_MMEDIAN)
        value = MovingMedian(r.member->values, r.lag, f.obs, n, Page(f));
    else if (code == RPN_CAGR || code == RPN_PCCAGR)
        value = CompoundGrowthRate(code, r.member->values, r.lag, f.obs, n, Page(f));
    else
        value = MovingStatistic(code, r.member->values, r.lag, f.obs, n, Page(f));
    f.Push(value);
}

void MovingCovarianceOf(EvalFrame& f, int code)
{
    const double n = f.Pop();
    const Reference<SeriesMember> second = PopReference<SeriesMember>(f);
    const Reference<SeriesMember> first = PopReference<SeriesMember>(f);
    f.Push(MovingCovariance(code, second.member->values, second.lag, first.member->values, first.lag, f.obs, n,
                            Page(f)));
}

void Row(EvalFrame& f, int code)
{
    const double extra = code == RPN_RVALCOUNT || code == RPN_RQUANTILE ? f.Pop() : 0.0;
    const Reference<FlagMember> r = PopReference<FlagMember>(f);
    f.Push(RowStatistic(code, r.member->group, r.lag, f.obs, extra, Page(f)));
}

// Series at obs + i, without the reference's own lag.
void SeriesAt(EvalFrame& f, int)
{
    const double i = f.Pop();
    const Reference<SeriesMember> r = PopReference<SeriesMember>(f);
    int offset = 0;
    const double* data = r.member->values.data;
    f.Push(data && Offset(i, offset) && f.expression.LagInRange(f.obs, offset) ? data[f.obs + offset] : kNaValue);
}

void AlphaAt(EvalFrame& f, int)
{
    const double i = f.Pop();
    const Reference<SeriesMember> r = PopReference<SeriesMember>(f);
    int offset = 0;
    const bool exists = r.member->text && Offset(i, offset) && f.expression.LagInRange(f.obs, offset);
    vstring& out = f.PushNewText();
    out = exists ? r.member->text->TextAt(f.obs + offset) : "";
}

// Member i (from 1) of a group at obs + that member's lag.
void GroupMemberAt(EvalFrame& f, int)
{
    const double i = f.Pop();
    const Reference<FlagMember> r = PopReference<FlagMember>(f);
    const WindowGroup& group = r.member->group;
    double value = kNaValue;
    int index = 0;
    if (Offset(i, index) && index >= 1 && index <= group.count) {
        const int lag = group.lags ? group.lags[index - 1] : 0;
        const double* data = group.data ? group.data[index - 1] : nullptr;
        if (data && f.expression.LagInRange(f.obs, lag))
            value = data[f.obs + lag];
    }
    f.Push(value);
}

using AnnuityFunction = double (*)(double, double, double, double, double);

AnnuityFunction AnnuityOf(int code)
{
    const int first = code >= RPN_PV5 ? RPN_PV5 : code >= RPN_PV4 ? RPN_PV4 : RPN_PV;
    switch (code - first) {
    case 0:
        return AnnuityPV;
    case 1:
        return AnnuityPMT;
    case 2:
        return AnnuityFV;
    case 3:
        return AnnuityRATE;
    default:
        return AnnuityNPER;
    }
}

// The three-, four- and five-argument forms; missing arguments are 0.
void Annuity(EvalFrame& f, int code)
{
    const int count = OpcodeArgumentCount(code);
    double args[5] = {0, 0, 0, 0, 0};
    for (int i = count - 1; i >= 0; --i)
        args[i] = f.Pop();
    f.Push(AnnuityOf(code)(args[0], args[1], args[2], args[3], args[4]));
}

constexpr OpcodeHandler Handler(int code, OpcodeRun run) { return {code, run}; }

struct HandlerTable {
    OpcodeHandler entries[128];
    int count = 0;

    void AddRange(int first, int last, OpcodeRun run)
    {
        for (int code = first; code <= last; ++code)
            entries[count++] = Handler(code, run);
    }
};

HandlerTable BuildTable()
{
    HandlerTable t;
    t.AddRange(RPN_COLUMNS, RPN_RMAXI, Row);
    t.AddRange(RPN_RIFIRST, RPN_RPROD, Row);
    t.AddRange(RPN_RVALCOUNT, RPN_RQUANTILE, Row);
    t.AddRange(RPN_MOVSTDEV, RPN_MMEDIAN, MovingWindow);
    t.AddRange(RPN_CAGR, RPN_PCCAGR, MovingWindow);
    t.AddRange(RPN_MOVCOV, RPN_MINNER, MovingCovarianceOf);
    t.AddRange(RPN_PV, RPN_NPER, Annuity);
    t.AddRange(RPN_PV4, RPN_NPER4, Annuity);
    t.AddRange(RPN_PV5, RPN_NPER5, Annuity);
    t.AddRange(RPN_SERIES_AT, RPN_SERIES_AT, SeriesAt);
    t.AddRange(RPN_ALPHA_AT, RPN_ALPHA_AT, AlphaAt);
    t.AddRange(RPN_GROUP_MEMBER_AT, RPN_GROUP_MEMBER_AT, GroupMemberAt);
    return t;
}

} // namespace

std::span<const OpcodeHandler> WindowFunctionHandlers()
{
    static const HandlerTable table = BuildTable();
    return {table.entries, static_cast<size_t>(table.count)};
}
