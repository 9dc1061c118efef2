#include "ValueTransfer.h"

#include <algorithm>
#include <vector>

#include "ErrorState.h"
#include "GroupTransfer.h"
#include "krvcommon.h"

namespace {

constexpr int kErrContractionDisallowed = 1068;
constexpr int kErrAlphaContraction = 1069;
// Numbers written as texts need room for a full-precision value.
constexpr int kNumberTextWidth = 24;

// The slots of one group in observation order: position j of the group is
// slot order[start + j], or start + j without an order.
class TextGroup {
public:
    TextGroup(int k, const StrnVector& source, const int* order, int start)
        : m_k(k < 0 ? 0 : k), m_source(source), m_order(order), m_start(start)
    {
    }

    int Count() const { return m_k; }
    int Position(int j) const { return m_order ? m_order[m_start + j] : m_start + j; }
    StrnRef Text(int j) const { return m_source.Ref(Position(j)); }

    // The group member with the smallest (or largest) observation number,
    // among the non-empty texts when `skipEmpty`; -1 when none.
    int Extreme(bool largest, bool skipEmpty) const
    {
        int best = -1;
        for (int j = 0; j < m_k; ++j) {
            if (skipEmpty && Text(j).IsEmpty())
                continue;
            if (best < 0 || (largest ? Position(j) > Position(best) : Position(j) < Position(best)))
                best = j;
        }
        return best;
    }

private:
    int m_k;
    const StrnVector& m_source;
    const int* m_order;
    int m_start;
};

// Calls f(text) for each text that takes part under the NA mode: every
// text in mode 0, the non-empty ones otherwise. False when mode 2 meets an
// empty text (the group's result is NA then).
template <class F>
bool ForEachCounted(const TextGroup& g, int naMode, F f)
{
    for (int j = 0; j < g.Count(); ++j) {
        const StrnRef text = g.Text(j);
        if (naMode != 0 && text.IsEmpty()) {
            if (naMode == 2)
                return false;
            continue;
        }
        f(text);
    }
    return true;
}

StrnRef MaxOrMin(const TextGroup& g, bool largest, int naMode)
{
    StrnRef best;
    bool found = false;
    const bool complete = ForEachCounted(g, naMode, [&](const StrnRef& text) {
        const int order = found ? text.Compare(best) : 0;
        if (!found || (largest ? order > 0 : order < 0))
            best = text;
        found = true;
    });
    return complete && found ? best : StrnRef();
}

StrnRef Unique(const TextGroup& g, int naMode)
{
    StrnRef first;
    bool found = false, differ = false;
    const bool complete = ForEachCounted(g, naMode, [&](const StrnRef& text) {
        if (!found)
            first = text;
        else if (!text.Equal(first))
            differ = true;
        found = true;
    });
    return complete && found && !differ ? first : StrnRef();
}

StrnRef NthObservation(const TextGroup& g, bool fromLast, int n)
{
    if (n < 1)
        n = 1;
    if (n > g.Count())
        return StrnRef();
    std::vector<int> positions(static_cast<size_t>(g.Count()));
    for (int j = 0; j < g.Count(); ++j)
        positions[static_cast<size_t>(j)] = j;
    std::sort(positions.begin(), positions.end(), [&g](int a, int b) { return g.Position(a) < g.Position(b); });
    return g.Text(positions[static_cast<size_t>(fromLast ? g.Count() - n : n - 1)]);
}

// A group of at most one text gives that text; more raise `error`.
StrnRef SingleText(const TextGroup& g, int error)
{
    if (g.Count() == 1)
        return g.Text(0);
    if (g.Count() > 1)
        SetError(error);
    return StrnRef();
}

void ClearIfShortMap(DblVector& dest, const TransferMapping& m)
{
    if ((m.flags & kTransferClearFirst) && m.destMap && m.destMapLength < dest.Length())
        for (int i = 0; i < dest.Length(); ++i)
            dest[i] = dNA;
}

void ClearIfShortMap(StrnVector& dest, const TransferMapping& m)
{
    if ((m.flags & kTransferClearFirst) && m.destMap && m.destMapLength < dest.Count())
        dest.ClearAll();
}

// Runs the numeric walk over contiguous copies of strided vectors.
int WalkNumeric(DblVector& dest, const DblVector& source, const TransferMapping& m, const AggregationSpec& spec,
                bool fromTexts)
{
    const int expansion = ResolveExpansion(m.expansion);
    std::vector<double> sourceCopy;
    const double* values = source.Data();
    if (source.Stride() != 1) {
        sourceCopy.resize(static_cast<size_t>(source.Length()));
        for (int i = 0; i < source.Length(); ++i)
            sourceCopy[static_cast<size_t>(i)] = source[i];
        values = sourceCopy.data();
    }
    if (dest.Stride() == 1)
        return TransferGroupsNumeric(dest.Data(), dest.Length(), values, source.Length(), m, spec, expansion,
                                     fromTexts);
    std::vector<double> destCopy(static_cast<size_t>(dest.Length()));
    for (int i = 0; i < dest.Length(); ++i)
        destCopy[static_cast<size_t>(i)] = dest[i];
    const int append =
        TransferGroupsNumeric(destCopy.data(), dest.Length(), values, source.Length(), m, spec, expansion, fromTexts);
    for (int i = 0; i < dest.Length(); ++i)
        dest[i] = destCopy[static_cast<size_t>(i)];
    return append;
}

// Changes the slot width; a failure is cleared (leaving any error that was
// pending before) and reported as false.
bool SetWidth(StrnVector& dest, int width)
{
    ErrorSnapshot pending;
    pending.Capture();
    const bool done = dest.Reshape(dest.Count(), width);
    if (!done)
        ClearError();
    pending.Restore();
    return done;
}

// After a widening for the transfer: back to the longest text when the
// added room went unused.
void NarrowToTexts(StrnVector& dest, int raisedWidth)
{
    const int longest = dest.MaxLength(nullptr);
    if (longest < raisedWidth)
        SetWidth(dest, std::max(1, longest));
}

} // namespace

