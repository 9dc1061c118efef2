// Narrowing a sample for a computation: observations where a regressor, a
// lagged value or an expression is NA are dropped, the ends are trimmed so
// that lags and leads stay inside the page (and inside each cross-section
// of a panel), and AR and MA terms get their presample.
//
// The NA tests of groups and expressions run in parallel parts over
// contiguous pieces of [first, last]. A part writes only the mask bytes of
// its own half-open range and reads values of earlier observations; the
// counts are left alone (`included` is -1 during the run) and recounted on
// the calling thread afterwards.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "ErrorState.h"
#include "PageStructure.h"
#include "RandomGenerators.h"
#include "Sample.h"
#include "Series.h"
#include "ThreadedTaskOmp.h"
#include "krvcommon.h"

namespace {

constexpr int kGroupGrainTotal = 8000;
constexpr int kExpressionGrain = 800;

// The error code an NA may carry in its low 32 bits.
uint32_t LowWord(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<uint32_t>(bits);
}

// The members' lags: the lowest (at most 0), the highest (at least 0).
void LagBounds(const ColumnList& members, int& lo, int& hi)
{
    lo = 0;
    hi = 0;
    for (const ColumnAtLag& m : members) {
        lo = std::min(lo, m.lag);
        hi = std::max(hi, m.lag);
    }
}

// The largest AR lag that trims a sample: none under the unconditional
// and fractional MA initialisations.
int TrimmingArLag(const ArmaTerms& arma) { return arma.maInitMode < 0 ? 0 : arma.maxArLag; }

SampleSpan SpanOf(const sample& s) { return SampleSpan{s.first, s.last, false, nullptr, 0}; }

// After an expression run: the evaluation mode is restored and the sample
// recounted with the run's error set aside; then an error that was pending
// when the run began wins over the run's own.
void FinishExpressionRun(sample& s, CompiledCondition& expression, ErrorGuard& entry)
{
    {
        ErrorGuard held;
        expression.EndEvaluation();
        s.ResetCache(1, 1);
        s.Touch();
    }
    if (entry.Code() != 0)
        entry.Restore();
    else
        entry.Clear();
}

// Reads a member's values: straight from the value array of a plain
// series (the common case, and the one whose speed matters: a virtual call
// per value costs more than the test itself), through ValueAt for every
// other column. Both read NA outside the column. The array is taken on the
// constructing thread; the page does not change while the reader is used.
class ColumnReader {
public:
    explicit ColumnReader(const ValueColumn* column) : m_column(column)
    {
        // Only the exact class: a class derived from series may read its
        // values its own way.
        if (column && typeid(*column) == typeid(series)) {
            const auto& values = dynamic_cast<const series&>(*column);
            m_values = values.Data();
            m_length = m_values ? values.ObservationCount() : 0;
        }
    }

    double operator()(int obs) const
    {
        if (!m_values)
            return m_column->ValueAt(obs);
        return obs >= 0 && obs < m_length ? m_values[obs] : dNA;
    }

