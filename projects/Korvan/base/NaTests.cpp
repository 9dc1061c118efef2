#include "NaTests.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ErrorState.h"
#include "ILagContext.h"
#include "StridedKernels.h"
#include "TempStackAllocator.h"
#include "UiHost.h"
#include "krvcommon.h"

namespace {

bool IsNA(double x) { return ISNA(x) != 0; }
bool IsNaN(double x) { return std::isnan(x); }

// Whether some element at the positions (every one, or the listed ones)
// satisfies the test.
template <class Test>
bool AnyAt(const DblVector& v, const IntVector* list, Test test)
{
    if (!v.HasValues())
        return false;
    if (!list) {
        for (int i = 0; i < v.Length(); ++i)
            if (test(v[i]))
                return true;
        return false;
    }
    if (!list->HasValues())
        return false;
    for (int k = 0; k < list->Length(); ++k) {
        const int p = (*list)[k];
        if (p != kMissingObservation && test(v[p]))
            return true;
    }
    return false;
}

// Calls visit(x) for each (listed) element until it answers false; the
// result is whether every call answered true.
template <class Visit>
bool EveryAt(const DblVector& v, const IntVector* list, Visit visit)
{
    return !AnyAt(v, list, [&](double x) { return !visit(x); });
}

} // namespace

bool AllNA(const DblVector& v) { return EveryAt(v, nullptr, IsNA); }
bool HasNA(const DblVector& v) { return AnyAt(v, nullptr, IsNA); }
bool HasNAAt(const DblVector& v, const IntVector& list) { return AnyAt(v, &list, IsNA); }
bool HasNaN(const DblVector& v) { return AnyAt(v, nullptr, IsNaN); }
bool HasNaNAt(const DblVector& v, const IntVector& list) { return AnyAt(v, &list, IsNaN); }

bool IsMissingAt(const DblVectorL& v, int t)
{
    const int k = v.Offset();
    if (v.Context()) {
        if (!v.Context()->IsValidLag(t, k))
            return true;
    } else {
        const long long source = static_cast<long long>(t) + k;
        if (source < 0 || source >= v.Length())
            return true;
    }
    return !v.HasValues() || IsExactNA(v[t]);
}

bool HasMissingAt(const DblVectorL& v, const IntVector& list)
{
    if (v.Offset() == 0)
        return HasNaNAt(v, list);
    if (!list.HasValues())
        return false;
    for (int k = 0; k < list.Length(); ++k) {
        const int t = list[k];
        if (t != kMissingObservation && IsMissingAt(v, t))
            return true;
    }
    return false;
}

bool HasNA(const DblMatrix& m)
{
    if (!m.HasValues())
        return false;
    for (int j = 0; j < m.Cols(); ++j)
        for (int i = 0; i < m.Rows(); ++i)
            if (IsNA(m(i, j)))
                return true;
    return false;
}

bool HasNA(const PackedSym& s)
{
    if (!s.HasValues())
        return false;
    const double* data = s.Data();
    return std::any_of(data, data + s.Size(), IsNA);
}

bool HasNAAt(const PackedSym& s, const IntVector& list)
{
    if (!s.HasValues() || !list.HasValues())
        return false;
    for (int i = 0; i < list.Length(); ++i) {
        const int column = list[i];
        if (column == kMissingObservation)
            continue;
        for (int j = i; j < list.Length(); ++j)
            if (list[j] != kMissingObservation && IsNA(s(list[j], column)))
                return true;
    }
    return false;
}

bool IsConstant(const DblVector& v, const IntVector* list)
{
    if (!v.HasValues())
        return true;
    bool haveReference = false;
    double reference = 0;
    // Exact equality; a NaN on either side is unordered and ends the test.
    return EveryAt(v, list, [&](double x) {
        if (!haveReference) {
            haveReference = true;
            reference = x;
        }
        return x == reference;
    });
}

