// The creation core: a new page with its lists, calendar, sample and
// structure, placed in a workbook or in a new workfile of its own.
#include "PageCreation.h"

#include <cstdint>
#include <memory>

#include "AxisDateParsing.h"
#include "CurrentWorkfile.h"
#include "DateFormat.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "IdentifierColumn.h"
#include "IntToStr.h"
#include "OpenWorkfiles.h"
#include "PageReferences.h"
#include "PageStructure.h"
#include "Sample.h"
#include "Series.h"
#include "Workbook.h"
#include "WorkfileUi.h"
#include "krvcommon.h"

namespace {

constexpr int kErrRangeError = 7;

// The lists of a new page.
constexpr int kObjectListRoom = 300;
constexpr int kLinkListRoom = 20;

// The calendars this code builds itself move their start to the natural
// boundary of the unit.
constexpr int kCreatedCalendarAlignment = 2;

constexpr const char* kUntitledPage = "Untitled";
constexpr const char* kWorkfileExtension = ".kwf";
// A workfile embedded in another program keeps its name as it is.
constexpr const char* kEmbeddedWorkfileName = "Embedded_Ole";

constexpr const char* kDateIdName = "DATEID";
constexpr const char* kCrossIdName = "CROSSID";

int& MaxObservations()
{
    static int count = kMaxPageObservations;
    return count;
}

// A text without its enclosing quotes.
vstring Unquoted(const vstring& text)
{
    vstring copy(text);
    copy.StripQuotes();
    return copy;
}

// The name a new workfile's window shows: upper-cased, unquoted and with
// the workfile extension unless the workfile is embedded.
vstring WindowFileName(const vstring& workfileName)
{
    vstring name = Unquoted(workfileName);
    if (name.caselessEqual(kEmbeddedWorkfileName))
        return name;
    name.upr();
    name += kWorkfileExtension;
    return name;
}

// The dates of a page's periods as date doubles, repeated for each
// cross-section, and the cross-section numbers 1..crossCount.
void FillPanelColumns(const Calendar& calendar, int periods, int crossCount, DblVector& dates, DblVector& crosses)
{
    for (int c = 0; c < crossCount; ++c) {
        for (int j = 0; j < periods; ++j) {
            const int obs = c * periods + j;
            const DateTimeVal date = calendar.ObsToDate(j, false);
            dates[obs] = date.IsDate() ? date.AsDayNumber() : dNA;
            crosses[obs] = c + 1;
        }
    }
}

} // namespace

int MaxObservationsSetting() { return MaxObservations(); }

void SetMaxObservationsSetting(int count) { MaxObservations() = count > 0 ? count : kMaxPageObservations; }

bool MakeCalendar(Calendar& calendar, int frequency, const DayTimeSpan& filter, const char* startText)
{
    int unit = 0, multiple = 1;
    if (!SplitFrequencyCode(frequency, unit, multiple)) {
        calendar.Clear();
        return false;
    }
    const bool dayFirst = CurrentDateTextSettings().dayFirst;
    calendar.SetFromText(unit, multiple, filter.IsFull() ? nullptr : &filter, startText, kCreatedCalendarAlignment,
                         false, DateFlagsForSetting(dayFirst));
    return calendar.unit != kUnitNone;
}

int InitNewPage(workfile& page, int frequency, const vstring& start, const vstring& end, const DayTimeSpan& filter,
                int crossCount, bool unstructured)
{
    if (ErrorCode())
        return 0;
    page.SetObjects(new objectList(true, kObjectListRoom));
    page.SetLinks(new objectList(false, kLinkListRoom));

    const vstring startText = Unquoted(start);
    const vstring endText = Unquoted(end);
    Calendar calendar;
    if (!MakeCalendar(calendar, frequency, filter, startText.optr())) {
        SetErrorText(kErrIllegalDate, "", startText);
        return 0;
    }
    const bool dayFirst = CurrentDateTextSettings().dayFirst;
    DateTimeVal first, last;
    if (!ParseDateOnAxis(calendar, first, startText.optr(), dayFirst, false) ||
        !ParseDateOnAxis(calendar, last, endText.optr(), dayFirst, true))
        return 0;
    const int32_t firstObs = calendar.DateToObs(first, false, nullptr);
    const int32_t lastObs = calendar.DateToObs(last, false, nullptr);
    if (firstObs == kNoObservation || lastObs == kNoObservation) {
        SetErrorText(kErrIllegalDate, "", firstObs == kNoObservation ? startText : endText);
        return 0;
    }
    if (lastObs < firstObs) {
        vstring detail(": End date '");
        detail += endText;
        detail += "' is before start date '";
        detail += startText;
        detail += "'";
        SetErrorText(kErrRangeError, "", detail);
        return 0;
    }
    const int64_t periods = static_cast<int64_t>(lastObs) - firstObs + 1;
    const int64_t count = periods * (crossCount > 1 ? crossCount : 1);
    if (count > kMaxPageObservations) {
        SetError(kErrWorkfileTooLarge);
        return 0;
    }
    if (count > MaxObservationsSetting()) {
        SetError(kErrTooManyObservations);
        return 0;
    }

    // The page's date axis is its current sample, every observation in.
    page.SetObsCount(static_cast<int>(count));
    page.SetSampleObject(new sample(&page, frequency, startText.optr(), filter.IsFull() ? nullptr : &filter,
                                    static_cast<int>(count)));
    if (ErrorCode())
        return 0;
    if (!page.Structure())
        page.SetStructure(new WFStructure(page));
    if (crossCount > 1 && !MakeRegularPanel(page, crossCount))
        return 0;
    page.Structure()->unstructured = unstructured ? 1 : 0;
    // C, RESID and the constant series are series and coefficient objects:
    // the series code gives them to the page (SetBuiltInObjects).
    GiveBuiltInSeries(page);
    return ErrorCode() ? 0 : 1;
}

