// Date encodings of the main program over CDateMin's. Every code whose
// reading or writing the common library already has goes to it; the cases
// here are only where the main program's rule differs or the library has
// no writer. Arithmetic on the input numbers is done in 64 bits so that no
// number overflows before the range checks see it.
#include "DateEncodings.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "AsciiText.h"
#include "CDateMin.h"
#include "DateFormat.h"
#include "ErrorState.h"
#include "LocalTime.h"
#include "krvcommon.h"

namespace {

constexpr int kCodeCount = 46;
constexpr int64_t kJulianDayOfDay0 = 1721425;  // Julian day number at the start of day 0, less half a day
constexpr int64_t kMjdBase = 678575;
constexpr int64_t kDays1900Base = CDateMin::GREGDAY_1900;
constexpr int64_t kDays1960Base = 715509;
constexpr int64_t kDays2001Base = 730485;
constexpr int64_t kSerial1900Base = 693594;
constexpr int kNoon = 43200000;

bool SetNA(DateTimeVal& value)
{
    value = DateTimeVal::NA();
    return false;
}

// Pivot on a year below 100 when asked.
int64_t Widen(int64_t year, bool twoDigitYear)
{
    return twoDigitYear && year >= 0 && year < 100 ? CDateMin::add_century(static_cast<int>(year)) : year;
}

bool FitsInt(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

// Weekday `weekday` of simple week `week` of `year` (all must fit).
bool FromSimpleWeek(DateTimeVal& value, int64_t year, int64_t week, int64_t weekday)
{
    int day = -1;
    if (!FitsInt(year) || !FitsInt(week) || !FitsInt(weekday) ||
        !SimpleWeekToDay(static_cast<int>(year), static_cast<int>(week), static_cast<int>(weekday), day))
        return SetNA(value);
    value.day = day;
    return true;
}

// The clock now, to the millisecond, as local wall time or as UTC.
bool FromClock(DateTimeVal& value, bool utc)
{
    using namespace std::chrono;
    const int64_t msSinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const int64_t seconds = FloorDiv(msSinceEpoch, 1000);
    const int millisecond = static_cast<int>(FloorMod(msSinceEpoch, 1000));
    if (utc) {
        const int64_t day = CDateMin::GREGDAY_1970 + FloorDiv(seconds, 86400);
        if (day < 0 || day > DateTimeVal::kMaxDay)
            return SetNA(value);
        const int64_t ms = FloorMod(msSinceEpoch, DateTimeVal::kMsPerDay);
        value = DateTimeVal::Date(static_cast<int>(day), static_cast<int>(ms));
        return true;
    }
    LocalDateTime local;
    int day = -1, ms = 0;
    if (!LocalTimeFromClock(seconds, local) || !YmdToDay(local.year, local.month, local.day, false, day) ||
        !TimeFromHms(local.hour, local.minute, local.second > 59 ? 59 : local.second, millisecond, ms))
        return SetNA(value);
    value = DateTimeVal::Date(day, ms);
    return true;
}

// Codes whose packed year carries no two-digit rule in the main program.
bool PackedWithoutPivot(int code)
{
    return code == DF_ISO_YYYYWW_DAY || code == DF_ISO_YYYYWWD || code == DF_YYYYH || code == DF_YYYYQ;
}

// A double whose floor is a 32-bit integer.
bool FloorFitsInt(double x) { return std::isfinite(x) && x >= -2147483648.0 && x < 2147483648.0; }

void Put(int* out, int v)
{
    if (out)
        *out = v;
}

// A year, week and weekday as three numbers or packed as YYYYWWD.
void PutWeek(bool packed, int year, int week, int weekday, int* out1, int* out2, int* out3)
{
    if (packed) {
        Put(out1, year * 1000 + week * 10 + weekday);
        return;
    }
    Put(out1, year);
    Put(out2, week);
    Put(out3, weekday);
}

// Codes with a single reading that CDateMin's writer does not cover; false
// for codes that are not written here.
bool WriteOwnCode(int day, int ms, int code, int* out1, int* out2, int* out3)
{
    int year = 0, month = 0, dayOfMonth = 0, week = 0, weekday = 0;
    int hour = 0, minute = 0, second = 0;
    DayToYmd(day, year, month, dayOfMonth);
    SplitTimeOfDay(ms, hour, minute, second);
    switch (code) {
    case DF_JULIAN_DAY: Put(out1, static_cast<int>(day + kJulianDayOfDay0 + (ms >= kNoon ? 1 : 0))); break;
    case DF_MJD: Put(out1, static_cast<int>(day - kMjdBase)); break;
    case DF_DAYS_1960: Put(out1, static_cast<int>(day - kDays1960Base)); break;
    case DF_DAYS_2001: Put(out1, static_cast<int>(day - kDays2001Base)); break;
    case DF_SPREADSHEET_1900: {
        // Serial 60 is the 29 February 1900 that never was: it is never written.
        const int serial = static_cast<int>(day - kSerial1900Base);
        Put(out1, serial >= 60 ? serial + 1 : serial);
        break;
    }
    case DF_YYYYMMDD: Put(out1, year * 10000 + month * 100 + dayOfMonth); break;
    case DF_DDMMYY: Put(out1, dayOfMonth * 1000000 + month * 10000 + year); break;
    case DF_MMDDYY: Put(out1, month * 1000000 + dayOfMonth * 10000 + year); break;
    case DF_YEAR_NTH_WEEKDAY:
    case DF_YYYYNNW:
        SimpleWeekOfDay(day, year, week, weekday);
        PutWeek(code == DF_YYYYNNW, year, week, weekday, out1, out2, out3);
        break;
    case DF_ISO_WEEK:
    case DF_ISO_YYYYWWD:
        IsoWeekFields(day, year, week, weekday);
        PutWeek(code == DF_ISO_YYYYWWD, year, week, weekday, out1, out2, out3);
        break;
    case DF_SECOND_OF_DAY: Put(out1, ms / 1000); break;
    case DF_HHMM_SECONDS:
        Put(out1, hour * 100 + minute);
        Put(out2, second);
        break;
    case DF_HHMMSS: Put(out1, hour * 10000 + minute * 100 + second); break;
    case DF_MSEC_OF_DAY: Put(out1, ms); break;
    default: return false;
    }
    return true;
}

bool WrittenByCommonLibrary(int code)
{
    switch (code) {
    case DF_GREGDAY:
    case DF_DAYS_1900:
    case DF_OLE:
    case DF_YEAR_DAY:
    case DF_YYYYDDD:
    case DF_YMD:
    case DF_SECONDS:
    case DF_SECONDS_1960:
    case DF_UNIX_SECONDS:
    case DF_LOCAL_TIME_T:
    case DF_HMS:
    case DF_MSEC:
    case DF_RAWINT: return true;
    default: return false;
    }
}

} // namespace

bool DateTimeFromEncoded(DateTimeVal& value, int code, int a, int b, int c, bool twoDigitYear)
{
    if (code < 0 || code >= kCodeCount)
        return SetNA(value);
    const DateTimeVal original = value;
    if (value.ms == -1)
        value.ms = 0;
    bool ok = true;
    switch (code) {
    case DF_DAYS_IN_YEAR: {
        int day = -1;
        ok = YearDayToDay(b, static_cast<int>(std::min<int64_t>(int64_t{a} + 1, INT_MAX)), day);
        if (!ok)
            return SetNA(value);
        value.day = day;
        break;
    }
    case DF_YEAR_NTH_WEEKDAY: ok = FromSimpleWeek(value, Widen(a, twoDigitYear), b, c); break;
    case DF_YYYYNN_WEEKDAY: ok = FromSimpleWeek(value, a / 100, a % 100, b); break;
    case DF_YYYYNNW: ok = FromSimpleWeek(value, a / 1000, a % 1000 / 10, a % 10); break;
    case DF_YYYY_DDD: break;  // a whole number says nothing in YYYY.DDD
    case DF_RAWINT:
    case DF_MSEC:
        // A count out of range changes nothing; a raw integer needs no day.
        if (!CDateMin::make_date_all(value.day, value.ms, code, a, b, c, false)) {
            value = original;
            return false;
        }
        if (code == DF_RAWINT)
            return true;
        break;
    case DF_NOW: return FromClock(value, false);
    case DF_NOW_LOCAL: return FromClock(value, true);  // the main program reads code 45 as UTC
    default: {
        const bool wasUndated = value.day == -1;
        ok = CDateMin::make_date_all(value.day, value.ms, code, a, b, c, twoDigitYear && !PackedWithoutPivot(code));
        if (ok && wasUndated && (code == DF_HHMM_SECONDS || code == DF_HHMMSS))
            value.day = 0;
        break;
    }
    }
    if (!value.IsDate())
        return SetNA(value);
    return ok;
}

bool DateTimeFromEncodedDouble(DateTimeVal& value, int code, double x, double a, double b)
{
    switch (code) {
    case DF_GREGDAY:
    case DF_DAYS_1900:
    case DF_DAYS_1960:
    case DF_DAYS_2001:
    case DF_SPREADSHEET_1900:
    case DF_OLE:
    case DF_YYYY_MM:
    case DF_YYYY_Q:
    case DF_YYYY_H:
    case DF_SECONDS:
    case DF_SECONDS_1960:
    case DF_UNIX_SECONDS:
    case DF_LOCAL_TIME_T:
    case DF_SECONDS_IN_YEAR:
        if (!CDateMin::make_date_all(value.day, value.ms, code, x, a, b))
            return SetNA(value);
        return true;
    case DF_YYYY_DDD: {
        if (!FloorFitsInt(x))
            return SetNA(value);
        const double year = std::floor(x);
        const double dayOfYear = std::floor((x - year) * 1000.0 + 0.5);
        return DateTimeFromEncoded(value, DF_YEAR_DAY, static_cast<int>(year), static_cast<int>(dayOfYear), 0, true);
    }
    default:
        if (!FloorFitsInt(x) || !FloorFitsInt(a) || !FloorFitsInt(b))
            return SetNA(value);
        return DateTimeFromEncoded(value, code, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(a)),
                                   static_cast<int>(std::floor(b)), true);
    }
}

