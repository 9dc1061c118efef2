// The sample specification language: how a text of date pairs, "@"
// keywords with offsets, a reference to another sample and an " IF "
// condition becomes the mask of a sample.
//
//   specification := reference ["IF" condition]
//                  | "@ALL" ["IF" condition]
//                  | pair {pair} ["IF" condition]
//   pair          := date date          (start and end)
//   date          := date-text | observation number | keyword, each with an
//                    optional offset: a sign and an integer expression,
//                    inside the word or in the words that follow, or a
//                    count with a calendar unit ("+2M")
//   keyword       := @FIRST @LAST @FIRSTMIN @FIRSTMAX @LASTMIN @LASTMAX @NOW
//
// The text is upper-cased outside quotes first; a text that starts with IF
// stands for "@ALL IF ...". Several pairs select the union of their
// ranges, in ascending order; the condition then keeps the observations at
// which it is neither 0 nor NA.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "AsciiText.h"
#include "AxisDateParsing.h"
#include "CurrentWorkfile.h"
#include "DateFormat.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "FrequencyUnit.h"
#include "ObjectTypes.h"
#include "PageStructure.h"
#include "Sample.h"
#include "UiHost.h"
#include "Workfile.h"

namespace {

enum class DateKeyword { FirstMax, FirstMin, LastMax, LastMin, First, Last, Now };

struct DateKeywordEntry {
    const char* word;
    DateKeyword keyword;
};

constexpr DateKeywordEntry kDateKeywords[] = {
    {"@FIRSTMAX", DateKeyword::FirstMax}, {"@FIRSTMIN", DateKeyword::FirstMin}, {"@LASTMAX", DateKeyword::LastMax},
    {"@LASTMIN", DateKeyword::LastMin},   {"@FIRST", DateKeyword::First},       {"@LAST", DateKeyword::Last},
    {"@NOW", DateKeyword::Now},
};

constexpr const char* kRangeErrorText = "Range Error";
constexpr const char* kNoObservationsWarning = "WARNING: Sample contains no observations.";
constexpr const char* kOutsideWarning =
    "WARNING: Sample specification includes observations outside of the workfile range. Only observations inside "
    "the workfile range have been included.\r\n\r\nHINT: Select Structure/Resize from the \\Workfile\\Proc menu if "
    "you want to expand the workfile range.";

// Longest chain of samples that name each other (A's text names B, whose
// text names C ...) before the reference is refused as circular.
constexpr int kMaxReferenceChain = 16;

bool IsOffsetOperator(char c) { return c != 0 && std::strchr("*+-/^", c) != nullptr; }

// The place of the offset sign in an upper-cased date word, -1 for none.
// Dashes before the first ".", "/", ":", letter, blank or "+" belong to a
// date written with dashes: with two or more of them the sign is the third
// dash, else the first; a "+" is always a sign. Quoted text is skipped.
int OffsetSignPosition(const char* word)
{
    // The place of the first character outside quotes for which `stop`
    // holds, -1 when there is none.
    auto scan = [word](auto stop) {
        bool quoted = false;
        for (const char* p = word; *p; ++p) {
            if (*p == '"')
                quoted = !quoted;
            else if (!quoted && stop(*p))
                return static_cast<int>(p - word);
        }
        return -1;
    };
    int dashes = 0;
    scan([&](char c) {
        if (c == '-')
            ++dashes;
        return c == '.' || c == '/' || c == ':' || c == ' ' || c == '+' || ascii::IsLetter(c);
    });
    const int signDash = dashes < 2 ? 1 : 3;
    int seen = 0;
    return scan([&](char c) { return c == '+' || (c == '-' && ++seen == signDash); });
}

// "+2M", "-3 Q": a sign, a count and a calendar unit name.
bool ReadUnitOffset(const vstring& text, int& count, int& unit)
{
    const char* p = text.optr();
    const int sign = *p == '-' ? -1 : 1;
    if (*p == '+' || *p == '-')
        ++p;
    while (*p == ' ')
        ++p;
    int value = 0, digits = 0;
    while (ascii::IsDigit(*p) && digits < 9) {
        value = value * 10 + (*p - '0');
        ++p;
        ++digits;
    }
    while (*p == ' ')
        ++p;
    if (digits == 0 || ascii::IsDigit(*p))
        return false;
    unit = FrequencyFromName(p, static_cast<int>(std::strlen(p)));
    if (unit == kUnitNone || unit == kUnitRawMs || unit == kUnitUndated)
        return false;
    count = sign * value;
    return true;
}

// The current local date and time.
DateTimeVal LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    int day = -1;
    if (!YmdToDay(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, false, day))
        return DateTimeVal::NA();
    return DateTimeVal::Date(day, ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000);
}

