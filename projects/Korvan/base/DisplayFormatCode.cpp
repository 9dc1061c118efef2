// Display format codes: format texts to codes and back, codes to number
// format records, and the cell display format record.
#include "DisplayFormatCode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AsciiText.h"
#include "ErrorState.h"
#include "ThreadState.h"

namespace {

constexpr int kMaxDigits = 15;

// Kind nibble and format letter of the numeric kinds, in kind order.
constexpr char kKindLetters[] = {'c', 'g', 'f', 'e', 'p', 'r'};

// Format words of the date kinds, by variant digit.
constexpr const char* kPeriodWords[][2] = {
    // four-digit year, two-digit year
    {"WF", "WF"},
    {"YYYY", "YY"},
    {"YYYY:S", "YY:S"},
    {"YYYY[S]S", "YY[S]S"},
    {"YYYY:Q", "YY:Q"},
    {"YYYY[Q]Q", "YY[Q]Q"},
    {"YYYY:MM", "YY:MM"},
    {"YYYY[M]MM", "YY[M]MM"},
    {"YYYYMon", "YYMon"},
    {"YYYY-Mon", "YY-Mon"},
    {"Mon-YYYY", "Mon-YY"},
};

constexpr const char* kDateWords[][4] = {
    // four-digit year month first, day first; two-digit year month first, day first
    {"mmddYYYY", "ddmmYYYY", "mmddYY", "ddmmYY"},
    {"mmDDYYYY", "ddMMYYYY", "mmDDYY", "ddMMYY"},
    {"MMDDYYYY", "DDMMYYYY", "MMDDYY", "DDMMYY"},
    {"YYYYMMdd", "YYYYMMdd", "YYMMdd", "YYMMdd"},
    {"Mon dd YYYY", "dd Mon YYYY", "Mon dd YY", "dd Mon YY"},
    {"Mon dd, YYYY", "dd Mon, YYYY", "Mon dd, YY", "dd Mon, YY"},
    {"Month dd YYYY", "dd Month YYYY", "Month dd YY", "dd Month YY"},
    {"Month dd, YYYY", "dd Month, YYYY", "Month dd, YY", "dd Month, YY"},
    {"YYYYMondd", "YYYYMondd", "YYMondd", "YYMondd"},
    {"YYYYMonthdd", "YYYYMonthdd", "YYMonthdd", "YYMonthdd"},
};

constexpr const char* kTimeSuffixes[] = {" HH:MI", " HH:MI:SS", " HH:MI:SS.SSS"};

constexpr const char* kTimeWords[] = {"hh:MI", "hh:MI:SS", "hh:MI:SS.SSS", "HH:MI", "HH:MI:SS", "HH:MI:SS.SSS",
                                      "hm:MI am", "hm:MI:SS am", "hm:MI:SS.SSS am"};

template <typename T, size_t N>
constexpr int Count(const T (&)[N])
{
    return static_cast<int>(N);
}

// The format word of a date code, empty when the code has none.
std::string DateFormatWord(DisplayFormatCode code)
{
    const int digits = DisplayCodeDigits(code);
    const int year = (code & kDisplayTwoDigitYear) ? 1 : 0;
    const int order = (code & kDisplayDayFirst) ? 1 : 0;
    switch (DisplayCodeKind(code)) {
    case kDisplayPeriod:
        return digits < Count(kPeriodWords) ? kPeriodWords[digits][year] : "";
    case kDisplayDate:
        return digits < Count(kDateWords) ? kDateWords[digits][2 * year + order] : "";
    case kDisplayDateTime: {
        if (digits >= 3 * Count(kTimeSuffixes))
            return "";
        const int dateVariant = digits / 3;
        const std::string date =
            dateVariant < 2 ? kDateWords[dateVariant][2 * year + order] : (year ? "YYMMDD" : "YYYYMMDD");
        return date + kTimeSuffixes[digits % 3];
    }
    case kDisplayTimeOfDay:
        return digits < Count(kTimeWords) ? kTimeWords[digits] : "";
    default:
        return "";
    }
}

// The date code whose format word is `text`: four-digit year and month
// first are preferred where the word does not tell them apart.
bool DateCodeOfWord(const char* text, DisplayFormatCode& code)
{
    constexpr DisplayFormatCode kFlagOrder[] = {0, kDisplayDayFirst, kDisplayTwoDigitYear,
                                                kDisplayTwoDigitYear | kDisplayDayFirst};
    for (DisplayFormatCode kind = kDisplayPeriod; kind <= kDisplayTimeOfDay; kind += 0x10)
        for (const DisplayFormatCode flags : kFlagOrder)
            for (DisplayFormatCode digits = 0; digits <= kMaxDigits; ++digits) {
                const auto candidate = static_cast<DisplayFormatCode>(kind | flags | digits);
                const std::string word = DateFormatWord(candidate);
                if (!word.empty() && word == text) {
                    code = candidate;
                    return true;
                }
            }
    return false;
}

// Whether a number format text names its kind by a letter, and which.
char LeadingKindLetter(const char* upper)
{
    return *upper && std::strchr("BCEFGHIOPRSYZ", *upper) ? *upper : 0;
}

int ClampDigits(int n) { return std::min(std::abs(n), kMaxDigits); }

struct FlagPair {
    uint32_t spec;
    DisplayFormatCode code;
};

// Number format flags that a display code keeps.
constexpr FlagPair kFlagPairs[] = {
    {kNumThousands, kDisplayThousands}, {kNumParentheses, kDisplayParentheses},
    {kNumDecimalComma, kDisplayDecimalComma}, {kNumPercent, kDisplayPercent}, {kNumSign, kDisplaySign},
};

} // namespace