void DateTimeToEncoded(int day, int ms, int code, int* out1, int* out2, int* out3)
{
    const bool undated = day < 0 || day > DateTimeVal::kMaxDay;
    if (code == DF_RAWINT && day < 0) {
        CDateMin::split_date(day, ms, code, out1, out2, out3);
        return;
    }
    if (undated) {
        Put(out1, 0);
        Put(out2, 0);
        Put(out3, 0);
        return;
    }
    const int time = ms < 0 ? 0 : ms;
    if (WrittenByCommonLibrary(code))
        CDateMin::split_date(day, time, code, out1, out2, out3);
    else
        WriteOwnCode(day, time, code, out1, out2, out3);
}

double DateTimeToEncodedDouble(int day, int ms, int code)
{
    if (day < 0 || day > DateTimeVal::kMaxDay) {
        double raw = dNA;
        if (code == DF_RAWINT)
            CDateMin::split_date(day, ms, code, &raw);
        return raw;
    }
    const int time = ms < 0 ? 0 : ms;
    const double fraction = time / static_cast<double>(DateTimeVal::kMsPerDay);
    switch (code) {
    case DF_GREGDAY: return day + fraction;
    case DF_JULIAN_DAY: return day + fraction + (kJulianDayOfDay0 + 0.5);
    case DF_MJD: return static_cast<double>(day - kMjdBase) + fraction;
    case DF_DAYS_1900: return static_cast<double>(day - kDays1900Base) + fraction;
    case DF_DAYS_1960: return static_cast<double>(day - kDays1960Base) + fraction;
    case DF_DAYS_2001: return static_cast<double>(day - kDays2001Base) + fraction;
    case DF_SPREADSHEET_1900: {
        int serial = 0;
        WriteOwnCode(day, time, code, &serial, nullptr, nullptr);
        return serial < 0 ? dNA : serial + fraction;
    }
    case DF_OLE:
    case DF_SECONDS:
    case DF_SECONDS_1960:
    case DF_UNIX_SECONDS:
    case DF_LOCAL_TIME_T: {
        double result = dNA;
        CDateMin::split_date(day, time, code, &result);
        return result;
    }
    default: {
        int first = 0;
        if (WrittenByCommonLibrary(code))
            CDateMin::split_date(day, time, code, &first, nullptr, nullptr);
        else if (!WriteOwnCode(day, time, code, &first, nullptr, nullptr))
            return dNA;
        return first;
    }
    }
}

