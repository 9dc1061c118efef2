#include "ObsDateMap.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "PageStructure.h"
#include "PanelSegments.h"
#include "Sample.h"

namespace {

// The sample's observations as a list (null for the whole page): its own
// index for a gapped sample, its range otherwise.
std::shared_ptr<IntVector> SampleRows(sample* s)
{
    if (!s)
        return nullptr;
    if (s->gaps != 0)
        return s->ObsIndex();
    return std::make_shared<IntVector>(IndexRange{s->first, s->last, 1});
}

// Whether the list runs a, a + 1, a + 2, ...
bool IsOneRun(const IntVector& list)
{
    for (int i = 1; i < list.Length(); ++i)
        if (list[i] != list[0] + i)
            return false;
    return true;
}

} // namespace

ObsDateMap::ObsDateMap(const WFStructure& page, sample* s)
{
    m_axis = page.calendar;
    if (page.HasIndex() && page.dateIndexed)
        FromPageDates(page, s);
    else
        FromSample(page, s);
}

void ObsDateMap::FromSample(const WFStructure& page, sample* s)
{
    if (!s) {
        m_count = page.obsCount;
        return;
    }
    if (s->gaps != 0) {
        const std::shared_ptr<IntVector> list = s->ObsIndex();
        if (list) {
            m_positions = list->Clone();
            m_count = m_positions.Length();
        }
        return;
    }
    m_offset += s->first;
    m_count = std::max(0, s->last - s->first + 1);
}

void ObsDateMap::FromPageDates(const WFStructure& structure, sample* s)
{
    const int n = structure.obsCount;
    std::vector<DateTimeVal> dates(static_cast<size_t>(std::max(n, 0)));
    IntVector classOf(n);
    if (!classOf.Readable())
        return;
    int lowest = INT_MAX;
    int highest = INT_MIN;
    for (int row = 0; row < n; ++row) {
        dates[row] = structure.index->IdDate(row);
        const int position = dates[row].IsNA() ? kMissingObservation : m_axis.DateToObs(dates[row], false, nullptr);
        classOf[row] = position;
        if (position != kMissingObservation) {
            lowest = std::min(lowest, position);
            highest = std::max(highest, position);
        }
    }
    const int classCount = lowest <= highest ? highest - lowest + 1 : 0;
    for (int row = 0; row < n; ++row)
        if (classOf[row] != kMissingObservation)
            classOf[row] -= lowest;
    const std::shared_ptr<IntVector> rows = SampleRows(s);
    IntVector firstRows;
    firstRows.FillFromClassifier(classOf, classCount, rows.get());
    CompactValid(m_positions, firstRows, nullptr, nullptr);
    m_positions.RemapByDate(dates.data(), m_axis);
    m_count = m_positions.Length();
    if (m_count > 0 && IsOneRun(m_positions)) {
        m_offset += m_positions[0];
        m_positions = IntVector();
    }
}

int ObsDateMap::ObservationOfDate(const DateTimeVal& date, bool roundUp) const
{
    const int p = m_axis.DateToObs(date, false, nullptr) - m_offset;
    if (m_positions.Length() == 0)
        return p;
    const IntVector list = m_positions.Stride() == 1 ? m_positions : m_positions.Clone();
    const int count = list.Length();
    const int c = FindLastNotAbove(count, list.Data(), 1, p);
    if (c < 0)
        return p - list[0];
    if (list[c] == p)
        return c;
    if (c == count - 1)
        return p + count - list[count - 1] - 1;
    return roundUp ? c + 1 : c;
}

DateTimeVal ObsDateMap::DateOfObservation(int obs, bool periodEnd) const
{
    int position = obs;
    const int count = m_positions.Length();
    if (count > 0) {
        if (obs < 0)
            position = obs + m_positions[0];
        else if (obs < count)
            position = m_positions[obs];
        else
            position = obs + m_positions[count - 1] - count + 1;
    }
    return m_axis.ObsToDate(position + m_offset, periodEnd);
}
