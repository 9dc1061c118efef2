#include "ColumnTypeInference.h"

#include <cmath>
#include <cstring>

#include "AsciiText.h"
#include "DateParser.h"
#include "NumberText.h"
#include "krvcommon.h"

namespace {

// The class of each storage type code 0 to 35.
constexpr unsigned char kTypeClasses[36] = {
    0,                                                          // 0 undecided
    1, 1, 1,                                                    // 1..3 text
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 4..23 number
    3, 3, 3, 3, 3, 3, 3, 3, 3,                                  // 24..32 date
    4, 4, 4,                                                    // 33..35
};

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

// Whether only blanks follow `pos` up to the end, a NUL or `length`.
bool OnlyBlanksFrom(const char* text, int pos, int length)
{
    while (pos < length && text[pos] != 0) {
        if (!IsBlankChar(text[pos]))
            return false;
        ++pos;
    }
    return true;
}

NumberFormatSpec CellNumberFormat(uint32_t extraFlags)
{
    NumberFormatSpec spec;
    spec.kind = 'g';
    spec.width = 0;
    spec.decimals = kDecimalsNotGiven;
    spec.flags = kNumThousands | extraFlags;
    return spec;
}

bool IsAlwaysMissingText(const MissingValueSlot& slot)
{
    if (slot.length == 1)
        return slot.text[0] == '.';
    return slot.length == 2 && ascii::ToUpper(slot.text[0]) == 'N' && ascii::ToUpper(slot.text[1]) == 'A';
}

bool SameTextIgnoringCase(const MissingValueSlot& slot, const char* text)
{
    const int n = static_cast<int>(std::strlen(text));
    if (n != slot.length)
        return false;
    for (int i = 0; i < n; ++i)
        if (ascii::ToUpper(slot.text[i]) != ascii::ToUpper(text[i]))
            return false;
    return true;
}

double Ratio(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : 0.0; }

} // namespace

int ColumnTypeClass(int typeCode) { return typeCode >= 0 && typeCode < 36 ? kTypeClasses[typeCode] : 0; }

void InitColumnTypeStats(ColumnTypeStats& stats)
{
    const bool dayFirst = stats.dates.dayFirst;
    stats = ColumnTypeStats{};
    stats.dates.dayFirst = dayFirst;
    stats.numberFormat = CellNumberFormat(0);
}

void ColumnTypeStats::AddCell(const char* cell, int length, bool trim, bool noNumbers)
{
    ++cells;
    if (!cell) {
        ++empty;
        return;
    }
    if (length < 0)
        length = static_cast<int>(std::strlen(cell));
    if (length > maxRawLength)
        maxRawLength = length;
    const char* s = cell;
    int n = length;
    if (trim) {
        while (n > 0 && IsWhite(*s)) {
            ++s;
            --n;
        }
        while (n > 0 && IsWhite(s[n - 1]))
            --n;
        if (n > 1 && (s[0] == '"' || s[0] == '\'') && s[n - 1] == s[0]) {
            ++quoted;
            ++s;
            n -= 2;
        }
    }
    if (n > maxLength)
        maxLength = n;
    if (n == 0) {
        ++empty;
        return;
    }

    int fieldCount = 0, values[7] = {}, digits[3] = {};
    bool monthNameSeen = false;
    char sep = 0;
    int c = TokeniseDateText(fieldCount, values, digits, monthNameSeen, sep, s, n, true);
    if (c < 0)
        c = 0;

    int d = 0;
    double value = dNA;
    bool withComma = false;
    if (!noNumbers) {
        int detail = 0, consumed = 0;
        const int status = ParseNumberText(CellNumberFormat(0), s, n, &consumed, &value, &detail);
        d = IsParsedNumber(status) ? consumed : 0;
        if (status == kParseNotNumber || (consumed < n && s[consumed] == ',')) {
            int consumed2 = 0;
            double value2 = dNA;
            const int status2 =
                ParseNumberText(CellNumberFormat(kNumDecimalComma), s, n, &consumed2, &value2, &detail);
            if (IsParsedNumber(status2) && consumed2 > d) {
                d = consumed2;
                value = value2;
                withComma = true;
            }
        }
    }

    if (d < c && OnlyBlanksFrom(s, c, n)) {
        dates.AddFields(values, digits, fieldCount, sep);
        ++dateLike;
        return;
    }
    if (d > 0 && OnlyBlanksFrom(s, d, n)) {
        if (withComma)
            ++decimalComma;
        const bool whole = value == std::floor(value);
        if (numeric == 0) {
            minValue = maxValue = value;
            allIntegral = whole;
        } else {
            if (value < minValue)
                minValue = value;
            if (value > maxValue)
                maxValue = value;
            if (!whole)
                allIntegral = false;
        }
        ++numeric;
        return;
    }

    ++text;
    for (int i = 0; i < naSlotCount; ++i) {
        if (naSlots[i].length == n && std::memcmp(naSlots[i].text, s, n) == 0) {
            ++naSlots[i].count;
            return;
        }
    }
    if (naSlotCount < 3 && n <= 22 && !(s[0] >= '0' && s[0] <= '9')) {
        MissingValueSlot& slot = naSlots[naSlotCount++];
        std::memcpy(slot.text, s, n);
        slot.text[n] = 0;
        slot.length = n;
        slot.count = 1;
    }
}

