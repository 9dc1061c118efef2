// The descriptive statistics functions of expression trees: argument
// counting, the object and its lag offset, the optional sample of a
// series, routing by the object's kind, and the quantile type.
#include "DescriptiveStatistics.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "ArgumentChecks.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "MatrixAssignment.h"
#include "MatrixOperands.h"
#include "MatrixStatistics.h"
#include "ObjectTypes.h"
#include "OrderStatistics.h"
#include "Sample.h"
#include "Series.h"
#include "SeriesStatistics.h"
#include "SpecialFunctionCall.h"
#include "Table.h"
#include "TypeErrors.h"
#include "VarList.h"
#include "Workfile.h"

using specialfn::kBadArgument;     // "Bad argument to function"
using specialfn::kInvalidArgument; // "Invalid argument"

namespace {

// How a member of the family reduces its object.
enum class Reduction { Mask, Index, Rows, Columns, Quantile };

struct Member {
    int code;
    Reduction reduction;
    // The statistic mask (SeriesStatistics.h) or the index-statistic
    // selector (the column statistic code of MatrixStatistics.h).
    int selector;
};

// Sorted by code.
constexpr Member kMembers[] = {
    {1576, Reduction::Index, kColFirst},           // @FIRST
    {1582, Reduction::Mask, kSeriesStatGMean},     // @GMEAN
    {1583, Reduction::Mask, kSeriesStatHMean},     // @HMEAN
    {1585, Reduction::Index, kColIFirst},          // @IFIRST
    {1586, Reduction::Index, kColILast},           // @ILAST
    {1589, Reduction::Index, kColIMax},            // @IMAX
    {1590, Reduction::Index, kColIMin},            // @IMIN
    {1593, Reduction::Mask, kSeriesStatKurt},      // @KURT
    {1594, Reduction::Index, kColLast},            // @LAST
    {1595, Reduction::Mask, kSeriesStatMax},       // @MAX
    {1597, Reduction::Mask, kSeriesStatMean},      // @MEAN
    {1598, Reduction::Mask, kSeriesStatMean1},     // @MEAN1
    {1599, Reduction::Mask, kSeriesStatMedian},    // @MED, @MEDIAN
    {1600, Reduction::Mask, kSeriesStatMin},       // @MIN
    {1607, Reduction::Columns, 0},                 // @COLUMNS
    {1608, Reduction::Mask, kSeriesStatNAs},       // @NAS
    {1609, Reduction::Mask, kSeriesStatObs},       // @OBS
    {1610, Reduction::Rows, 0},                    // @ROWS
    {1617, Reduction::Mask, kSeriesStatProd},      // @PROD
    {1618, Reduction::Quantile, 0},                // @QUANTILE
    {1635, Reduction::Mask, kSeriesStatSkew},      // @SKEW
    {1638, Reduction::Mask, kSeriesStatStdevS},    // @STDEV, @STDEVS
    {1639, Reduction::Mask, kSeriesStatStdevP},    // @STDEVP
    {1643, Reduction::Mask, kSeriesStatSum},       // @SUM
    {1644, Reduction::Mask, kSeriesStatSumSq},     // @SUMSQ
    {1650, Reduction::Mask, kSeriesStatVarP},      // @VAR, @VARP
    {1651, Reduction::Mask, kSeriesStatVarS},      // @VARS
};

const Member* MemberOf(int code)
{
    const auto* end = std::end(kMembers);
    const auto* row =
        std::lower_bound(std::begin(kMembers), end, code, [](const Member& m, int c) { return m.code < c; });
    return row != end && row->code == code ? row : nullptr;
}

// The object a member reduces: the first argument, or x of x(k) with the
// lag offset k.
struct Operand {
    ObjectRef ref;
    int kind = 0;
    int offset = 0;
};

Operand EvaluateOperand(ExprNode& node)
{
    Operand x;
    ExprNode* first = node.Child(0);
    if (first && first->code == kNodeElement) {
        x.ref = first->EvalArg(0, 1);
        if (ErrorCode() == 0) {
            const double k = first->ArgNumber(1, 0.0, 0);
            x.offset = ISNA(k) ? 0 : static_cast<int>(std::trunc(k));
        }
    } else {
        x.ref = node.EvalArg(0, 1);
    }
    if (ErrorCode() == 0 && !x.ref.target)
        SetError(kErrEvalInternal);
    if (ErrorCode() == 0)
        x.kind = x.ref.target->TypeCode();
    return x;
}

void RaiseKindError(const Operand& x, bool withName)
{
    vstring name;
    if (withName)
        name = x.ref.target->NameString();
    RaiseTypeError(kOpFunctionArgument, x.kind, kTypeMatrix, name, vstring());
}

// The series of a series or link operand; null for any other kind.
series* SeriesOf(const Operand& x)
{
    return x.kind == kTypeSeries || x.kind == kTypeLink ? dynamic_cast<series*>(x.ref.target) : nullptr;
}

// The sample a series or group is read over: the trailing sample argument
// when there is one, else a copy of the page's current sample. Null with
// the error pending.
std::unique_ptr<sample> SampleFor(const ObjectRef& sampleArgument)
{
    workfile* page = CurrentPage();
    if (sampleArgument.target) {
        if (auto* named = dynamic_cast<sample*>(sampleArgument.target))
            return std::make_unique<sample>(*named);
        vstring text(ResultToString(sampleArgument));
        text.StripQuotes();
        text.itrim();
        text.uprnq();
        auto made = std::make_unique<sample>(page, text.optr());
        return ErrorCode() == 0 ? std::move(made) : nullptr;
    }
    sample* current = CurrentPageSample();
    if (!current) {
        SetError(kBadArgument);
        return nullptr;
    }
    return std::make_unique<sample>(*current);
}

// The sample walks the observations of the current page: a series of
// another page (of another length) cannot be read over it.
bool FitsSample(const series& x, const sample& s)
{
    if (x.ObservationCount() >= s.obsCount)
        return true;
    SetError(kBadArgument);
    return false;
}

// A trailing argument that can be a sample: a text or a sample object.
bool IsSampleArgument(const ObjectRef& ref)
{
    if (!ref.target)
        return false;
    const int kind = ref.target->TypeCode();
    return kind == kTypeSample || kind == kTypeStringObject || kind == kTypeStringObj;
}

// The non-NA values of a matrix kind's elements (a sym in its full form),
// with the number of NA elements.
std::vector<double> ElementValues(BaseMatrix& m, int& missing)
{
    std::vector<double> values;
    missing = 0;
    FullOperand full(m);
    if (!full.get())
        return values;
    const double* x = full->Values();
    const int n = full->GetElementCount();
    for (int i = 0; i < n; ++i) {
        if (ISNA(x[i]))
            ++missing;
        else
            values.push_back(x[i]);
    }
    return values;
}

// The non-NA cells of a group's or list's members over the sample.
std::vector<double> ListValues(var_list& list, sample& s, int& missing)
{
    std::vector<double> values;
    missing = 0;
    const DblMatrix cells = list.ValuesOver(s);
    if (ErrorCode() != 0)
        return values;
    for (int j = 0; j < cells.Cols(); ++j) {
        for (int i = 0; i < cells.Rows(); ++i) {
            const double v = cells(i, j);
            if (ISNA(v))
                ++missing;
            else
                values.push_back(v);
        }
    }
    return values;
}

// The non-NA values of the operand that the mask statistics and the
// quantile read, with the count of the missing ones; false (error pending
// or a kind error raised) when the operand has none to give.
bool OperandValues(const Operand& x, const ObjectRef& sampleArgument, std::vector<double>& values, int& missing)
{
    if (series* s = SeriesOf(x)) {
        std::unique_ptr<sample> range = SampleFor(sampleArgument);
        if (!range || !FitsSample(*s, *range))
            return false;
        values = SampleValues(s->Data(), x.offset, *range, &missing);
        return ErrorCode() == 0;
    }
    if (x.kind == kTypeGroup || x.kind == kTypeVarList) {
        std::unique_ptr<sample> range = SampleFor(sampleArgument);
        if (!range)
            return false;
        values = ListValues(*dynamic_cast<var_list*>(x.ref.target), *range, missing);
        return ErrorCode() == 0;
    }
    values = ElementValues(*dynamic_cast<BaseMatrix*>(x.ref.target), missing);
    return ErrorCode() == 0;
}

// The index statistic of a series over a sample: the positions are the
// 1-based page observations of the sample's included observations whose
// value (read k observations on, where the sample's lag test allows) is
// not NA; the first of tied extremes wins.
double SeriesIndexStatistic(series& x, int offset, sample& s, int selector)
{
    const double* values = x.Data();
    std::vector<double> found;
    std::vector<int> positions;
    for (int t = std::max(s.first, 0); t <= s.last && t < s.obsCount; ++t) {
        if (!s.IsIncluded(t) || !s.InRange(t, offset))
            continue;
        const double v = values[t + offset];
        if (ISNA(v))
            continue;
        found.push_back(v);
        positions.push_back(t + 1);
    }
    const int n = static_cast<int>(found.size());
    const bool position = selector == kColIFirst || selector == kColILast || selector == kColIMin ||
                          selector == kColIMax;
    if (n == 0)
        return position ? 0.0 : kNaValue;
    int at = 0;
    switch (selector) {
    case kColLast:
    case kColILast:
        at = n - 1;
        break;
    case kColIMin:
    case kColIMax:
        for (int i = 1; i < n; ++i)
            if (selector == kColIMax ? found[size_t(i)] > found[size_t(at)] : found[size_t(i)] < found[size_t(at)])
                at = i;
        break;
    default:
        break;
    }
    return position ? positions[size_t(at)] : found[size_t(at)];
}

double IndexStatistic(const Operand& x, const ObjectRef& sampleArgument, int selector)
{
    if (series* s = SeriesOf(x)) {
        if (!sampleArgument.target)
            return VectorStatistic(*s, selector, x.offset, kNaValue);
        std::unique_ptr<sample> range = SampleFor(sampleArgument);
        return range && FitsSample(*s, *range) ? SeriesIndexStatistic(*s, x.offset, *range, selector) : kNaValue;
    }
    if (x.kind == kTypeVector || x.kind == kTypeCoef)
        return VectorStatistic(*dynamic_cast<BaseMatrix*>(x.ref.target), selector, x.offset, kNaValue);
    // Matrices, syms, groups and lists hold more than one column: a
    // position among them has no single meaning.
    SetError(kBadArgument);
    return kNaValue;
}

// The quantile type of the third argument (0 when there is none); -1
// with the error pending.
int QuantileType(ExprNode& node)
{
    if (node.ChildCount() < 3)
        return 0;
    ObjectRef ref = node.EvalArg(2, 1);
    if (ErrorCode() != 0) {
        ReleaseObjectRef(ref);
        ClearErrorUnlessBreak();
        if (ErrorCode() != 0)
            return -1;
        SetErrorText(kInvalidArgument, vstring(), vstring("for quantile type"));
        return -1;
    }
    int type = 0;
    if (IsNumericResult(ref)) {
        const double j = ResultToNumber(ref) - 1;
        if (!ISNA(j)) {
            if (CheckNonNegativeArg(j, true)) {
                type = -1;
            } else if (j > 5) {
                SetErrorText(kInvalidArgument, vstring(), vstring("value for quantile type"));
                type = -1;
            } else {
                type = static_cast<int>(j);
            }
        }
    } else if (const vstring* text = ref.target ? StringResultText(ref.target) : nullptr) {
        // The letters are case-sensitive.
        constexpr struct {
            const char* letter;
            int type;
        } kLetters[] = {{"o", 1}, {"v", 2}, {"b", 3}, {"t", 4}, {"g", 5}};
        for (const auto& l : kLetters)
            if (*text == l.letter)
                type = l.type;
    }
    ReleaseObjectRef(ref);
    return type;
}

double QuantileOf(ExprNode& node, const Operand& x, const ObjectRef& sampleArgument)
{
    ObjectRef pRef = node.EvalArg(1, 1);
    const double p = ErrorCode() == 0 ? ResultToNumber(pRef) : kNaValue;
    ReleaseObjectRef(pRef);
    if (ErrorCode() != 0)
        return kNaValue;
    const int type = QuantileType(node);
    if (type < 0)
        return kNaValue;
    // The values are those of the mask statistics, so that an infinite
    // element is left out here as it is there.
    if (ISNA(p) || CheckProbabilityArg(p))
        return kNaValue;
    std::vector<double> values;
    int missing = 0;
    if (!OperandValues(x, sampleArgument, values, missing) || values.empty())
        return kNaValue;
    return Quantile(static_cast<int>(values.size()), values.data(), p, type, false, nullptr);
}

double Dimension(const Operand& x, Reduction reduction)
{
    if (x.kind == kTypeTable) {
        auto& table = *dynamic_cast<Table*>(x.ref.target);
        return reduction == Reduction::Rows ? table.RowCount() : table.ColumnCount();
    }
    // Groups and lists answer through their column access: the page's
    // observations by their members.
    auto& m = *dynamic_cast<vmatrix*>(x.ref.target);
    return reduction == Reduction::Rows ? m.RowCount() : m.ColumnCount();
}

// The kinds whose statistics this family forms.
bool IsStatisticKind(int kind) { return kind >= kTypeGroup && kind <= kTypeLink; }

double Reduce(ExprNode& node, const Member& member, const Operand& x, const ObjectRef& sampleArgument)
{
    switch (member.reduction) {
    case Reduction::Rows:
    case Reduction::Columns:
        return Dimension(x, member.reduction);
    case Reduction::Index:
        return IndexStatistic(x, sampleArgument, member.selector);
    case Reduction::Quantile:
        return QuantileOf(node, x, sampleArgument);
    case Reduction::Mask:
        break;
    }
    std::vector<double> values;
    int missing = 0;
    if (!OperandValues(x, sampleArgument, values, missing))
        return kNaValue;
    return StatisticOfValues(member.selector, values, missing);
}

// The argument count of the member: one, @QUANTILE two or three.
void CountLimits(const Member& member, int& least, int& most)
{
    least = member.reduction == Reduction::Quantile ? 2 : 1;
    most = member.reduction == Reduction::Quantile ? 3 : 1;
}

} // namespace

