// The date and time functions of expression trees: argument counts, the
// clock, date texts, time zones, page observation dates and the build date.
#include "DateTimeFunctions.h"

#include <ctime>

#include "CurrentWorkfile.h"
#include "DateEncodings.h"
#include "DateFormat.h"
#include "DateFormatReader.h"
#include "DateParser.h"
#include "DateTimeVal.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "FunctionResults.h"
#include "ListTests.h"
#include "PageCalendar.h"
#include "StringObject.h"
#include "TimeZones.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

enum : int {
    kCodeDate = 1321,
    kCodeTime = 1322,
    kCodeObsToDate = 1325,
    kCodeSampleObsToDate = 1326,
    kCodeDateToObs = 1327,
    kCodeBuildDate = 1331,
    kCodeStrNow = 1366,
    kCodeNow = 1705,
    kCodeDateStr = 1713,
    kCodeDateVal = 1715,
    kCodeUtc = 1722,
    kCodeLocalTime = 1723,
    kCodeTz = 1724,
    kCodeTzList = 1725,
    kCodeTzSpec = 1726,
};

// The clock: encoding 42 reads the current local date and time.
constexpr int kEncodingNow = 42;
// Free-form reading of a date text, month first or day first (the flag
// sets 67108882 and 67108900).
constexpr int kReadMonthFirst = kDateDayNumber | kDateMonthFirstLongYear | kDateMonthFirst;
constexpr int kReadDayFirst = kDateDayNumber | kDateDayFirstLongYear | kDateDayFirst;
static_assert(kReadMonthFirst == 67108882 && kReadDayFirst == 67108900);
// A local time that occurs twice at the autumn change is daylight time.
constexpr int kAmbiguousAsDaylight = 1;
// The longest clock text @DATE and @TIME write ("dd/mm/yy" or "hh:mm").
constexpr size_t kClockTextRoom = 9;

double DayNumber(const DateTimeVal& value) { return value.IsNA() ? dNA : DateTimeToDayNumber(value); }

DateTimeVal Now()
{
    DateTimeVal now;
    DateTimeFromEncoded(now, kEncodingNow, 0, 0, 0, false);
    return now;
}

// Sets 216 when the node has more than `most` arguments, 215 when it has
// fewer than `least`; true when the count is within.
bool CountWithin(const ExprNode& node, int least, int most)
{
    if (node.ChildCount() > most) {
        SetError(kErrTooManyArguments);
        return false;
    }
    if (node.ChildCount() < least) {
        SetError(kErrMoreArguments);
        return false;
    }
    return true;
}

const Calendar* PageDateCalendar()
{
    workfile* page = CurrentPage();
    return page ? PageCalendar(page).DateCalendar() : nullptr;
}

// ---- the clock ----

ObjectRef ClockText(int code)
{
    const bool dayFirst = CurrentDateTextSettings().dayFirst;
    const char* format = code == kCodeTime ? "%H:%M" : dayFirst ? "%d/%m/%y" : "%m/%d/%y";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[kClockTextRoom] = {};
    if (std::strftime(text, sizeof text, format, &local) == 0)
        text[0] = '\0';
    return TextResult(text);
}

ObjectRef EvalClock(ExprNode& node)
{
    switch (node.code) {
    case kCodeDate:
    case kCodeTime:
        return ClockText(node.code);
    case kCodeNow:
        if (!CountWithin(node, 0, 0))
            return ObjectRef{};
        return NumberResult(DayNumber(Now()));
    case kCodeStrNow: {
        if (!CountWithin(node, 1, 1))
            return ObjectRef{};
        const vstring& format = node.ArgString(0, 1);
        if (ErrorCode() != 0)
            return ObjectRef{};
        const vstring& text =
            FormatDateTimeToRing(Now(), format.optr(), nullptr, CurrentDateTextSettings().frequencyLetters);
        return TextResult(text.optr());
    }
    default:
        SetError(kErrInvalidNode);
        return ObjectRef{};
    }
}

// ---- date texts ----

ObjectRef EvalDateStr(ExprNode& node)
{
    if (!CountWithin(node, 0, 2))
        return ObjectRef{};
    const double x = node.ArgNumber(0, 1.0, 1);
    vstring format;
    const bool withFormat = node.ChildCount() > 1;
    if (withFormat && ErrorCode() == 0)
        format = node.ArgString(1, 1);
    if (ErrorCode() != 0)
        return ObjectRef{};
    const vstring& text = FormatDateTimeToRing(DateTimeFromDouble(x), withFormat ? format.optr() : nullptr,
                                               PageDateCalendar(), CurrentDateTextSettings().frequencyLetters);
    return TextResult(text.optr());
}

ObjectRef EvalDateVal(ExprNode& node)
{
    if (!CountWithin(node, 0, 2))
        return ObjectRef{};
    const vstring text = node.ArgString(0, 1);
    if (ErrorCode() != 0)
        return ObjectRef{};
    int day = -1;
    int ms = -1;
    bool read;
    if (node.ChildCount() > 1) {
        const vstring format = node.ArgString(1, 1);
        if (ErrorCode() != 0)
            return ObjectRef{};
        read = ParseDateByFormat(day, ms, format.optr(), text.optr(), text.len(), nullptr, nullptr);
    } else {
        const int flags = CurrentDateTextSettings().dayFirst ? kReadDayFirst : kReadMonthFirst;
        read = ParseDateTimeText(day, ms, text.optr(), text.len(), nullptr, false, false, PageDateCalendar(), flags);
    }
    return NumberResult(read ? DayNumber(DateTimeVal{day, ms}) : dNA);
}

