#pragma once

// sample: which observations of a page take part in a computation. Every
// page has a current sample; named samples are stored in pages, and
// estimators, views and procedures make temporary ones.
//
// A sample is a named object and a date range (vsample) over the page's
// date axis at once. Its data block holds the mask: one byte per page
// observation (obsCount bytes and one spare), 1 = in the sample. The mask
// is the truth; `first`, `last`, `included` and `gaps` are derived from it
// and brought up to date by ResetCache after every change:
//   - first / last: the lowest and highest included observation; nothing
//     included is the empty range last = first - 1 with included 0;
//   - included: set bytes in [first, last]; -1 only while the parallel NA
//     exclusion runs;
//   - gaps: places in [first, last] where an excluded observation is
//     followed by an included one (0 = one continuous run).
// `spec` holds the specification text the user gave (date pairs, "@"
// keywords with offsets, a reference to another sample, an " IF "
// condition); `specCache` the normalised text made from it. Both caches
// (specCache and obsIndex) are dropped by every change of mask or text.
//
// `structure` is the page's own structure when `page` is set; a free
// sample (no page) owns a regular structure made from its axis and count.
// Panel rules (cross-sections, lags that must not cross them) come from
// that structure.
//
// Failures set the calling thread's error record and return.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "ConditionEvaluator.h"
#include "DateRange.h"
#include "IntVector.h"
#include "NamedObject.h"
#include "command.h"

class WFStructure;
class workfile;

// Codes set by samples.
constexpr int kErrRange = 7;
constexpr int kErrBadSampleSpec = 41;
constexpr int kErrMissingData = 52;
constexpr int kErrOutsideWorkfile = 59;
constexpr int kErrInSample = 1054;
constexpr int kErrBadSubsample = 1096;
constexpr int kErrPanelTerms = 1303;
constexpr int kErrNotAvailable = 1343;

// A date of a specification with its offset, as read from the text.
struct SampleDate {
    DateTimeVal date;
    int offset = 0;
    // The date word upper-cased with its offset written "+n" or "-n" (a
    // count with a unit keeps its own text).
    vstring text;
    // An offset was written on the date.
    bool hadOffset = false;
};

class sample : public nobject, public vsample {
public:
    // ---- construction ----
    // Every form starts as an empty sample (undated from 1, no
    // observations, no page) and stops there while an error is pending.
    sample();
    // A copy (Assign).
    sample(const sample& other);
    sample& operator=(const sample&) = delete;
    // A sample of the page (null: the current page) with `count`
    // observations (negative: the page's) on `axis` (null: the axis of
    // the page's current sample), every observation included; a count of
    // -9 takes the page's count and leaves the mask unset.
    sample(workfile* page, int count, const basedate* axis);
    // A sample of the page from a specification: empty or "@ALL" is the
    // whole page, otherwise Set (text, 0, 1).
    sample(workfile* page, const char* text);
    // Exactly the listed observations of the page (SetFromIndex).
    sample(workfile* page, const IntVector& list);
    // `count` observations of a frequency from a start text, all included;
    // the structure is the page's, or its own for a null page.
    sample(workfile* page, int code, const char* startText, const DayTimeSpan* span, int count);
    // From a stored record: type 65 (specification, count, date base) or
    // type 5 (with the observation mask). The sample belongs to the current
    // page when its count is the page's, else it is free (SampleRecords.cpp).
    explicit sample(diskBuffer& buffer);
    ~sample() override;

    // ---- fields ----
    WFStructure* structure = nullptr;
    workfile* page = nullptr;
    // The included observations in order; built on request (ObsIndex).
    std::shared_ptr<IntVector> obsIndex;
    command spec;
    // The condition is kept live (SetWithLiveCondition).
    int liveCondition = 0;
    // Specification parses under way on this sample.
    int setDepth = 0;
    std::unique_ptr<vstring> specCache;

    // ---- named-object operations ----
    // The type-65 record: specification, count and the date base in both
    // forms (SampleRecords.cpp).
    int WriteData(diskBuffer& buffer) override;
    // A sample read while its page was still loading becomes the page's
    // (when its count is the page's) and applies its specification again;
    // errors of that are dropped and leave every observation included.
    void AttachLoadedPage(workfile* target);
    int TypeCode() const override;
    int DisplayFamily() const override { return 5; }
    int ViewMenuNumber() const override { return 181; }
    int ProcMenuNumber() const override { return 180; }
    int OffersAddinsMenu() const override { return 0; }
    int IsObservationBased() const override { return 1; }
    // Re-applies the specification (Reevaluate).
    void Recompute() override { Reevaluate(); }
    // "Sample Spec:"
    vstring& DefinitionCaption() const override;