bool IsTypedCommand()
{
    ProgramRunState* run = CurrentProgramRunState();
    return !(run && run->IsFromProgram());
}

void ShowWarning(const vstring& text)
{
    if (UiHost* host = CurrentUiHost())
        host->ShowMessage(nullptr, "Korvan", text.optr(), MessageFormFor(text.len()));
}

// Raises a parse counter for a scope.
class DepthScope {
public:
    explicit DepthScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthScope() { --m_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& m_depth;
};

thread_local int t_referenceChain = 0;

} // namespace

void SplitSpecCondition(const vstring& text, vstring& datePart, vstring& condition)
{
    vstring upper(text);
    upper.upr();
    const int at = upper.instr(" IF ");
    if (at == 0) {
        datePart = text;
        condition.clear();
    } else {
        datePart = text.Left(at - 1);
        condition = text.mid(at + 4, text.len());
        condition.itrim();
    }
    datePart.itrim();
}

struct sample::SavedState {
    std::vector<unsigned char> mask;
    int first = 0;
    int last = -1;
    int gaps = 0;
    int included = 0;
    vstring spec;
};

void sample::SaveState(SavedState& saved) const
{
    saved.mask.assign(Mask(), Mask() + obsCount);
    saved.first = first;
    saved.last = last;
    saved.gaps = gaps;
    saved.included = included;
    saved.spec = spec;
}

void sample::RestoreState(const SavedState& saved)
{
    if (static_cast<int>(saved.mask.size()) == obsCount && obsCount > 0)
        std::memcpy(Mask(), saved.mask.data(), saved.mask.size());
    first = saved.first;
    last = saved.last;
    gaps = saved.gaps;
    included = saved.included;
    DropCaches();
    spec = saved.spec;
    Touch();
}

// ---- setting the sample ----

