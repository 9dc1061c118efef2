// The WFCREATE and PAGECREATE commands: options, the sorting of the words
// into frequency, range, names and count, the dialog round trip and the
// command text recorded afterwards.
#include "AxisDateParsing.h"
#include "CommandCapture.h"
#include "CurrentWorkfile.h"
#include "DateFormat.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "FrequencyText.h"
#include "IntToStr.h"
#include "OpenWorkfiles.h"
#include "PageCreation.h"
#include "PageReferences.h"
#include "PageStructure.h"
#include "ProgramCallStack.h"
#include "Workbook.h"
#include "WorkfileUi.h"
#include "command.h"

namespace {

constexpr int kErrIllegalCommand = 2;
constexpr int kErrNoWorkfile = 20;
constexpr int kOptionSlots = 25;
// Calendars whose alignment code is this or more start at a chosen month
// or weekday; a start inside such a period moves to the period's start.
constexpr int kChosenStartAlignment = 100;
// The whole week and day, which recorded commands leave out.
constexpr const char* kWholeWeekFilter = "Mon-Sun,0:00-23:59:59";

// Options that ask for creation by identifier series.
constexpr const char* kIdentifierOptions[] = {"I", "ID", "BYID", "IDUNION", "IDINTERSECT", "IDCROSS"};

// The options of a creation command.
struct CreateOptions {
    vstring workfileName;
    vstring pageName;
    bool pageNameGiven = false;
    bool prompt = false;
    bool promptAllowed = false;
    bool byIdentifiers = false;
};

// Reads the option slots; false with error 1748 for a workfile name that is
// too long.
bool ReadOptions(const vstring* slots, CreateOptions& options)
{
    for (int i = 0; i < kOptionSlots; ++i) {
        const vstring& option = slots[i];
        if (!option.len())
            continue;
        if (option.inchar('=')) {
            vstring key(option.left_of_equal());
            key.upr();
            vstring value(option.right_of_equal());
            value.StripQuotes();
            if (key == "WF") {
                if (value.len() > kMaxWorkfileNameLength) {
                    SetError(kErrWorkfileNameTooLong);
                    return false;
                }
                options.workfileName = value;
            } else if (key == "PAGE") {
                options.pageNameGiven = value.len() > 0;
                value.trunc(kCreatePageNameLength);
                options.pageName = value.trim(0);
            }
            continue;
        }
        vstring word(option);
        word.upr();
        if (word == "?")
            options.prompt = true;
        else if (word == "PROMPT")
            options.promptAllowed = true;
        for (const char* id : kIdentifierOptions)
            if (word == id)
                options.byIdentifiers = true;
    }
    return true;
}

// A word tried as a frequency: its code (150 when it is none) and calendar;
// the error of the try is noted and cleared.
struct FrequencyTry {
    int code = kNoFrequencyCode;
    Calendar calendar;
    int error = 0;
    vstring prefix;
    vstring suffix;

