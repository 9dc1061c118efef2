#include "AxisDateParsing.h"

#include "DateParser.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"

bool ParseDateOnAxis(const Calendar& calendar, DateTimeVal& date, const char* text, bool dayFirst, bool periodEnd)
{
    date = DateTimeVal::NA();
    if (ErrorCode() != 0)
        return false;
    const char* t = text ? text : "";
    if (!ParseDateTimeText(date.day, date.ms, t, -1, nullptr, false, periodEnd, &calendar,
                           DateFlagsForSetting(dayFirst)) ||
        date.IsNA()) {
        date = DateTimeVal::NA();
        SetErrorText(kErrIllegalDate, "", t);
        return false;
    }
    return true;
}

bool ParseDateSnapped(const Calendar& calendar, DateTimeVal& date, const char* text, bool start, bool dayFirst)
{
    if (!ParseDateOnAxis(calendar, date, text, dayFirst, !start))
        return false;
    date = calendar.AlignDate(date, false, !start, nullptr);
    if (date.IsNA()) {
        SetErrorText(kErrIllegalDate, "", text ? text : "");
        return false;
    }
    return true;
}

int ParseObsOnAxis(const basedate& axis, const char* text, bool start, bool dayFirst)
{
    if (ErrorCode() != 0)
        return 0;
    vstring unquoted(text ? text : "");
    unquoted.StripQuotes();
    DateTimeVal date;
    if (!ParseDateSnapped(axis.calendar, date, unquoted, start, dayFirst))
        return 0;
    const int32_t obs = axis.calendar.DateToObs(date, false, nullptr);
    if (obs == kNoObservation) {
        SetErrorText(kErrIllegalDate, "", unquoted);
        return 0;
    }
    return obs;
}