    // The value array (null when reads go through ValueAt) and its length.
    const double* Values() const { return m_values; }
    int Length() const { return m_length; }

private:
    const ValueColumn* m_column;
    const double* m_values = nullptr;
    int m_length = 0;
};

// Whether a run of values holds an NA: the high word of each value tested
// as ISNA does (all exponent bits set), four 32-bit words (two values) at
// a time. A low word is and-ed with 0 and compared with 1, so it never
// matches.
bool AnyMissing(const double* values, int count)
{
    typedef uint32_t Words __attribute__((vector_size(16)));
    const Words exponent = {0, 0x7FF00000u, 0, 0x7FF00000u};
    const Words allSet = {1, 0x7FF00000u, 1, 0x7FF00000u};
    Words found = {0, 0, 0, 0};
    int k = 0;
    for (; k + 2 <= count; k += 2) {
        Words w;
        std::memcpy(&w, values + k, sizeof w);
        found |= (w & exponent) == allSet;
    }
    bool any = (found[0] | found[1] | found[2] | found[3]) != 0;
    for (; !any && k < count; ++k)
        any = ISNA(values[k]) != 0;
    return any;
}

// flags[k] |= value k is NA, for k < count. Runs without NA, the common
// case, are only scanned.
void MarkMissing(const double* values, int count, unsigned char* flags)
{
    if (!AnyMissing(values, count))
        return;
    for (int k = 0; k < count; ++k)
        flags[k] |= static_cast<unsigned char>(ISNA(values[k]));
}

// Observations tested together by the group test: each member's values of
// a block are read in one run, and the mask of the block is written once.
constexpr int kGroupBlock = 4096;

// The group test: each still included observation of the part is dropped
// when a member is NA at its lag there or, with L > 0, at any of the L
// observations before.
class ThreadedExcludeNA_ : public SampleDivideThreadedTask {
public:
    ThreadedExcludeNA_(sample& target, const ColumnList& members, int lags, const SampleSpan& span)
        : SampleDivideThreadedTask(&span, kGroupGrainTotal / (static_cast<int>(members.size()) + 1), 0),
          m_sample(target), m_members(members), m_lags(lags), m_window(std::max(lags, 0))
    {
        const bool report = CurrentConditionSettings().autoSeriesReportErrors;
        m_readers.reserve(members.size());
        for (const ColumnAtLag& member : members) {
            m_readers.emplace_back(member.column);
            if (report && member.column && member.column->IsAutoSeries())
                m_reporting = true;
        }
    }

protected:
    void RunPart(int index, int64_t) override
    {
        const int from = PartStart(index);
        const int to = PartStart(index + 1);
        if (m_reporting) {
            RunByMember(from, to);
            return;
        }
        for (int b = from; b < to; b += kGroupBlock)
            RunBlock(b, std::min(b + kGroupBlock, to));
    }

private:
    // With "AutoSer Report Err" and an automatically computed member the
    // first NA met is reported and stops the part, so the members are
    // tested one after the other over the whole part, each only at the
    // observations the members before it kept.
    void RunByMember(int from, int to)
    {
        unsigned char* mask = m_sample.Mask();
        for (size_t m = 0; m < m_members.size(); ++m) {
            const ColumnAtLag& member = m_members[m];
            if (!member.column)
                continue;
            const ColumnReader& read = m_readers[m];
            const bool autoSeries = member.column->IsAutoSeries();
            for (int i = from; i < to; ++i) {
                if (!mask[i])
                    continue;
                const double value = read(i + member.lag);
                if (ISNA(value) && autoSeries && SetErrorFromNA(LowWord(value)) != 0)
                    return;
                bool drop = ISNA(value);
                for (int j = 1; !drop && j <= m_lags; ++j)
                    drop = ISNA(read(i - j + member.lag));
                if (drop)
                    mask[i] = 0;
            }
        }
    }

    // Without reports the outcome is the same whatever the order of the
    // tests: an observation stays when no member is NA in its window.
    void RunBlock(int from, int to)
    {
        unsigned char* mask = m_sample.Mask();
        unsigned char drop[kGroupBlock];
        const int count = to - from;
        std::memset(drop, 0, static_cast<size_t>(count));
        for (size_t m = 0; m < m_members.size(); ++m) {
            const ColumnAtLag& member = m_members[m];
            if (!member.column)
                continue;
            const ColumnReader& read = m_readers[m];
            if (read.Values()) {
                MarkBlock(read, member.lag, from, to, drop);
                continue;
            }
            for (int i = from; i < to; ++i) {
                if (!mask[i] || drop[i - from])
                    continue;
                bool missing = false;
                for (int j = 0; !missing && j <= m_window; ++j)
                    missing = ISNA(read(i - j + member.lag));
                drop[i - from] = missing ? 1 : 0;
            }
        }
        for (int k = 0; k < count; ++k)
            if (drop[k])
                mask[from + k] = 0;
    }

    // The window of observation i is i + lag - L .. i + lag. Where it lies
    // in the column the values are tested in runs; elsewhere a value
    // outside reads NA.
    void MarkBlock(const ColumnReader& read, int lag, int from, int to, unsigned char* drop) const
    {
        const int low = std::clamp(m_window - lag, from, to);
        const int high = std::clamp(read.Length() - lag, low, to);
        for (int i = from; i < low; ++i)
            drop[i - from] = 1;
        for (int i = high; i < to; ++i)
            drop[i - from] = 1;
        for (int j = 0; j <= m_window && low < high; ++j)
            MarkMissing(read.Values() + low + lag - j, high - low, drop + (low - from));
    }

    sample& m_sample;
    const ColumnList& m_members;
    int m_lags;
    // The lags tested in blocks: L, or none when L is not positive.
    int m_window;
    std::vector<ColumnReader> m_readers;
    bool m_reporting = false;
};

// The expression test: an observation is dropped when the expression's
// first series or the expression itself is NA there; with AR lags (L < 0)
// also when an observation its lags reach is.
class ThreadedExcludeRpnNA_ : public SampleDivideThreadedTask {
public:
    ThreadedExcludeRpnNA_(sample& target, CompiledCondition& expression, int lags, const SampleSpan& span)
        : SampleDivideThreadedTask(&span, kExpressionGrain, 0), m_sample(target), m_expression(expression),
          m_lags(lags), m_report(CurrentConditionSettings().autoSeriesReportErrors)
    {
        const ColumnList& series = expression.Series();
        if (!series.empty()) {
            m_first = series.front().column;
            m_firstLag = series.front().lag;
            m_firstRead = ColumnReader(m_first);
        }
    }

protected:
    // Draws in a part come from the generator of the part, whichever thread
    // runs it.
    void BeginPart(int index, int64_t) override { SelectPartRndGen(index); }