void sample::Set(const char* text, int warnMode, int fallback)
{
    if (ErrorCode() != 0)
        return;
    specCache.reset();
    vstring work(text ? text : "");
    if (work.IsEmpty()) {
        SetError(kErrBadSampleSpec);
        return;
    }
    work.StripQuotesEx();
    work.uprnq();
    work.itrim();
    m_failureCause = 0;

    bool outside = false;
    bool conditionApplied = false;
    vstring normalised;
    {
        DepthScope depth(setDepth);
        command reader(work);
        const vstring head(reader.word(1));
        if (head == "IF") {
            vstring all("@ALL");
            if (work.len() > 2) {
                all += " ";
                all += work;
            }
            work = all;
        } else if (!head.IsEmpty() && head[0] != '@' && !ascii::IsDigit(head[0])) {
            workfile* where = LookupPage();
            if (sample* other = where ? dynamic_cast<sample*>(where->FindObject(head, kTypeSample, false)) : nullptr) {
                const vstring rest(reader.Remainder());
                SetFromSample(*other, rest);
                return;
            }
        }

        ParseRanges(work, outside, normalised);
        vstring datePart, condition;
        SplitSpecCondition(work, datePart, condition);
        if (ErrorCode() == 0 && !condition.IsEmpty()) {
            const command saved(spec);
            spec = normalised;
            ApplyCondition(condition, 0);
            spec = saved;
            if (ErrorCode() == 0) {
                normalised += " IF ";
                normalised += condition;
                conditionApplied = true;
            }
        }
    }

    vstring keep(normalised);
    if (ErrorCode() != 0) {
        m_failureCause = ErrorCode();
        const vstring message(m_failureCause == kErrRange ? vstring(kRangeErrorText) : vstring(FormatErrorMessage()));
        ClearError();
        SetErrorText(kErrInSample, "", message);
        ErrorGuard held;
        if (fallback) {
            const vstring previous(spec);
            if (!previous.IsEmpty()) {
                Set(previous, 0, 0);
                if (ErrorCode() == 0)
                    return;
                ClearError();
            }
            SetAll();
            // A sample that never had a text keeps the one of its whole-page
            // mask rather than an empty text.
            keep = previous.IsEmpty() ? vstring("@ALL") : previous;
        } else {
            SetMaskAll(0);
            ResetCache(1, 1);
            conditionApplied = false;
        }
        held.Restore();
    } else {
        ResetCache(1, 1);
    }

    spec = keep;
    Touch();
    if (ErrorCode() == 0 && warnMode != 0 && IsTypedCommand())
        ShowSetWarnings(warnMode, outside);
    if (!conditionApplied)
        liveCondition = 0;

    workfile* current = CurrentPage();
    if (current && current->SampleObject() == this && !IsPageRefreshSuspended())
        current->MarkWindowForRefresh();
}

void sample::ShowSetWarnings(int warnMode, bool outside)
{
    if (included == 0) {
        ShowWarning(kNoObservationsWarning);
    } else if (outside) {
        if (warnMode == 1)
            ShowWarning(kOutsideWarning);
        else if (warnMode == 2)
            SetError(kErrOutsideWorkfile);
    }
}

void sample::SetFromSample(const sample& other, const vstring& rest)
{
    if (ErrorCode() != 0)
        return;
    if (t_referenceChain >= kMaxReferenceChain) {
        SetErrorText(kErrBadSampleSpec, "", other.NameString());
        return;
    }
    specCache.reset();
    vstring text(other.spec);
    command restReader(rest);
    if (vstring(restReader.word(1)).caselessEqual("IF")) {
        vstring extra(restReader.Remainder());
        extra.itrim();
        vstring datePart, condition;
        SplitSpecCondition(text, datePart, condition);
        if (!condition.IsEmpty()) {
            const int at = vstring(text).upr().instr(" IF ");
            vstring joined(text.Left(at + 2));
            joined += " (";
            joined += condition;
            joined += ") AND (";
            joined += extra;
            joined += ")";
            text = joined;
        } else {
            text.itrim();
            text += " IF ";
            text += extra;
        }
    }

    SavedState saved;
    SaveState(saved);
    ++t_referenceChain;
    {
        DepthScope depth(setDepth);
        Set(text, 0, 1);
    }
    --t_referenceChain;
    if (ErrorCode() != 0) {
        ErrorGuard held;
        RestoreState(saved);
    }
}

void sample::Reapply()
{
    const vstring text(spec);
    Set(text, 0, 1);
    if (ErrorCode() == 0)
        return;
    if (m_failureCause == kErrOutsideWorkfile || ErrorCode() == kErrOutsideWorkfile)
        ClearError();
    else
        ReportError(nullptr);
    SetAll();
}

int sample::Reevaluate()
{
    workfile* current = CurrentPage();
    const sample* pageSample = current ? dynamic_cast<const sample*>(current->SampleObject()) : nullptr;
    if (pageSample && pageSample != this && pageSample->obsCount != obsCount && SizeMask(pageSample->obsCount))
        ResetCache(1, 1);
    const vstring text(spec);
    SetWithLiveCondition(text, 0);
    ClearError();
    return 1;
}

// ---- date pairs ----

