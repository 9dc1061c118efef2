#include "DateFormInference.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "DateEncodings.h"
#include "DateParser.h"
#include "krvcommon.h"

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

int DecimalDigits(uint32_t v)
{
    int k = 1;
    while (v >= 10) {
        v /= 10;
        ++k;
    }
    return k;
}

bool InRange(uint32_t v, uint32_t lo, uint32_t hi) { return v >= lo && v <= hi; }

// Splits one packed number into the fields it stands for. Returns the new
// field count (1 when the digit count is no packed form).
int SplitPacked(int values[3], int digits[3])
{
    const uint32_t v = static_cast<uint32_t>(values[0]);
    auto set = [&](int i, uint32_t value, int k) {
        values[i] = static_cast<int>(value);
        digits[i] = k;
    };
    switch (digits[0]) {
    case 3: // YYQ
        set(0, v / 10, 2);
        set(1, v % 10, 1);
        return 2;
    case 5: // YYYYQ
        set(0, v / 10, 4);
        set(1, v % 10, 1);
        return 2;
    case 6: // YYMMDD or YYYYMM
        set(0, v / 10000, 2);
        set(1, (v % 10000) / 100, 2);
        set(2, v % 100, 2);
        return 3;
    case 7:
    case 8: {
        const uint32_t a = v / 1000000, b = (v % 1000000) / 10000, c = v % 10000;
        if (c / 100 != 19 && c / 100 != 20 && (a == 19 || a == 20)) { // YYYYMMDD
            set(0, a * 100 + b, 4);
            set(1, c / 100, 2);
            set(2, c % 100, 2);
        } else { // MMDDYYYY or DDMMYYYY
            set(0, a, 2);
            set(1, b, 2);
            set(2, c, 4);
        }
        return 3;
    }
    default:
        return 1;
    }
}

// The order of a three-field column among month first, day first and year
// first, from the violation counts and the way each field changes.
uint32_t ChooseThreeFieldOrder(const DateFieldStats& s, long long mdy, long long dmy, long long ymd)
{
    const int ch0 = s.changes[0], ch1 = s.changes[1], ch2 = s.changes[2];
    const bool mono0 = s.nonDecreasing[0] || s.nonIncreasing[0];
    const bool mono2 = s.nonDecreasing[2] || s.nonIncreasing[2];
    const uint32_t D = s.dayFirst ? kFormDayFirst : kFormMonthFirst;
    constexpr uint32_t MDY = kFormMonthFirst, DMY = kFormDayFirst, YMD = kFormYearFirst;

    if (dmy < mdy) {
        if (ymd < dmy)
            return YMD;
        if (dmy < ymd)
            return DMY;
        if (ch0 == 1 && ch2 == 1)
            return s.last[0] == 1 ? DMY : s.last[2] == 1 ? YMD : DMY;
        if (ch0 == 1)
            return ch1 < ch2 ? YMD : DMY;
        if (ch2 == 1)
            return ch1 > ch0 ? YMD : DMY;
        return ch0 < ch2 ? YMD : DMY;
    }
    if (ymd < mdy)
        return YMD;
    if (mdy < dmy && mdy < ymd)
        return MDY;
    if (mdy == ymd && ymd < dmy) {
        if (ch0 >= 2 && ch0 < ch1 && ch0 < ch2 && mono0)
            return YMD;
        if ((ch2 > 1 && ch2 < ch1 && ch2 < ch0 && mono0) || (ch1 == 1 && ch0 >= 2 && ch2 < ch0))
            return MDY;
        if (ch0 == 1 && ch1 >= 2 && ch2 < ch1)
            return DMY;
        if ((ch0 != 1 || ch1 >= 2) && ch0 < ch1 && ch2 < ch0)
            return MDY;
        if (ch1 < ch2 && ch0 < ch1)
            return YMD;
        return MDY;
    }
    if (mdy == dmy && dmy < ymd) {
        if (ch0 == 1 && ch1 == 1)
            return s.last[1] == 1 ? MDY : s.last[0] == 1 ? DMY : D;
        if (ch0 == 1)
            return DMY;
        if (ch1 == 1)
            return MDY;
        if (ch1 < ch0)
            return DMY;
        if (ch1 == ch0)
            return D;
        return MDY;
    }
    // All three equal.
    if (ch0 == 1 && ch1 > 1 && ch2 > 1 && ch2 < ch1 && mono2)
        return DMY;
    if (ch1 == 1 && ch0 >= 2 && ch2 >= 2 && ch2 < ch0 && mono2)
        return MDY;
    if (ch2 == 1 && ch0 >= 2 && ch1 >= 2 && ch0 < ch1 && mono0)
        return YMD;
    if (ch1 > 1 && ch1 < ch0 && ch2 < ch1 && mono2)
        return DMY;
    if (ch0 >= 2 && ch0 < ch1 && ch2 < ch0 && mono2)
        return MDY;
    if (ch1 > 1 && ch1 < ch2 && ch0 < ch1 && mono0)
        return YMD;
    return D;
}

} // namespace

