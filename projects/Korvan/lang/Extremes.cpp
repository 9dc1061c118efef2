// @MAXES, @MINS and @UNIQUEVALS of expression trees: argument counts, the
// kinds accepted, the values read, and the vector made.
#include "Extremes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "IntVector.h"
#include "CurrentWorkfile.h"
#include "MatrixAssignment.h"
#include "MatrixObject.h"
#include "ObjectTypes.h"
#include "Sample.h"
#include "Series.h"
#include "SortDoublesNALast.h"
#include "StringObject.h"
#include "TypeErrors.h"
#include "Vector.h"
#include "Workfile.h"
#include "vstring.h"

namespace {

enum Code : int {
    kMaxes = 1596,
    kMins = 1601,
    kMinDif = 1772,
    kUniqueVals = 1773,
};

constexpr int kErrIndexRange = 33;       // "Invalid (or out of range) coefficient or matrix index"
constexpr int kErrNamePattern = 1099;    // "is not a valid name pattern"
constexpr int kErrArgumentCount = 2111;  // "Incorrect number of arguments"
constexpr int kErrBadThreshold = 2144;   // "Bad threshold parameter"

// The kind error of a function that reads a series: the message ends with
// the word series.
void RaiseSeriesKindError(object& x, bool withName)
{
    RaiseTypeError(kOpFunctionArgument, x.TypeCode(), kTypeSeries, withName ? x.NameString() : vstring(),
                   vstring());
}

// A new column vector holding the values; null with the error pending.
ObjectRef VectorOf(const std::vector<double>& values)
{
    auto out = std::make_unique<Vector>(static_cast<int>(values.size()), Vector::kColumn, true);
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (!values.empty())
        std::copy(values.begin(), values.end(), out->Values());
    out->Touch();
    ObjectRef result;
    SetObjectRef(result, out.release(), 1);
    return result;
}

ObjectRef Extremes(ExprNode& node)
{
    if (node.ChildCount() > 2) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    ObjectRef x = node.EvalArg(0, 1);
    if (ErrorCode() == 0 && !x.target)
        SetError(kErrEvalInternal);
    const double count = node.ArgNumber(1, 0.0, 1);
    ObjectRef result;
    if (ErrorCode() == 0) {
        const int kind = x.target->TypeCode();
        auto* m = (kind == kTypeSeries || (kind >= kTypeSym && kind <= kTypeVector))
                      ? dynamic_cast<BaseMatrix*>(x.target)
                      : nullptr;
        if (!m) {
            RaiseSeriesKindError(*x.target, true);
        } else {
            const int total = m->GetElementCount();
            const double n = std::floor(count);
            // A negative or NA count asks for no defined set of values.
            if (ISNA(n) || n < 0 || n >= total) {
                SetError(kErrIndexRange);
            } else {
                const double* from = m->Values();
                std::vector<double> values(from, from + total);
                const bool largest = node.code == kMaxes;
                SortDoublesNALast(values.data(), total, largest);
                values.resize(static_cast<size_t>(n));
                result = VectorOf(values);
            }
        }
    }
    ReleaseObjectRef(x);
    return result;
}

// The bits that decide equality of two values: every NaN is one value, -0
// is +0, each infinity only itself.
uint64_t EqualityKey(double v)
{
    if (std::isnan(v))
        return 0x7FF8000000000000ULL;
    if (v == 0.0)
        v = 0.0;
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

std::vector<double> DistinctInOrder(const double* values, const IntVector* positions, int n)
{
    std::vector<double> out;
    std::unordered_set<uint64_t> seen;
    seen.reserve(static_cast<size_t>(std::min(n, 65536)));
    for (int i = 0; i < n; ++i) {
        const double v = values[positions ? (*positions)[i] : i];
        if (seen.insert(EqualityKey(v)).second)
            out.push_back(v);
    }
    return out;
}

ObjectRef UniqueValues(ExprNode& node)
{
    if (node.ChildCount() > 1) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    ObjectRef x = node.EvalArg(0, 1);
    if (ErrorCode() == 0 && !x.target)
        SetError(kErrEvalInternal);
    ObjectRef result;
    if (ErrorCode() == 0) {
        const int kind = x.target->TypeCode();
        if (kind == kTypeMatrix || kind == kTypeVector) {
            auto* m = dynamic_cast<BaseMatrix*>(x.target);
            if (m)
                result = VectorOf(DistinctInOrder(m->Values(), nullptr, m->GetElementCount()));
            else
                SetError(kErrEvalInternal);
        } else if (auto* s = kind == kTypeSeries ? dynamic_cast<series*>(x.target) : nullptr) {
            sample* current = CurrentPageSample();
            std::shared_ptr<IntVector> obs = current ? current->ObsIndex() : nullptr;
            if (!obs) {
                SetError(kErrEvalInternal);
            } else {
                // Observations of the sample beyond a shorter series of
                // another page are not read.
                IntVector inside(obs->Length());
                int n = 0;
                for (int i = 0; i < obs->Length(); ++i) {
                    if ((*obs)[i] >= 0 && (*obs)[i] < s->ObservationCount())
                        inside[n++] = (*obs)[i];
                }
                result = VectorOf(DistinctInOrder(s->Data(), &inside, n));
            }
        } else {
            RaiseSeriesKindError(*x.target, false);
        }
    }
    ReleaseObjectRef(x);
    return result;
}

// The series the pattern names for the word ("*" replaced by the word);
// null with error 6 pending when the page has none.
series* PatternSeries(workfile& page, const vstring& pattern, const vstring& word)
{
    vstring name(pattern);
    name.replace(vstring("*"), word);
    return dynamic_cast<series*>(page.FindObject(name.optr(), kTypeSeries, true));
}

// Whether the pair differs somewhere in the observations by at least the
// threshold, in percent of b; an observation with one value NA (or b zero)
// counts as a difference, one with both NA is skipped.
bool PairDiffers(const series& a, const series& b, const IntVector& obs, double threshold)
{
    for (int i = 0; i < obs.Length(); ++i) {
        const int t = obs[i];
        const double x = t >= 0 && t < a.ObservationCount() ? a.Data()[t] : kNaValue;
        const double y = t >= 0 && t < b.ObservationCount() ? b.Data()[t] : kNaValue;
        if (ISNA(x) && ISNA(y))
            continue;
        const double d = (x / y - 1.0) * 100.0;
        if (ISNA(d) || std::fabs(d) >= threshold)
            return true;
    }
    return false;
}

ObjectRef MinDif(ExprNode& node)
{
    if (node.ChildCount() != 4) {
        SetError(kErrArgumentCount);
        return ObjectRef{};
    }
    vstring words(node.ArgString(0, 1));
    vstring first(node.ArgString(1, 1));
    vstring second(node.ArgString(2, 1));
    const double threshold = node.ArgNumber(3, kNaValue, 1);
    if (ErrorCode() != 0)
        return ObjectRef{};
    words.upr();
    first.upr();
    second.upr();
    workfile* page = CurrentPage();
    if (RequireCurrentPage(true, false) != 0 || !page)
        return ObjectRef{new vstring_krv(""), 1};
    for (const vstring* pattern : {&first, &second}) {
        if (pattern->instr('*') == 0) {
            SetErrorText(kErrNamePattern, *pattern, vstring());
            return ObjectRef{};
        }
    }
    if (ISNA(threshold) || threshold < 0) {
        SetError(kErrBadThreshold);
        return ObjectRef{};
    }
    sample* current = CurrentPageSample();
    std::shared_ptr<IntVector> obs = current ? current->ObsIndex() : nullptr;
    if (!obs) {
        SetError(kErrEvalInternal);
        return ObjectRef{};
    }
    // Every pair is found before any is compared, so that a missing series
    // fails the function whatever the data.
    const int count = words.WCount();
    std::vector<std::pair<series*, series*>> pairs;
    for (int w = 1; w <= count; ++w) {
        const vstring word(words.Word(w));
        series* a = PatternSeries(*page, first, word);
        series* b = a ? PatternSeries(*page, second, word) : nullptr;
        if (!a || !b) {
            if (ErrorCode() == 0)
                SetError(kErrEvalInternal);
            return ObjectRef{};
        }
        pairs.emplace_back(a, b);
    }
    vstring taken;
    for (int w = 1; w <= count; ++w) {
        if (PairDiffers(*pairs[w - 1].first, *pairs[w - 1].second, *obs, threshold)) {
            if (!taken.IsEmpty())
                taken.cat(' ');
            taken.cat(words.Word(w));
        }
    }
    return ObjectRef{new vstring_krv(taken.optr()), 1};
}

} // namespace

ObjectRef EvalExtremesFamily(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    switch (node.code) {
    case kMaxes:
    case kMins:
        return Extremes(node);
    case kUniqueVals:
        return UniqueValues(node);
    case kMinDif:
        return MinDif(node);
    default:
        SetError(kErrInvalidNode);
        return ObjectRef{};
    }
}

void InstallExtremes()
{
    InstallFunctionFamily(FunctionFamily::Extremes, &EvalExtremesFamily);
}
