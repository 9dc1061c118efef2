#pragma once

// PageCalendar: what the calendar opcodes of a compiled formula ask of the
// page the formula was compiled on: the date of an observation's period,
// its season and calendar period number, its day count, the period
// measures against date and holiday texts, and the page's observation
// texts and current sample. Every answer is for a page observation
// (0-based); the opcodes add their lag before asking.
//
// The page is read at each call (its structure and sample may be replaced
// between evaluations, never during one), so the record may be kept as
// long as the page lives. The queries change nothing and may run on the
// worker threads of a threaded evaluation; texts come from the calling
// thread's ring of temporaries.

#include "DateTimeVal.h"
#include "vstring.h"

class Calendar;
class workfile;

// The period measures of the page calendar (the share of an observation's
// period after, before or during a date, the share of an event's range
// that the period covers, the share a holiday occupies).
enum class PeriodMeasure { After, Before, During, Event, Holiday };

class PageCalendar {
public:
    explicit PageCalendar(workfile* page) : m_page(page) {}

    // The first moment of obs's period, or its last millisecond with
    // `periodEnd`; the missing date when the page cannot place it.
    DateTimeVal DateOfObs(int obs, bool periodEnd) const;
    // The page calendar (null without a page structure).
    const Calendar* DateCalendar() const;
    // The 1-based position of obs's period in its year; -1 when it has
    // none.
    int SeasonOf(int obs) const;
    // The calendar's period number of obs's date; NA when it has none.
    double PeriodNumber(int obs) const;
    // The days of obs's period that fall on the weekdays of the range text
    // (every day for a null or blank text); NA with error 1690 when the
    // text is no weekday range.
    double DayCount(int obs, const char* weekdays) const;
    // 1 when the date the text names lies in obs's period, else 0; error
    // 39 with the text and 0 when it names no date.
    double IsPeriod(int obs, const char* text) const;
    // A period measure of obs against the text, with the weekday/time
    // filter `option` (null or blank for none); NA with the error record
    // set when a text does not read.
    double Measure(PeriodMeasure kind, int obs, const char* text, const char* option) const;
    // The 1-based page observation of the period that holds the date the
    // text names; NA with error 39 when it names none.
    double ObservationOfDate(const char* text) const;
    // The date text of page observation obs (the empty text when the page
    // cannot write it).
    vstring ObservationText(int obs) const;
    // The number of observations in the page's current sample; NA without
    // one.
    double SampleSize() const;
    // The page observation at position i (0-based) of the current sample;
    // -1 outside it.
    int SampleObservation(int i) const;

private:
    // The observation of the page calendar that stands for page
    // observation obs (differs from obs on pages indexed by dates).
    int32_t CalendarObs(int obs) const;

    workfile* m_page;
};
