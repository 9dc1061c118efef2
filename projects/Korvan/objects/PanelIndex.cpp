#include "PanelIndex.h"

#include <algorithm>
#include <climits>

#include "ErrorState.h"
#include "KeyGrouping.h"
#include "PageStructure.h"
#include "krvcommon.h"

namespace {

// Room kept for the cross-section ends of a new index.
constexpr size_t kInitialCrossRoom = 100;

bool IsMissing(double x) { return ISNA(x) != 0; }

} // namespace

WFIrregular::WFIrregular(WFStructure* owner, int count)
    : page(owner ? owner->page : nullptr), structure(owner), obsCount(count < 0 ? 0 : count)
{
    crossEnds.reserve(kInitialCrossRoom);
}

WFIrregular::~WFIrregular()
{
    for (int slot = 0; slot < kMaxIdentifiers; ++slot) {
        if (idFlags[slot] & kIdOwned)
            delete idSeries[slot];
        idSeries[slot] = nullptr;
    }
}

// ---- building ----

bool WFIrregular::SetIdentifierList(IdentifierColumn* const* list, int count, int dateSlotIn)
{
    if (count < 1 || count > kMaxIdentifiers || !list) {
        SetErrorText(kErrInternal, "", "identifier count");
        return false;
    }
    idCount = count;
    dateSlot = dateSlotIn;
    for (int j = 0; j < count; ++j) {
        const int slot = count - 1 - j;
        idSeries[slot] = list[j];
        idNames[slot] = list[j] ? list[j]->Name() : "";
        idFlags[slot] = slot == dateSlot ? kIdDates : 0;
    }
    return true;
}

int WFIrregular::RankSlot(int slot, const Calendar& calendar, std::vector<int>& ranks) const
{
    const IdentifierColumn* column = idSeries[slot];
    if (!column || column->Count() < obsCount)
        return -1;
    const int n = obsCount;
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<size_t>(i)] = i;

    // The date slot is keyed on calendar periods, so that two dates of one
    // period share a cell.
    const StrnVector* texts = slot == dateSlot ? nullptr : column->Texts();
    DblVector numbers;
    if (slot == dateSlot) {
        numbers = DblVector(n);
        for (int i = 0; i < n; ++i) {
            const DateTimeVal date = IdDate(i);
            const int32_t p = date.IsNA() ? kNoObservation : calendar.DateToObs(date, false, nullptr);
            numbers[i] = p == kNoObservation ? dNA : static_cast<double>(p);
        }
    } else if (!texts) {
        numbers = *column->Numbers();
    }
    // Ascending, missing keys last (they make one group of their own).
    if (texts)
        SortIndexesWithMissing(n, order.data(), *texts, 0);
    else
        SortIndexesWithMissing(n, order.data(), NumericKey{numbers}, 0);
    auto same = [&](int a, int b) {
        if (texts)
            return texts->Ref(a).Equal(texts->Ref(b));
        const bool missingA = IsMissing(numbers[a]), missingB = IsMissing(numbers[b]);
        return missingA || missingB ? missingA == missingB : numbers[a] == numbers[b];
    };

    ranks.assign(static_cast<size_t>(n), 0);
    int rank = 0;
    for (int k = 0; k < n; ++k) {
        const int obs = order[static_cast<size_t>(k)];
        if (k > 0 && !same(order[static_cast<size_t>(k) - 1], obs))
            ++rank;
        ranks[static_cast<size_t>(obs)] = rank;
    }
    return n > 0 ? rank + 1 : 0;
}

bool WFIrregular::OuterAscends() const
{
    const IdentifierColumn* column = idSeries[idCount - 1];
    if (!column || obsCount < 2)
        return false;
    bool rising = false;
    for (int i = 1; i < obsCount; ++i) {
        int order = 0;
        if (const StrnVector* texts = column->Texts()) {
            order = texts->Ref(i - 1).Compare(texts->Ref(i));
        } else {
            const double a = column->Value(i - 1), b = column->Value(i);
            if (IsMissing(a) || IsMissing(b))
                return false;
            order = a < b ? -1 : a > b ? 1 : 0;
        }
        if (order > 0)
            return false;
        rising = rising || order < 0;
    }
    return rising;
}

bool WFIrregular::BuildCellMap(const Calendar& calendar)
{
    if (ErrorCode() != 0)
        return false;
    cellMap.clear();
    outerOrdered = 1;
    std::vector<int64_t> cells(static_cast<size_t>(obsCount), 0);
    std::vector<int> ranks;
    int64_t radix = 1;
    int sizes[kMaxIdentifiers] = {};
    for (int slot = 0; slot < idCount; ++slot) {
        const int size = RankSlot(slot, calendar, ranks);
        if (size < 0) {
            SetErrorText(kErrInternal, "", idNames[slot]);
            return false;
        }
        sizes[slot] = size;
        for (int i = 0; i < obsCount; ++i)
            cells[static_cast<size_t>(i)] += radix * ranks[static_cast<size_t>(i)];
        radix *= size > 0 ? size : 1;
        if (radix > INT_MAX) {
            SetErrorText(kErrInternal, "", "identifier cells");
            return false;
        }
    }
    if (idCount > 1)
        outerOrdered = OuterAscends() ? 1 : 0;
    cellMap.assign(cells.begin(), cells.end());
    std::copy(sizes, sizes + idCount, dimSizes);
    SetInnerSize(1, true);
    return true;
}