    // ---- range operations (the sample forms) ----
    void DateOfObs(DateTimeVal& date, int obs, bool periodEnd) const override;
    void DateOfObs(DateTimeVal& date, int obs) const override;
    // The mask byte (0 outside the page).
    int IsIncluded(int obs) const override;
    const unsigned char* InclusionByte(int obs) const override;
    // The page's lag test: obs + offset lies in the page and, on a page
    // with an index, in the cross-section of obs.
    int InRange(int obs, int offset) const override;
    int IsSample() const override { return 1; }
    // The included part of cross-section `index` (-1: of the whole page);
    // 0 with the whole page for an index that does not exist.
    int GetRange(int index, int& outFirst, int& outLast) const override;
    // A sample's count follows its page: nothing changes.
    int SetCount(int n) override;

    // The mask, obsCount bytes (null without a block).
    unsigned char* Mask() const { return reinterpret_cast<unsigned char*>(Data()); }
    // Copies the axis, page, structure (a free sample its own copy),
    // counts, range and mask, then spec. Nothing while an error is pending.
    void Assign(const sample& other);

    // ---- setting the mask directly ----
    void SetAll();
    // Every byte 0 or 1, with the range and counts that follow.
    void SetMaskAll(int value);
    // Empty, positioned at max(a, b); spec names the page's first date
    // twice.
    void SetEmptyAt(int a, int b);
    // Exactly [from, to] clamped to the page; to < from is empty at to.
    // spec is kept.
    void SetRange(int from, int to);
    // Exactly the listed observations; a number at or beyond obsCount is
    // error 7 (those before it stay set). spec is kept.
    void SetFromIndexList(const IntVector& list);
    // SetFromIndexList; spec becomes the dates of first and last.
    void SetFromIndex(const IntVector& list);
    // The mask rewritten from first and last alone (on panels, within
    // each cross-section's included range), then a full recount.
    void SetMaskFromRange();
    // After a full recount, first lowered to `from` and last raised to
    // `to`, each change counted as a gap; the mask is not touched.
    void WidenBounds(int from, int to);

    // ---- bookkeeping ----
    // The structure's bounds of cross-section `index` (-1: the whole
    // page); 0 with the whole page for one that does not exist.
    int CrossSectionBounds(int index, int& outFirst, int& outLast) const;
    // Drops the caches. rescan 0: included = last - first + 1, gaps = 0.
    // rescan 1: with findBounds first and last become the lowest and
    // highest set byte, then included and gaps are counted.
    void ResetCache(int rescan, int findBounds);
    // The included observations as a shared list (callers keep their
    // reference); null while included is negative.
    std::shared_ptr<IntVector> ObsIndex();

    // ---- the specification language (SampleSpec.cpp) ----
    // Sets the sample from a specification. warnMode 0 silent, 1 warning
    // boxes for typed commands, 2 error 59 in place of the out-of-range
    // box; fallback 1 restores the previous specification on failure,
    // fallback 0 leaves the mask empty. Failures become error 1054 with
    // the message after it.
    void Set(const char* text, int warnMode, int fallback);
    // Sets the date part and keeps the IF condition live: the condition is
    // compiled first; a condition that compiles in neither mode leaves the
    // whole text as spec, the mask empty and error 1054.
    void SetWithLiveCondition(const char* text, int warnMode);
    // Takes another sample's specification; a rest that starts with IF
    // adds its condition. On failure the sample is as before.
    void SetFromSample(const sample& other, const vstring& rest);
    // The date pairs of `text` (up to the word IF) become the mask (their
    // union); `outside` tells whether a pair reached outside the page and
    // `normalised` receives the pairs as read.
    void ParseRanges(const vstring& text, bool& outside, vstring& normalised);
    // Set (spec, 0, 1); on failure error 59 is dropped silently, any other
    // error is reported, and the sample becomes the whole page.
    void Reapply();
    // Follows the count of the current page's sample, then re-applies the
    // specification with its condition kept live; errors are dropped.
    int Reevaluate();
    // Excludes the observations at which the condition is 0 or NA. The
    // condition text is replaced by the compiler's normalised text. Without
    // an evaluator the condition cannot be evaluated: error 1343.
    void ApplyCondition(vstring& condition, int recount);

