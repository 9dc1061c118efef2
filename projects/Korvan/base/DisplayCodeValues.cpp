#include "DisplayCodeValues.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "DateFormat.h"
#include "DateParser.h"
#include "DateTimeVal.h"
#include "NumberText.h"
#include "ThreadState.h"
#include "krvcommon.h"

namespace {

std::mutex g_pageMutex;
bool g_hasPage = false;
Calendar g_pageCalendar;

// Parse flags of the day-first setting.
constexpr int kMonthFirstFlags = 0x4000012;
constexpr int kDayFirstFlags = 0x4000024;
constexpr int kYearFirstFlags = 0x4000008;

int SettingDateFlags() { return CurrentDateTextSettings().dayFirst ? kDayFirstFlags : kMonthFirstFlags; }

// Page frequency codes that period codes of variant 0 follow.
constexpr int kFreqAnnual = 10;
constexpr int kFreqSemiAnnual = 11;
constexpr int kFreqQuarterly = 12;
constexpr int kFreqMonthly = 13;
constexpr int kFreqWeekly = 17;
constexpr int kFreqDaily = 19;

// "#" repeated decimals + 1 times, never past the buffer.
const char* Hashes(int decimals)
{
    char* out = NumberTextBuffer();
    const int n = std::clamp(decimals + 1, 1, kDisplayTextRoom);
    std::memset(out, '#', static_cast<size_t>(n));
    out[n] = 0;
    return out;
}

// The number engine into the thread buffer; the "#" text on failure.
const char* WriteNumber(double x, const NumberFormatSpec& spec)
{
    char* out = NumberTextBuffer();
    int written = 0;
    const int status = FormatNumber(x, spec, out, kDisplayTextRoom, nullptr, &written);
    if (status != kFormatOk && status != kFormatDigitsDropped)
        return Hashes(spec.decimals);
    out[std::clamp(written, 0, kDisplayTextRoom)] = 0;
    return out;
}

const char* WriteDate(const DateTimeVal& value, const std::string& format, const Calendar* calendar)
{
    char* out = NumberTextBuffer();
    int length = 0;
    FormatDateTime(value.day, value.ms, format.c_str(), out, kDisplayTextRoom, &length, calendar,
                   CurrentDateTextSettings().frequencyLetters);
    out[std::clamp(length, 0, kDisplayTextRoom)] = 0;
    return out;
}

bool HasMilliseconds(const DateTimeVal& v) { return v.ms > 0 && v.ms % 1000 != 0; }
bool HasSeconds(const DateTimeVal& v) { return v.ms > 0 && v.ms % 60000 != 0; }

// The time a full date text of edit form carries: as far as the value's
// time needs, nothing for midnight or no time.
const char* EditTimeSuffix(const DateTimeVal& v)
{
    if (v.ms <= 0)
        return "";
    if (HasMilliseconds(v))
        return " hh:MI:SS.SSS";
    if (HasSeconds(v))
        return " hh:MI:SS";
    return " hh:MI";
}

const char* SettingDateText() { return CurrentDateTextSettings().dayFirst ? "dd/mm/YYYY" : "mm/dd/YYYY"; }

int DayFirstVariant(DisplayFormatCode code)
{
    return DisplayCodeDigits(code) + ((code & kDisplayDayFirst) != 0 ? 16 : 0);
}

const char* NumberByCode(double x, DisplayFormatCode code, bool editForm)
{
    if (ISNA(x)) {
        char* out = NumberTextBuffer();
        std::strcpy(out, " NA");
        return out;
    }
    NumberFormatSpec spec;
    DisplayCodeToSpec(code, spec);
    if (editForm) {
        const uint32_t comma = spec.flags & kNumDecimalComma;
        spec = NumberFormatSpec{};
        spec.kind = 'g';
        spec.decimals = 16;
        spec.flags = comma;
    }
    return WriteNumber(x, spec);
}

// Variant 0 of a period code: the variant the page frequency stands for.
int PageVariant(const Calendar* page)
{
    if (page == nullptr)
        return 0;
    const int bracket = CurrentDateTextSettings().frequencyLetters ? 1 : 0;
    switch (FrequencyCode(page->unit, page->multiple)) {
    case kFreqAnnual:
        return 1;
    case kFreqSemiAnnual:
        return 2 + bracket;
    case kFreqQuarterly:
        return 4 + bracket;
    case kFreqMonthly:
        return 6 + bracket;
    case kFreqWeekly:
    case kFreqWeekly + 1:
    case kFreqDaily:
        return 11;
    default:
        return 0;
    }
}

const char* PeriodByCode(const DateTimeVal& value, DisplayFormatCode code, bool editForm, const Calendar* page,
                         const std::string& year)
{
    if (editForm && page != nullptr && FrequencyCode(page->unit, page->multiple) != kFreqWeekly) {
        const DateTimeVal start = page->AlignDate(value, false, false, nullptr);
        if (start.AsDayNumber() != value.AsDayNumber())
            return WriteDate(value, std::string(SettingDateText()) + EditTimeSuffix(value), page);
    }
    int variant = DisplayCodeDigits(code);
    if (variant == 0)
        variant = PageVariant(page);
    static const char* const kPeriodTails[] = {"",     "",       ":S",   "[S]S",  ":Q",   "[Q]Q",
                                               ":MM", "[M]MM", "Mon", "-Mon"};
    if (variant >= 1 && variant <= 9)
        return WriteDate(value, year + kPeriodTails[variant], page);
    if (variant == 10)
        return WriteDate(value, "Mon-" + year, page);
    if (variant == 11)
        return WriteDate(value, ((code & kDisplayDayFirst) != 0 ? "dd/MM/" : "mm/DD/") + year, page);
    // The page calendar's own text; without a page the default date text.
    const DateTextSettings settings = CurrentDateTextSettings();
    if (page == nullptr)
        return FormatDateTimeToRing(value, nullptr, nullptr, settings.frequencyLetters).optr();
    return CalendarFormatDateToRing(*page, value, 0, (code & kDisplayDayFirst) != 0, settings.frequencyLetters)
        .optr();
}

std::string DateFormatText(int variant, const std::string& y)
{
    switch (variant) {
    case 0: return "mm/dd/" + y;
    case 1: return "mm/DD/" + y;
    case 2: return "MM/DD/" + y;
    case 3: case 19: return y + "-MM-DD";
    case 4: return "Mon dd " + y;
    case 5: return "Mon dd, " + y;
    case 6: return "Month dd " + y;
    case 7: return "Month dd, " + y;
    case 8: case 24: return y + " Mon dd";
    case 9: case 25: return y + " Month dd";
    case 16: return "dd/mm/" + y;
    case 17: return "dd/MM/" + y;
    case 18: return "DD/MM/" + y;
    case 20: return "dd Mon " + y;
    case 21: return "dd Mon, " + y;
    case 22: return "dd Month " + y;
    case 23: return "dd Month, " + y;
    default: return "mm/dd/" + y;
    }
}

const char* DateTimeByCode(const DateTimeVal& value, int variant, bool editForm, const std::string& y)
{
    static const char* const kShortHours[] = {" hh:MI", " hh:MI:SS", " hh:MI:SS.SSS"};
    static const char* const kLongHours[] = {" HH:MI", " HH:MI:SS", " HH:MI:SS.SSS"};
    std::string date = "mm/dd/" + y;
    const char* time = " HH:MI";
    if (variant >= 0 && variant <= 2) {
        time = kShortHours[variant];
    } else if (variant >= 3 && variant <= 5) {
        date = "mm/DD/" + y;
        time = kLongHours[variant - 3];
    } else if ((variant >= 6 && variant <= 8) || (variant >= 22 && variant <= 24)) {
        date = y + "-MM-DD";
        time = kLongHours[(variant - 6) % 16 % 3];
    } else if (variant >= 16 && variant <= 18) {
        date = "dd/mm/" + y;
        time = kShortHours[variant - 16];
    } else if (variant >= 19 && variant <= 21) {
        date = "dd/MM/" + y;
        time = kLongHours[variant - 19];
    }
    if (editForm) {
        const bool showsMs = std::strstr(time, ".SSS") != nullptr;
        const bool showsSeconds = std::strstr(time, ":SS") != nullptr;
        if (HasMilliseconds(value) && !showsMs)
            time = " hh:MI:SS.SSS";
        else if (!HasMilliseconds(value) && HasSeconds(value) && !showsSeconds)
            time = " hh:MI:SS";
    }
    return WriteDate(value, date + time, nullptr);
}

const char* TimeOfDayByCode(const DateTimeVal& value, DisplayFormatCode code, bool editForm)
{
    static const char* const kTimes[] = {"hh:MI",    "hh:MI:SS",    "hh:MI:SS.SSS",    "HH:MI",          "HH:MI:SS",
                                         "HH:MI:SS.SSS", "hm:MI am", "hm:MI:SS am", "hm:MI:SS.SSS am"};
    int variant = DisplayCodeDigits(code);
    std::string prefix;
    if (editForm) {
        if (HasMilliseconds(value)) {
            if (variant == 0 || variant == 1 || variant == 3 || variant == 4 || variant == 6 || variant == 7)
                variant = variant / 3 * 3 + 2;
        } else if (HasSeconds(value)) {
            if (variant == 0 || variant == 3 || variant == 6)
                ++variant;
        }
        if (value.day > 0)
            prefix = std::string(SettingDateText()) + " ";
    }
    const char* time = variant <= 8 ? kTimes[variant] : "";
    return WriteDate(value, prefix + time, nullptr);
}

} // namespace