    void RunPart(int index, int64_t) override
    {
        const int from = PartStart(index);
        const int to = PartStart(index + 1);
        ErrorSnapshot errors;
        if (m_lags == 0)
            RunPlain(from, to, errors);
        else
            RunLagged(from, to, errors);
        errors.Restore();
    }

private:
    // Whether observation j is valid: the first series and the expression
    // are not NA there. Errors are folded into the part's snapshot (or
    // dropped without "AutoSer Report Err").
    bool IsValid(int j, ErrorSnapshot& errors)
    {
        bool valid = true;
        if (m_first) {
            const double value = m_firstRead(j + m_firstLag);
            if (ISNA(value)) {
                valid = false;
                if (m_report)
                    SetErrorFromNA(LowWord(value));
            }
        }
        if (valid && ISNA(EvalConditionAt(m_expression, j, m_sample)))
            valid = false;
        if (ErrorCode() != 0) {
            if (m_report)
                errors.Merge();
            else
                ClearErrorUnlessBreak();
        }
        return valid;
    }

    void RunPlain(int from, int to, ErrorSnapshot& errors)
    {
        unsigned char* mask = m_sample.Mask();
        for (int i = from; i < to && ErrorCode() != kErrUserBreak; ++i) {
            if (!mask[i])
                continue;
            if ((m_firstLag != 0 && !m_sample.InRange(i, m_firstLag)) || !IsValid(i, errors))
                mask[i] = 0;
        }
    }

    void RunLagged(int from, int to, ErrorSnapshot& errors)
    {
        unsigned char* mask = m_sample.Mask();
        // Validity of the part's observations and the -L before them,
        // computed once: -1 not yet known, 0 invalid, 1 valid.
        const int base = std::max(from + m_lags, 0);
        std::vector<int16_t> known(static_cast<size_t>(std::max(to - base, 0)), -1);
        const int effectiveLag = m_firstLag <= 0 ? m_firstLag + m_lags : m_firstLag;
        for (int i = from; i < to && ErrorCode() != kErrUserBreak; ++i) {
            if (!mask[i])
                continue;
            bool drop = !m_sample.InRange(i, m_lags) || (m_first && !m_sample.InRange(i, effectiveLag));
            for (int j = i; !drop && j >= std::max(i + m_lags, 0); --j) {
                int16_t& state = known[static_cast<size_t>(j - base)];
                if (state < 0)
                    state = IsValid(j, errors) ? 1 : 0;
                drop = state == 0;
            }
            if (drop)
                mask[i] = 0;
        }
    }

    sample& m_sample;
    CompiledCondition& m_expression;
    int m_lags;
    bool m_report;
    const ValueColumn* m_first = nullptr;
    int m_firstLag = 0;
    ColumnReader m_firstRead{nullptr};
};

} // namespace

// ---- trimming helpers ----

void sample::ExcludeUnusable(int offset)
{
    if (offset != 0)
        DropIncluded([&](int i) { return !InRange(i, offset); });
}

void sample::TrimEnds(int end, int start)
{
    unsigned char* mask = Mask();
    while (last > end && last >= 0) {
        if (last < obsCount)
            mask[last] = 0;
        --last;
    }
    while (first < start && first < obsCount) {
        if (first >= 0)
            mask[first] = 0;
        ++first;
    }
}

// ---- NA exclusion ----

void sample::ExcludeNA(const ColumnList& group, const ArmaTerms* arma, int L)
{
    if (ErrorCode() != 0 || !Mask())
        return;
    if (arma)
        L = TrimmingArLag(*arma);
    int lo = 0, hi = 0;
    LagBounds(group, lo, hi);
    const int end = obsCount - 1 - hi;
    if (IsPanelPage()) {
        ExcludeUnusable(lo - L);
        ExcludeUnusable(hi);
    }
    while (last > std::max(end, first - 1)) {
        Mask()[last] = 0;
        --last;
    }
    while (first < std::min(last + 1, L - lo)) {
        Mask()[first] = 0;
        ++first;
    }
    included = -1;
    const SampleSpan span = SpanOf(*this);
    ThreadedExcludeNA_ task(*this, group, L, span);
    task.Run();
    ResetCache(1, 1);
    Touch();
}