bool ColumnTypeStats::DecideType(double x, bool allowIntegerTypes, bool forceDate, const char* naText)
{
    for (int pass = 0; pass < naSlotCount; ++pass)
        for (int i = 0; i + 1 < naSlotCount; ++i)
            if (naSlots[i].count < naSlots[i + 1].count)
                std::swap(naSlots[i], naSlots[i + 1]);

    int naTotal = 0;
    for (int i = 0; i < naSlotCount; ++i)
        if (IsAlwaysMissingText(naSlots[i]) || naSlots[i].count >= 2)
            naTotal += naSlots[i].count;
    int chosen = 0;
    if (naText) {
        for (int i = 0; i < naSlotCount; ++i)
            if (SameTextIgnoringCase(naSlots[i], naText)) {
                chosen = naSlots[i].count;
                break;
            }
    } else if (naTotal > 0) {
        chosen = naSlots[0].count;
    }

    typeCode = 0;
    width = 0;
    typeFlags = 0;
    bool decided = true;
    bool dateTest = forceDate;
    if (!forceDate)
        dateTest = (naTotal - chosen < dateLike || (naSlotCount == 1 && dateLike >= 2)) &&
                   Ratio(empty + dateLike + naTotal, cells) >= x;
    if (dateTest) {
        if (dates.DecideDateForm(false, x, nullptr, &typeFlags, nullptr)) {
            typeCode = kColumnDate;
        } else if (forceDate) {
            typeFlags = kFormDate;
            typeCode = kColumnDate;
        } else {
            decided = false;
        }
    } else if ((naTotal - chosen < numeric || (naSlotCount == 1 && numeric > 1)) &&
               Ratio(numeric + empty + naTotal, cells) >= x) {
        typeCode = kColumnDouble;
        typeFlags = kFormNumber;
        if (allowIntegerTypes && allIntegral && minValue >= -2147483648.0 && maxValue <= 4294967295.0) {
            struct Width {
                int code;
                double lo, hi;
            };
            constexpr Width kWidths[] = {
                {kColumnInt8, -128, 127},          {kColumnUInt8, 0, 255},
                {kColumnInt16, -32768, 32767},     {kColumnUInt16, 0, 65535},
                {kColumnInt32, -2147483648.0, 2147483647.0}, {kColumnUInt32, 0, 4294967295.0},
            };
            for (const Width& w : kWidths)
                if (minValue >= w.lo && maxValue <= w.hi) {
                    typeCode = w.code;
                    typeFlags = kFormNumber | kFormIntegerWidth;
                    break;
                }
        }
        if (Ratio(decimalComma, numeric) >= 0.1)
            typeFlags |= kFormDecimalComma;
    } else if (empty + text == cells && chosen == text) {
        typeCode = kColumnDouble;
        typeFlags = kFormNumber;
    } else if (Ratio(empty + text - chosen, cells - chosen) >= x) {
        typeCode = kColumnText;
        width = maxLength;
        typeFlags = kFormText;
    } else {
        decided = false;
    }

    if (!decided) {
        typeCode = kColumnText;
        width = maxLength;
        typeFlags = kFormText;
    }
    numberFormat = CellNumberFormat((typeFlags & kFormDecimalComma) ? uint32_t{kNumDecimalComma} : 0u);
    return decided;
}

int ColumnTypeStats::GetType(int* typeCodeOut, int* widthOut, uint32_t* flagsOut) const
{
    if (typeCodeOut)
        *typeCodeOut = typeCode;
    if (widthOut)
        *widthOut = width;
    if (flagsOut)
        *flagsOut = typeFlags;
    return ColumnTypeClass(typeCode);
}

double ParseCellAsColumnType(const ColumnTypeStats& stats, const char* cell, int length)
{
    if (!cell)
        return dNA;
    if (length < 0)
        length = static_cast<int>(std::strlen(cell));
    if (stats.typeFlags & (kFormDate | kFormTimeOnly)) {
        int day = -1, ms = -1;
        if (!ParseDateTimeText(day, ms, cell, length, nullptr, true, false, nullptr, static_cast<int>(stats.typeFlags)))
            return dNA;
        return DateTimeVal::Date(day, ms).AsDayNumber();
    }
    double value = dNA;
    int detail = 0;
    ParseNumberText(stats.numberFormat, cell, length, nullptr, &value, &detail);
    return value;
}