void SetDisplayPageCalendar(const Calendar* calendar)
{
    std::lock_guard<std::mutex> lock(g_pageMutex);
    g_hasPage = calendar != nullptr;
    if (calendar != nullptr)
        g_pageCalendar = *calendar;
}

bool DisplayPageCalendar(Calendar& calendar)
{
    std::lock_guard<std::mutex> lock(g_pageMutex);
    if (g_hasPage)
        calendar = g_pageCalendar;
    return g_hasPage;
}

const char* FormatValueByDisplayCode(double x, DisplayFormatCode code, bool editForm)
{
    const int kind = DisplayCodeKind(code);
    if (kind < kDisplayPeriod)
        return NumberByCode(x, code, editForm);
    char* out = NumberTextBuffer();
    if (ISNA(x)) {
        std::strcpy(out, "NA");
        return out;
    }
    const DateTimeVal value = DateTimeFromDouble(x);
    if (value.IsNA()) {
        std::strcpy(out, kind == kDisplayPeriod ? "######" : "########");
        return out;
    }
    const std::string year = (code & kDisplayTwoDigitYear) != 0 ? "YY" : "YYYY";
    switch (kind) {
    case kDisplayPeriod: {
        Calendar page;
        const bool hasPage = DisplayPageCalendar(page);
        return PeriodByCode(value, code, editForm, hasPage ? &page : nullptr, year);
    }
    case kDisplayDateTime:
        return DateTimeByCode(value, DayFirstVariant(code), editForm, year);
    case kDisplayTimeOfDay:
        return TimeOfDayByCode(value, code, editForm);
    default: {
        // The date kind; kinds above the time of day have no text of their
        // own and show as dates too.
        const int variant = kind == kDisplayDate ? DayFirstVariant(code) : 0;
        return WriteDate(value, DateFormatText(variant, year) + (editForm ? EditTimeSuffix(value) : ""), nullptr);
    }
    }
}