DisplayFormatCode& ParseDisplayFormatCode(DisplayFormatCode& code, const char* text)
{
    vstring upper(text ? text : "");
    upper.StripQuotes();
    upper.upr();
    NumberFormatSpec spec;
    if (!ParseNumberFormatSpec(upper.optr(), spec, 0)) {
        // Not a number format: a date format word or nothing.
        DisplayFormatCode date = 0;
        if (text && DateCodeOfWord(text, date))
            code = date;
        return code;
    }
    if (spec.width != 0) {
        SetError(kErrFormatPadWidth);
        return code;
    }
    const int digits = spec.decimals == kDecimalsNotGiven ? kMaxDigits : ClampDigits(spec.decimals);
    auto result = static_cast<DisplayFormatCode>(digits);
    for (const FlagPair& pair : kFlagPairs)
        if (spec.flags & pair.spec)
            result |= pair.code;
    const char given = LeadingKindLetter(upper.optr());
    const char kind = given == 'Y' ? 'c' : ascii::ToLower(given);
    const char* letter =
        given ? static_cast<const char*>(std::memchr(kKindLetters, kind, sizeof kKindLetters)) : nullptr;
    if (!letter) {
        SetErrorText(kErrIncompleteFormat, vstring("Incomplete format specified"), vstring());
        code = result;
        return code;
    }
    result |= static_cast<DisplayFormatCode>((letter - kKindLetters + 1) << 4);
    code = result;
    return code;
}

vstring& DisplayCodeFormatText(DisplayFormatCode code)
{
    vstring& out = NextRingString();
    if (IsDateDisplayCode(code)) {
        out = DateFormatWord(code).c_str();
        return out;
    }
    std::string text;
    const int kindIndex = DisplayCodeKind(code) >> 4;
    if (kindIndex >= 1)
        text += kKindLetters[kindIndex - 1];
    if (code & kDisplayThousands)
        text += 't';
    if (code & kDisplaySign)
        text += '+';
    if (code & kDisplayParentheses)
        text += '(';
    text += (code & kDisplayDecimalComma) ? ".." : ".";
    text += std::to_string(DisplayCodeDigits(code));
    if (code & kDisplayPercent)
        text += '%';
    if (code & kDisplayParentheses)
        text += ')';
    out = text.c_str();
    return out;
}

