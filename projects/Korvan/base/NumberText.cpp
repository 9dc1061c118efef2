// Reading numbers from text, independent of the process locale: digits
// come from std::from_chars, which never looks at the locale; signs,
// grouping and marks are ours.
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

#include "AsciiText.h"
#include "krvcommon.h"

namespace {

using ascii::IsDigit;
using ascii::IsWhiteSpace;

// The kinds the reader reads as decimal numbers.
bool IsKnownKind(char kind) { return kind != 0 && std::strchr("cefgps", ascii::ToLower(kind)) != nullptr; }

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

int ParseNumberText(const NumberFormatSpec& format, const char* text, int length, int* end, double* value, int* failed)
{
    auto finish = [&](int status, double v) {
        if (value)
            *value = v;
        if (failed)
            *failed = status == kParseNotNumber ? 1 : 0;
        return status;
    };
    if (!IsKnownKind(format.kind))
        return finish(kParseBadKind, dNA);
    const int n = BoundedLength(text, length);
    int i = 0;
    while (i < n && IsWhiteSpace(text[i]))
        ++i;
    if (i == n)
        return finish(kParseBlank, dNA);

    bool negative = false;
    bool parentheses = false;
    if (text[i] == '+') {
        ++i;
    } else if (text[i] == '-') {
        negative = true;
        ++i;
    } else if (text[i] == '(') {
        negative = parentheses = true;
        ++i;
    }
    if (i < n && text[i] == '$')
        ++i;

    // The mantissa is copied in plain form ("." as the mark, no separators)
    // for the digit reader.
    const bool decimalComma = (format.flags & kNumDecimalComma) != 0;
    const char mark = decimalComma ? ',' : '.';
    const char separator = decimalComma ? '.' : ',';
    const bool grouping = (format.flags & kNumThousands) != 0;
    std::string plain;
    bool sawDigit = false;
    bool sawMark = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            plain += c;
            sawDigit = true;
        } else if (c == mark && !sawMark) {
            plain += '.';
            sawMark = true;
        } else if (!(grouping && c == separator && !sawMark && sawDigit && i + 1 < n && IsDigit(text[i + 1]))) {
            break;
        }
    }
    if (!sawDigit)
        return finish(kParseNotNumber, dNA);

    if (i < n && std::strchr("DdEe", text[i])) {
        int j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == '+' || text[j] == '-'))
            exponent += text[j++];
        if (j < n && IsDigit(text[j])) {
            while (j < n && IsDigit(text[j]))
                exponent += text[j++];
            plain += exponent;
            i = j;
        }
    }
    double v = 0.0;
    ReadDecimal(plain.data(), static_cast<int>(plain.size()), &v);
    if (i < n && text[i] == '%') {
        v /= 100.0;
        ++i;
    }
    if (parentheses) {
        if (i < n && text[i] == ')')
            ++i;
        else
            return finish(kParseNotNumber, dNA);
    }
    if (negative)
        v = -v;

    const int numberEnd = i;
    while (i < n && IsWhiteSpace(text[i]))
        ++i;
    int status = kParseWhole;
    if (i < n) {
        if (!end)
            return finish(kParseNotNumber, dNA);
        status = kParseMore;
    }
    if (end)
        *end = numberEnd;
    return finish(status, v);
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
