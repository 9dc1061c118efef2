#pragma once

// Creating workfiles and pages from a frequency and a date range.
//
//   WFCREATE(options) [name] frequency start end [count]
//   WFCREATE(options) [name] U n
//   PAGECREATE(options) frequency start end [count]
//   PAGECREATE(options) U n
//   PAGECREATE(options)            (the dialog, prefilled from the current page)
//
// WFCREATE makes a new workfile (a workbook with one page, its window and
// its file name); PAGECREATE adds a page to the current workfile. Either
// makes a regular dated page, an undated page of n observations ("U n",
// numbered from 1) or a balanced dated panel of `count` cross-sections.
// Options: wf=name (the workfile name, WFCREATE), page=name (the new
// page's name), "?" (show the dialog first), PROMPT (allow the dialog while
// a program runs). An end written "+n" lies n periods after the start.
//
// Every new page gets its object list (sorted, room 300) and secondary
// list (room 20), its current sample (the page's date axis, every
// observation included) and its structure. The built-in objects of a page
// (the coefficient vector C of 750 elements, the residual series RESID and
// the constant series "&&Const") are series and coefficient objects, which
// the series code adds; the page leaves them null until then.

#include "ObservationCalendar.h"
#include "vstring.h"

class workbook;
class workfile;

// Errors of creation.
constexpr int kErrTooManyObservations = 34;
constexpr int kErrIncompleteInBatch = 80;
constexpr int kErrWorkfileTooLarge = 412;
constexpr int kErrWorkfileNameTooLong = 1748;
constexpr int kErrLocalSampleInForce = 1988;
constexpr int kErrBadDayTimeChoice = 2122;

// Observations a page may have at all.
constexpr int kMaxPageObservations = 120000000;
// The longest workfile name.
constexpr int kMaxWorkfileNameLength = 255;
// The longest page name a creation option gives.
constexpr int kCreatePageNameLength = 31;

// The creation request that the commands fill and the workfile-create
// dialog edits.
struct PageCreateRequest {
    enum Mode { Undated = 0, Dated = 1, DatedPanel = 2 };
    int mode = Dated;
    int frequency = kNoFrequencyCode;
    // Weekdays and times of day the frequency keeps.
    DayTimeSpan filter;
    vstring start;
    vstring end;
    vstring obsCountText;
    vstring crossCountText;
    vstring workfileName;
    vstring pageName;
    // The request adds a page to an existing workfile (PAGECREATE).
    bool addsPage = false;
};

// The maximum-observations setting (120,000,000 unless changed); a page of
// more observations is refused with error 34.
int MaxObservationsSetting();
void SetMaxObservationsSetting(int count);

// Runs a WFCREATE or PAGECREATE command line (the command word, its option
// group and the words): refused while a local sample is in force (error
// 1988); creation by identifier series (options I, ID, BYID, IDUNION,
// IDINTERSECT, IDCROSS) is not available and refused with error 2. Returns
// the workbook that holds the new page (the new workbook for WFCREATE), or
// the previous current workfile on failure with the error record set.
workfile* CmdWorkfileCreate(const char* commandLine);

// The parsing, dialog and creation of both commands. `book` is the
// workbook PAGECREATE adds to (null for WFCREATE); `rest` holds the words
// after the options; `pageName` and `workfileName` come from the page= and
// wf= options; `prompt` is the "?" option, `promptAllowed` PROMPT. The
// equivalent command is recorded in the history when the dialog was used.
workfile* CmdPageCreate(workbook* book, const vstring& rest, const vstring& pageName, const vstring& workfileName,
                        bool prompt, bool promptAllowed);

// The command text equivalent to a request: "pagecreate" or "wfcreate",
// the options given in parentheses (wf= for WFCREATE, page=), and the body:
// "u n" for an undated request, else the frequency word in lower case with
// its weekday and time filter in parentheses (unless it keeps the whole
// week and day), the start, the end and, for a panel, the count.
vstring PageCreateCommandText(const PageCreateRequest& request, bool workfileNameGiven, bool pageNameGiven);

// Makes a page of the frequency from start to end (crossCount > 1: a
// balanced panel) named `pageName` ("Untitled" when empty). With a workbook
// the page is added to it and the workbook is current again; without one a
// new workbook is built around the page under the workfile name, its window
// is opened and it joins the open workfiles. Returns that workbook; on
// failure the previous current workfile, restored, with the error set.
workfile* CreatePageWithStructure(workbook* book, int frequency, const vstring& start, const vstring& end,
                                  const DayTimeSpan& filter, int crossCount, const vstring& pageName,
                                  const vstring& workfileName);
// An undated page numbered from 1 to `count`, marked unstructured.
workfile* CreateUndatedPage(workbook* book, int count, const vstring& pageName, const vstring& workfileName);

// Sets up a new page: its lists, calendar, observation count (periods from
// the start's period to the end's period, times crossCount), sample and
// structure (a balanced panel for crossCount > 1, `unstructured` from the
// flag). 1 on success; 0 with the error set (error 39 for a start or end
// that is no date of the calendar, 7 for an end before the start, 412 and
// 34 for too many observations); the caller then deletes the page.
int InitNewPage(workfile& page, int frequency, const vstring& start, const vstring& end, const DayTimeSpan& filter,
                int crossCount, bool unstructured);

// The calendar of a frequency code, filter and start text (read with the
// user's day-first setting); false (calendar empty) for a code outside the
// frequency table.
bool MakeCalendar(Calendar& calendar, int frequency, const DayTimeSpan& filter, const char* startText);

// Turns the page into a balanced panel of crossCount cross-sections of
// obsCount / crossCount periods each: identifiers DATEID (the start date
// of each period) and CROSSID (1 to crossCount), named freely in the page
// when those names are taken, index the page. False with the error set.
bool MakeRegularPanel(workfile& page, int crossCount);