const AggregationSpec& ResolveNumericContraction(const AggregationSpec& spec)
{
    static const AggregationSpec mean{kStatMean, 1, dNA, 0, 0};
    return spec.code == kStatDefault ? mean : spec;
}

const AggregationSpec& ResolveAlphaContraction(const AggregationSpec& spec, bool alpha)
{
    static const AggregationSpec unique{kStatUnique, 1, dNA, 0, 0};
    if (spec.code == kStatDefault)
        return unique;
    if (!alpha)
        return spec;
    switch (spec.code) {
    case kStatMax:
    case kStatMin:
    case kStatFirst:
    case kStatLast:
    case kStatUnique:
    case kStatNotAllowed:
    case kStatNthFirst:
    case kStatNthLast:
        return spec;
    default:
        return unique;
    }
}

int ResolveExpansion(int method) { return method == 0 ? 4 : method; }

StrnRef AlphaGroupStatistic(int k, const StrnVector& source, const int* order, const AggregationSpec& spec, int start,
                            bool hadMissing)
{
    const TextGroup g(k, source, order, start);
    if (spec.naMode == 2 && hadMissing)
        return StrnRef();
    switch (spec.code) {
    case kStatMax:
    case kStatMin:
        return MaxOrMin(g, spec.code == kStatMax, spec.naMode);
    case kStatFirst:
    case kStatLast: {
        const bool skipEmpty = spec.naMode != 0 && spec.naMode != 2;
        const int j = g.Extreme(spec.code == kStatLast, skipEmpty);
        return j >= 0 ? g.Text(j) : StrnRef();
    }
    case kStatUnique:
        return Unique(g, spec.naMode);
    case kStatNotAllowed:
        return SingleText(g, kErrContractionDisallowed);
    case kStatNthFirst:
    case kStatNthLast:
        return NthObservation(g, spec.code == kStatNthLast, spec.n);
    default:
        return SingleText(g, kErrAlphaContraction);
    }
}

