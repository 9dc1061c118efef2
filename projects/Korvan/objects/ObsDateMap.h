#pragma once

// The date map of a sample: translates between the observation numbers of
// a possibly gapped sample (0 .. count - 1) and dates of its page.
//
// Positions are periods of the page's calendar counted from `offset`:
// without a list observation k is at position k; with one it is at
// positions[k], observations before the first and after the last entry
// continuing one period at a time from the nearest end. On an irregular
// dated page the list holds the calendar periods of the sample's distinct
// dates in ascending order, dropped again (offset moved to its start) when
// they form one run.

#include "DateTimeVal.h"
#include "IntVector.h"
#include "ObservationCalendar.h"

class WFStructure;
class sample;

class ObsDateMap {
public:
    // Over the page's observations, or the sample's when one is given.
    explicit ObsDateMap(const WFStructure& page, sample* s = nullptr);

    // The observation number of a date: an exact position gives its
    // observation; a date between two listed positions gives the earlier
    // observation, or the later with roundUp.
    int ObservationOfDate(const DateTimeVal& date, bool roundUp) const;
    // The date of an observation (the start of its period, the last
    // millisecond of it with periodEnd).
    DateTimeVal DateOfObservation(int obs, bool periodEnd) const;

    const Calendar& Axis() const { return m_axis; }
    int Count() const { return m_count; }
    int Offset() const { return m_offset; }
    const IntVector& Positions() const { return m_positions; }

private:
    // The observations listed, from a sample or the whole page.
    void FromSample(const WFStructure& page, sample* s);
    // The distinct dates of the rows of an irregular dated page.
    void FromPageDates(const WFStructure& page, sample* s);

    Calendar m_axis;
    int m_count = 0;
    int m_offset = 0;
    // Empty when the observations are consecutive positions.
    IntVector m_positions;
};