// ---- time zones ----

// Statements are evaluated on the user-interface thread, and a compiled
// formula's zone opcodes run only while the command that started them
// waits, so the zone table's remembered look-ups are never shared here.

ObjectRef EvalTimeZone(ExprNode& node)
{
    const int count = node.ChildCount();
    if (count > 3 || (node.code != kCodeTz && count == 3)) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    if (node.code == kCodeTz && count < 3) {
        SetError(kErrMoreArguments);
        return ObjectRef{};
    }
    const DateTimeVal value = DateTimeFromDouble(node.ArgNumber(0, dNA, 1));
    vstring zone;
    vstring to;
    if (count > 1 && ErrorCode() == 0)
        zone = node.ArgString(1, 1);
    if (count > 2 && ErrorCode() == 0)
        to = node.ArgString(2, 1);
    if (ErrorCode() != 0)
        return ObjectRef{};
    DateTimeVal out;
    bool converted;
    {
        TimeZoneTable& table = GlobalTimeZones();
        const char* named = count > 1 ? zone.optr() : nullptr;
        if (node.code == kCodeUtc)
            converted = table.LocalToUtc(out, value, kAmbiguousAsDaylight, named);
        else if (node.code == kCodeLocalTime)
            converted = table.UtcToLocal(out, value, nullptr, named);
        else
            converted = table.Convert(out, value, kAmbiguousAsDaylight, nullptr, zone.optr(), to.optr());
    }
    return NumberResult(converted ? DayNumber(out) : dNA);
}

ObjectRef EvalTzList(ExprNode& node)
{
    if (!CountWithin(node, 0, 0))
        return ObjectRef{};
    vstring list;
    const TimeZoneTable& table = GlobalTimeZones();
    for (int i = 0; i < table.Count(); ++i) {
        const TimeZone* zone = table.At(i);
        if (!zone)
            continue;
        vstring name(zone->DisplayName().c_str());
        name.AddQuotesIfNecessary(false);
        if (list.len() > 0)
            list.cat(' ');
        list.cat(name);
    }
    return TextResult(list.optr());
}

ObjectRef EvalTzSpec(ExprNode& node)
{
    if (!CountWithin(node, 1, 1))
        return ObjectRef{};
    const vstring name = node.ArgString(0, 1);
    if (ErrorCode() != 0)
        return ObjectRef{};
    // Room for the rules of the zones with the longest history.
    constexpr int kSpecRoom = 8192;
    char spec[kSpecRoom] = {};
    {
        const TimeZone* zone = name.len() > 0 ? GlobalTimeZones().Find(name.optr(), false) : nullptr;
        int length = 0;
        if (!zone || !zone->RulesText(spec, kSpecRoom, &length, false, " "))
            spec[0] = '\0';
    }
    return TextResult(spec);
}

// ---- observations of the current page ----

ObjectRef EvalObservationDate(ExprNode& node)
{
    if (!CountWithin(node, 0, 1))
        return ObjectRef{};
    if (RequireCurrentPage(false, true) != 0)
        return ObjectRef{};
    const PageCalendar page(CurrentPage());
    if (node.code == kCodeDateToObs) {
        const vstring text = node.ArgString(0, 1);
        if (ErrorCode() != 0)
            return ObjectRef{};
        return NumberResult(page.ObservationOfDate(text.optr()));
    }
    const double x = node.ArgNumber(0, dNA, 1);
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (ISNA(x) || x < 1.0 || x > 2147483647.0)
        return TextResult("");
    int obs = static_cast<int>(x) - 1;
    // The page axis writes dates past the page's last observation too.
    if (node.code == kCodeSampleObsToDate)
        obs = page.SampleObservation(obs);
    return TextResult(obs >= 0 ? page.ObservationText(obs).optr() : "");
}

// ---- the build date ----

// The compiler's "Mon dd yyyy" as "YYYY-MM-DD".
ObjectRef EvalBuildDate()
{
    int day = -1;
    int ms = -1;
    const char* built = __DATE__;
    if (!ParseDateByFormat(day, ms, "Mon dd yyyy", built, -1, nullptr, nullptr))
        return TextResult("");
    const vstring& text = FormatDateTimeToRing(DateTimeVal{day, ms}, "YYYY-MM-DD", nullptr, false);
    return TextResult(text.optr());
}

} // namespace

ObjectRef EvalDateTimeFamily(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    switch (node.code) {
    case kCodeDate:
    case kCodeTime:
    case kCodeNow:
    case kCodeStrNow:
        return EvalClock(node);
    case kCodeDateStr:
        return EvalDateStr(node);
    case kCodeDateVal:
        return EvalDateVal(node);
    case kCodeUtc:
    case kCodeLocalTime:
    case kCodeTz:
        return EvalTimeZone(node);
    case kCodeTzList:
        return EvalTzList(node);
    case kCodeTzSpec:
        return EvalTzSpec(node);
    case kCodeObsToDate:
    case kCodeSampleObsToDate:
    case kCodeDateToObs:
        return EvalObservationDate(node);
    case kCodeBuildDate:
        return EvalBuildDate();
    default:
        SetError(kErrInvalidNode);
        return ObjectRef{};
    }
}

void InstallDateTimeFunctions() { InstallFunctionFamily(FunctionFamily::DateTime, &EvalDateTimeFamily); }
