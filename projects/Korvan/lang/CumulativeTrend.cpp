// Cumulative, centring, trend and trimmed-mean functions of expression
// trees: argument counts, the kind of the object, the shape of the result,
// and for series the observation shift and the sample. The arithmetic is
// that of the numeric containers: CumulativeSum and CumulativeSumSquares of
// VectorUtilities.h, LinearTrendFit and Detrend of LinearTrend.h (a fit
// about the means, which keeps its digits where the raw sums of squares of
// large positions would not), and TrimmedMean of TrimmedMean.h.
#include "CumulativeTrend.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "DblVector.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "IntVector.h"
#include "LinearTrend.h"
#include "Matrix.h"
#include "MatrixAssignment.h"
#include "MatrixOperands.h"
#include "ObjectTypes.h"
#include "Sample.h"
#include "Series.h"
#include "SeriesStatistics.h"
#include "SpecialFunctionCall.h"
#include "TextFormatting.h"
#include "TrimmedMean.h"
#include "TypeErrors.h"
#include "Vector.h"
#include "VectorUtilities.h"
#include "Workfile.h"
#include "CurrentWorkfile.h"
#include "krvcommon.h"

using specialfn::kBadArgument; // "Bad argument to function"

namespace {

constexpr int kErrNotAnInteger = 288;     // "supplied where an integer is needed ..."
constexpr int kErrPanelStructure = 1301;  // "workfile with a panel structure"
constexpr int kErrTrimPercentage = 3101;  // "Trimmed mean percentile must be ..."

// What a member computes.
enum class Op { CumSum, CumSumSq, CumProd, Demean, Detrend, Intercept, Slope, TrimMean };

// How a member reads its object and shapes its result.
enum class Form {
    Running,      // same shape, a running accumulation
    Centre,       // same shape, centred or detrended
    ColumnStat,   // a column vector, one statistic per column
    ScalarStat,   // one number of a series or of all elements
};

struct Member {
    int code;
    Op op;
    Form form;
    bool byColumn;
};

// Sorted by code.
constexpr Member kMembers[] = {
    {1501, Op::CumProd, Form::Running, true},       // @COLCUMPROD
    {1502, Op::CumSum, Form::Running, true},        // @COLCUMSUM
    {1503, Op::CumSumSq, Form::Running, true},      // @COLCUMSUMSQ
    {1516, Op::Demean, Form::Centre, true},         // @COLDEMEAN
    {1517, Op::Detrend, Form::Centre, true},        // @COLDETREND
    {1519, Op::Intercept, Form::ColumnStat, true},  // @CINTERCEPT
    {1524, Op::Slope, Form::ColumnStat, true},      // @CTRENDCOEF
    {1525, Op::TrimMean, Form::ColumnStat, true},   // @CTRMEAN
    {1540, Op::CumProd, Form::Running, false},      // @CUMPROD
    {1541, Op::CumSum, Form::Running, false},       // @CUMSUM
    {1542, Op::CumSumSq, Form::Running, false},     // @CUMSUMSQ
    {1545, Op::Demean, Form::Centre, false},        // @DEMEAN
    {1547, Op::Detrend, Form::Centre, false},       // @DETREND
    {1648, Op::TrimMean, Form::ScalarStat, false},  // @TRMEAN
    {1789, Op::Intercept, Form::ScalarStat, false}, // @INTERCEPT
    {1790, Op::Slope, Form::ScalarStat, false},     // @TRENDCOEF
};

const Member* MemberOf(int code)
{
    const auto* end = std::end(kMembers);
    const auto* row =
        std::lower_bound(std::begin(kMembers), end, code, [](const Member& m, int c) { return m.code < c; });
    return row != end && row->code == code ? row : nullptr;
}

// The argument counts of a member: the least and the most.
void CountLimits(const Member& member, int& least, int& most)
{
    least = 1;
    most = 1;
    if (member.op == Op::TrimMean) {
        least = 2;
        most = member.form == Form::ScalarStat ? 3 : 2;
    } else if (member.form == Form::ScalarStat) {
        most = 2;
    }
}

bool IsVectorKind(int kind) { return kind == kTypeVector || kind == kTypeCoef; }
bool IsMatrixKind(int kind) { return kind >= kTypeSym && kind <= kTypeCoef; }
bool IsSeriesKind(int kind) { return kind == kTypeSeries || kind == kTypeLink; }

// ---- the arithmetic over one run of elements ----

void Accumulate(double* x, int n, Op op)
{
    if (n <= 0)
        return;
    DblVector run = DblVector::View(x, n);
    switch (op) {
    case Op::CumSum:
        CumulativeSum(run, 0.0, false);
        break;
    case Op::CumSumSq:
        CumulativeSumSquares(run, 0.0, false);
        break;
    default:
        for (int i = 1; i < n; ++i)
            x[i] *= x[i - 1];
        break;
    }
}

// Centres the run on the mean of its values that are not NA; with none,
// every element becomes NA.
void Demean(double* x, int n)
{
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (!ISNA(x[i])) {
            sum += x[i];
            ++count;
        }
    }
    const double mean = count > 0 ? sum / count : kNaValue;
    for (int i = 0; i < n; ++i)
        x[i] = ISNA(mean) || ISNA(x[i]) ? kNaValue : x[i] - mean;
}