bool AnyNegative(const DblVector& v)
{
    return AnyAt(v, nullptr, [](double x) { return x < 0; });
}

bool AllIntegers(const DblVector& v, const IntVector* list, int* tolerant)
{
    if (tolerant)
        *tolerant = 0;
    return EveryAt(v, list, [&](double x) {
        if (tolerant && IsNaN(x))
            return true;
        return std::fabs(x) <= kLargestExactInteger && x == std::floor(x);
    });
}

DblVector ToDblVector(const DblVectorL& view, bool share)
{
    const int k = view.Offset();
    if (k == 0)
        return share ? DblVector(view) : view.Clone();
    DblVector result(view.Length());
    if (!result.HasValues())
        return result;
    for (int i = 0; i < view.Length(); ++i) {
        bool present;
        if (view.Context()) {
            present = view.Context()->IsValidLag(i, k);
        } else {
            const long long source = static_cast<long long>(i) + k;
            present = source >= 0 && source < view.Length();
        }
        result[i] = present && view.HasValues() ? view[i] : dNA;
    }
    return result;
}

double RelDiffNorm(const DblVector& x, const IntVector* xList, const DblVector& y, const IntVector* yList, int type,
                   double floor)
{
    if (type < 0 || type > 2)
        return dNA;
    const int n = xList ? xList->Length() : x.Length();
    if (n <= 0 || !x.HasValues() || !y.HasValues() || (xList && !xList->HasValues()) ||
        (yList && !yList->HasValues()))
        return 0.0;
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        const double xi = x[xList ? (*xList)[i] : i];
        const double yi = y[yList ? (*yList)[i] : i];
        const double d = std::fabs(xi - yi) / std::max({floor, std::fabs(xi), std::fabs(yi)});
        if (type == 0)
            total += d;
        else if (type == 1)
            total += d * d;
        else
            total = std::max(total, d);
    }
    return type == 1 ? std::sqrt(total) : total;
}

namespace {

// Moves `count` whole columns from column `from` to column `to` of m; one
// block move when the columns are stored without gaps.
void MoveColumns(DblMatrix& m, int from, int to, int count)
{
    if (m.Rows() <= 0 || count <= 0)
        return;
    const size_t columnBytes = static_cast<size_t>(m.Rows()) * sizeof(double);
    if (m.LeadingDim() == m.Rows()) {
        std::memmove(m.Column(to), m.Column(from), columnBytes * static_cast<size_t>(count));
        return;
    }
    // Front to back when moving left, back to front when moving right, so
    // no column is overwritten before it has moved.
    if (to < from) {
        for (int j = 0; j < count; ++j)
            std::memmove(m.Column(to + j), m.Column(from + j), columnBytes);
    } else {
        for (int j = count - 1; j >= 0; --j)
            std::memmove(m.Column(to + j), m.Column(from + j), columnBytes);
    }
}

} // namespace

void ShiftColumnsLeft(DblMatrix& m, int first, int count)
{
    if (!m.HasValues() || count <= 0 || first < 0 || static_cast<long long>(first) + count >= m.Cols())
        return;
    MoveColumns(m, first + count, first, m.Cols() - first - count);
}

void ShiftColumnsRight(DblMatrix& m, int last, int count)
{
    if (!m.HasValues() || count <= 0 || last < count || last >= m.Cols())
        return;
    MoveColumns(m, 0, count, last - count + 1);
}

void CopyTo(const DblMatrix& m, double* buffer)
{
    if (!m.HasValues() || !buffer)
        return;
    for (int j = 0; j < m.Cols(); ++j)
        std::copy(m.Column(j), m.Column(j) + m.Rows(), buffer + static_cast<size_t>(j) * m.Rows());
}

bool PumpMessagesFlag()
{
    // The pump answers 0 on threads that may not show errors; the record
    // itself tells whether work must stop.
    PumpMessages();
    return ErrorCode() != 0;
}

void ReleaseKernelScratch() { FreeScratchAllOmpThreads(); }