void DisplayCodeToSpec(DisplayFormatCode code, NumberFormatSpec& spec)
{
    const DisplayFormatCode kind = DisplayCodeKind(code);
    if (kind >= kDisplayColumn && kind <= kDisplayFraction)
        spec.kind = ascii::ToUpper(kKindLetters[(kind >> 4) - 1]);
    else if (kind == kDisplayPeriod)
        spec.kind = 'j';
    else if (kind == kDisplayDate)
        spec.kind = 'i';
    spec.width = 0;
    spec.decimals = DisplayCodeDigits(code);
    spec.flags = kNumBlankSign;
    for (const FlagPair& pair : kFlagPairs)
        if (code & pair.code)
            spec.flags |= pair.spec;
}

void MakeDisplayFormatCode(DisplayFormatCode& code, int n)
{
    code = static_cast<DisplayFormatCode>((n < 0 ? kDisplayColumn : kDisplayFixed) | ClampDigits(n));
}

void SetDisplayFormatDigits(DisplayFormatCode& code, int n)
{
    code = static_cast<DisplayFormatCode>((code & ~kDisplayDigits) | ClampDigits(n));
}

void DefaultDateDisplayFormat(DisplayFormatCode& code, int columnKind, bool dayFirst)
{
    code = columnKind == 2 ? kDisplayDateTime : kDisplayDate;
    if (dayFirst)
        code |= kDisplayDayFirst;
}

// ---- CellDisplayFormat ----

CellDisplayFormat::CellDisplayFormat(const CellDisplayFormat& other) { *this = other; }

CellDisplayFormat& CellDisplayFormat::operator=(const CellDisplayFormat& other)
{
    uint8_t bytes[16];
    other.ToBytes(bytes);
    FromBytes(bytes);
    ownerTexts[0].clear();
    ownerTexts[1].clear();
    return *this;
}

void CellDisplayFormat::ToBytes(uint8_t bytes[16]) const
{
    for (int i = 0; i < 5; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(codes[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(codes[i] >> 8);
    }
    bytes[10] = width;
    bytes[11] = justification;
    bytes[12] = valueClass;
    std::copy(options, options + 3, bytes + 13);
}

void CellDisplayFormat::FromBytes(const uint8_t bytes[16])
{
    for (int i = 0; i < 5; ++i)
        codes[i] = static_cast<DisplayFormatCode>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    width = bytes[10];
    justification = bytes[11];
    valueClass = bytes[12];
    std::copy(bytes + 13, bytes + 16, options);
}

CellDisplayFormat& DefaultCellDisplayFormat()
{
    static CellDisplayFormat defaults;
    return defaults;
}

void InitCellDisplayFormat(CellDisplayFormat& format, int n)
{
    if (n == 0) {
        uint8_t bytes[16];
        DefaultCellDisplayFormat().ToBytes(bytes);
        format.FromBytes(bytes);
        return;
    }
    for (int i = 0; i < 3; ++i)
        MakeDisplayFormatCode(format.codes[i], n);
}

DisplayFormatCode* CodeForClass(CellDisplayFormat& format, int valueClass)
{
    switch (valueClass) {
    case 1:
    case 2:
        return &format.codes[IsDateDisplayCode(format.codes[0]) ? 1 : 0];
    case 3:
    case 4:
    case 5:
        return &format.codes[2];
    case 6:
    case 7:
        return &format.codes[1];
    default:
        return &format.codes[0];
    }
}

uint8_t CellOptionByte(const CellDisplayFormat& format, int p) { return p >= 0 && p < 3 ? format.options[p] : 0; }

void SetCellOptions(CellDisplayFormat& format, int p, uint8_t set, uint8_t clear)
{
    if (p >= 0 && p < 3)
        format.options[p] = static_cast<uint8_t>((format.options[p] | set) & ~clear);
}