void sample::ExcludeNAList(const ValueColumn& column, int lag)
{
    ExcludeNA(ColumnList{ColumnAtLag{&column, lag}}, nullptr, 0);
}

void sample::ExcludeNAExpression(CompiledCondition& expression, int useArLags)
{
    if (!Mask())
        return;
    // An error pending on entry is kept aside and wins over the parts'.
    ErrorGuard entry;
    const ArmaTerms* arma = expression.Arma();
    const int L = useArLags && arma ? -TrimmingArLag(*arma) : 0;
    expression.BeginEvaluation();
    included = -1;
    const SampleSpan span = SpanOf(*this);
    ThreadedExcludeRpnNA_ task(*this, expression, L, span);
    task.Run();
    FinishExpressionRun(*this, expression, entry);
}

void sample::ExcludeNAExpressionSerial(CompiledCondition& expression)
{
    if (!Mask())
        return;
    ErrorGuard entry;
    const bool report = CurrentConditionSettings().autoSeriesReportErrors;
    expression.BeginEvaluation();
    ErrorSnapshot errors;
    unsigned char* mask = Mask();
    const int to = std::min(last, obsCount - 1);
    for (int i = std::max(first, 0); i <= to; ++i) {
        if (!mask[i])
            continue;
        if (ISNA(EvalConditionAt(expression, i, *this)))
            mask[i] = 0;
        if (ErrorCode() == kErrUserBreak)
            break;
        if (ErrorCode() != 0) {
            if (report)
                errors.Merge();
            else
                ClearError();
        }
    }
    errors.Restore();
    FinishExpressionRun(*this, expression, entry);
}

void sample::TrimForWindow(const ColumnList& members, int W)
{
    int lo = 0, hi = 0;
    LagBounds(members, lo, hi);
    if (IsPanelPage()) {
        if (W != lo)
            ExcludeUnusable(lo - W);
        ExcludeUnusable(hi);
    }
    TrimEnds(std::max(obsCount - 1 - hi, 0), W - lo);
}

void sample::ExcludeAllNA(const ColumnList& members, int W)
{
    if (ErrorCode() != 0 || !Mask())
        return;
    TrimForWindow(members, W);
    std::vector<ColumnReader> readers;
    for (const ColumnAtLag& m : members)
        readers.emplace_back(m.column);
    // An observation stays when some member has its whole window valid.
    DropIncluded([&](int i) {
        for (size_t k = 0; k < members.size(); ++k) {
            const ColumnAtLag& m = members[k];
            bool valid = m.column != nullptr;
            for (int j = 0; valid && j <= W; ++j)
                valid = !ISNA(readers[k](i - j + m.lag));
            if (valid)
                return false;
        }
        return true;
    });
    ResetCache(1, 1);
    Touch();
}

void sample::ExcludeNonBinary(const ValueColumn& column)
{
    if (ErrorCode() != 0 || !Mask())
        return;
    const ColumnReader read(&column);
    DropIncluded([&](int i) {
        const double value = read(i);
        return !ISNA(value) && value != 0 && value != 1;
    });
    ResetCache(1, 1);
    Touch();
}

// ---- lags and presample ----

void sample::FitToList(const ColumnList& members, int W)
{
    if (ErrorCode() != 0 || !Mask())
        return;
    TrimForWindow(members, W);
    for (const ColumnAtLag& m : members) {
        const int kind = m.column ? m.column->ValueKind() : 0;
        if (kind != kColumnNumeric && kind != kColumnAlpha)
            continue;
        const ColumnReader read(m.column);
        DropIncluded([&](int i) {
            bool drop = false;
            for (int j = 0; !drop && j <= W; ++j) {
                const int at = i - j + m.lag;
                drop = kind == kColumnNumeric ? ISNA(read(at)) != 0 : m.column->IsMissingText(at);
            }
            return drop;
        });
    }
    ResetCache(1, 1);
    Touch();
}

void sample::TrimToOffsets(int a, int b)
{
    unsigned char* mask = Mask();
    if (!mask)
        return;
    while (first + a < 0 && first < last) {
        if (first >= 0)
            mask[first] = 0;
        ++first;
    }
    while (last + b >= obsCount && last > first) {
        if (last < obsCount)
            mask[last] = 0;
        --last;
    }
    if (IsPanelPage()) {
        ExcludeUnusable(a);
        ExcludeUnusable(b);
    }
    ResetCache(1, 1);
    Touch();
}