void InitDateFieldStats(DateFieldStats& stats)
{
    const bool dayFirst = stats.dayFirst;
    stats = DateFieldStats{};
    stats.dayFirst = dayFirst;
}

void DateFieldStats::AddFields(const int valuesIn[7], const int digitCounts[3], int n, char sep)
{
    int values[3] = {valuesIn[0], valuesIn[1], valuesIn[2]};
    int digits[3] = {digitCounts[0], digitCounts[1], digitCounts[2]};
    if (n > maxFieldCount)
        maxFieldCount = n;
    if (n == 1) {
        const uint32_t v = static_cast<uint32_t>(values[0]);
        if (v > singleMax)
            singleMax = v;
        if (v < singleMin)
            singleMin = v;
    }
    if (count == 0)
        separator = sep;
    else if (separator != sep)
        separator = 0;
    if ((sep >= 'A' && sep <= 'Z') || (sep >= 'a' && sep <= 'z'))
        letterSeparator = true;

    int dateFields = n < 3 ? n : 3;
    if (n == 1) {
        dateFields = SplitPacked(values, digits);
        if (dateFields > 1)
            ++packedCount;
    }

    for (int i = 0; i < 3; ++i) {
        if (i >= dateFields) {
            ++nonNumeric[i];
            ++notMonth[i];
            ++notDay[i];
            continue;
        }
        const int k = digits[i];
        const uint32_t v = static_cast<uint32_t>(values[i]);
        if (k == -1) {
            ++notDay[i];
            ++nonNumeric[i];
            ++monthName[i];
        } else if (k == 1 || k == 2) {
            if (!InRange(v, 1, 12))
                ++notMonth[i];
            if (!InRange(v, 1, 31))
                ++notDay[i];
        } else if (k >= 3) {
            ++notDay[i];
            ++notMonth[i];
        }
        if (count == 0) {
            last[i] = max[i] = min[i] = v;
            ++changes[i];
            continue;
        }
        if (v != last[i])
            ++changes[i];
        if (v < last[i])
            nonDecreasing[i] = false;
        if (v > last[i])
            nonIncreasing[i] = false;
        last[i] = v;
        if (v > max[i])
            max[i] = v;
        if (v < min[i])
            min[i] = v;
    }

    if (n > 3) {
        if (valuesIn[3] < 24 && (n < 5 || valuesIn[4] < 60) && (n < 6 || valuesIn[5] < 60))
            ++timeCount;
        if (n > 5 && valuesIn[5] != 0)
            ++secondsCount;
        if (n > 6 && valuesIn[6] != 0)
            ++msCount;
    }
    ++count;
}

