// The word-list functions over objects: argument reading, the distinct
// value combinations of @WEXPAND and the word search of @WFIND.
#include "WordListObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "MatrixAssignment.h"
#include "ObjectTypes.h"
#include "Sample.h"
#include "Series.h"
#include "SpecialFunctionCall.h"
#include "StringObject.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

constexpr int kCodeWSplit = 1755;
constexpr int kCodeWJoin = 1756;
constexpr int kCodeWExpand = 1757;
constexpr int kCodeWFind = 1760;
constexpr int kCodeWFindNC = 1761;

constexpr int kErrNotAnIndex = 132;        // "is not a valid index for"
constexpr int kErrNonInteger = 1065;       // "Attempt to @EXPAND a series with non-integer values"
constexpr int kErrTooManySeries = 1070;    // "Too many index series"
constexpr int kErrWExpandArguments = 2114; // "Illegal argument list for @WEXPAND. ..."

// More index series than this make too many combinations to list.
constexpr int kMaxExpandSeries = 20;

ObjectRef Unavailable(const char* name)
{
    vstring text(name);
    text += " is not available in this build";
    SetErrorText(kErrTextOnly, text, vstring());
    return ObjectRef{};
}

// ---- @WFIND, @WFINDNC ----

ObjectRef EvalWFind(ExprNode& node)
{
    const int count = node.ChildCount();
    if (count == 0) {
        SetError(kErrMoreArguments);
        return ObjectRef{};
    }
    if (count >= 3) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    vstring list(node.ArgString(0, 1));
    vstring word(node.ArgString(1, 1));
    if (ErrorCode() != 0)
        return ObjectRef{};
    return ScalarResult(list.WFind(word, node.code == kCodeWFindNC ? 1 : 0, nullptr));
}

// ---- @WEXPAND ----

bool IsSeriesLike(int kind) { return kind == kTypeSeries || kind == kTypeLink; }

bool IsSampleLike(const object& target)
{
    const int kind = target.TypeCode();
    return kind == kTypeSample || kind == kTypeStringObject || kind == kTypeStringObj;
}

// The sample of a trailing sample argument, or a copy of the page's
// current sample; null with the error pending.
std::unique_ptr<sample> ExpandSample(workfile* page, const ObjectRef& sampleArgument)
{
    if (sampleArgument.target) {
        if (auto* named = dynamic_cast<sample*>(sampleArgument.target))
            return std::make_unique<sample>(page, named->SpecText(1).optr());
        vstring text(ResultToString(sampleArgument));
        text.StripQuotes();
        text.itrim();
        text.uprnq();
        auto made = std::make_unique<sample>(page, text.optr());
        return ErrorCode() == 0 ? std::move(made) : nullptr;
    }
    sample* current = CurrentPageSample();
    if (!current) {
        SetError(specialfn::kBadArgument);
        return nullptr;
    }
    return std::make_unique<sample>(*current);
}

void RaiseArgumentList()
{
    if (ErrorCode() == kErrNotAnIndex)
        ClearError();
    if (ErrorCode() == 0)
        SetError(kErrWExpandArguments);
}

// NA sorts after every number.
bool ValueBefore(double a, double b)
{
    if (ISNA(a))
        return false;
    if (ISNA(b))
        return true;
    return a < b;
}

bool SameValue(double a, double b) { return (ISNA(a) && ISNA(b)) || (!ISNA(a) && !ISNA(b) && a == b); }

using Combination = std::vector<double>;

bool CombinationBefore(const Combination& a, const Combination& b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        if (ValueBefore(a[i], b[i]))
            return true;
        if (ValueBefore(b[i], a[i]))
            return false;
    }
    return false;
}

bool SameCombination(const Combination& a, const Combination& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameValue(a[i], b[i]))
            return false;
    return true;
}

