#include "Sample.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CurrentWorkfile.h"
#include "DateFormat.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "ObjectTypes.h"
#include "PageStructure.h"
#include "ThreadState.h"
#include "Workfile.h"

namespace {

// The count that leaves the mask of a new page sample unset.
constexpr int kUnsetMaskCount = -9;

} // namespace

// ---- construction ----

sample::sample() : nobject(1) {}

sample::sample(const sample& other) : nobject(1), vsample() { Assign(other); }

sample::sample(workfile* target, int count, const basedate* axis) : nobject(1)
{
    if (ErrorCode() != 0)
        return;
    AttachToPage(target, count == kUnsetMaskCount ? -1 : count, axis);
    if (count != kUnsetMaskCount)
        SetAll();
}

sample::sample(workfile* target, const char* text) : nobject(1)
{
    if (ErrorCode() != 0)
        return;
    AttachToPage(target, -1, nullptr);
    vstring words(text ? text : "");
    words.itrim();
    if (words.IsEmpty() || words.caselessEqual("@ALL"))
        SetAll();
    else
        Set(words, 0, 1);
}

sample::sample(workfile* target, const IntVector& list) : nobject(1)
{
    if (ErrorCode() != 0)
        return;
    AttachToPage(target, -1, nullptr);
    SetFromIndex(list);
}

sample::sample(workfile* target, int code, const char* startText, const DayTimeSpan* span, int count) : nobject(1)
{
    if (ErrorCode() != 0)
        return;
    basedate axis;
    if (!axis.SetFromText(code, startText, span)) {
        SetErrorText(kErrIllegalDate, "", startText ? startText : "");
        return;
    }
    page = target;
    static_cast<basedate&>(*this) = axis;
    if (!SizeMask(count < 0 ? 0 : count))
        return;
    AttachStructure();
    SetAll();
}

sample::~sample() = default;

void sample::AttachToPage(workfile* target, int count, const basedate* axis)
{
    page = target ? target : CurrentPage();
    const sample* current = page ? dynamic_cast<const sample*>(page->SampleObject()) : nullptr;
    if (axis)
        static_cast<basedate&>(*this) = *axis;
    else if (current)
        static_cast<basedate&>(*this) = *current;
    int n = count;
    if (n < 0)
        n = current ? current->obsCount : (page ? page->ObsCount() : 0);
    if (!SizeMask(n))
        return;
    AttachStructure();
}

void sample::AttachStructure()
{
    if (page) {
        m_ownStructure.reset();
        if (!page->Structure())
            page->SetStructure(new WFStructure(page, *this, obsCount));
        structure = page->Structure();
        return;
    }
    m_ownStructure = std::make_unique<WFStructure>(nullptr, *this, obsCount);
    structure = m_ownStructure.get();
}

bool sample::SizeMask(int count)
{
    const int n = count < 0 ? 0 : count;
    const int old = Mask() ? obsCount : 0;
    if (!ResizeBuffer(kObjectHeaderBytes + n + 1)) {
        SetError(kErrOutOfMemory);
        return false;
    }
    if (n + 1 > old)
        std::memset(Mask() + old, 0, static_cast<size_t>(n + 1 - old));
    obsCount = n;
    return true;
}

int sample::TypeCode() const { return kTypeSample; }

vstring& sample::DefinitionCaption() const
{
    vstring& out = NextRingString();
    out = "Sample Spec:";
    return out;
}

// ---- the range operations ----

void sample::DateOfObs(DateTimeVal& date, int obs, bool periodEnd) const
{
    if (structure)
        date = structure->DateOfObs(obs, periodEnd);
    else
        basedate::DateOfObs(date, obs, periodEnd);
}

void sample::DateOfObs(DateTimeVal& date, int obs) const { DateOfObs(date, obs, false); }

int sample::IsIncluded(int obs) const { return obs >= 0 && obs < obsCount && Mask() ? Mask()[obs] : 0; }

const unsigned char* sample::InclusionByte(int obs) const
{
    static const unsigned char kOutside = 0;
    return obs >= 0 && obs < obsCount && Mask() ? Mask() + obs : &kOutside;
}

int sample::InRange(int obs, int offset) const
{
    const int64_t at = int64_t{obs} + offset;
    if (obs < 0 || obs >= obsCount || at < 0 || at >= obsCount)
        return 0;
    return !HasIndexPage() || structure->IsValidLag(obs, offset) ? 1 : 0;
}