int ListMergeRows(int* out, const int* rows, int rowCount, const unsigned char* runEnds, int r, int planLength,
                  const unsigned char* plan, int flags)
{
    const unsigned excluded = (flags & 0x100) ? 1u : 3u;
    int written = 0;
    int p = 0;
    for (int i = 0; i < planLength; ++i) {
        const unsigned kind = plan[i] & 3u;
        if (kind == 1 || kind == 3) {
            while (p < rowCount) {
                out[written++] = rows ? rows[p] : p;
                const bool last = !runEnds || runEnds[p];
                ++p;
                if (last)
                    break;
            }
        } else if (kind == 2 && ((plan[i] >> 6) & excluded) == 0 && r >= 0) {
            out[written++] = r++;
        }
    }
    return written;
}

int TransferToNumeric(DblVector& dest, const DblVector& source, const TransferMapping& mapping)
{
    ClearIfShortMap(dest, mapping);
    return WalkNumeric(dest, source, mapping, ResolveNumericContraction(mapping.contraction), false);
}

int TransferToAlpha(StrnVector& dest, const StrnVector& source, const TransferMapping& mapping)
{
    ClearIfShortMap(dest, mapping);
    return TransferGroupsAlpha(dest, source, mapping, ResolveAlphaContraction(mapping.contraction, true),
                               ResolveExpansion(mapping.expansion), false);
}

int TransferNumericToAlpha(StrnVector& dest, const DblVector& source, const NumericToAlphaSeriesConverter& converter,
                           const TransferMapping& mapping)
{
    ClearIfShortMap(dest, mapping);
    // Every source value as the text the destination would hold.
    StrnVector texts(source.Length(), std::max(1, dest.Width()));
    if (ErrorCode())
        return mapping.appendPosition;
    for (int i = 0; i < source.Length(); ++i)
        converter.Convert(texts, i, source, i);
    return TransferGroupsAlpha(dest, texts, mapping, ResolveAlphaContraction(mapping.contraction, true),
                               ResolveExpansion(mapping.expansion), true);
}

int TransferAlphaToNumeric(DblVector& dest, const StrnVector& source, const AlphaToNumericSeriesConverter& converter,
                           const TransferMapping& mapping)
{
    ClearIfShortMap(dest, mapping);
    DblVector numbers(source.Count());
    if (ErrorCode())
        return mapping.appendPosition;
    for (int i = 0; i < source.Count(); ++i)
        converter.Convert(numbers, i, source, i);
    return WalkNumeric(dest, numbers, mapping, ResolveNumericContraction(mapping.contraction), true);
}

int TransferSeriesValues(TransferSide& dest, const TransferSide& source, const TransferMapping& mapping,
                         const DateParseOptions* dateOptions)
{
    if (ErrorCode() || (!dest.numeric == !dest.alpha) || (!source.numeric == !source.alpha))
        return mapping.appendPosition;
    if (dest.numeric && source.numeric)
        return TransferToNumeric(*dest.numeric, *source.numeric, mapping);
    if (dest.numeric) {
        const AlphaToNumericSeriesConverter converter(dest.display, dest.valueMap,
                                                      dateOptions ? *dateOptions : DateParseOptions());
        return TransferAlphaToNumeric(*dest.numeric, *source.alpha, converter, mapping);
    }
    StrnVector& texts = *dest.alpha;
    const int needed = source.numeric ? kNumberTextWidth : source.alpha->Width();
    const bool raised = texts.Width() < needed && SetWidth(texts, needed);
    int append;
    if (source.numeric) {
        const NumericToAlphaSeriesConverter converter(source.display, source.valueMap);
        append = TransferNumericToAlpha(texts, *source.numeric, converter, mapping);
    } else {
        append = TransferToAlpha(texts, *source.alpha, mapping);
    }
    if (raised)
        NarrowToTexts(texts, needed);
    return append;
}