    explicit FrequencyTry(const vstring& word)
    {
        if (!word.len())
            return;
        code = ParseCalendarRecord(calendar, word.optr());
        ErrorState& record = CurrentError();
        error = record.code;
        prefix = record.prefix;
        suffix = record.suffix;
        ClearError();
    }
    bool IsFrequency() const { return code != kNoFrequencyCode; }
};

// The date n periods of the calendar's base unit after the start text, as
// a date text; the NA date's text when it cannot be placed.
vstring EndAfterPeriods(const Calendar& calendar, const vstring& start, int n)
{
    const bool dayFirst = CurrentDateTextSettings().dayFirst;
    DayTimeSpan span;
    const bool restricted = calendar.DaySpan(span, false) && !span.IsFull();
    Calendar unit;
    unit.SetFromText(calendar.unit, 1, restricted ? &span : nullptr, start.optr(), 2, false,
                     DateFlagsForSetting(dayFirst));
    const DateTimeVal date = unit.ObsToDate(n, false);
    if (!date.IsDate() && !date.IsRaw())
        return vstring("NA");
    return vstring(CalendarFormatDateToRing(unit, date, 0, dayFirst, CurrentDateTextSettings().frequencyLetters));
}

// A start that lies inside a period of a calendar with a chosen start month
// or weekday becomes the start of that period.
void NormaliseStart(const Calendar& calendar, vstring& start)
{
    if (calendar.alignment < kChosenStartAlignment || !start.len())
        return;
    const DateTextSettings settings = CurrentDateTextSettings();
    DateTimeVal date;
    const bool read = ParseDateOnAxis(calendar, date, start.optr(), settings.dayFirst, false);
    ClearError();
    if (!read)
        return;
    const DateTimeVal periodStart = calendar.AlignDate(date, false, false, nullptr);
    if (periodStart.IsDate() && !(periodStart == date))
        start = CalendarFormatDateToRing(calendar, periodStart, 0, settings.dayFirst, settings.frequencyLetters);
}

// The request from the current page: its frequency, filter and range.
void FillFromPage(PageCreateRequest& request, workbook& book)
{
    workfile* page = book.CurrentPage();
    WFStructure* structure = page ? page->Structure() : nullptr;
    if (!structure)
        return;
    const DateTextSettings settings = CurrentDateTextSettings();
    request.frequency = structure->calendar.Validate(&request.filter);
    if (structure->IsUndatedFromOne()) {
        request.mode = PageCreateRequest::Undated;
        request.obsCountText = IntToStr(structure->obsCount);
        return;
    }
    request.start = CalendarFormatDateToRing(structure->calendar, structure->firstDate, 0, settings.dayFirst,
                                             settings.frequencyLetters);
    request.end = CalendarFormatDateToRing(structure->calendar, structure->lastDate, 0, settings.dayFirst,
                                           settings.frequencyLetters);
}

// Creates what the request asks for.
workfile* CreateFromRequest(workbook* book, const PageCreateRequest& request)
{
    if (request.mode == PageCreateRequest::Undated) {
        workfile* result = CreatePageWithStructure(book, kFreqUndated, "1", request.obsCountText, DayTimeSpan{}, 1,
                                                   request.pageName, request.workfileName);
        if (!ErrorCode())
            if (auto* holder = dynamic_cast<workbook*>(result))
                if (workfile* page = holder->CurrentPage(); page && page->Structure())
                    page->Structure()->unstructured = 1;
        return result;
    }
    const int crossCount = request.crossCountText.ival();
    const int panel = request.mode == PageCreateRequest::DatedPanel && crossCount >= 2 ? crossCount : 1;
    return CreatePageWithStructure(book, request.frequency, request.start, request.end, request.filter, panel,
                                   request.pageName, request.workfileName);
}

} // namespace

vstring PageCreateCommandText(const PageCreateRequest& request, bool workfileNameGiven, bool pageNameGiven)
{
    vstring text(request.addsPage ? "pagecreate" : "wfcreate");
    vstring options;
    if (!request.addsPage && workfileNameGiven && request.workfileName.len()) {
        options += "wf=";
        options += request.workfileName;
    }
    if (pageNameGiven && request.pageName.len()) {
        if (options.len())
            options += ",";
        options += "page=";
        options += request.pageName;
    }
    if (options.len()) {
        text += "(";
        text += options;
        text += ")";
    }
    text += " ";
    if (request.mode == PageCreateRequest::Undated) {
        text += "u ";
        text += request.obsCountText;
        return text;
    }
    vstring word(request.frequency >= 0 && request.frequency < kFreqCodeCount ? FreqCodeName(request.frequency) : "");
    word.lwr();
    text += word;
    char filter[256];
    int length = 0;
    if (DaySpanText(request.filter, filter, sizeof filter, &length, true) && length > 0) {
        const vstring filterText(filter, length);
        if (!filterText.caselessEqual(kWholeWeekFilter)) {
            text += "(";
            text += filterText;
            text += ")";
        }
    }
    text += " ";
    text += request.start;
    text += " ";
    text += request.end;
    if (request.mode == PageCreateRequest::DatedPanel) {
        text += " ";
        text += request.crossCountText;
    }
    return text;
}

workfile* CmdWorkfileCreate(const char* commandLine)
{
    workfile* const previous = CurrentWorkfile();
    if (ErrorCode())
        return previous;
    if (IsLocalSampleInForce()) {
        SetError(kErrLocalSampleInForce);
        return previous;
    }
    command line(commandLine ? commandLine : "");
    vstring word(line.word(1));
    const vstring rest(line.Remainder());
    vstring slots[kOptionSlots];
    word.split_options(slots, kOptionSlots, 0);
    if (ErrorCode())
        return previous;
    word.upr();
    const bool pageCreate = word == "PAGECREATE";
    if (!pageCreate && !(word == "WFCREATE")) {
        SetErrorText(kErrIllegalCommand, word, "");
        return previous;
    }
    CreateOptions options;
    if (!ReadOptions(slots, options))
        return previous;
    // Creation by identifier series is a command of its own, not available
    // here.
    if (options.byIdentifiers) {
        SetErrorText(kErrIllegalCommand, word, "");
        return previous;
    }
    workbook* book = nullptr;
    if (pageCreate) {
        if (RequireCurrentPage(false, true))
            return previous;
        book = dynamic_cast<workbook*>(CurrentPage());
        if (!book) {
            SetError(kErrNoWorkfile);
            return previous;
        }
    }
    // A page= value of blanks alone still counts as a name given (and is
    // refused as such).
    vstring pageName(options.pageName);
    if (options.pageNameGiven && !pageName.len())
        pageName = " ";
    return CmdPageCreate(book, rest, pageName, options.workfileName, options.prompt, options.promptAllowed);
}