int sample::GetRange(int index, int& outFirst, int& outLast) const
{
    int from = 0, to = obsCount - 1;
    if (!CrossSectionBounds(index, from, to)) {
        outFirst = 0;
        outLast = obsCount - 1;
        return 0;
    }
    if (index == -1) {
        outFirst = first;
        outLast = last;
        return 1;
    }
    outFirst = from;
    outLast = from - 1;
    IncludedBounds(from, to, outFirst, outLast);
    return 1;
}

int sample::SetCount(int) { return last; }

// ---- copying ----

void sample::Assign(const sample& other)
{
    if (ErrorCode() != 0 || &other == this)
        return;
    if (obsCount != other.obsCount || !Mask())
        if (!SizeMask(other.obsCount))
            return;
    static_cast<basedate&>(*this) = other;
    page = other.page;
    if (page) {
        m_ownStructure.reset();
        structure = other.structure;
        if (!structure)
            AttachStructure();
    } else if (other.structure) {
        m_ownStructure = std::make_unique<WFStructure>(*other.structure);
        structure = m_ownStructure.get();
    } else {
        AttachStructure();
    }
    first = other.first;
    last = other.last;
    gaps = other.gaps;
    included = other.included;
    if (other.Mask() && obsCount > 0)
        std::memcpy(Mask(), other.Mask(), static_cast<size_t>(obsCount));
    DropCaches();
    Touch();
    spec = other.spec;
}

// ---- setting the mask directly ----

void sample::SetAll()
{
    SetMaskAll(1);
    spec = "@ALL";
}

void sample::SetMaskAll(int value)
{
    if (!Mask())
        return;
    std::memset(Mask(), value ? 1 : 0, static_cast<size_t>(obsCount));
    first = 0;
    // Nothing included is the empty range just before `first`.
    last = value ? obsCount - 1 : -1;
    gaps = 0;
    included = value ? obsCount : 0;
    DropCaches();
    Touch();
}

void sample::SetEmptyAt(int a, int b)
{
    if (!Mask())
        return;
    std::memset(Mask(), 0, static_cast<size_t>(obsCount));
    first = std::max(a, b);
    last = first - 1;
    gaps = 0;
    included = 0;
    DropCaches();
    const vstring date = ObsDateText(0);
    vstring text(date);
    text += " ";
    text += date;
    spec = text;
    Touch();
}

void sample::SetRange(int from, int to)
{
    specCache.reset();
    if (!ClampOrEmpty(from, to))
        return;
    unsigned char* mask = Mask();
    std::memset(mask, 0, static_cast<size_t>(obsCount));
    std::memset(mask + from, 1, static_cast<size_t>(to - from + 1));
    first = from;
    last = to;
    ResetCache(0, 0);
    Touch();
}

void sample::SetFromIndexList(const IntVector& list)
{
    if (!Mask())
        return;
    std::memset(Mask(), 0, static_cast<size_t>(obsCount));
    for (int k = 0; k < list.Length(); ++k) {
        const int obs = list[k];
        // A number outside the page (a missing one included) is refused
        // before it could reach past the mask.
        if (obs < 0 || obs >= obsCount) {
            SetError(kErrRange);
            ResetCache(1, 1);
            return;
        }
        Mask()[obs] = 1;
    }
    ResetCache(1, 1);
    Touch();
}

void sample::SetFromIndex(const IntVector& list)
{
    SetFromIndexList(list);
    if (ErrorCode() != 0)
        return;
    vstring text(ObsDateText(first));
    text += " ";
    text += ObsDateText(last);
    spec = text;
}

void sample::SetMaskFromRange()
{
    unsigned char* mask = Mask();
    if (!mask)
        return;
    if (!IsPanelPage()) {
        first = std::max(first, 0);
        last = std::min(last, obsCount - 1);
        for (int i = 0; i < obsCount; ++i)
            mask[i] = i >= first && i <= last ? 1 : 0;
    } else {
        const int sections = CrossSectionTotal();
        for (int k = 0; k < sections; ++k) {
            int from = 0, to = -1;
            CrossSectionBounds(k, from, to);
            int lowest = 0, highest = -1;
            IncludedBounds(from, to, lowest, highest);
            for (int i = from; i <= to; ++i)
                mask[i] = i >= lowest && i <= highest ? 1 : 0;
        }
    }
    ResetCache(1, 1);
}

