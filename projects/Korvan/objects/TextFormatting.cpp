#include "TextFormatting.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

#include "DateFormat.h"
#include "DisplayCodeValues.h"
#include "ErrorState.h"
#include "NumberText.h"
#include "ThreadState.h"
#include "krvcommon.h"

namespace {

// The longest result of FormatNumberText, without its terminator.
constexpr int kNumberTextRoom = 79;

struct SharedScratch {
    std::unique_ptr<char[]> text;
    int size = kThreadTextSize;
};

SharedScratch& Shared()
{
    static SharedScratch scratch;
    return scratch;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads one printf conversion after its "%": flags, a width and a precision
// (no "*", which would read another argument), then the conversion letter.
// Answers the letter, or 0 when the conversion is malformed.
char ReadConversion(const char*& p)
{
    while (*p && std::strchr("-+ #0'", *p))
        ++p;
    while (*p >= '0' && *p <= '9')
        ++p;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
    }
    return *p ? *p++ : 0;
}

// True when the format holds exactly one conversion of a double.
bool TakesOneDouble(const char* format)
{
    int doubles = 0;
    for (const char* p = format; *p;) {
        if (*p++ != '%')
            continue;
        if (*p == '%') {
            ++p;
            continue;
        }
        const char c = ReadConversion(p);
        if (!c || !std::strchr("eEfFgGaA", c))
            return false;
        ++doubles;
    }
    return doubles == 1;
}

// Local time of a Unix time (0: now); false when it cannot be converted.
bool LocalTime(int64_t unixTime, std::tm& out)
{
    const std::time_t t = unixTime == 0 ? std::time(nullptr) : static_cast<std::time_t>(unixTime);
    return localtime_r(&t, &out) != nullptr;
}

// strftime of a Unix time into the thread's scratch buffer, at most `limit`
// bytes with the terminator; the empty text when the time cannot be
// converted or the text does not fit.
vstring& TimeText(int64_t unixTime, const char* format, int limit)
{
    vstring& out = NextRingString();
    out = "";
    std::tm parts{};
    if (!LocalTime(unixTime, parts))
        return out;
    char* buffer = ThreadTextBuffer();
    const size_t n = std::strftime(buffer, static_cast<size_t>(limit), format, &parts);
    if (n > 0)
        out = vstring(buffer, static_cast<long>(n));
    return out;
}

bool ReadFormat(const char* format, NumberFormatSpec& spec)
{
    const char* text = format ? format : "g.10";
    if (ParseNumberFormatSpec(text, spec, 0) == 1)
        return true;
    SetErrorText(kErrBadNumberFormat, "", text);
    return false;
}

bool IsUsableStatus(int status) { return status == kFormatOk || status == kFormatNoFit || status == kFormatDigitsDropped; }

} // namespace

// ---- scratch buffers ----

char* SharedScratchBuffer()
{
    SharedScratch& s = Shared();
    if (!s.text)
        s.text.reset(new char[static_cast<size_t>(s.size) + 8]());
    return s.text.get();
}

int SharedScratchSize() { return Shared().size; }

int ReserveSharedScratch(int needed, int growth)
{
    SharedScratch& s = Shared();
    return GrowScratchText(s.text, s.size, needed, growth);
}

// ---- numbers ----

vstring& FormatNumberText(double value, const char* format)
{
    vstring& out = NextRingString();
    out = "";
    if (ISNA(value)) {
        out = "NA";
        return out;
    }
    NumberFormatSpec spec;
    if (!ReadFormat(format, spec))
        return out;
    char buffer[kNumberTextRoom + 1];
    int written = 0;
    const int status = FormatNumber(value, spec, buffer, kNumberTextRoom, nullptr, &written);
    if (IsUsableStatus(status))
        out = vstring(buffer, written);
    return out;
}

vstring& FormatNumberTextLong(double value, const char* format)
{
    vstring& out = NextRingString();
    out = "";
    if (ISNA(value))
        return out;
    NumberFormatSpec spec;
    if (!ReadFormat(format, spec))
        return out;
    int written = 0;
    const int status = FormatNumber(value, spec, ThreadTextBuffer(), ThreadTextSize(), nullptr, &written);
    if (IsUsableStatus(status))
        out = vstring(ThreadTextBuffer(), written);
    return out;
}

vstring& FormatNumberPrintf(double value, const char* format)
{
    vstring& out = NextRingString();
    out = "";
    if (ISNA(value)) {
        out = "NA";
        return out;
    }
    if (!format || !TakesOneDouble(format))
        return out;
    char* buffer = ThreadTextBuffer();
    const int room = ThreadTextSize() + 1;
    const int n = std::snprintf(buffer, static_cast<size_t>(room), format, value);
    if (n > 0)
        out = vstring(buffer, n < room ? n : room - 1);
    return out;
}