void sample::ParseRanges(const vstring& text, bool& outside, vstring& normalised)
{
    if (ErrorCode() != 0)
        return;
    normalised.clear();
    vstring work(text);
    work.itrim();
    work.StripQuotes();
    work.itrim();
    if (work.IsEmpty()) {
        SetError(kErrBadSampleSpec);
        return;
    }
    outside = false;
    DepthScope depth(setDepth);
    command reader(work);
    if (vstring(reader.word(1)).caselessEqual("@ALL")) {
        normalised = "@ALL";
        const vstring second(reader.word(1));
        if (!second.IsEmpty() && !second.caselessEqual("IF"))
            SetError(kErrBadSampleSpec);
        else
            SetMaskAll(1);
        return;
    }
    reader.reset();
    if (IsPanelPage()) {
        ParsePanelRanges(reader, normalised);
        normalised.itrim();
        return;
    }

    struct Pair {
        int from;
        int to;
    };
    std::vector<Pair> pairs;
    int previousEnd = -1;
    vstring collected;
    while (ErrorCode() == 0) {
        const vstring word(reader.word_date());
        if (word.IsEmpty() || word.caselessEqual("IF"))
            break;
        SampleDate start, end;
        if (!ReadDateWord(reader, word, false, false, start))
            break;
        const int s = DateToObs(start.date, start.offset, false, -1, outside);
        if (ErrorCode() != 0)
            break;
        if (s <= previousEnd) {
            SetError(kErrRange);
            break;
        }
        if (s >= obsCount) {
            SetError(kErrOutsideWorkfile);
            break;
        }
        const vstring endWord(reader.word_date());
        if (endWord.IsEmpty() || endWord.caselessEqual("IF")) {
            SetError(kErrRange);
            break;
        }
        if (!ReadDateWord(reader, endWord, true, false, end))
            break;
        const int e = DateToObs(end.date, end.offset, true, -1, outside);
        if (ErrorCode() != 0)
            break;
        if (e < s) {
            SetError(kErrRange);
            break;
        }
        if (s < 0) {
            SetError(kErrOutsideWorkfile);
            break;
        }
        collected += start.text;
        collected += " ";
        collected += end.text;
        collected += "  ";
        pairs.push_back({s, e});
        previousEnd = e;
    }
    if (ErrorCode() == 0 && pairs.empty())
        SetError(kErrBadSampleSpec);
    if (ErrorCode() == 0) {
        SetMaskAll(0);
        first = 0;
        last = obsCount - 1;
        for (const Pair& pair : pairs)
            std::memset(Mask() + pair.from, 1, static_cast<size_t>(pair.to - pair.from + 1));
    }
    normalised = collected;
    normalised.itrim();
}

void sample::ParsePanelRanges(command& reader, vstring& normalised)
{
    const int sections = CrossSectionTotal();
    std::vector<unsigned char> scratch(static_cast<size_t>(obsCount), 0);
    std::vector<int> lastUsed(static_cast<size_t>(sections), -1);
    bool selected = false;
    SampleDate start, end;
    while (ReadDatePair(reader, true, start, end)) {
        normalised += start.text;
        normalised += " ";
        normalised += end.text;
        normalised += "  ";
        for (int k = 0; k < sections && ErrorCode() == 0; ++k) {
            bool outside = false;
            const int s = DateToObs(start.date, start.offset, false, k, outside);
            if (ErrorCode() != 0 || s <= lastUsed[static_cast<size_t>(k)] || s >= obsCount)
                continue;
            const int e = DateToObs(end.date, end.offset, true, k, outside);
            if (ErrorCode() != 0 || s < 0 || e < s)
                continue;
            std::fill(scratch.begin() + s, scratch.begin() + e + 1, static_cast<unsigned char>(1));
            lastUsed[static_cast<size_t>(k)] = e;
            selected = true;
        }
    }
    if (ErrorCode() != 0)
        return;
    if (!selected) {
        SetError(kErrRange);
        return;
    }
    if (obsCount > 0)
        std::memcpy(Mask(), scratch.data(), scratch.size());
    first = 0;
    last = obsCount - 1;
    DropCaches();
}