void sample::WidenBounds(int from, int to)
{
    if (obsCount == 0)
        return;
    ResetCache(1, 1);
    if (from >= 0 && from < first) {
        first = from;
        ++gaps;
    }
    to = std::min(to, obsCount - 1);
    if (last < to && last < obsCount) {
        last = to;
        ++gaps;
    }
}

// ---- bookkeeping ----

int sample::CrossSectionBounds(int index, int& outFirst, int& outLast) const
{
    outFirst = 0;
    outLast = obsCount - 1;
    if (structure)
        return structure->CrossSectionRange(index, outFirst, outLast);
    return index == -1 || index == 0 ? 1 : 0;
}

void sample::ResetCache(int rescan, int findBounds)
{
    DropCaches();
    if (!rescan) {
        gaps = 0;
        included = std::max(last - first + 1, 0);
        return;
    }
    const unsigned char* mask = Mask();
    if (!mask) {
        first = 0;
        last = -1;
        gaps = included = 0;
        return;
    }
    if (findBounds && !IncludedBounds(0, obsCount - 1, first, last))
        last = first - 1;
    included = 0;
    gaps = 0;
    const int from = std::max(first, 0);
    const int to = std::min(last, obsCount - 1);
    for (int i = from; i <= to; ++i) {
        if (!mask[i])
            continue;
        ++included;
        if (i > from && !mask[i - 1])
            ++gaps;
    }
}

std::shared_ptr<IntVector> sample::ObsIndex()
{
    if (obsIndex)
        return obsIndex;
    if (included < 0 || !Mask())
        return nullptr;
    auto list = std::make_shared<IntVector>(included);
    int k = 0;
    for (int i = std::max(first, 0); i <= last && i < obsCount && k < included; ++i)
        if (Mask()[i])
            (*list)[k++] = i;
    obsIndex = list;
    return obsIndex;
}

// ---- private helpers ----

void sample::DropCaches()
{
    specCache.reset();
    obsIndex.reset();
}

bool sample::HasIndexPage() const { return structure && structure->HasIndex(); }

bool sample::IsPanelPage() const { return HasIndexPage() && structure->CrossSectionCount() > 1; }

bool sample::IsDateSeriesPage() const { return HasIndexPage() && structure->dateIndexed; }

int sample::CrossSectionTotal() const { return structure ? structure->CrossSectionCount() : 1; }

DateTimeVal sample::PageFirstDate() const
{
    if (structure)
        return structure->firstDate;
    DateTimeVal date;
    DateOfObs(date, 0, false);
    return date;
}

DateTimeVal sample::PageLastDate() const
{
    if (structure)
        return structure->lastDate;
    DateTimeVal date;
    DateOfObs(date, obsCount - 1, true);
    return date;
}

workfile* sample::LookupPage() const { return page ? page : CurrentPage(); }

int64_t sample::DateOrder(const DateTimeVal& date)
{
    return date.IsRaw() ? date.RawValue() : int64_t{date.day} * DateTimeVal::kMsPerDay + date.TimeOrMidnight();
}

vstring sample::OffsetText(int offset)
{
    if (offset == 0)
        return vstring();
    vstring text(offset > 0 ? "+" : "-");
    text += std::to_string(offset > 0 ? int64_t{offset} : -int64_t{offset}).c_str();
    return text;
}

vstring sample::ObsDateText(int obs) const
{
    const DateTextSettings settings = CurrentDateTextSettings();
    return vstring(ObsText(obs, 0, false, settings.dayFirst, settings.frequencyLetters));
}

bool sample::IncludedBounds(int from, int to, int& lowest, int& highest) const
{
    const unsigned char* mask = Mask();
    const int a = std::max(from, 0);
    const int b = std::min(to, obsCount - 1);
    int low = a;
    while (low <= b && !mask[low])
        ++low;
    if (low > b)
        return false;
    int high = b;
    while (!mask[high])
        --high;
    lowest = low;
    highest = high;
    return true;
}

bool sample::ClampOrEmpty(int& from, int& to)
{
    to = std::min(to, obsCount - 1);
    from = std::max(from, 0);
    if (to >= from)
        return true;
    SetEmptyAt(to, 0);
    return false;
}