void Centre(double* x, int n, Op op)
{
    if (n <= 0)
        return;
    if (op == Op::Demean) {
        Demean(x, n);
        return;
    }
    DblVector run = DblVector::View(x, n);
    Detrend(run, nullptr, 0.0);
}

// The intercept or slope of the trend over positions 0..n-1; NA with fewer
// than two values.
double TrendOf(double* x, int n, Op op)
{
    if (n <= 0)
        return kNaValue;
    double intercept = kNaValue, slope = kNaValue;
    LinearTrendFit(DblVector::View(x, n), nullptr, 0.0, intercept, slope);
    return op == Op::Intercept ? intercept : slope;
}

// The trimmed mean of a run; TrimmedMean works on its own sorted copy.
double TrimMeanOf(double* x, int n, double p)
{
    if (n <= 0)
        return kNaValue;
    return TrimmedMean(DblVector::View(x, n), p, nullptr, 0);
}

double StatisticOf(double* x, int n, Op op, double p)
{
    return op == Op::TrimMean ? TrimMeanOf(x, n, p) : TrendOf(x, n, op);
}

// ---- arguments ----

// The object argument, with the shift k of a series written x(k).
struct Operand {
    ObjectRef ref;
    int kind = 0;
    int shift = 0;
};

// The shift of x(k): a whole number, 0 when NA is written; false with
// error 288 for a fraction.
bool ReadShift(ExprNode& element, int& shift)
{
    const double k = element.ArgNumber(1, 0.0, 0);
    if (ErrorCode() != 0)
        return false;
    if (ISNA(k)) {
        shift = 0;
        return true;
    }
    if (k != std::trunc(k) || std::fabs(k) > 1e9) {
        SetErrorText(kErrNotAnInteger, vstring(FormatNumberText(k, "g.12")), vstring());
        return false;
    }
    shift = static_cast<int>(k);
    return true;
}

