// Reading numbers from text, independent of the process locale. The
// format-driven reader collects at most 17 significant digits exactly as an
// integer and scales it once by a power of ten from the engine's table;
// ReadDecimal takes its digits from std::from_chars, which never looks at
// the locale.
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <climits>
#include <cstring>
#include <string>
#include <system_error>

#include "AsciiText.h"
#include "krvcommon.h"

namespace {

using ascii::IsDigit;
using ascii::IsWhiteSpace;

int BoundedLength(const char* text, int length)
{
    return text && length > 0 ? static_cast<int>(strnlen(text, static_cast<size_t>(length))) : 0;
}

// The power of ten of the leading non-zero digit of a decimal text of the
// form digits[.digits][e[sign]digits]; only its sign is of use, to tell an
// overflow from an underflow.
long long DecimalMagnitude(const char* p, const char* end)
{
    long long intDigits = 0;
    const char* q = p;
    while (q < end && IsDigit(*q))
        ++q, ++intDigits;
    long long lead = 0;
    bool found = false;
    for (const char* r = p; r < q && !found; ++r)
        if (*r != '0')
            lead = intDigits - 1 - (r - p), found = true;
    if (q < end && *q == '.') {
        const char* f = ++q;
        while (q < end && IsDigit(*q)) {
            if (!found && *q != '0')
                lead = -(q - f) - 1, found = true;
            ++q;
        }
    }
    long long exponent = 0;
    if (q < end && (*q == 'e' || *q == 'E')) {
        ++q;
        const bool negative = q < end && *q == '-';
        if (q < end && (*q == '-' || *q == '+'))
            ++q;
        for (; q < end && IsDigit(*q); ++q)
            exponent = std::min(exponent * 10 + (*q - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    return lead + exponent;
}

} // namespace

int ReadDecimal(const char* text, int length, double* value)
{
    const int n = BoundedLength(text, length);
    if (n == 0 || !(IsDigit(text[0]) || text[0] == '.'))
        return 0;
    double v = 0.0;
    const std::from_chars_result r = std::from_chars(text, text + n, v, std::chars_format::general);
    if (r.ptr == text)
        return 0;
    if (r.ec == std::errc::result_out_of_range)
        v = DecimalMagnitude(text, r.ptr) > 0 ? HUGE_VAL : 0.0;
    *value = v;
    return static_cast<int>(r.ptr - text);
}

namespace {

// Digit value of a character in bases up to 36, 99 for anything else.
int DigitValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (ascii::IsUpper(c))
        return c - 'A' + 10;
    if (ascii::IsLower(c))
        return c - 'a' + 10;
    return 99;
}

bool IsBaseDigit(char c, int base) { return DigitValue(c) < base; }

// The largest k with base^k <= 2^32: digits that fit one 32-bit chunk.
constexpr int ChunkDigits(int base)
{
    int k = 0;
    for (uint64_t p = static_cast<uint64_t>(base); p <= (uint64_t{1} << 32); p *= static_cast<uint64_t>(base))
        ++k;
    return k;
}

// Significant digits an unsigned type of 32 or 64 bits holds at most, per
// base (the count that may still fit; one more always overflows).
constexpr int kDigitLimit32[37] = {0,  0,  32, 21, 16, 14, 13, 12, 11, 11, 10, 10, 9, 9, 9, 9, 8, 8, 8,
                                   8,  8,  8,  8,  8,  7,  7,  7,  7,  7,  7,  7,  7, 7, 7, 7, 7, 7};
constexpr int kDigitLimit64[37] = {0,  0,  64, 41, 32, 28, 25, 23, 22, 21, 20, 19, 18, 18, 17, 17, 16, 16, 16,
                                   16, 15, 15, 15, 15, 14, 14, 14, 14, 14, 14, 14, 13, 13, 13, 13, 13, 13};

// The shared reader of ParseUInt32Text and ParseUInt64Text. `digitsRead`
// counts what was read, leading zeros included.
template <typename Unsigned>
int ParseUnsignedText(Unsigned* value, const char* text, int length, int base, uint32_t flags, const int* limits,
                      int* digitsRead)
{
    *value = 0;
    *digitsRead = 0;
    const int n = BoundedLength(text, length);
    if (base < 2 || base > 36)
        return 0;
    int i = 0;
    while (i < n && IsWhiteSpace(text[i]))
        ++i;
    if ((flags & kNumCurrency) && i < n && text[i] == '$')
        ++i;
    int zeros = 0;
    while (i < n && text[i] == '0')
        ++i, ++zeros;
    const bool commas = (flags & kNumThousands) != 0;
    Unsigned v = 0;
    Unsigned before = 0;
    int digits = 0;
    int commaCount = 0;
    int sinceComma = 0; // digits since the last comma
    for (; i < n; ++i) {
        const char c = text[i];
        if (commas && c == ',') {
            if (commaCount == 0 ? (digits < 1 || digits > 3) : sinceComma != 3)
                return 0;
            ++commaCount;
            sinceComma = 0;
            continue;
        }
        if (!IsBaseDigit(c, base))
            break;
        before = v;
        v = static_cast<Unsigned>(v * static_cast<Unsigned>(base) + static_cast<Unsigned>(DigitValue(c)));
        ++digits;
        ++sinceComma;
    }
    if (commaCount > 0 && sinceComma != 3)
        return 0;
    const int limit = limits[base];
    if (digits > limit || (digits == limit && v / static_cast<Unsigned>(base) != before))
        v = static_cast<Unsigned>(~Unsigned{0});
    *value = v;
    *digitsRead = zeros + digits;
    return i;
}

struct DecimalReading {
    uint64_t mantissa = 0; // the first 17 significant digits
    int collected = 0;     // digits in the mantissa
    int intCollected = 0;  // of them before the point
    int ignoredInt = 0;    // integer digits beyond the 17th
    int zerosAfterPoint = 0;
    int fractionDigits = 0; // collected after the point
    int intDigits = 0;      // integer digits read, for the separator count
    int separators = 0;
    bool point = false;
    bool anyDigit = false;
};

// A blank reads as "0" under flag 0x100 when a digit follows the blanks.
constexpr uint32_t kBlankAsZero = 0x100;

bool BlankBeforeDigit(const char* text, int i, int n)
{
    while (i < n && text[i] == ' ')
        ++i;
    return i < n && IsDigit(text[i]);
}

// The digits of a decimal number from text[i]; returns the offset reached
// or -1 for a malformed group.
int ReadDecimalDigits(const char* text, int i, int n, uint32_t flags, DecimalReading& r)
{
    const bool decimalComma = (flags & kNumDecimalComma) != 0;
    const char pointChar = decimalComma ? ',' : '.';
    const char separator = decimalComma ? '.' : ',';
    const bool grouping = (flags & kNumThousands) != 0;
    int group = 0;
    for (; i < n; ++i) {
        char c = text[i];
        if (c == ' ' && (flags & kBlankAsZero) && BlankBeforeDigit(text, i, n))
            c = '0';
        if (IsDigit(c)) {
            r.anyDigit = true;
            if (!r.point) {
                ++r.intDigits;
                ++group;
            }
            if (r.point && r.collected == 0 && c == '0') {
                ++r.zerosAfterPoint;
            } else if (r.collected < 17) {
                r.mantissa = r.mantissa * 10 + static_cast<uint64_t>(c - '0');
                ++r.collected;
                if (r.point)
                    ++r.fractionDigits;
                else
                    ++r.intCollected;
            } else if (!r.point) {
                ++r.ignoredInt;
            }
        } else if (c == pointChar) {
            if (r.point)
                break;
            r.point = true;
        } else if (c == separator && grouping && !r.point) {
            if (group > 3 || (r.separators > 0 && group < 3))
                return -1;
            ++r.separators;
            group = 0;
        } else {
            break;
        }
    }
    return i;
}

// M * 10^power with the leading digit's exponent checked against the
// double range.
double DecimalValue(const DecimalReading& r, int exponent, bool exact, bool negative)
{
    if (r.mantissa == 0)
        return negative ? -0.0 : 0.0;
    const double m = static_cast<double>(r.mantissa);
    const long long power =
        static_cast<long long>(exponent) + r.intCollected + r.ignoredInt - r.zerosAfterPoint - r.collected;
    const long long leadExponent = power + r.collected - 1;
    double v = 0.0;
    if (leadExponent > 308 || (leadExponent == 308 && ScaleByPowerOfTen(m, 1 - r.collected) > 1.7976931348623157)) {
        errno = ERANGE;
        v = HUGE_VAL;
    } else if (exact) {
        v = m / PowerOfTen(r.fractionDigits);
    } else {
        v = ScaleByPowerOfTen(m, static_cast<int>(std::max(power, -2000LL)));
    }
    return negative ? -v : v;
}

// White space and a sign: "+", "-", or "(" when `parenthesis` is allowed.
struct LeadingSign {
    int end = 0;
    bool negative = false;
    bool parenthesis = false;
};

LeadingSign ReadLeadingSign(const char* text, int n, bool parenthesisAllowed)
{
    LeadingSign sign;
    int i = 0;
    while (i < n && IsWhiteSpace(text[i]))
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-' || (text[i] == '(' && parenthesisAllowed))) {
        sign.negative = text[i] != '+';
        sign.parenthesis = text[i] == '(';
        ++i;
    }
    sign.end = i;
    return sign;
}

enum class ReadMode { Decimal, Base, Fraction, None };

ReadMode ModeOfKind(char kind, int& base)
{
    switch (ascii::ToLower(kind)) {
    case 'b': base = 2; return ReadMode::Base;
    case 'o': base = 8; return ReadMode::Base;
    case 'i': base = 10; return ReadMode::Base;
    case 'h': base = 16; return ReadMode::Base;
    case 'r': return ReadMode::Fraction;
    case 'c': case 'e': case 'f': case 'g': case 'p': case 's': return ReadMode::Decimal;
    default: return ReadMode::None;
    }
}

} // namespace

int ParseNumberText(const NumberFormatSpec& format, const char* text, int length, int* consumed, double* value,
                    int* detail)
{
    auto fail = [&](int status) {
        if (value)
            *value = dNA;
        if (detail)
            *detail = 1;
        if (consumed)
            *consumed = 0;
        return status;
    };
    if (detail)
        *detail = 0;
    int base = 10;
    const ReadMode mode = ModeOfKind(format.kind, base);
    if (mode == ReadMode::None)
        return fail(kParseBadKind);
    const char kind = ascii::ToLower(format.kind);
    uint32_t expected = format.flags & 0x3FFFFu;
    if (kind == 'p')
        expected |= kNumPercent;

    const int n = BoundedLength(text, length);
    int status = kParseFaithful;
    const LeadingSign sign = ReadLeadingSign(text, n, true);
    int i = sign.end;
    const bool negative = sign.negative;
    const bool parenthesis = sign.parenthesis;
    if (sign.negative && parenthesis != ((expected & kNumParentheses) != 0))
        status = kParseOtherForm;
    if (i < n && text[i] == '$') {
        if (!(expected & kNumCurrency))
            status = kParseOtherForm;
        ++i;
    }

    // Leading zeros; the last one is read again when nothing of the number
    // follows it, so that "0" and "0e5" have a digit.
    const int zeroStart = i;
    while (i < n && text[i] == '0')
        ++i;
    const char pointChar = (expected & kNumDecimalComma) ? ',' : '.';
    if (i > zeroStart && !(i < n && ((IsDigit(text[i]) && text[i] != '0') || text[i] == pointChar)))
        --i;
    const bool rememberedZero = i > zeroStart || (i < n && text[i] == '0');

    double v = 0.0;
    if (mode == ReadMode::Base) {
        if (i >= n || !IsBaseDigit(text[i], base))
            return fail(kParseNotNumber);
        i += ParseRealInBase(&v, text + i, n - i, base);
        if (negative)
            v = -v;
    } else if (mode == ReadMode::Fraction) {
        if (i >= n || !IsDigit(text[i]))
            return fail(kParseNotNumber);
        const int used = ParseFractionText(&v, text + i, n - i);
        if (used == 0 || ISNA(v))
            return fail(kParseNotNumber);
        i += used;
        if (negative)
            v = -v;
    } else {
        DecimalReading r;
        i = ReadDecimalDigits(text, i, n, expected, r);
        if (i < 0)
            return fail(kParseNotNumber);
        if (!r.anyDigit && !rememberedZero)
            return fail(kParseNotNumber);
        if ((expected & kNumThousands) && r.intDigits > 0 && r.separators != (r.intDigits - 1) / 3) {
            if (r.separators != 0)
                return fail(kParseNotNumber);
            status = kParseOtherForm;
        }
        int exponent = 0;
        bool hasExponent = false;
        if (i < n && std::strchr("DEde", text[i]) != nullptr) {
            int j = i + 1;
            bool negativeExponent = false;
            if (j < n && (text[j] == '+' || text[j] == '-'))
                negativeExponent = text[j++] == '-';
            if (j < n && IsDigit(text[j])) {
                hasExponent = true;
                int significant = 0;
                for (; j < n; ++j) {
                    char c = text[j];
                    if (c == ' ' && (expected & kBlankAsZero) && BlankBeforeDigit(text, j, n))
                        c = '0';
                    if (!IsDigit(c))
                        break;
                    if (significant == 0 && c == '0')
                        continue;
                    if (++significant <= 3)
                        exponent = exponent * 10 + (c - '0');
                }
                if (significant > 3)
                    exponent = 1000;
                if (negativeExponent)
                    exponent = -exponent;
                i = j;
            }
        }
        if (kind == 'e' && !hasExponent)
            return fail(kParseNotNumber);
        bool percent = false;
        if (i < n && text[i] == '%') {
            percent = true;
            exponent -= 2;
            if (!(expected & kNumPercent))
                status = kParseOtherForm;
            ++i;
        }
        if (kind == 's' && !r.point && !hasExponent && !percent && format.decimals != kDecimalsNotGiven)
            exponent -= std::clamp(format.decimals, -1000, 1000);
        const bool exact = !hasExponent && !percent && r.ignoredInt == 0 && r.zerosAfterPoint == 0 &&
                           !(kind == 's' && exponent != 0) && r.fractionDigits <= 22;
        v = DecimalValue(r, exponent, exact, negative);
    }

    if (parenthesis) {
        if (i < n && text[i] == ')')
            ++i;
        else
            return fail(kParseNotNumber);
    }
    if (consumed) {
        *consumed = i;
    } else {
        while (i < n && IsWhiteSpace(text[i]))
            ++i;
        if (i < n)
            return fail(kParseNotNumber);
    }
    if (value)
        *value = v;
    return status;
}

int ParseUInt32Text(uint32_t* value, const char* text, int length, int base, uint32_t flags)
{
    int digits = 0;
    return ParseUnsignedText(value, text, length, base, flags, kDigitLimit32, &digits);
}

int ParseUInt64Text(uint64_t* value, const char* text, int length, int base, uint32_t flags)
{
    int digits = 0;
    return ParseUnsignedText(value, text, length, base, flags, kDigitLimit64, &digits);
}

int ParseIntText(int32_t* value, const char* text, int length, int base, uint32_t flags)
{
    const int n = BoundedLength(text, length);
    const LeadingSign sign = ReadLeadingSign(text, n, (flags & kNumParentheses) != 0);
    int i = sign.end;
    const bool negative = sign.negative;
    const bool parenthesis = sign.parenthesis;
    uint32_t magnitude = 0;
    int digits = 0;
    const int used = ParseUnsignedText(&magnitude, text + i, n - i, base, flags, kDigitLimit32, &digits);
    if (used == 0 || digits == 0)
        return 0;
    i += used;
    if (negative)
        *value = magnitude >= 0x80000000u ? INT32_MIN : -static_cast<int32_t>(magnitude);
    else
        *value = magnitude > 0x7FFFFFFFu ? INT32_MAX : static_cast<int32_t>(magnitude);
    if (parenthesis && i < n && text[i] == ')')
        ++i;
    return i;
}

int ParseRealInBase(double* value, const char* text, int length, int base)
{
    *value = 0.0;
    const int n = BoundedLength(text, length);
    if (base < 2 || base > 36)
        return 0;
    int i = 0;
    while (i < n && IsWhiteSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const int chunk = ChunkDigits(base);
    double sum = 0.0;
    bool any = false;
    while (i < n && IsBaseDigit(text[i], base)) {
        int width = 0;
        while (width < chunk && i + width < n && IsBaseDigit(text[i + width], base))
            ++width;
        uint32_t part = 0;
        ParseUInt32Text(&part, text + i, width, base, 0);
        sum = sum * std::pow(static_cast<double>(base), width) + part;
        i += width;
        any = true;
    }
    *value = negative ? -sum : sum;
    return any ? i : 0;
}

int ParseFractionText(double* value, const char* text, int length)
{
    *value = dNA;
    const int n = BoundedLength(text, length);
    double first = 0.0;
    const int firstEnd = ParseRealInBase(&first, text, n, 10);
    if (firstEnd == 0)
        return 0;
    if (firstEnd < n && text[firstEnd] == '.') {
        NumberFormatSpec decimal;
        decimal.kind = 'g';
        decimal.decimals = kDecimalsNotGiven;
        decimal.flags = 0;
        int used = 0;
        double v = dNA;
        const int status = ParseNumberText(decimal, text, n, &used, &v, nullptr);
        if (status == kParseNotNumber || used == 0)
            return 0;
        *value = v;
        return used;
    }
    auto skipBlanks = [&](int i) {
        while (i < n && text[i] == ' ')
            ++i;
        return i;
    };
    auto unsignedAt = [&](int i, double* number) {
        return i < n && IsDigit(text[i]) ? ParseRealInBase(number, text + i, n - i, 10) : 0;
    };
    double whole = first;
    double numerator = 0.0;
    int i = skipBlanks(firstEnd);
    if (i < n && text[i] == '/') {
        whole = std::signbit(first) ? -0.0 : 0.0;
        numerator = std::fabs(first);
    } else {
        const int used = unsignedAt(i, &numerator);
        if (used == 0) {
            *value = whole;
            return firstEnd;
        }
        i = skipBlanks(i + used);
        if (i >= n || text[i] != '/') {
            *value = whole;
            return firstEnd;
        }
    }
    double denominator = 0.0;
    const int afterSlash = skipBlanks(i + 1);
    const int used = unsignedAt(afterSlash, &denominator);
    if (used == 0) {
        *value = first;
        return firstEnd;
    }
    if (denominator == 0.0) {
        *value = dNA;
        return afterSlash + used;
    }
    const double fraction = numerator / denominator;
    *value = std::signbit(whole) ? whole - fraction : whole + fraction;
    return afterSlash + used;
}

bool ScanDecimals(double value, double tolerance, int& decimals, int& seen, int& leadExponent)
{
    if (ISNA(value) || value == 0.0)
        return true;
    const double magnitude = std::fabs(value);
    int lead = static_cast<int>(std::floor(std::log10(magnitude)));
    const double leading = ScalePow10(magnitude, -lead);
    if (leading >= 10.0)
        ++lead;
    else if (leading < 1.0)
        --lead;
    // At most 15 significant digits: a double carries no more reliably.
    for (int e = lead; e > lead - 15; --e) {
        const double scaled = ScalePow10(magnitude, -e);
        if (std::fabs(scaled - std::round(scaled)) <= tolerance * scaled) {
            decimals = seen ? std::min(decimals, e) : e;
            leadExponent = seen ? std::max(leadExponent, lead) : lead;
            ++seen;
            return true;
        }
    }
    return false;
}