// ---- format texts ----

namespace {

// How the year is followed: directly, by one blank or by a point.
enum Separator { kSepNone = 0, kSepBlank = 1, kSepPoint = 2 };

// The encodings for 1, 2 and 3 numbers of one date form.
struct FormRow {
    int codes[3];
};

constexpr FormRow kNoForm = {{43, 43, 43}};

struct TextCursor {
    const char* p;

    // The next letters spell `word` (upper case) without regard to case.
    bool Take(const char* word)
    {
        const int n = static_cast<int>(std::strlen(word));
        for (int i = 0; i < n; ++i)
            if (ascii::ToUpper(p[i]) != word[i])
                return false;
        p += n;
        return true;
    }
    bool TakeLetter(char letter)
    {
        if (ascii::ToUpper(*p) != letter)
            return false;
        ++p;
        return true;
    }
    bool TakeBlank()
    {
        if (*p != ' ')
            return false;
        ++p;
        return true;
    }
    bool AtEnd()
    {
        while (*p == ' ')
            ++p;
        return *p == 0;
    }
};

// What follows the year, by separator. Entries whose separator does not
// allow the form hold kNoForm.
struct YearForm {
    const char* rest;  // after the separator, blanks written as " "
    FormRow bySeparator[3];
};

constexpr YearForm kYearForms[] = {
    {"MM DD", {{{12, 43, 11}}, {{43, 43, 11}}, kNoForm}},
    {"MMDD", {{{13, 43, 11}}, {{43, 43, 11}}, {{43, 27, 43}}}},
    {"MM", {{{12, 11, 43}}, {{43, 11, 43}}, {{27, 11, 43}}}},
    {"DDD", {{{10, 9, 43}}, {{10, 9, 43}}, {{26, 43, 43}}}},
    {"Q", {{{25, 24, 43}}, {{25, 24, 43}}, {{28, 43, 43}}}},
    {"S", {{{23, 22, 43}}, {{23, 22, 43}}, {{29, 43, 43}}}},
    {"", {{{11, 43, 43}}, kNoForm, kNoForm}},
};

// Forms that stand alone: their encodings and whether they are dates.
struct WholeForm {
    const char* text;
    FormRow row;
    int isDate;
};

constexpr WholeForm kWholeForms[] = {
    {"MMDDYYYY", {{15, 43, 43}}, 1}, {"MMDDYY", {{15, 43, 43}}, 1}, {"DDMMYYYY", {{14, 43, 43}}, 1},
    {"DDMMYY", {{14, 43, 43}}, 1},   {"SECS", {{43, 34, 43}}, 1},   {"DAYS", {{43, 7, 43}}, 1},
};

// HH, HHMI or HHMISS, blanks allowed between the fields.
bool ReadTimeForm(TextCursor in, FormRow& row)
{
    if (!in.Take("HH"))
        return false;
    constexpr FormRow rows[] = {{{36, 43, 43}}, {{37, 36, 43}}, {{38, 37, 36}}};
    int fields = 1;
    for (const char* next : {"MI", "SS"}) {
        TextCursor ahead = in;
        while (ahead.TakeBlank()) {
        }
        if (!ahead.Take(next))
            break;
        in = ahead;
        ++fields;
    }
    if (!in.AtEnd())
        return false;
    row = rows[fields - 1];
    return true;
}

bool ReadYearForm(TextCursor in, FormRow& row)
{
    if (!in.Take("YY"))
        return false;
    in.Take("YY");
    if (TextCursor end = in; end.AtEnd()) {
        row = kYearForms[std::size(kYearForms) - 1].bySeparator[kSepNone];
        return true;
    }
    Separator sep = kSepNone;
    if (in.TakeBlank())
        sep = kSepBlank;
    else if (in.Take("."))
        sep = kSepPoint;
    for (const YearForm& form : kYearForms) {
        TextCursor rest = in;
        bool matched = true;
        for (const char* w = form.rest; *w && matched; ++w)
            matched = *w == ' ' ? rest.TakeBlank() : rest.TakeLetter(*w);
        if (!matched || !rest.AtEnd())
            continue;
        row = form.bySeparator[sep];
        return true;
    }
    return false;
}

} // namespace

int DateEncodingFromFormat(const char* format, int count, int* isDate)
{
    const char* text = format ? format : "";
    TextCursor in{text};
    while (*in.p == ' ')
        ++in.p;
    FormRow row = kNoForm;
    int date = 1;
    bool known = false;
    for (const WholeForm& form : kWholeForms) {
        TextCursor t = in;
        if (t.Take(form.text) && t.AtEnd()) {
            row = form.row;
            date = form.isDate;
            known = true;
            break;
        }
    }
    if (!known && ReadTimeForm(in, row)) {
        date = 0;
        known = true;
    }
    if (!known)
        known = ReadYearForm(in, row);
    const int code = known && count >= 1 && count <= 3 ? row.codes[count - 1] : DF_INVALID;
    if (isDate)
        *isDate = known ? date : 0;
    if (code == DF_INVALID)
        ReportBadDateFormat(text);
    return code;
}