bool sample::ReadDatePair(command& reader, bool allowMarkers, SampleDate& start, SampleDate& end)
{
    if (ErrorCode() != 0)
        return false;
    const vstring word(reader.word_date());
    if (word.IsEmpty() || word.caselessEqual("IF"))
        return false;
    if (!ReadDateWord(reader, word, false, allowMarkers, start))
        return false;
    const vstring endWord(reader.word_date());
    if (endWord.IsEmpty() || endWord.caselessEqual("IF")) {
        SetError(kErrRange);
        return false;
    }
    return ReadDateWord(reader, endWord, true, allowMarkers, end);
}

bool sample::ReadDateWord(command& reader, const vstring& word, bool endSense, bool allowMarkers, SampleDate& out)
{
    out = SampleDate{};
    if (ErrorCode() != 0)
        return false;
    vstring upper(word);
    upper.upr();
    vstring datePart, offsetText;
    const int sign = OffsetSignPosition(upper.optr());
    if (sign >= 0) {
        datePart = upper.Left(sign);
        offsetText = upper.optr() + sign;
    } else {
        datePart = upper;
        const vstring next(reader.word(1));
        if (next[0] == '+' || next[0] == '-')
            offsetText = next;
        else if (!next.IsEmpty())
            reader.backup();
    }
    while (!offsetText.IsEmpty()) {
        const bool open = IsOffsetOperator(offsetText[offsetText.len() - 1]);
        const vstring next(reader.word(1));
        if (next.IsEmpty())
            break;
        if (!open && !IsOffsetOperator(next[0])) {
            reader.backup();
            break;
        }
        offsetText += next;
    }
    datePart.itrim();
    datePart.StripQuotes();
    offsetText.removeWhiteSpace();

    out.date = ResolveDateWord(datePart, endSense, allowMarkers);
    if (ErrorCode() != 0)
        return false;
    out.text = datePart;
    if (offsetText.IsEmpty())
        return true;
    out.hadOffset = true;
    int count = 0, unit = kUnitNone;
    if (!offsetText.isInteger() && !IsPanelMarker(out.date) && ReadUnitOffset(offsetText, count, unit)) {
        // A count with a unit moves the date itself by calendar units.
        if (!DateAdd(out.date, unit, count, false)) {
            SetErrorText(kErrIllegalDate, "", upper);
            return false;
        }
        out.text += offsetText;
        return true;
    }
    out.offset = offsetText.evaluateToInt(nullptr);
    if (ErrorCode() != 0)
        return false;
    out.text += OffsetText(out.offset);
    return true;
}

DateTimeVal sample::ResolveDateWord(const vstring& word, bool endSense, bool allowMarkers)
{
    if (word[0] != '@') {
        DateTimeVal date;
        ParseDateOnAxis(calendar, date, word, CurrentDateTextSettings().dayFirst, endSense);
        return date;
    }
    const DateKeywordEntry* entry = nullptr;
    for (const DateKeywordEntry& candidate : kDateKeywords)
        if (word == candidate.word) {
            entry = &candidate;
            break;
        }
    if (!entry) {
        SetErrorText(kErrIllegalDate, "", word);
        return DateTimeVal::NA();
    }
    const bool panelMarkers = allowMarkers && IsPanelPage();
    DateTimeVal date;
    switch (entry->keyword) {
    case DateKeyword::FirstMax:
        date = structure ? structure->commonStart : PageFirstDate();
        break;
    case DateKeyword::FirstMin:
        date = PageFirstDate();
        break;
    case DateKeyword::LastMax:
        date = PageLastDate();
        break;
    case DateKeyword::LastMin:
        date = structure ? structure->commonEnd : PageLastDate();
        break;
    case DateKeyword::First:
        if (panelMarkers && structure->commonStart != structure->firstDate)
            return DateTimeVal{kPanelMarkerDay, kPanelMarkerFirst};
        date = PageFirstDate();
        break;
    case DateKeyword::Last:
        if (panelMarkers && structure->commonEnd != structure->lastDate)
            return DateTimeVal{kPanelMarkerDay, kPanelMarkerLast};
        date = PageLastDate();
        break;
    case DateKeyword::Now: {
        // Now, as precise as the page's dates are written.
        const DateTextSettings settings = CurrentDateTextSettings();
        const vstring shown(CalendarFormatDateToRing(calendar, LocalNow(), 0, settings.dayFirst,
                                                     settings.frequencyLetters));
        ParseDateOnAxis(calendar, date, shown, settings.dayFirst, endSense);
        if (ErrorCode() != 0) {
            ClearError();
            SetErrorText(kErrIllegalDate, "", word);
            return DateTimeVal::NA();
        }
        break;
    }
    }
    return calendar.AlignDate(date, false, endSense, nullptr);
}