bool DateFieldStats::AddText(const char* text, int length)
{
    if (!text)
        return true;
    int n = length < 0 ? static_cast<int>(std::strlen(text)) : length;
    int pos = 0;
    while (pos < n && text[pos] != 0 && IsBlankChar(text[pos]))
        ++pos;
    if (pos >= n || text[pos] == 0)
        return true;
    int fieldCount = 0, values[7] = {}, digits[3] = {};
    bool isMonthName = false;
    char sep = 0;
    const int used = TokeniseDateText(fieldCount, values, digits, isMonthName, sep, text + pos, n - pos, true);
    if (used > 0) {
        int end = pos + used;
        while (end < n && text[end] != 0 && IsBlankChar(text[end]))
            ++end;
        if (end >= n || text[end] == 0) {
            AddFields(values, digits, fieldCount, sep);
            return true;
        }
    }
    ++failures;
    return false;
}

void DateFieldStats::AddNumbers(const double in[], int n)
{
    if (n <= 0 || n > 7)
        return;
    int leadingNA = 0;
    while (leadingNA < n && std::isnan(in[leadingNA] - in[leadingNA]))
        ++leadingNA;
    if (leadingNA == n)
        return;
    if (leadingNA > 0) {
        ++failures;
        return;
    }

    int values[7] = {};
    int digits[3] = {2, 2, 2};
    int fields = n;
    if (n == 1) {
        const double v = in[0];
        double w = std::floor(v + 0.5);
        double f = v - w;
        if (std::fabs(f) > 1e-5 && f < 0) {
            // A period of one half or more (1990.52): the year is the whole
            // part below the number, so the period stays positive.
            w -= 1;
            f += 1;
        }
        if (w < 0 || w > 4294967295.0) {
            ++failures;
            return;
        }
        values[0] = static_cast<int>(static_cast<uint32_t>(w));
        if (std::fabs(f) > 1e-5 || scale > 1) {
            if (scale == 1)
                scale = 10;
            double p = 0;
            for (;;) {
                p = std::floor(scale * f + 0.5);
                if (std::fabs(scale * f - p) <= 1e-5 || scale >= 1000)
                    break;
                scale *= 10;
                last[1] *= 10;
                max[1] *= 10;
                min[1] *= 10;
            }
            values[1] = static_cast<int>(p);
            fields = 2;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const double v = in[i];
            if (!(v >= 0 && v <= 4294967295.0) || v != std::floor(v)) {
                ++failures;
                return;
            }
            values[i] = static_cast<int>(static_cast<uint32_t>(v));
        }
    }
    for (int i = 0; i < fields && i < 3; ++i) {
        const int k = DecimalDigits(static_cast<uint32_t>(values[i]));
        digits[i] = k < 2 ? 2 : k;
    }
    AddFields(values, digits, fields, fields == 2 ? ':' : ' ');
}

