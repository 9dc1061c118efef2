// Combining samples (intersection, union, comparison), counting them,
// cutting them to one continuous run, random subsamples, widening and
// shrinking by counts, and the sample lines of estimation output.
#include <algorithm>
#include <cstring>
#include <string>

#include "ErrorState.h"
#include "PageStructure.h"
#include "RandomGenerators.h"
#include "Sample.h"
#include "ThreadState.h"
#include "UiHost.h"
#include "krvcommon.h"

namespace {

constexpr const char* kContinuityMessage = "Procedure requires continuous Sample - Adjusting";

} // namespace

// ---- combining and counting ----

void sample::IntersectMasks(const std::vector<const sample*>& samples)
{
    if (ErrorCode() != 0 || !Mask())
        return;
    unsigned char* mask = Mask();
    std::memset(mask, 1, static_cast<size_t>(obsCount));
    first = 0;
    last = obsCount - 1;
    for (const sample* other : samples) {
        if (!other)
            continue;
        for (int i = 0; i < obsCount; ++i)
            if (!other->IsIncluded(i))
                mask[i] = 0;
    }
    ResetCache(1, 1);
}

void sample::UnionMasks(const std::vector<const sample*>& samples)
{
    if (ErrorCode() != 0 || !Mask())
        return;
    unsigned char* mask = Mask();
    std::memset(mask, 0, static_cast<size_t>(obsCount));
    for (const sample* other : samples) {
        if (!other)
            continue;
        for (int i = 0; i < obsCount; ++i)
            if (other->IsIncluded(i))
                mask[i] = 1;
    }
    ResetCache(1, 1);
}

int sample::SameAs(const sample& other) const
{
    if (freq != other.freq || obsCount != other.obsCount)
        return 0;
    DateTimeVal mine, theirs;
    DateOfObs(mine, 0);
    other.DateOfObs(theirs, 0);
    if (!(mine == theirs))
        return 0;
    const int from = std::max(std::min(first, other.first), 0);
    const int to = std::min(std::max(last, other.last), obsCount - 1);
    for (int i = from; i <= to; ++i)
        if (IsIncluded(i) != other.IsIncluded(i))
            return 0;
    return 1;
}

