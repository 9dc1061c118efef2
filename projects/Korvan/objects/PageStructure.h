#pragma once

// WFStructure: what the observations of a workfile page are. One structure
// belongs to every page and answers the questions the rest of the system
// asks about observations: the date of observation i, the observation of a
// date, label texts, the range text, the bounds of cross-section k and
// whether two observations lie in the same cross-section.
//
// Kinds of page (StructureKind):
//   regular      a dated calendar and a range, no index
//   unstructured undated, numbered plainly from 1 (code 39, first date 1,
//                `unstructured` set): "Unstructured/Undated"
//   integer      any other code-39 page without an index: "Integer dates"
//   irregular    an index with a date identifier and one cross-section
//   indexed      an index of one identifier without dates
//   panel        an index of two or more identifiers, observations grouped
//                into cross-sections (dated when one identifier holds dates)
//
// Dates: firstDate and lastDate bound the page (start of the first
// period, last millisecond of the last). With a date identifier commonStart
// is the latest and commonEnd the earliest cross-section bound (the range
// every cross-section covers); otherwise they equal firstDate and
// lastDate. On undated calendars dates are raw integers (observation k of
// an axis numbered from 1 is the raw value k + 1).
//
// Building a page (page creation does this): make the page's date axis
// (a basedate, see BaseDate.h) and count, then construct the structure
// from the page, or from the axis and count; set `unstructured` for an
// undated page numbered from 1; give a structured page its index with
// BuildIndexFromList. Every change touches `changeStamp` unless noted.
//
// Read-only queries take no lock and may run on worker threads while the
// page does not change; texts come from the calling thread's ring of
// temporaries.

#include <memory>

#include "BaseDate.h"
#include "ChangeStamp.h"
#include "ObjectBase.h"
#include "PanelIndex.h"

class workfile;

enum class StructureKind { Regular, Unstructured, IntegerDated, Irregular, Indexed, Panel };

// Errors of the period shares; each is followed by the text that failed.
constexpr int kErrBadWeekdayTimeFilter = 1691;
constexpr int kErrBadHolidayText = 1692;

class WFStructure : public object {
public:
    // ---- construction ----
    // The page's own structure: calendar from the page's date axis (an
    // undated axis from 1 when the page has none yet), obsCount from the
    // page; first dates at the start of observation 0, last dates at the
    // end of observation obsCount - 1; flags 0, no index.
    explicit WFStructure(workfile& page);
    // The same from a given axis and count (samples and graph axes that
    // need a regular structure of their own; page may be null).
    WFStructure(workfile* page, const basedate& axis, int count);
    // Page, calendar, the four dates, obsCount and unstructured; a copy
    // never carries the index (indexed and dateIndexed 0).
    WFStructure(const WFStructure& other);
    WFStructure& operator=(const WFStructure&) = delete;
    // From a stored record (type 61, PageStructureRecords.cpp): the page is
    // the one being read; a stored index is rebuilt over its identifier
    // series. Does not touch the stamp.
    explicit WFStructure(diskBuffer& buffer);
    // Deletes the index (which deletes the columns it owns).
    ~WFStructure() override;

    // ---- fields ----
    workfile* page = nullptr; // not owned
    Calendar calendar;
    DateTimeVal firstDate, commonStart, commonEnd, lastDate;
    int obsCount = 0;
    int indexed = 0;
    int dateIndexed = 0;
    int unstructured = 0;
    // Present only when the page has (or had) an index; in force while
    // `indexed` is set.
    std::unique_ptr<WFIrregular> index;
    ChangeStamp changeStamp;

    // ---- what kind of page ----
    StructureKind Kind() const;
    // The index is in force.
    bool HasIndex() const { return indexed && index; }
    // An index of two or more identifiers.
    bool IsPanel() const { return HasIndex() && index->idCount > 1; }
    // A date identifier, or without an index a dated calendar.
    bool IsDated() const;
    // The page's frequency code: that of its date axis, else of the
    // calendar (150 when it has none).
    int FrequencyCode() const;
    // Number of cross-sections: 1 without an index.
    int CrossSectionCount() const;
    // 1 when the frequency is 39, the first date reads as the integer 1
    // and `unstructured` is set.
    int IsUndatedFromOne() const;
    // Whether observation + lag exists: inside the page and, with an
    // index, in the same cross-section.
    bool IsValidLag(int obs, int lag) const;

    // ---- observations and dates ----
    // Without a date identifier: the calendar's date of obs (start, or last
    // millisecond with periodEnd). With one: the identifier's value moved
    // to the start (end) of its calendar period for 0 <= obs < obsCount;
    // below 0, the first date moved back by -obs periods; past the end,
    // the last date moved on by obs - obsCount + 1 periods.
    DateTimeVal DateOfObs(int obs, bool periodEnd) const;
    // Without a date identifier the calendar's observation of the date;
    // with one (an irregular dated page, dates ascending) the last
    // observation whose date is on or before it: obsCount - 1 when the last
    // is, -1 when every date is later, 0 for an empty page.
    int ObsForDate(const DateTimeVal& date) const;
    // The first observation whose date is not before the date (binary
    // search over ascending dates); obsCount when it is after the last.
    int FirstObsNotBefore(const DateTimeVal& date) const;
    // With a single date identifier: its periods run without gaps or
    // repeats from the first observation to the last.
    int IsRegularDateSeries() const;
    // Sets the page's date axis from the calendar: its code and calendar
    // (an undated axis from 1 for an undated index).
    void PageAxis(basedate& axis) const;