vstring& FormatNumberDigits(double value, int digits)
{
    const float spec = digits < 0 ? static_cast<float>(digits < -999 ? -999 : digits)
                                  : 10.0f + static_cast<float>(digits > 9 ? 9 : digits) / 10.0f;
    const char* text = FormatNumberShort(value, spec, 0);
    const char* end = text + std::strlen(text);
    while (IsBlank(*text))
        ++text;
    while (end > text && IsBlank(end[-1]))
        --end;
    vstring& out = NextRingString();
    out = vstring(text, static_cast<long>(end - text));
    return out;
}

int IsNumberOrNA(const char* text)
{
    if (!text)
        return 0;
    while (IsBlank(*text))
        ++text;
    if ((text[0] == 'N' || text[0] == 'n') && (text[1] == 'A' || text[1] == 'a')) {
        const char* p = text + 2;
        while (IsBlank(*p))
            ++p;
        if (*p == 0)
            return 1;
    }
    NumberFormatSpec general;
    general.kind = 'c';
    general.width = 999;
    double value = dNA;
    const int status = ParseNumberText(general, text, static_cast<int>(std::strlen(text)), nullptr, &value, nullptr);
    return IsParsedNumber(status) && !ISNA(value) ? 1 : 0;
}

// ---- times ----

int64_t UnixTimeNow() { return static_cast<int64_t>(std::time(nullptr)); }

vstring& ShortDateText(int64_t unixTime)
{
    return TimeText(unixTime, CurrentDateTextSettings().dayFirst ? "%d/%m/%y" : "%m/%d/%y", 9);
}

vstring& TimeStampText(int64_t unixTime)
{
    return TimeText(unixTime,
                    CurrentDateTextSettings().dayFirst ? "Date: %d/%m/%y   Time: %H:%M"
                                                       : "Date: %m/%d/%y   Time: %H:%M",
                    32);
}

vstring& ClockText(int64_t unixTime) { return TimeText(unixTime, "%H:%M", 9); }

vstring& ClockTextSeconds(int64_t unixTime) { return TimeText(unixTime, "%H:%M:%S", 9); }

vstring& LastUpdatedText(int64_t unixTime)
{
    std::tm parts{};
    const std::time_t t = static_cast<std::time_t>(unixTime);
    char buffer[50];
    size_t n = 0;
    if (localtime_r(&t, &parts))
        n = std::strftime(buffer, sizeof buffer, "Last updated: %m/%d/%y - %H:%M", &parts);
    vstring& out = NextRingString();
    out = n > 0 ? vstring(buffer, static_cast<long>(n)) : vstring("Last updated: unknown");
    return out;
}

int NextNumberFromText(vstring& text)
{
    const char* s = text.optr();
    const char* p = s;
    while (*p && (*p < '0' || *p > '9'))
        ++p;
    if (!*p) {
        text = "";
        return 0;
    }
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        if (value <= INT_MAX)
            value = value * 10 + (*p - '0');
        ++p;
    }
    if (*p)
        ++p; // the separator after the run goes too
    text = vstring(p);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

int64_t ParseDateTimeText(const char* text)
{
    vstring rest(text ? text : "");
    const int month = NextNumberFromText(rest);
    const int day = NextNumberFromText(rest);
    int year = NextNumberFromText(rest);
    const int hour = NextNumberFromText(rest);
    const int minute = NextNumberFromText(rest);
    if (month < 1 || month > 12)
        return -1;
    if (year <= 1900)
        year += 1900;
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = 1;
    parts.tm_isdst = -1;
    const std::time_t t = std::mktime(&parts);
    return t == static_cast<std::time_t>(-1) ? -1 : static_cast<int64_t>(t);
}

// ---- other texts ----

vstring& ZeroPaddedIntText(int value, int digits)
{
    char number[16];
    const int n = std::snprintf(number, sizeof number, "%d", value);
    const int zeros = value >= 0 && digits > n ? (digits > kThreadTextLimit ? kThreadTextLimit : digits) - n : 0;
    vstring& out = NextRingString();
    char* p = out.alloc(static_cast<unsigned>(zeros + n));
    std::memset(p, '0', static_cast<size_t>(zeros));
    std::memcpy(p + zeros, number, static_cast<size_t>(n) + 1);
    return out;
}

vstring& RepeatCharText(char c, int count)
{
    vstring& out = NextRingString();
    out = "";
    if (count <= 0)
        return out;
    if (count > kThreadTextLimit)
        count = kThreadTextLimit;
    char* p = out.alloc(static_cast<unsigned>(count));
    std::memset(p, c, static_cast<size_t>(count));
    p[count] = 0;
    return out;
}

vstring& SpacesText(int count) { return RepeatCharText(' ', count); }

vstring& TitleCaseText(const char* text)
{
    vstring& out = NextRingString();
    out = text ? text : "";
    out.titleCase(0, 1);
    return out;
}