void sample::AddPresample(int P, const ColumnList* members, CompiledCondition* expression)
{
    if (ErrorCode() != 0 || !Mask())
        return;
    unsigned char* mask = Mask();
    const int from = std::max(first, 0);
    const int to = std::min(last, obsCount - 1);
    for (int i = from; i <= to; ++i) {
        if (!mask[i])
            continue;
        for (int k = 1; k <= P && i - k >= 0; ++k) {
            const int before = i - k;
            if (mask[before] || !InRange(i, -k))
                continue;
            mask[before] = 1;
            ++included;
            first = std::min(first, before);
        }
    }
    if (expression) {
        ExcludeNAExpression(*expression, 0);
    } else if (members && !members->empty()) {
        ColumnList numeric;
        for (const ColumnAtLag& m : *members)
            if (m.column && m.column->ValueKind() != kColumnAlpha)
                numeric.push_back(m);
        ExcludeNA(numeric, nullptr, 0);
    } else {
        ResetCache(1, 1);
    }
    Touch();
}

// ---- ARMA and ARCH samples ----

void sample::PrepareArmaSamples(CompiledCondition& expression, std::unique_ptr<sample>& presample,
                                std::unique_ptr<sample>& estimation, int& maEnd, int forecast)
{
    if (ErrorCode() != 0)
        return;
    const ArmaTerms* arma = expression.Arma();
    if (!arma)
        return;
    // A missing sample is made as a whole-page sample of this sample's page.
    auto wholePage = [this]() {
        auto made = std::make_unique<sample>(*this);
        made->SetAll();
        return made;
    };
    if (!estimation)
        estimation = wholePage();
    maEnd = -1;
    const bool hasMa = arma->maCount > 0 || arma->maInitMode < 0;
    if (!IsPanelPage()) {
        const int b = first;
        const int c = forecast ? b - 1 : last;
        if (hasMa) {
            if (arma->estSampleEnd > 0)
                maEnd = std::min(arma->estSampleEnd, obsCount - 1);
            if (!presample)
                presample = wholePage();
            const int s = std::max(0, std::min(b, arma->presampleBound));
            if (c < s || c < 0) {
                presample->SetEmptyAt(s, 0);
            } else {
                presample->SetRange(s, c);
                presample->ExcludeNAExpression(expression, 1);
            }
            const int end = std::max(maEnd, c);
            if (end < s)
                estimation->SetEmptyAt(s, 0);
            else
                estimation->SetRange(s, end);
            estimation->ExcludeNAExpression(expression, 1);
            if (arma->arCount > 0)
                estimation->AddPresample(TrimmingArLag(*arma), &expression.Series(), nullptr);
            return;
        }
        estimation->SetRange(b - arma->maxArLag, c);
    } else {
        if (arma->maCount > 0) {
            SetErrorText(kErrPanelTerms, "MA and SMA terms not allowed", "");
            return;
        }
        unsigned char* target = estimation->Mask();
        std::memset(target, 0, static_cast<size_t>(estimation->obsCount));
        const int sections = CrossSectionTotal();
        for (int k = 0; k < sections; ++k) {
            int lo = 0, hi = -1, inFirst = 0, inLast = -1;
            CrossSectionBounds(k, lo, hi);
            GetRange(k, inFirst, inLast);
            if (inLast < inFirst)
                continue;
            const int from = std::max(lo, inFirst - arma->maxArLag);
            const int to = std::min(hi, forecast ? inFirst - 1 : inLast);
            for (int i = std::max(from, 0); i <= to && i < estimation->obsCount; ++i)
                target[i] = 1;
        }
        estimation->ResetCache(1, 1);
    }
    estimation->ExcludeNAExpression(expression, 0);
}

void sample::SplitForArch(sample& estimation, sample* presample, sample* out, int continueFlag)
{
    if (!out) {
        SetError(kErrInternal);
        return;
    }
    out->Assign(*this);
    if (IsPanelPage()) {
        SetErrorText(kErrPanelTerms, "ARCH terms not allowed", "");
        return;
    }
    const int oldEstimationFirst = estimation.first;
    if (first < estimation.first)
        first = estimation.first;
    if (last < estimation.first)
        last = estimation.first;
    estimation.last = continueFlag ? std::max(out->first - 1, estimation.last) : last;
    estimation.SetMaskFromRange();
    if (presample) {
        presample->first = std::max(0, estimation.first - (oldEstimationFirst - presample->first));
        presample->last = estimation.last;
        presample->SetMaskFromRange();
    }
    SetMaskFromRange();
    if (continueFlag)
        out->SetMaskFromRange();
    else
        out->SetEmptyAt(last, 0);
}