int sample::LongestRun() const
{
    if (gaps == 0)
        return included;
    int longest = 0, run = 0;
    const int to = std::min(last, obsCount - 1);
    for (int i = std::max(first, 0); i <= to; ++i) {
        run = Mask()[i] ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

int sample::LargestSectionCount() const
{
    const int sections = CrossSectionTotal();
    if (sections <= 1)
        return included;
    int largest = 0;
    for (int k = 0; k < sections; ++k) {
        int lo = 0, hi = -1;
        CrossSectionBounds(k, lo, hi);
        int count = 0;
        for (int i = lo; i <= hi; ++i)
            count += Mask()[i] ? 1 : 0;
        largest = std::max(largest, count);
    }
    return largest;
}

void sample::CrossSectionPart(sample& target, int index) const
{
    target.SetEmptyAt(0, 0);
    int lo = 0, hi = -1;
    if (index >= 0 && CrossSectionBounds(index, lo, hi) && target.obsCount == obsCount) {
        for (int i = lo; i <= hi; ++i)
            target.Mask()[i] = Mask()[i];
        target.first = lo;
        target.last = hi;
    }
    target.ResetCache(1, 1);
    target.Touch();
}

void sample::RandomSubsample(int byCount, double x)
{
    if (ISNA(x) || !(x > 0)) {
        SetEmptyAt(0, 0);
        ResetCache(1, 1);
        SetError(kErrBadSubsample);
        return;
    }
    if ((byCount && x >= included) || (!byCount && x >= 1))
        return;
    unsigned char* mask = Mask();
    RndGen& generator = CurrentRndGen();
    int remaining = included;
    const int to = std::min(last, obsCount - 1);
    for (int i = std::max(first, 0); i <= to; ++i) {
        if (!mask[i])
            continue;
        if (byCount && x < 1) {
            mask[i] = 0;
            continue;
        }
        const double u = generator.Uniform();
        if (!byCount) {
            if (x < u)
                mask[i] = 0;
        } else if (u > x / remaining) {
            mask[i] = 0;
        } else {
            x -= 1;
        }
        --remaining;
    }
    ResetCache(1, 1);
}

// ---- widening and shrinking ----

void sample::WidenBy(int before, int after)
{
    specCache.reset();
    const int most = std::max(obsCount - 1, 0);
    before = std::clamp(before, 0, most);
    after = std::clamp(after, 0, most);
    if (before + after > obsCount) {
        SetEmptyAt(0, 0);
        return;
    }
    unsigned char* mask = Mask();
    int lowest = 0, highest = -1;
    if (IncludedBounds(0, obsCount - 1, lowest, highest)) {
        for (int i = std::max(lowest - before, 0); i < lowest; ++i)
            mask[i] = 1;
        for (int i = highest + 1; i <= std::min(highest + after, obsCount - 1); ++i)
            mask[i] = 1;
    }
    ResetCache(1, 1);
    Touch();
}

void sample::DropCounts(int before, int after)
{
    before = std::max(before, 0);
    after = std::max(after, 0);
    unsigned char* mask = Mask();
    const int from = std::max(first, 0);
    const int to = std::min(last, obsCount - 1);
    for (int i = from; i <= to && before > 0; ++i)
        if (mask[i]) {
            mask[i] = 0;
            --before;
        }
    for (int i = to; i >= from && after > 0; --i)
        if (mask[i]) {
            mask[i] = 0;
            --after;
        }
    ResetCache(1, 1);
    Touch();
}

void sample::KeepRanks(int from, int to)
{
    if (from == first && to == last)
        return;
    specCache.reset();
    if (!ClampOrEmpty(from, to))
        return;
    unsigned char* mask = Mask();
    int rank = 0;
    for (int i = 0; i < obsCount; ++i) {
        if (!mask[i])
            continue;
        if (rank < from || rank >= to)
            mask[i] = 0;
        ++rank;
    }
    ResetCache(1, 1);
    Touch();
}

void sample::RestrictToRange(int from, int to)
{
    if (from == first && to == last)
        return;
    specCache.reset();
    if (!ClampOrEmpty(from, to))
        return;
    first = from;
    last = to;
    unsigned char* mask = Mask();
    for (int i = 0; i < obsCount; ++i)
        if (i < from || i > to)
            mask[i] = 0;
    ResetCache(1, 1);
    Touch();
}

// ---- continuity ----

int sample::MakeContinuous(int message)
{
    if (ErrorCode() != 0)
        return 0;
    int cut = 0;
    if (gaps != 0) {
        if (message && CurrentThreadState().mayShowErrors)
            if (UiHost* host = CurrentUiHost())
                host->SetStatusText(kContinuityMessage);
        unsigned char* mask = Mask();
        const int sections = IsPanelPage() ? CrossSectionTotal() : 1;
        for (int k = 0; k < sections; ++k) {
            int lo = 0, hi = obsCount - 1;
            if (sections > 1)
                CrossSectionBounds(k, lo, hi);
            else
                hi = std::min(last, obsCount - 1);
            int end = hi;
            while (end >= lo && !mask[end])
                --end;
            int start = end;
            while (start > lo && mask[start - 1])
                --start;
            for (int i = lo; i < start; ++i)
                mask[i] = 0;
        }
        ResetCache(1, 1);
        cut = 1;
    }
    Describe(nullptr, 0);
    return cut;
}

// ---- the sample lines of estimation output ----

int sample::Describe(vstring* out, int cases)
{
    if (ErrorCode() != 0)
        return 0;
    spec = vstring(SpecText(1));
    int adjusted = 0;
    vstring datePart, condition;
    SplitSpecCondition(spec, datePart, condition);
    if (condition.IsEmpty() && (!IsPanelPage() || IsDateSeriesPage())) {
        vstring rewritten;
        const bool done = IsPanelPage() ? DescribePanelPairs(datePart, rewritten, adjusted)
                                        : DescribePairs(datePart, rewritten, adjusted);
        if (ErrorCode() != 0 || !done) {
            ClearError();
            adjusted = 0;
        } else {
            spec = rewritten;
            specCache = std::make_unique<vstring>(rewritten);
        }
    }
    if (out) {
        vstring line("Sample");
        if (adjusted)
            line += " (adjusted)";
        line += ": ";
        line += spec;
        out[0] = line;
        vstring counts(cases ? "Included cases: " : "Included observations: ");
        counts += std::to_string(included).c_str();
        if (adjusted)
            counts += " after adjustments";
        out[1] = counts;
    }
    return adjusted;
}

bool sample::DescribePairs(const vstring& dates, vstring& rewritten, int& adjusted)
{
    command reader(dates);
    const unsigned char* mask = Mask();
    SampleDate start, end;
    while (ReadDatePair(reader, false, start, end)) {
        bool outside = false;
        int s = DateToObs(start.date, start.offset, false, -1, outside);
        int e = DateToObs(end.date, end.offset, true, -1, outside);
        if (ErrorCode() != 0)
            return false;
        s = std::max(s, 0);
        e = std::min(e, obsCount - 1);
        int from = s;
        while (from <= e && !mask[from])
            ++from;
        int to = e;
        while (to >= from && !mask[to])
            --to;
        if (from != s || to != e)
            adjusted = 1;
        if (from > to)
            continue;
        if (!rewritten.IsEmpty())
            rewritten += "  ";
        rewritten += ObsDateText(from);
        rewritten += " ";
        rewritten += ObsDateText(to);
    }
    return ErrorCode() == 0;
}

bool sample::DescribePanelPairs(const vstring& dates, vstring& rewritten, int& adjusted)
{
    command reader(dates);
    const unsigned char* mask = Mask();
    const int sections = CrossSectionTotal();
    SampleDate start, end;
    while (ReadDatePair(reader, true, start, end)) {
        // An offset makes the pair's dates differ by cross-section: the
        // text is left as it is.
        if (start.hadOffset || end.hadOffset)
            return false;
        bool any = false;
        DateTimeVal earliest, latest;
        for (int k = 0; k < sections; ++k) {
            int lo = 0, hi = -1;
            CrossSectionBounds(k, lo, hi);
            bool outside = false;
            int s = DateToObs(start.date, 0, false, k, outside);
            int e = DateToObs(end.date, 0, true, k, outside);
            if (ErrorCode() != 0)
                return false;
            s = std::max(s, lo);
            e = std::min(e, hi);
            while (s <= e && !mask[s])
                ++s;
            while (e >= s && !mask[e])
                --e;
            if (s > e)
                continue;
            DateTimeVal from, to;
            DateOfObs(from, s, false);
            DateOfObs(to, e, false);
            if (!any || DateOrder(from) < DateOrder(earliest))
                earliest = from;
            if (!any || DateOrder(to) > DateOrder(latest))
                latest = to;
            any = true;
        }
        if (!any)
            continue;
        SampleDate low{earliest, 0, vstring(), false};
        SampleDate high{latest, 0, vstring(), false};
        const vstring lowText(DateText(low, false));
        const vstring highText(DateText(high, true));
        if (lowText != vstring(DateText(start, false)) || highText != vstring(DateText(end, true)))
            adjusted = 1;
        if (!rewritten.IsEmpty())
            rewritten += "  ";
        rewritten += lowText;
        rewritten += " ";
        rewritten += highText;
    }
    return ErrorCode() == 0;
}