bool MakeRegularPanel(workfile& page, int crossCount)
{
    WFStructure* structure = page.Structure();
    if (ErrorCode() || !structure || crossCount < 1)
        return false;
    const int periods = page.ObsCount() / crossCount;
    const int count = periods * crossCount;
    const Calendar calendar = structure->calendar;

    DblVector dates(count);
    DblVector crosses(count);
    FillPanelColumns(calendar, periods, crossCount, dates, crosses);
    DisplayFormatCode dateCode = 0;
    DefaultDateDisplayFormat(dateCode, 1, CurrentDateTextSettings().dayFirst);
    // The identifiers are the page's series DATEID and CROSSID once series
    // exist; until then the index owns plain columns of those names.
    auto dateId = std::make_unique<IdColumn>(page.NameOrUnique(kDateIdName, true).optr(), dates, dateCode);
    auto crossId = std::make_unique<IdColumn>(page.NameOrUnique(kCrossIdName, true).optr(), crosses);
    IdentifierColumn* list[] = {crossId.get(), dateId.get()};
    if (!structure->BuildIndexFromList(list, 2, true, &calendar))
        return false;
    for (int slot = 0; slot < structure->index->idCount; ++slot)
        structure->index->idFlags[slot] |= kIdOwned;
    dateId.release();
    crossId.release();
    structure->changeStamp.Touch();
    return true;
}

workfile* CreatePageWithStructure(workbook* book, int frequency, const vstring& start, const vstring& end,
                                  const DayTimeSpan& filter, int crossCount, const vstring& pageName,
                                  const vstring& workfileName)
{
    workfile* const previous = CurrentWorkfile();
    const vstring name = Unquoted(pageName);
    if (ErrorCode() || (name.len() && ValidPageName(name, true)))
        return previous;

    // The new page is the current page while it is set up.
    auto* page = new workfile();
    SetCurrentWorkfile(page);
    if (!InitNewPage(*page, frequency, start, end, filter, crossCount, false)) {
        SetCurrentWorkfile(previous);
        delete page;
        return previous;
    }
    page->SetName(name.len() ? name.optr() : kUntitledPage, false);

    if (book) {
        book->AddPage(page);
        SetCurrentWorkfile(book);
        return book;
    }

    auto* created = new workbook(page);
    if (workfileName.len())
        created->SetWorkfileName(WorkfileNameOfText(workfileName));
    const vstring fileName = workfileName.len() ? WindowFileName(workfileName) : created->WorkfileName();
    created->SetWindowFileName(fileName);
    SetCurrentWorkfile(created);
    const bool opened = CurrentWorkfileUi().OpenWorkbookWindow(*created, fileName);
    if (!opened || !RegisterOpenWorkfile(*created)) {
        // The window's own code has shown why it could not open; the command
        // still fails, silently.
        if (opened)
            CurrentWorkfileUi().CloseWorkbookWindow(*created);
        delete created;
        SetCurrentWorkfile(previous);
        if (!ErrorCode())
            SetError(kErrSilent);
        return previous;
    }
    created->SetHasWindow(true);
    return created;
}

workfile* CreateUndatedPage(workbook* book, int count, const vstring& pageName, const vstring& workfileName)
{
    workfile* result = CreatePageWithStructure(book, kFreqUndated, "1", IntToStr(count), DayTimeSpan{}, 1,
                                               pageName, workfileName);
    if (ErrorCode())
        return result;
    if (auto* holder = dynamic_cast<workbook*>(result))
        if (workfile* page = holder->CurrentPage(); page && page->Structure())
            page->Structure()->unstructured = 1;
    return result;
}