    // One date word (and the offset that follows it) from the reader, the
    // first word already taken; start or end sense. False with the error
    // pending when the date cannot be read.
    bool ReadDateWord(command& reader, const vstring& word, bool endSense, bool allowMarkers, SampleDate& out);
    // The observation of a date plus offset within cross-section
    // `crossSection` (-1: the page). Start sense: a result at or beyond the
    // end is answered as it is (the caller refuses it), one below the start
    // becomes the start and sets `outside`; end sense the other way round.
    int DateToObs(const DateTimeVal& date, int offset, bool endSense, int crossSection, bool& outside);

    // ---- texts of a specification ----
    // 0: spec itself; 1: the normalised text (cached in specCache).
    vstring& SpecText(int normalised);
    // The text (null: SpecText (normalised)) with its date separators
    // written as the period letter ("Freq in Date Format" on) or ":", and
    // its condition lower-cased (lower 1) or upper-cased outside quotes.
    vstring& SpecTextFormatted(int lower, const char* text, int normalised);
    // The text of a read date for normalised texts.
    vstring& DateText(const SampleDate& date, bool endSense);

    // ---- NA exclusion and lag fitting (SampleNaExclusion.cpp) ----
    // Drops the observations at which a member is NA at its lag (or, with
    // L > 0, at any of the L observations before), after trimming the ends
    // for the members' lags; ARMA terms give L their largest AR lag. Runs
    // in parallel parts.
    void ExcludeNA(const ColumnList& group, const ArmaTerms* arma, int L);
    void ExcludeNAList(const ValueColumn& column, int lag);
    // Drops the observations at which the expression or its first series
    // is NA; with useArLags also those whose AR lags reach such an
    // observation. Runs in parallel parts, whether or not an error is
    // pending.
    void ExcludeNAExpression(CompiledCondition& expression, int useArLags);
    void ExcludeNAExpressionSerial(CompiledCondition& expression);
    // Keeps an observation when some member has W + 1 valid values ending
    // there.
    void ExcludeAllNA(const ColumnList& members, int W);
    // Drops observations whose value is neither NA, 0 nor 1.
    void ExcludeNonBinary(const ValueColumn& column);
    // Trims for the members' lags and a window of W, then drops the
    // observations where a member is missing at its lag or W before.
    void FitToList(const ColumnList& members, int W);
    // Trims the ends so that observation + a and observation + b exist.
    void TrimToOffsets(int a, int b);
    // Adds the P observations before each included one, then excludes NA
    // again for the expression or the members.
    void AddPresample(int P, const ColumnList* members, CompiledCondition* expression);
    // The presample and estimation samples of an ARMA specification.
    void PrepareArmaSamples(CompiledCondition& expression, std::unique_ptr<sample>& presample,
                            std::unique_ptr<sample>& estimation, int& maEnd, int forecast);
    // Divides this sample for ARCH estimation (see the source).
    void SplitForArch(sample& estimation, sample* presample, sample* out, int continueFlag);

    // ---- combination, resizing and description (SampleDescription.cpp) ----
    void IntersectMasks(const std::vector<const sample*>& samples);
    void UnionMasks(const std::vector<const sample*>& samples);
    int SameAs(const sample& other) const;
    int LongestRun() const;
    int LargestSectionCount() const;
    void CrossSectionPart(sample& target, int index) const;
    // byCount: keep x observations at random; else each with probability
    // x. x NA or not above 0 empties the sample with error 1096.
    void RandomSubsample(int byCount, double x);
    void WidenBy(int before, int after);
    void DropCounts(int before, int after);
    void KeepRanks(int from, int to);
    void RestrictToRange(int from, int to);
    // Keeps only the last continuous run (in each cross-section); 1 when
    // the sample was cut. The specification is rewritten (Describe).
    int MakeContinuous(int message);
    // Rewrites spec to the ranges actually held and, with `out` (two
    // texts), writes the two header lines of estimation output; 1 when the
    // sample was adjusted.
    int Describe(vstring* out, int cases);

private:
    struct SavedState;