ObjectRef ExprNode::EvalStatistic()
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    const Member* member = MemberOf(code);
    if (!member) {
        SetError(kErrInvalidNode);
        return ObjectRef{};
    }
    int least = 0;
    int most = 0;
    CountLimits(*member, least, most);
    const int given = ChildCount();
    if (given < least) {
        SetError(kErrMoreArguments);
        return ObjectRef{};
    }
    // One argument beyond the function's own may name the sample of a
    // series or group, as in series formulas.
    if (given > most + 1) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }

    Operand x = EvaluateOperand(*this);
    ObjectRef sampleArgument;
    if (ErrorCode() == 0 && given > most) {
        const bool readsSample = SeriesOf(x) || x.kind == kTypeGroup || x.kind == kTypeVarList;
        const bool dimension = member->reduction == Reduction::Rows || member->reduction == Reduction::Columns;
        if (readsSample && !dimension)
            sampleArgument = EvalArg(given - 1, 1);
        if (ErrorCode() == 0 && !IsSampleArgument(sampleArgument))
            SetError(kErrTooManyArguments);
    }

    ObjectRef result;
    if (ErrorCode() == 0) {
        const bool dimension = member->reduction == Reduction::Rows || member->reduction == Reduction::Columns;
        if (x.kind == kTypeCoefList)
            RaiseKindError(x, true);
        else if (x.kind == kTypeTable && !dimension)
            RaiseKindError(x, false);
        else if (x.kind != kTypeTable && !IsStatisticKind(x.kind))
            RaiseKindError(x, false);
        else {
            const double value = Reduce(*this, *member, x, sampleArgument);
            if (ErrorCode() == 0)
                result = ScalarResult(value);
        }
    }
    ReleaseObjectRef(sampleArgument);
    ReleaseObjectRef(x.ref);
    return result;
}

ObjectRef EvalDescriptiveStatisticsFamily(ExprNode& node) { return node.EvalStatistic(); }

void InstallDescriptiveStatistics()
{
    InstallFunctionFamily(FunctionFamily::DescriptiveStatistics, &EvalDescriptiveStatisticsFamily);
}