int sample::DateToObs(const DateTimeVal& date, int offset, bool endSense, int crossSection, bool& outside)
{
    int lo = 0, hi = obsCount - 1;
    if (crossSection >= 0)
        CrossSectionBounds(crossSection, lo, hi);
    int64_t obs = 0;
    bool before = false;
    if (IsPanelMarker(date)) {
        obs = int64_t{date.ms == kPanelMarkerFirst ? lo : hi} + offset;
    } else {
        const bool dateSeries = IsDateSeriesPage();
        const bool undated = dateSeries ? false : calendar.unit == kUnitUndated;
        if (date.IsNA() || undated != date.IsRaw()) {
            const DateTextSettings settings = CurrentDateTextSettings();
            const vstring shown(date.IsRaw() ? vstring(std::to_string(date.RawValue()).c_str())
                                             : vstring(CalendarFormatDateToRing(calendar, date, 0, settings.dayFirst,
                                                                                settings.frequencyLetters)));
            SetErrorText(kErrIllegalDate, "", shown);
            return 0;
        }
        if (!dateSeries) {
            bool between = false;
            const int32_t at = calendar.DateToObs(date, false, &between);
            if (at == kNoObservation) {
                SetError(kErrIllegalDate);
                return 0;
            }
            // A date between two observations (a weekend day on a business
            // day page) ends with the earlier one.
            obs = int64_t{at} - (between && endSense ? 1 : 0) + offset;
        } else {
            DateTimeVal from, to;
            DateOfObs(from, lo, false);
            DateOfObs(to, hi, true);
            DateTimeVal target = date;
            int64_t steps = offset;
            const bool beyond = DateOrder(date) < DateOrder(from) || DateOrder(date) > DateOrder(to);
            if (beyond && offset != 0) {
                // Outside the page the offset counts calendar periods.
                DateAdd(target, calendar.unit, offset * calendar.multiple, false);
                steps = 0;
            }
            before = !endSense && DateOrder(target) < DateOrder(from);
            // Start: the first observation whose date is not before the
            // target; end: the last whose date is not after it.
            int a = lo, b = hi + 1;
            while (a < b) {
                const int mid = a + (b - a) / 2;
                DateTimeVal at;
                DateOfObs(at, mid, false);
                const bool goRight =
                    endSense ? DateOrder(at) <= DateOrder(target) : DateOrder(at) < DateOrder(target);
                if (goRight)
                    a = mid + 1;
                else
                    b = mid;
            }
            obs = (endSense ? a - 1 : a) + steps;
        }
    }
    if (!endSense) {
        if (obs > hi)
            return static_cast<int>(std::min<int64_t>(obs, obsCount));
        if (obs < lo || before) {
            outside = true;
            return lo > obs ? lo : static_cast<int>(obs);
        }
    } else {
        if (obs < lo)
            return static_cast<int>(std::max<int64_t>(obs, -1));
        if (obs > hi) {
            outside = true;
            return hi;
        }
    }
    return static_cast<int>(obs);
}