    // The block made for `count` observations (spare byte included); new
    // bytes are 0. False (error 4) when memory runs out.
    bool SizeMask(int count);
    // The page's axis and count, and the structure as described above.
    void AttachToPage(workfile* target, int count, const basedate* axis);
    void AttachStructure();
    void DropCaches();
    bool HasIndexPage() const;
    bool IsPanelPage() const;
    // A panel dated by a date series: its observations have dates of
    // their own.
    bool IsDateSeriesPage() const;
    int CrossSectionTotal() const;
    // The page's first and last date (start of obs 0, end of the last).
    DateTimeVal PageFirstDate() const;
    DateTimeVal PageLastDate() const;
    // The page whose samples a specification names.
    workfile* LookupPage() const;

    // Specification helpers (SampleSpec.cpp).
    DateTimeVal ResolveDateWord(const vstring& word, bool endSense, bool allowMarkers);
    void ParsePanelRanges(command& reader, vstring& normalised);
    void ShowSetWarnings(int warnMode, bool outside);
    // The mask rebuilt from the date part of spec and its condition, as
    // the live registration of a condition does when it recomputes.
    void RecomputeLiveCondition();
    void SaveState(SavedState& saved) const;
    void RestoreState(const SavedState& saved);
    std::unique_ptr<CompiledCondition> CompileCondition(const vstring& condition, int mode);
    vstring BuildSpecText();
    bool DescribePairs(const vstring& dates, vstring& rewritten, int& adjusted);
    bool DescribePanelPairs(const vstring& dates, vstring& rewritten, int& adjusted);

    // NA helpers (SampleNaExclusion.cpp).
    // Excludes the observations of [first, last] whose observation +
    // offset is unusable (a no-op for offset 0).
    void ExcludeUnusable(int offset);
    void TrimEnds(int end, int start);
    // The trimming of the members' lags and a window of W before the
    // window tests.
    void TrimForWindow(const ColumnList& members, int W);

    // Shared helpers.
    // Moment order of two values of one axis (raw integers by count).
    static int64_t DateOrder(const DateTimeVal& date);
    // "+n" or "-n"; empty for 0.
    static vstring OffsetText(int offset);
    // The text of an observation by the date settings.
    vstring ObsDateText(int obs) const;
    // The lowest and highest set byte of [from, to]; false when none.
    bool IncludedBounds(int from, int to, int& lowest, int& highest) const;
    // Clamps [from, to] to the page; when nothing is left the sample
    // becomes empty at `to` and the answer is false.
    bool ClampOrEmpty(int& from, int& to);
    // A start and an end date from the reader; false at the end of the
    // text (or the word IF) and on an error, which is then pending.
    bool ReadDatePair(command& reader, bool allowMarkers, SampleDate& start, SampleDate& end);
    // Clears each included observation of [first, last] where drop(obs).
    template <class Drop>
    void DropIncluded(Drop drop)
    {
        unsigned char* mask = Mask();
        const int to = std::min(last, obsCount - 1);
        for (int i = std::max(first, 0); i <= to; ++i)
            if (mask[i] && drop(i))
                mask[i] = 0;
    }

    std::unique_ptr<WFStructure> m_ownStructure;
    // The code of the failure that the last Set turned into error 1054.
    int m_failureCause = 0;
};

// The date part of a specification and its condition: the text before the
// first " IF " and the trimmed text after it (empty without one).
void SplitSpecCondition(const vstring& text, vstring& datePart, vstring& condition);

// The panel markers of specifications: day -50 with 1 in the time field
// for the first, 2 for the last observation of each cross-section.
constexpr int kPanelMarkerDay = -50;
constexpr int kPanelMarkerFirst = 1;
constexpr int kPanelMarkerLast = 2;
inline bool IsPanelMarker(const DateTimeVal& date)
{
    return date.day == kPanelMarkerDay && (date.ms == kPanelMarkerFirst || date.ms == kPanelMarkerLast);
}

// The value of a compiled condition at an observation of the range's page:
// NA when the expression's lags or leads leave the page there; an error
// left with a finite value is dropped; with "Permissive Math Errors" on, a
// math error (60, 64, 66, 67, 111) gives NA and is dropped.
double EvalConditionAt(CompiledCondition& expression, int obs, const vsample& range);