bool DateFieldStats::DecideDateForm(bool allowRawIntegers, double x, int* badCount, uint32_t* flagsOut,
                                    int* encodingOut)
{
    const int n = count;
    flags = kFormDate;
    if (flagsOut)
        *flagsOut = dayFirst ? kFormDefaultDayFirst : kFormDefaultMonthFirst;
    if (n == 0)
        return false;

    long long bad = 0;
    if (nonNumeric[2] < n) {
        kind = kDateKindThreeFields;
        const long long mdy = notDay[1] + notMonth[0] + nonNumeric[2];
        const long long dmy = notDay[0] + notMonth[1] + nonNumeric[2];
        const long long ymd = notDay[2] + nonNumeric[0] + notMonth[1];
        const long long yymm = (min[0] >= 19 && max[0] <= 20) ? notMonth[2] + nonNumeric[1] : LLONG_MAX;
        if (yymm < dmy && yymm < ymd) {
            flags |= kFormMonth;
            bad = yymm;
        } else {
            const uint32_t chosen = ChooseThreeFieldOrder(*this, mdy, dmy, ymd);
            flags |= chosen;
            bad = chosen == kFormMonthFirst ? mdy : chosen == kFormDayFirst ? dmy : ymd;
        }
    } else if (nonNumeric[1] < n) {
        kind = kDateKindYearPeriod;
        bad = 0;
        if (letterSeparator) {
            // The letters name the period (2024Q3); the parser reads them.
        } else if (separator == ':' && max[0] <= 23 && (min[1] == 0 || InRange(max[1], 12, 59))) {
            flags = kFormTimeOnly | kFormTime;
        } else {
            const int ch0 = changes[0], ch1 = changes[1];
            bool yearFirst;
            if (maxFieldCount == 1 || (InRange(max[0], 367, 9999) && min[1] >= 1 && max[1] <= 366) ||
                nonNumeric[0] < nonNumeric[1])
                yearFirst = true;
            else if ((min[0] >= 1 && max[0] <= 366 && InRange(max[1], 367, 9999)) || nonNumeric[0] > nonNumeric[1])
                yearFirst = false;
            else if (InRange(max[0], 13, 98) && min[0] <= 12)
                yearFirst = true;
            else if ((InRange(max[1], 13, 98) && min[0] <= 12) || ch1 < ch0 || (min[1] == 0 && min[0] != 0))
                yearFirst = false;
            else
                yearFirst = true;
            const int Y = yearFirst ? 0 : 1, P = 1 - Y;
            if (!yearFirst)
                flags |= kFormYearSecond;
            bad = nonNumeric[Y];
            const bool monthNames = notMonth[P] == 0 && nonNumeric[P] == n && notDay[P] == n;
            uint32_t period = 0;
            if (monthNames)
                period = kFormMonth;
            else if (min[P] >= 1) {
                const uint32_t m = max[P];
                period = m <= 2 ? kFormHalfYear
                       : m <= 4 ? kFormQuarter
                       : InRange(m, 10, 12) ? kFormMonth
                       : InRange(m, 32, 53) ? kFormWeek
                       : InRange(m, 54, 366) ? kFormDayOfYear
                                             : 0;
            }
            if (changes[Y] > changes[P] && !monthNames && separator == ' ')
                period = 0;
            if (period == 0) {
                flags = kFormNotDate;
                bad = n;
            } else {
                flags |= period;
            }
        }
    } else if (nonNumeric[0] < n &&
               ((min[0] >= 1800 && max[0] <= 2100) || (min[0] == 0 && max[0] == 99 && n < 100) ||
                (min[0] >= 47 && max[0] <= 99))) {
        kind = kDateKindOneNumber;
        bad = nonNumeric[0];
    } else {
        kind = kDateKindNone;
        flags = kFormNotDate;
        bad = n;
    }

    if (allowRawIntegers && failures < n && maxFieldCount == 1 && (singleMin < 693595 || singleMax > 766644)) {
        const bool notDate = (flags & kFormNotDate) != 0;
        const double good = static_cast<double>(n - failures - bad) / static_cast<double>(n - failures);
        if (notDate || good < 0.5) {
            flags = kFormRawIntegers;
            bad = 0;
            kind = kDateKindOneNumber;
        }
    }
    bad += failures;

    if (timeCount > 0) {
        // A bare time of day leaves the date fields 0 in the tokeniser.
        bool bareTime = true;
        for (int i = 0; i < 3; ++i)
            bareTime = bareTime && min[i] == 0 && max[i] == 0;
        if (bareTime)
            flags = kFormTimeOnly;
        else
            flags |= kFormTime;
        if (secondsCount > 0)
            flags |= kFormSeconds;
        else if (msCount > 0)
            flags |= kFormMilliseconds;
    }
    if (!(flags & kFormNotDate))
        encoding = DateEncodingForForm(flags, kind, scale, packedCount, order);

    if (badCount)
        *badCount = static_cast<int>(bad);
    if (flagsOut)
        *flagsOut = flags;
    if (encodingOut)
        *encodingOut = encoding;
    return !(flags & kFormNotDate) && static_cast<double>(n - bad) / n >= x;
}

