// The calendar opcodes: functions of the page date of the current
// observation (date parts, season, calendar trend, day counts, the period
// measures against date, event and holiday texts), the page's date texts of
// observations and its current sample. Most carry a lag operand: they
// answer for obs + lag and give NA when that observation does not exist.
// A formula bound to no page (a stream built by hand) answers NA, or the
// empty text, for all of them.

#include "DateFormat.h"
#include "ErrorState.h"
#include "ListTests.h"
#include "ObservationCalendar.h"
#include "OpcodeHandlers.h"
#include "Opcodes.h"
#include "PageCalendar.h"

namespace {

constexpr double kMsPerHour = 3600000.0;

// The part codes of the date-part opcodes 25019 to 25023 and 25026 to
// 25028, by code.
const char* PartCode(int code)
{
    switch (code) {
    case RPN_YEAR:
        return "YYYY";
    case RPN_QUARTER:
        return "Q";
    case RPN_MONTH:
        return "MM";
    case RPN_DAY:
        return "DD";
    case RPN_WEEKDAY:
        return "W";
    case RPN_HOUR:
        return "HH";
    case RPN_MINUTE:
        return "MI";
    default:
        return "SS";
    }
}

bool IsDatePart(int code) { return code >= RPN_YEAR && code <= RPN_HOURF; }

// The page observation an opcode with a lag answers for; false when it
// does not exist.
bool LaggedObservation(const EvalFrame& f, int lag, int& at)
{
    if (!f.expression.LagInRange(f.obs, lag))
        return false;
    at = f.obs + lag;
    return true;
}

double DatePartAt(const PageCalendar& page, int code, int at)
{
    const DateTimeVal date = page.DateOfObs(at, code == RPN_ENDDATE);
    switch (code) {
    case RPN_DATE:
    case RPN_ENDDATE:
        return DateTimeToDayNumber(date);
    case RPN_HOURF:
        return date.day == -1 ? -1.0 : date.ms / kMsPerHour;
    default:
        return DatePart(date, PartCode(code), page.DateCalendar());
    }
}

PeriodMeasure MeasureOf(int code)
{
    switch (code) {
    case RPN_AFTER:
        return PeriodMeasure::After;
    case RPN_BEFORE:
        return PeriodMeasure::Before;
    case RPN_DURING:
        return PeriodMeasure::During;
    case RPN_EVENT:
    case RPN_EVENT2:
        return PeriodMeasure::Event;
    default:
        return PeriodMeasure::Holiday;
    }
}

// The opcodes that take a text argument and a lag operand: the text (and
// the option text of the two-argument forms) are consumed and the number
// takes the first text's cell.
void TextAtLag(EvalFrame& f, const PageCalendar* page, int code, int lag)
{
    vstring option;
    if (code == RPN_EVENT2 || code == RPN_HOLIDAY2)
        option = f.PopText();
    const vstring& text = f.TopText();
    int at = 0;
    double value = kNaValue;
    if (page && LaggedObservation(f, lag, at)) {
        if (code == RPN_DAYCOUNT)
            value = page->DayCount(at, text.optr());
        else if (code == RPN_ISPERIOD)
            value = page->IsPeriod(at, text.optr());
        else
            value = page->Measure(MeasureOf(code), at, text.optr(), option.optr());
    }
    f.TextToNumber(value);
}

void StrDate(EvalFrame& f, const PageCalendar* page)
{
    vstring& format = f.TopText();
    if (!page) {
        format.clear();
        return;
    }
    const DateTimeVal date = page->DateOfObs(f.obs, false);
    format.swap(FormatDateTimeToRing(date, format.optr(), page->DateCalendar(),
                                     CurrentDateTextSettings().frequencyLetters));
}

void DatePartOfPageDate(EvalFrame& f, const PageCalendar* page)
{
    const vstring& part = f.TopText();
    double value = kNaValue;
    if (page) {
        // A part code that reads only in part sets error 1083 and answers
        // what it matched: that is no answer either.
        const int before = ErrorCode();
        const int found = DatePart(page->DateOfObs(f.obs, false), part.optr(), page->DateCalendar());
        if (found >= 0 && (before != 0 || ErrorCode() == 0))
            value = found;
    }
    f.TextToNumber(value);
}

// @OTOD(x) and @OTODS(x): the date text of page observation x, or of the
// x-th observation of the current sample (both counted from 1).
void ObservationText(EvalFrame& f, const PageCalendar* page, int code)
{
    const double x = f.Pop();
    vstring& out = f.PushNewText();
    out.clear();
    if (!page || ISNA(x) || x < 1.0 || x > 2147483647.0)
        return;
    int obs = static_cast<int>(x) - 1;
    if (code == RPN_OTODS)
        obs = page->SampleObservation(obs);
    if (obs >= 0)
        out = page->ObservationText(obs);
}

} // namespace

bool PageCalendarStep(EvalFrame& f, const int32_t* pc)
{
    const int code = pc[0];
    const PageCalendar* page = f.expression.Shape().calendar;
    int at = 0;
    if (IsDatePart(code)) {
        f.Push(page && LaggedObservation(f, pc[1], at) ? DatePartAt(*page, code, at) : kNaValue);
        return true;
    }
    switch (code) {
    case RPN_SEAS:
        if (page && LaggedObservation(f, pc[2], at))
            f.Push(page->SeasonOf(at) == pc[1] ? 1.0 : 0.0);
        else
            f.Push(kNaValue);
        return true;
    case RPN_TRENDC: {
        const double period = page && LaggedObservation(f, pc[2], at) ? page->PeriodNumber(at) : kNaValue;
        f.Push(ISNA(period) ? kNaValue : period + pc[1]);
        return true;
    }
    case RPN_DAYCOUNT0:
        f.Push(page && LaggedObservation(f, pc[1], at) ? page->DayCount(at, nullptr) : kNaValue);
        return true;
    case RPN_DAYCOUNT:
    case RPN_ISPERIOD:
    case RPN_EVENT:
    case RPN_HOLIDAY:
    case RPN_AFTER:
    case RPN_BEFORE:
    case RPN_DURING:
    case RPN_EVENT2:
    case RPN_HOLIDAY2:
        TextAtLag(f, page, code, pc[1]);
        return true;
    case RPN_STRDATE:
        StrDate(f, page);
        return true;
    case RPN_DATEPART:
        DatePartOfPageDate(f, page);
        return true;
    case RPN_DTOO:
        f.TextToNumber(page ? page->ObservationOfDate(f.TopText().optr()) : kNaValue);
        return true;
    case RPN_OTOD:
    case RPN_OTODS:
        ObservationText(f, page, code);
        return true;
    case RPN_OBSSMPL:
        f.Push(page ? page->SampleSize() : kNaValue);
        return true;
    default:
        return false;
    }
}