const char* FormatValueWithValueMap(double x, DisplayFormatCode code, bool editForm, const IValueLabels* labels)
{
    if (labels != nullptr) {
        if (const char* label = labels->LabelOf(x)) {
            vstring& slot = NextRingString();
            slot = label;
            return slot.optr();
        }
    }
    return FormatValueByDisplayCode(x, code, editForm);
}

const char* FormatNumberFixedOrSci(double x, int n, uint32_t flags)
{
    if (ISNA(x)) {
        char* out = NumberTextBuffer();
        std::strcpy(out, "NA");
        return out;
    }
    NumberFormatSpec spec;
    spec.flags = flags | kNumBlankSign;
    spec.width = 0;
    if (n >= 0) {
        spec.kind = 'f';
        spec.decimals = n;
    } else if (n >= -999) {
        spec.kind = 'c';
        spec.width = -n;
        spec.decimals = -n;
    } else {
        spec.kind = 'e';
        spec.decimals = -1000 - n;
    }
    return WriteNumber(x, spec);
}

const char* FormatNumberShort(double x, float spec, uint32_t flags)
{
    char* out = NumberTextBuffer();
    if (ISNA(x)) {
        std::strcpy(out, "NA");
        return out;
    }
    if (spec == 0.0f) {
        std::snprintf(out, kDisplayTextRoom + 1, "%.12g", x);
        return out;
    }
    if (spec < 0.0f)
        return FormatNumberFixedOrSci(x, static_cast<int>(spec), 0);
    NumberFormatSpec number;
    number.align = 0;
    number.flags = flags | kNumBlankSign;
    if (spec > 1.0f) {
        const double whole = static_cast<int>(spec);
        number.kind = 'f';
        number.width = static_cast<int>(whole);
        number.decimals = static_cast<int>((static_cast<double>(spec) - whole) * 10.0 + 0.001);
    } else {
        number.kind = 'E';
        number.decimals = static_cast<int>(static_cast<double>(spec) * 100.001);
    }
    return WriteNumber(x, number);
}