int DateEncodingForForm(uint32_t flags, int kind, int scale, int packed, DateFieldOrder& order)
{
    switch (kind) {
    case kDateKindThreeFields:
        if (packed > 0) {
            return (flags & kFormMonthFirst) ? 15
                 : (flags & kFormDayFirst)   ? 14
                 : (flags & kFormYearFirst)  ? 13
                 : (flags & kFormMonth)      ? 12
                                             : 43;
        }
        if (flags & kFormMonthFirst)
            order = {2, 0, 1};
        else if (flags & kFormDayFirst)
            order = {2, 1, 0};
        else if (flags & kFormYearFirst)
            order = {0, 1, 2};
        else
            return 43;
        return 11;
    case kDateKindYearPeriod: {
        if (flags & kFormTimeOnly) {
            order = {0, 1, -1};
            return 36;
        }
        const int y = (flags & kFormYearSecond) ? 1 : 0;
        order = {y, 1 - y, -1};
        const bool f = scale > 1, p = packed > 0;
        if (flags & kFormHalfYear)
            return f ? 29 : p ? 23 : 22;
        if (flags & kFormQuarter)
            return f ? 28 : p ? 25 : 24;
        if (flags & kFormMonth)
            return f ? 27 : p ? 13 : 11;
        if (flags & kFormWeek)
            return (f || p) ? 43 : 16;
        if (flags & kFormDayOfYear)
            return f ? 26 : p ? 10 : 9;
        return 43;
    }
    case kDateKindOneNumber:
        order.year = 0;
        return (flags & kFormRawIntegers) ? 41
             : (flags & kFormHalfYear)    ? 29
             : (flags & kFormQuarter)     ? 28
             : (flags & kFormMonth)       ? 27
             : (flags & kFormDayOfYear)   ? 26
                                          : 11;
    default:
        return 43;
    }
}

void DateFromNumberFields(DateTimeVal& out, int encoding, int n, const DateFieldOrder& order, const double v[])
{
    out = DateTimeVal::NA();
    if (n < 1 || n > 7)
        return;
    if (n == 1) {
        DateTimeFromEncodedDouble(out, encoding, v[0], 1, 1);
        return;
    }
    int k[7] = {};
    for (int i = 0; i < n; ++i) {
        if (!(v[i] >= 0 && v[i] <= 2147483647.0) || v[i] != std::floor(v[i]))
            return;
        k[i] = static_cast<int>(v[i]);
    }
    auto at = [&](int position) { return position >= 0 && position < n ? k[position] : 1; };
    if (n == 2) {
        DateTimeFromEncoded(out, encoding, at(order.year), at(order.period), encoding == 36 ? 0 : 1, true);
        return;
    }
    if (!DateTimeFromEncoded(out, encoding, at(order.year), at(order.period), at(order.day), true))
        return;
    if (n >= 4 && !DateTimeFromEncoded(out, 36, k[3], n > 4 ? k[4] : 0, n > 5 ? k[5] : 0, false)) {
        out = DateTimeVal::NA();
        return;
    }
    if (n == 7 && !DateTimeFromEncoded(out, 40, k[6], 0, 0, false))
        out = DateTimeVal::NA();
}

void SetDateDisplayFromFlags(uint32_t flags, DisplayFormatCode* code)
{
    if (!code)
        return;
    auto put = [&](DisplayFormatCode kind, int digits) {
        *code = static_cast<DisplayFormatCode>((*code & 0xFF00) | kind | digits);
    };
    const int fine = (flags & kFormMilliseconds) ? 2 : (flags & kFormSeconds) ? 1 : 0;
    if (flags & kFormTimeOnly)
        put(kDisplayTimeOfDay, fine);
    else if ((flags & kFormDate) && (flags & kFormTime))
        put(kDisplayDateTime, 6 + fine);
    else if (flags & (kFormDate | kFormRawIntegers))
        put(kDisplayDate, 3);
}