void WFIrregular::SetInnerSize(int count, bool find)
{
    int64_t size = 1;
    for (int k = 0; k < count && k < idCount; ++k)
        size *= dimSizes[k] > 0 ? dimSizes[k] : 1;
    innerSize = static_cast<int>(size);
    if (find)
        FindCrossSectionBounds();
}

void WFIrregular::FindCrossSectionBounds()
{
    crossEnds.clear();
    if (obsCount <= 0) {
        crossCount = 0;
        return;
    }
    for (int i = 0; i + 1 < obsCount; ++i)
        if (CrossCellOf(i) != CrossCellOf(i + 1))
            crossEnds.push_back(i);
    crossEnds.push_back(obsCount - 1);
    crossCount = static_cast<int>(crossEnds.size());
}

int WFIrregular::CheckRegularCrossSections(const Calendar& calendar)
{
    regularWithin = 0;
    if (dateSlot < 0 || crossCount == 1)
        return regularWithin;
    regularWithin = 1;
    int first = 0;
    for (int k = 0; k < crossCount; ++k) {
        const int last = crossEnds[static_cast<size_t>(k)];
        const int32_t p0 = calendar.DateToObs(IdDate(first), false, nullptr);
        const int32_t p1 = calendar.DateToObs(IdDate(last), false, nullptr);
        if (p0 == kNoObservation || p1 == kNoObservation || int64_t{last} - first != int64_t{p1} - p0) {
            regularWithin = 0;
            break;
        }
        first = last + 1;
    }
    return regularWithin;
}

// ---- IPanelStructure ----

int WFIrregular::CrossCellCount() const
{
    int64_t count = 1;
    for (int k = 1; k < idCount; ++k)
        count *= dimSizes[k];
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

int WFIrregular::CrossCellOf(int obs) const
{
    return cellMap[static_cast<size_t>(obs)] / (innerSize > 0 ? innerSize : 1);
}

int WFIrregular::InnerOf(int obs) const
{
    return cellMap[static_cast<size_t>(obs)] % (innerSize > 0 ? innerSize : 1);
}

int WFIrregular::CellOf(int obs, int& cross, int& inner) const
{
    cross = CrossCellOf(obs);
    inner = InnerOf(obs);
    return inner;
}

// ---- questions ----

int WFIrregular::SameCrossSection(int i, int k) const
{
    const int64_t j = int64_t{i} + k;
    if (i < 0 || i >= obsCount || j < 0 || j >= obsCount || !HasCellMap())
        return 0;
    return CrossCellOf(i) == CrossCellOf(static_cast<int>(j)) ? 1 : 0;
}

int WFIrregular::CrossSectionOf(int obs) const
{
    if (obs < 0 || obs >= obsCount || crossEnds.empty())
        return -1;
    // The cross-section cell is the number of the cross-section whenever
    // every combination of the outer identifiers occurs; check it before
    // searching.
    const int guess = HasCellMap() ? CrossCellOf(obs) : -1;
    if (guess >= 0 && guess < crossCount && obs <= crossEnds[static_cast<size_t>(guess)] &&
        (guess == 0 || obs > crossEnds[static_cast<size_t>(guess) - 1]))
        return guess;
    const auto at = std::lower_bound(crossEnds.begin(), crossEnds.end(), obs);
    return at == crossEnds.end() ? -1 : static_cast<int>(at - crossEnds.begin());
}

int WFIrregular::PositionInCrossSection(int obs) const
{
    const int k = CrossSectionOf(obs);
    if (k <= 0)
        return obs;
    return obs - crossEnds[static_cast<size_t>(k) - 1] - 1;
}

void WFIrregular::IdNames(vstring& dateName, vstring& otherNames) const
{
    dateName = dateSlot >= 0 && dateSlot < idCount ? idNames[dateSlot] : vstring("");
    otherNames = "";
    for (int slot = idCount - 1; slot >= 0; --slot) {
        if (slot == dateSlot)
            continue;
        if (otherNames.len() > 0)
            otherNames += " ";
        otherNames += idNames[slot];
    }
}

DateTimeVal WFIrregular::IdDate(int obs) const
{
    if (dateSlot < 0 || dateSlot >= idCount || !idSeries[dateSlot])
        return DateTimeVal::NA();
    return DateTimeFromDouble(idSeries[dateSlot]->Value(obs));
}