// The distinct combinations of the members' values over the sample's
// observations, sorted; empty with the error pending.
std::vector<Combination> DistinctCombinations(const std::vector<series*>& members, const sample& s)
{
    std::vector<Combination> found;
    for (series* x : members) {
        if (x->ObservationCount() < s.obsCount) {
            SetError(specialfn::kBadArgument);
            return found;
        }
    }
    const int last = std::min(s.last, s.obsCount - 1);
    for (int t = std::max(s.first, 0); t <= last; ++t) {
        if (!s.IsIncluded(t))
            continue;
        Combination row;
        for (series* x : members) {
            const double v = x->Data()[t];
            if (!ISNA(v) && v != std::trunc(v)) {
                SetError(kErrNonInteger);
                return {};
            }
            row.push_back(v);
        }
        found.push_back(std::move(row));
    }
    std::stable_sort(found.begin(), found.end(), CombinationBefore);
    found.erase(std::unique(found.begin(), found.end(), SameCombination), found.end());
    return found;
}

vstring ValueText(double v)
{
    if (ISNA(v))
        return vstring("NA");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
    return vstring(buffer);
}

vstring CombinationWords(const std::vector<series*>& members, const std::vector<Combination>& combinations)
{
    vstring text;
    for (const Combination& row : combinations) {
        vstring word;
        for (size_t i = 0; i < members.size(); ++i) {
            if (i > 0)
                word += " AND ";
            word += members[i]->NameString();
            word += "=";
            word += ValueText(row[i]);
        }
        word.AddQuotesIfNecessary(false);
        if (!text.IsEmpty())
            text += " ";
        text += word;
    }
    return text;
}

ObjectRef EvalWExpand(ExprNode& node)
{
    if (RequireCurrentPage(true, true) != 0)
        return ObjectRef{};
    workfile* page = CurrentPage();
    std::vector<series*> members;
    members.reserve(30);
    // Arguments evaluated to an object are kept until the words are
    // written: a series that an expression made is owned here.
    std::vector<ObjectRef> held;
    ObjectRef sampleArgument;
    const int count = node.ChildCount();
    for (int i = 0; i < count && ErrorCode() == 0; ++i) {
        ObjectRef arg = node.EvalArg(i, 1);
        if (ErrorCode() != 0 || !arg.target) {
            ReleaseObjectRef(arg);
            RaiseArgumentList();
            break;
        }
        held.push_back(arg);
        if (IsSeriesLike(arg.target->TypeCode())) {
            if (auto* x = dynamic_cast<series*>(arg.target)) {
                members.push_back(x);
                continue;
            }
        }
        if (i == count - 1 && i > 0 && IsSampleLike(*arg.target)) {
            sampleArgument = arg;
            continue;
        }
        RaiseArgumentList();
    }
    if (ErrorCode() == 0 && members.empty())
        RaiseArgumentList();
    if (ErrorCode() == 0 && static_cast<int>(members.size()) > kMaxExpandSeries)
        SetErrorText(kErrTooManySeries, vstring(), vstring("in @WEXPAND"));
    vstring words;
    if (ErrorCode() == 0) {
        std::unique_ptr<sample> range = ExpandSample(page, sampleArgument);
        if (range) {
            const std::vector<Combination> combinations = DistinctCombinations(members, *range);
            if (ErrorCode() == 0)
                words = CombinationWords(members, combinations);
        }
    }
    for (ObjectRef& ref : held)
        ReleaseObjectRef(ref);
    if (ErrorCode() != 0)
        return ObjectRef{};
    return ObjectRef{new vstring_krv(words.optr()), 1};
}

} // namespace

ObjectRef EvalWordListObjectsFamily(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    switch (node.code) {
    case kCodeWFind:
    case kCodeWFindNC:
        return EvalWFind(node);
    case kCodeWExpand:
        return EvalWExpand(node);
    case kCodeWSplit:
        return Unavailable("@WSPLIT");
    case kCodeWJoin:
        return Unavailable("@WJOIN");
    default:
        SetError(kErrEvalInternal);
        return ObjectRef{};
    }
}

void InstallWordListObjects()
{
    InstallFunctionFamily(FunctionFamily::WordListObjects, &EvalWordListObjectsFamily);
}