    // ---- texts ----
    // The first and the last date joined by a blank, then for an index
    // " (irregular)" (dated, one cross-section), " x " and the number of
    // cross-sections (dated), or " (indexed)" (one undated identifier);
    // then, when the index has more than one identifier besides the date,
    // "   Dim(" with the sizes outermost first, joined by ",", and ")".
    vstring& Describe() const;
    // The first and the last date joined by a blank.
    vstring& RangeText() const;
    // The identifier values of obs outermost first (down to slot 1 with
    // crossOnly) joined by " - "; without an index the date text of obs.
    vstring& ObsIdText(int obs, bool crossOnly) const;
    // The values of every identifier but slot 0 at the first observation
    // of cross-section k joined by " - "; empty without a panel or for a
    // cross-section that does not exist.
    vstring& CrossSectionText(int k) const;
    // The text of one identifier at obs: a date text for a date
    // identifier, else the column's value text.
    vstring& IdValueText(int slot, int obs) const;
    // Empty without an index; else the date identifier's name and the
    // other names outermost first joined by one blank.
    void IdNames(vstring& dateName, vstring& otherNames) const;
    // The longest observation label of the page whose current sample runs
    // from sampleFirst to sampleLast (ties keep the first found); looks at
    // no more than 20 cross-sections, 10 + 10 observations or two dates.
    void LongestObsLabel(vstring& text, int sampleFirst, int sampleLast) const;

    // ---- cross-sections ----
    // first = 0 and last = obsCount - 1 by default. For 0 <= k < the number
    // of cross-sections returns 1 (and with an index the bounds of
    // cross-section k); k = -1 returns 1 with the defaults; any other k
    // returns 0 with the defaults.
    int CrossSectionRange(int k, int& first, int& last) const;

    // ---- changes ----
    // The calendar and count of the page's date axis, the four dates as
    // the page form sets them; the index is not touched. Returns 1.
    int ResetToPage();
    // The same from a given axis and count.
    int ResetTo(const basedate& axis, int count);
    // Replaces the index by one over the listed columns (outermost first,
    // the date identifier last when dated), in force: with dates the
    // calendar becomes a copy of `dateCalendar` (which must have a unit)
    // whose period 0 holds the earliest date, without dates the undated
    // integer calendar from 1. Builds the cell map and cross-sections,
    // regularWithin, clears `unstructured` and recomputes the four dates.
    // The stamp is left to the caller. False with the error record set on
    // failure (an index that could not be built is dropped again).
    bool BuildIndexFromList(IdentifierColumn* const* list, int count, bool dated, const Calendar* dateCalendar);
    // The four dates from the index (see the class comment); for an
    // undated index the integer dates 1 and obsCount.
    void ComputeDateBounds();

    // ---- period shares (NA on failure, with the error record set) ----
    // The share of obs's period after / before a date.
    double ShareAfter(int obs, const char* dateText, const char* filterText) const;
    double ShareBefore(int obs, const char* dateText, const char* filterText) const;
    // The share of the period covered by the range of one or two dates
    // (one date: its whole period).
    double ShareBetween(int obs, const char* rangeText, const char* filterText) const;
    // The share of the range that the period covers.
    double ShareOfRange(int obs, const char* rangeText, const char* filterText) const;
    // The share of the period's days on the weekdays of the range (all
    // days for an empty text).
    double WeekdayShare(int obs, const char* rangeText) const;
    // The share of the period that the holiday named by the text occupies.
    double HolidayShare(int obs, const char* holidayText, const char* filterText) const;

    // ---- stored record ----
    // Writes the record of type 61 (see PageStructureRecords.cpp).
    int WriteData(diskBuffer& buffer) override;
    // The identifier column of the slot belongs to the index and no page
    // object carries its values: the page writer stores it as a series.
    bool StoresIdentifierColumn(int slot) const;

private:
    // Calendar, count and the four dates from an axis.
    void SetFromAxis(const basedate& axis, int count);
    // The regular calendar's observation that stands for obs.
    int32_t CalendarObs(int obs) const;
    // The date of a text on the calendar (start, or end of the period it
    // names); error 39 with the text when it names none.
    bool ParseShareDate(DateTimeVal& date, const char* text, bool periodEnd) const;
    // The weekday/time filter of a text; error 1691 when it does not read.
    bool ParseFilter(DayTimeSpan& span, const char* text) const;
    // The share of obs's period covered by [from, to), or with
    // rangeInPeriod the share of [from, to) the period covers; an NA end
    // stands for that end of the period.
    double Share(int obs, const DateTimeVal& from, const DateTimeVal& to, bool rangeInPeriod,
                 const char* filterText) const;
    double RangeShare(int obs, const char* rangeText, const char* filterText, bool fullDates,
                      bool rangeInPeriod) const;
};