// The first argument. For the series forms x(k) names series x read k
// observations on; an element of any other object is evaluated as written.
Operand EvaluateOperand(ExprNode& node, bool readsSeries)
{
    Operand x;
    ExprNode* first = node.Child(0);
    if (readsSeries && first && first->code == kNodeElement) {
        x.ref = first->EvalArg(0, 1);
        if (ErrorCode() == 0 && x.ref.target && IsSeriesKind(x.ref.target->TypeCode())) {
            if (!ReadShift(*first, x.shift))
                ReleaseObjectRef(x.ref);
        } else {
            ReleaseObjectRef(x.ref);
            if (ErrorCode() == 0)
                x.ref = node.EvalArg(0, 1);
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

// The percentage of a trimmed mean from the second argument; false with
// error 3101 outside 0 < p < 50.
bool ReadPercentage(ExprNode& node, double& p)
{
    ObjectRef ref = node.EvalArg(1, 1);
    p = ErrorCode() == 0 ? ResultToNumber(ref) : kNaValue;
    ReleaseObjectRef(ref);
    if (ErrorCode() != 0)
        return false;
    if (!(p > 0.0 && p < 50.0)) {
        SetError(kErrTrimPercentage);
        return false;
    }
    return true;
}

// The sample a series is read over: argument `at` as a sample object or a
// specification text when given, else a copy of the page's current sample
// (or the whole page when `wholePage`). Null with the error pending.
std::unique_ptr<sample> SampleFor(ExprNode& node, int at, bool wholePage)
{
    workfile* page = CurrentPage();
    if (node.ChildCount() > at) {
        ObjectRef ref = node.EvalArg(at, 1);
        std::unique_ptr<sample> made;
        if (ErrorCode() == 0) {
            if (auto* named = dynamic_cast<sample*>(ref.target)) {
                made = std::make_unique<sample>(*named);
            } else {
                vstring text(ResultToString(ref));
                text.StripQuotes();
                text.itrim();
                text.uprnq();
                if (ErrorCode() == 0)
                    made = std::make_unique<sample>(page, text.optr());
            }
        }
        ReleaseObjectRef(ref);
        return ErrorCode() == 0 ? std::move(made) : nullptr;
    }
    if (wholePage) {
        auto made = std::make_unique<sample>(page, "@ALL");
        return ErrorCode() == 0 ? std::move(made) : nullptr;
    }
    sample* current = CurrentPageSample();
    if (!current) {
        SetError(kBadArgument);
        return nullptr;
    }
    return std::make_unique<sample>(*current);
}

// ---- the members ----

// The kind error of the object: "<Kind> sent to function which operates on
// a matrix or vector." or "... on a matrix."
void RaiseKindError(int kind, bool vectorToo)
{
    if (vectorToo)
        RaiseTypeError(kOpFunctionArgument, kind, kTypeMatrix, vstring(), vstring("or vector"));
    else
        RaiseTypeError(kOpFunctionArgument, kind, kTypeMatrix, vstring(), vstring());
}

// The running and centring members: a new object of the argument's shape.
ObjectRef SameShape(const Member& member, const Operand& x)
{
    const bool running = member.form == Form::Running;
    // The running members take a matrix or a vector; the others any matrix
    // kind, a symmetric matrix in its full form.
    const bool accepted = running ? (x.kind == kTypeMatrix || IsVectorKind(x.kind)) : IsMatrixKind(x.kind);
    if (!accepted) {
        RaiseKindError(x.kind, !member.byColumn || running);
        return ObjectRef{};
    }
    FullOperand full(*dynamic_cast<BaseMatrix*>(x.ref.target));
    if (!full.get() || ErrorCode() != 0)
        return ObjectRef{};
    const int rows = full->RowCount();
    const int cols = full->ColumnCount();
    const int n = full->GetElementCount();

    // A vector stays a vector: a running result always as a column, a
    // centred copy in its own orientation. @COLDEMEAN and @COLDETREND
    // answer a matrix whatever they are given.
    std::unique_ptr<Matrix> made;
    if (IsVectorKind(x.kind) && !(member.form == Form::Centre && member.byColumn)) {
        const int orientation =
            running || full->IsColumnVector() ? Vector::kColumn : Vector::kRow;
        made = std::make_unique<Vector>(n, orientation, false);
    } else {
        made = std::make_unique<Matrix>(cols, rows, false);
    }
    if (ErrorCode() != 0)
        return ObjectRef{};
    double* out = made->Values();
    std::copy(full->Values(), full->Values() + n, out);

    // A running vector is one run, so the column forms agree with the
    // others there; @COLDEMEAN and @COLDETREND keep to the columns of the
    // shape they were given.
    const bool columns = member.byColumn && !(running && IsVectorKind(x.kind));
    const int runs = columns ? cols : 1;
    const int length = columns ? rows : n;
    for (int j = 0; j < runs; ++j) {
        double* run = out + static_cast<long>(j) * length;
        if (running)
            Accumulate(run, length, member.op);
        else
            Centre(run, length, member.op);
    }
    ObjectRef result;
    SetObjectRef(result, made.release(), 1);
    return result;
}

// @CINTERCEPT, @CTRENDCOEF and @CTRMEAN: a column vector with the
// statistic of each column.
ObjectRef ColumnStatistics(ExprNode& node, const Member& member, const Operand& x)
{
    double p = 0.0;
    if (member.op == Op::TrimMean && !ReadPercentage(node, p))
        return ObjectRef{};
    if (!IsMatrixKind(x.kind)) {
        RaiseKindError(x.kind, false);
        return ObjectRef{};
    }
    FullOperand full(*dynamic_cast<BaseMatrix*>(x.ref.target));
    if (!full.get() || ErrorCode() != 0)
        return ObjectRef{};
    const int rows = full->RowCount();
    const int cols = full->ColumnCount();
    auto made = std::make_unique<Vector>(cols, Vector::kColumn, false);
    if (ErrorCode() != 0)
        return ObjectRef{};
    // The statistics read a copy of each column: the trimmed mean sorts it.
    std::vector<double> column(static_cast<size_t>(std::max(rows, 0)));
    for (int j = 0; j < cols; ++j) {
        const double* source = full->Values() + static_cast<long>(j) * rows;
        std::copy(source, source + rows, column.begin());
        made->Values()[j] = StatisticOf(column.data(), rows, member.op, p);
    }
    ObjectRef result;
    SetObjectRef(result, made.release(), 1);
    return result;
}

// The trend of a series over a sample: the value at observation t + k with
// the position t, for every included t whose shifted observation the
// page's lag test allows.
double SeriesTrend(series& s, int shift, sample& range, Op op)
{
    const int count = range.obsCount;
    DblVector values(count);
    std::vector<int> included;
    const double* data = s.Data();
    const int length = s.ObservationCount();
    for (int t = 0; t < count; ++t) {
        const int at = t + shift;
        values[t] = range.InRange(t, shift) && at >= 0 && at < length ? data[at] : kNaValue;
    }
    for (int t = std::max(range.first, 0); t <= range.last && t < count; ++t)
        if (range.IsIncluded(t))
            included.push_back(t);
    IntVector positions(static_cast<int>(included.size()));
    for (size_t i = 0; i < included.size(); ++i)
        positions[static_cast<int>(i)] = included[i];
    double intercept = kNaValue, slope = kNaValue;
    LinearTrendFit(values, &positions, 0.0, intercept, slope);
    return op == Op::Intercept ? intercept : slope;
}

// @TRMEAN, @INTERCEPT and @TRENDCOEF: one number of a series over a sample
// or of all elements of a matrix.
ObjectRef ScalarStatistic(ExprNode& node, const Member& member, const Operand& x)
{
    const bool trim = member.op == Op::TrimMean;
    double p = 0.0;
    if (trim && !ReadPercentage(node, p))
        return ObjectRef{};
    const int sampleAt = trim ? 2 : 1;
    double value = kNaValue;
    if (IsSeriesKind(x.kind)) {
        auto* s = dynamic_cast<series*>(x.ref.target);
        workfile* page = CurrentPage();
        if (!trim && page && page->IsPanel()) {
            SetErrorText(kErrPanelStructure, vstring("Scalar @slope not appropriate for a"), vstring());
            return ObjectRef{};
        }
        std::unique_ptr<sample> range = SampleFor(node, sampleAt, !trim);
        if (!range)
            return ObjectRef{};
        // The sample walks the current page's observations: a series of a
        // shorter page cannot be read over it.
        if (!s || s->ObservationCount() < range->obsCount) {
            SetError(kBadArgument);
            return ObjectRef{};
        }
        if (trim) {
            std::vector<double> values = SampleValues(s->Data(), x.shift, *range, nullptr);
            value = TrimMeanOf(values.data(), static_cast<int>(values.size()), p);
        } else {
            value = SeriesTrend(*s, x.shift, *range, member.op);
        }
    } else if (IsMatrixKind(x.kind)) {
        if (node.ChildCount() > sampleAt) {
            SetError(kErrTooManyArguments);
            return ObjectRef{};
        }
        FullOperand full(*dynamic_cast<BaseMatrix*>(x.ref.target));
        if (!full.get() || ErrorCode() != 0)
            return ObjectRef{};
        std::vector<double> values(full->Values(), full->Values() + full->GetElementCount());
        value = StatisticOf(values.data(), static_cast<int>(values.size()), member.op, p);
    } else {
        RaiseTypeError(kOpFunctionArgument, x.kind, kTypeMatrix, vstring(), vstring("or series"));
        return ObjectRef{};
    }
    return ErrorCode() == 0 ? ScalarResult(value) : ObjectRef{};
}

} // namespace

ObjectRef EvalCumulativeTrendFamily(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    const Member* member = MemberOf(node.code);
    if (!member) {
        SetError(kErrInvalidNode);
        return ObjectRef{};
    }
    int least = 0, most = 0;
    CountLimits(*member, least, most);
    const int given = node.ChildCount();
    if (given < least) {
        SetError(kErrMoreArguments);
        return ObjectRef{};
    }
    if (given > most) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    Operand x = EvaluateOperand(node, member->form == Form::ScalarStat);
    ObjectRef result;
    if (ErrorCode() == 0) {
        switch (member->form) {
        case Form::Running:
        case Form::Centre:
            result = SameShape(*member, x);
            break;
        case Form::ColumnStat:
            result = ColumnStatistics(node, *member, x);
            break;
        case Form::ScalarStat:
            result = ScalarStatistic(node, *member, x);
            break;
        }
    }
    ReleaseObjectRef(x.ref);
    if (ErrorCode() != 0)
        ReleaseObjectRef(result);
    return result;
}

void InstallCumulativeTrend()
{
    InstallFunctionFamily(FunctionFamily::CumulativeTrend, &EvalCumulativeTrendFamily);
}