int DisplayCodeDateParseFlags(DisplayFormatCode code)
{
    const int kind = DisplayCodeKind(code);
    const int setting = SettingDateFlags();
    if (kind < kDisplayPeriod)
        return kParseAsNumber | ((code & kDisplayDecimalComma) != 0 ? kParseDecimalComma : 0);
    const int v = DayFirstVariant(code);
    switch (kind) {
    case kDisplayPeriod:
        return setting;
    case kDisplayDate:
        if ((v >= 0 && v <= 2) || (v >= 4 && v <= 7))
            return kMonthFirstFlags;
        if (v == 3 || v == 8 || v == 9 || v == 19 || v == 24 || v == 25)
            return kYearFirstFlags;
        if ((v >= 16 && v <= 18) || (v >= 20 && v <= 23))
            return kDayFirstFlags;
        return setting;
    case kDisplayDateTime:
        if (v >= 0 && v <= 5)
            return kMonthFirstFlags | kParseWithTime;
        if ((v >= 6 && v <= 8) || (v >= 16 && v <= 24))
            return kDayFirstFlags | kParseWithTime;
        return setting;
    case kDisplayTimeOfDay:
        if (DisplayCodeDigits(code) <= 8)
            return (setting & ~kDateDayNumber) | kDateTimeOfDay;
        return setting;
    default:
        return setting;
    }
}

namespace {

bool AsksForDate(int flags) { return (flags & (kDateDayNumber | kDateTimeOfDay)) != 0; }

double ReadDate(const char* text, int length, int flags, const Calendar* calendar)
{
    DateTimeVal value;
    if (!ParseDateTimeText(value.day, value.ms, text, length, nullptr, true, false, calendar, flags))
        return dNA;
    // A date without a time counts as midnight.
    return value.IsInvalid() ? dNA : value.AsDayNumber();
}

double ReadNumber(const char* text, int length, uint32_t flags)
{
    NumberFormatSpec spec;
    spec.kind = 'g';
    spec.decimals = kDecimalsNotGiven;
    spec.flags = flags;
    double value = dNA;
    int detail = 0;
    const int status = ParseNumberText(spec, text, length, nullptr, &value, &detail);
    return IsParsedNumber(status) && !ISNA(value) ? value : dNA;
}

} // namespace

double ParseTextByDisplayCode(const char* text, DisplayFormatCode code)
{
    const int flags = DisplayCodeDateParseFlags(code);
    const int length = static_cast<int>(std::strlen(text));
    if (AsksForDate(flags)) {
        Calendar page;
        const bool hasPage = DisplayPageCalendar(page);
        return ReadDate(text, length, flags, hasPage ? &page : nullptr);
    }
    const uint32_t comma = (flags & kParseDecimalComma) != 0 ? static_cast<uint32_t>(kNumDecimalComma) : 0u;
    return ReadNumber(text, length, kNumThousands | comma);
}

double ParseCellText(const char* text, int length, int dateFlags, const Calendar* calendar,
                     const IValueLabels* labels)
{
    double value = dNA;
    if (labels != nullptr && labels->ValueOf(text, length, value))
        return value;
    if (AsksForDate(dateFlags))
        return ReadDate(text, length, dateFlags, calendar);
    return ReadNumber(text, length, kNumThousands);
}