workfile* CmdPageCreate(workbook* book, const vstring& rest, const vstring& pageName, const vstring& workfileName,
                        bool prompt, bool promptAllowed)
{
    workfile* const previous = CurrentWorkfile();
    if (ErrorCode())
        return previous;
    const bool pageCreate = book != nullptr;
    if (!pageCreate && CheckOpenWorkfileRoom())
        return previous;
    if (pageName.len()) {
        // A name of blanks alone is refused without a message.
        if (!pageName.trim(0).len()) {
            SetError(kErrSilent);
            return previous;
        }
        if (ValidPageName(pageName, true))
            return previous;
    }

    PageCreateRequest request;
    request.addsPage = pageCreate;
    request.pageName = pageName;
    request.workfileName = pageCreate ? book->WorkfileName() : workfileName;
    request.workfileName.trunc(kMaxWorkfileNameLength);
    bool workfileNameGiven = !pageCreate && workfileName.len();

    command reader(rest);
    const vstring w1(reader.word(1));
    const vstring w2(reader.word(1));
    if (ErrorCode())
        return previous;
    const FrequencyTry first(w1);
    const FrequencyTry second(w2);
    Calendar calendar;
    bool haveFrequency = true;
    if ((first.IsFrequency() && !second.IsFrequency()) ||
        (first.code == kFreqUndated && (w2 == "7" || w2 == "5"))) {
        calendar = first.calendar;
        reader.backup();
    } else if (!first.IsFrequency() && !second.IsFrequency()) {
        if (first.error) {
            SetErrorText(first.error, first.prefix, first.suffix);
            return previous;
        }
        haveFrequency = false;
    } else {
        calendar = second.calendar;
        if (!pageCreate && !workfileName.len()) {
            vstring name(w1);
            name.StripQuotes();
            if (name.len() > kMaxWorkfileNameLength) {
                SetError(kErrWorkfileNameTooLong);
                return previous;
            }
            request.workfileName = name;
            workfileNameGiven = name.len() > 0;
        }
    }

    // The range.
    request.start = reader.word_date();
    request.end = reader.word_date();
    const bool undated = haveFrequency && calendar.unit == kUnitUndated;
    if (undated && !request.end.len() && request.start.len()) {
        request.mode = PageCreateRequest::Undated;
        request.obsCountText = request.start;
        request.end = request.start;
        request.start = "1";
    }
    if (haveFrequency && request.end.len() > 1 && request.end[0] == '+') {
        const vstring periods(request.end.mid(2, request.end.len()));
        if (periods.isInteger())
            request.end = EndAfterPeriods(calendar, request.start, periods.ival());
    }

    const bool needsDialog = !haveFrequency || !request.end.len();
    if (needsDialog && IsCommandFromProgram() && !promptAllowed) {
        SetError(kErrIncompleteInBatch);
        return previous;
    }
    if (pageCreate && !haveFrequency && !request.start.len() && !request.end.len()) {
        FillFromPage(request, *book);
    } else {
        request.frequency = haveFrequency ? calendar.Validate(&request.filter) : kNoFrequencyCode;
        if (haveFrequency)
            NormaliseStart(calendar, request.start);
    }

    // A cross-section count makes a panel.
    const vstring count(reader.word(1));
    if (request.mode != PageCreateRequest::Undated && count.isInteger()) {
        request.crossCountText = count;
        if (count.ival() >= 2)
            request.mode = PageCreateRequest::DatedPanel;
    }

    bool showDialog = needsDialog || (prompt && (!IsCommandFromProgram() || promptAllowed));
    bool usedDialog = false;
    for (;;) {
        if (showDialog) {
            if (!CurrentWorkfileUi().RunCreateDialog(request)) {
                SetError(kErrSilent);
                return previous;
            }
            usedDialog = true;
            if (!request.filter.IsValid())
                SetError(kErrBadDayTimeChoice);
        }
        workfile* result = ErrorCode() ? previous : CreateFromRequest(book, request);
        if (!ErrorCode()) {
            if (usedDialog)
                RecordCommandInHistory(PageCreateCommandText(request, workfileNameGiven, pageName.len() > 0),
                                       kRecordedCommandColour);
            return result;
        }
        if (IsCommandFromProgram())
            return previous;
        // Typed: the failure is shown at once and the dialog opens again with
        // what was entered, unless the user broke off or cancelled.
        const int code = ErrorCode();
        ReportError(nullptr);
        if (ErrorCode())
            return previous;
        if (code == kErrUserBreak || code == kErrSilent) {
            SetError(kErrSilent);
            return previous;
        }
        showDialog = true;
    }
}
