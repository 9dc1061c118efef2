// Reading and writing numbers as text, independent of the process locale.
// Digits come from std::from_chars and std::to_chars, which never look at
// the locale; the layout (signs, grouping, marks, padding) is ours.
#include "NumberText.h"

#include <algorithm>
#include <array>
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

// Decimals or significant digits above this are all exact zeros or noise
// that no field holds; capping keeps the digit buffer bounded.
constexpr int kMaxPrecision = 400;

bool IsKnownKind(char kind) { return kind != 0 && std::strchr("ceEfg", kind) != nullptr; }

bool IsSignificantKind(char kind) { return kind == 'g' || kind == 'E'; }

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

// Text of a value that is not negative: shortest round-trip digits when
// `precision` is negative, else exactly `precision` digits after the point.
std::string Chars(double value, std::chars_format style, int precision)
{
    char buffer[1500];
    const std::to_chars_result r = precision < 0
                                       ? std::to_chars(buffer, buffer + sizeof buffer, value, style)
                                       : std::to_chars(buffer, buffer + sizeof buffer, value, style, precision);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string();
}

int ExponentOf(const std::string& scientific)
{
    const size_t e = scientific.find('e');
    int exponent = 0;
    if (e != std::string::npos) {
        const char* p = scientific.data() + e + 1;
        if (*p == '+')
            ++p;
        std::from_chars(p, scientific.data() + scientific.size(), exponent);
    }
    return exponent;
}

int SignificantDigits(const std::string& scientific)
{
    int n = 0;
    for (char c : scientific) {
        if (c == 'e')
            break;
        n += IsDigit(c) ? 1 : 0;
    }
    return n;
}

// The digit count that writes the value without losing anything, in the
// sense of the kind: decimals for f, c and e, significant digits for g, E.
int ShortestPrecision(double value, char kind)
{
    if (IsSignificantKind(kind) || kind == 'e') {
        const int significant = SignificantDigits(Chars(value, std::chars_format::scientific, -1));
        return kind == 'e' ? significant - 1 : significant;
    }
    const std::string fixed = Chars(value, std::chars_format::fixed, -1);
    const size_t point = fixed.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(fixed.size() - point - 1);
}

struct Layout {
    std::string prefix; // sign, "(" and "$"
    std::string body;   // digits, marks and exponent
    std::string suffix; // ")"
    size_t size() const { return prefix.size() + body.size() + suffix.size(); }
};

void StripTrailingZeros(std::string& body)
{
    const size_t e = std::min(body.find_first_of("eE"), body.size());
    if (body.find('.') >= e)
        return;
    size_t cut = e;
    while (body[cut - 1] == '0')
        --cut;
    if (body[cut - 1] == '.')
        --cut;
    body.erase(cut, e - cut);
}

void GroupThousands(std::string& body)
{
    const size_t intEnd = std::min(body.find('.'), body.size());
    for (size_t i = intEnd; i > 3; i -= 3)
        body.insert(i - 3, 1, ',');
}

Layout Compose(double value, const NumberFormat& format, int precision)
{
    const double magnitude = std::fabs(value);
    const char kind = format.kind;
    Layout out;
    bool scientific = kind == 'e';
    if (kind == 'e') {
        out.body = Chars(magnitude, std::chars_format::scientific, precision);
    } else if (IsSignificantKind(kind)) {
        // printf's %g rule: scientific when the exponent is below -4 or not
        // below the number of significant digits.
        const int significant =
            precision < 0 ? ShortestPrecision(magnitude, kind) : std::max(precision, 1);
        std::string s = Chars(magnitude, std::chars_format::scientific, significant - 1);
        const int exponent = ExponentOf(s);
        scientific = exponent < -4 || exponent >= significant;
        out.body = scientific ? s : Chars(magnitude, std::chars_format::fixed, significant - 1 - exponent);
    } else {
        out.body = Chars(magnitude, std::chars_format::fixed, precision);
    }
    if (!(format.flags & kNumTrailingZeros))
        StripTrailingZeros(out.body);

    // A value written as all zeros carries no sign.
    const size_t mantissaEnd = std::min(out.body.find('e'), out.body.size());
    const bool allZero = out.body.find_first_of("123456789") >= mantissaEnd;
    const bool negative = value < 0 && !allZero;

    if (!scientific && (kind == 'c' || (format.flags & kNumThousands)))
        GroupThousands(out.body);
    if (format.flags & kNumDecimalComma)
        for (char& c : out.body)
            c = c == '.' ? ',' : c == ',' ? '.' : c;
    if (kind == 'E')
        std::replace(out.body.begin(), out.body.end(), 'e', 'E');

    const bool parentheses = negative && (format.flags & kNumParentheses);
    if (negative)
        out.prefix = parentheses ? "(" : "-";
    else if (format.flags & kNumSign)
        out.prefix = "+";
    if (format.flags & kNumCurrency)
        out.prefix += '$';
    if (parentheses)
        out.suffix = ")";
    return out;
}

std::string Pad(const Layout& layout, const NumberFormat& format, int width)
{
    const size_t n = layout.size();
    if (format.align == '<' || width <= 0 || static_cast<size_t>(width) <= n)
        return layout.prefix + layout.body + layout.suffix;
    const std::string padding(static_cast<size_t>(width) - n, (format.flags & kNumZeroPad) ? '0' : ' ');
    if (format.flags & kNumLeftAlign)
        return layout.prefix + layout.body + layout.suffix + std::string(padding.size(), ' ');
    if (format.flags & kNumZeroPad)
        return layout.prefix + padding + layout.body + layout.suffix;
    return padding + layout.prefix + layout.body + layout.suffix;
}

// Lays out a finite value within `limit` bytes, dropping digits when it does
// not fit and giving up with "#" when even the fewest digits do not.
int LayOut(double value, const NumberFormat& format, int width, int limit, std::string& text)
{
    const bool capped = width > 0 && (format.align == '<' || format.align == '=');
    const size_t room = static_cast<size_t>(capped ? width : limit);
    int precision = format.digits == kAllDigits ? -1 : std::clamp(format.digits, 0, kMaxPrecision);
    Layout layout = Compose(value, format, precision);
    bool dropped = false;
    if (layout.size() > room) {
        if (precision < 0)
            precision = ShortestPrecision(std::fabs(value), format.kind);
        const int fewest = IsSignificantKind(format.kind) ? 1 : 0;
        while (layout.size() > room && precision > fewest) {
            // More digits than the room can never fit: jump there first.
            precision = std::min(precision - 1, static_cast<int>(room));
            dropped = true;
            layout = Compose(value, format, precision);
        }
        if (layout.size() > room) {
            text.assign(static_cast<size_t>(width > 0 ? width : limit), '#');
            return kFormatNoFit;
        }
    }
    text = Pad(layout, format, width);
    return dropped && !(format.flags & kNumRounding) ? kFormatDigitsDropped : kFormatOk;
}

const std::array<double, 309>& PowersOfTen()
{
    // Read from their decimal texts, so every entry is correctly rounded.
    static const std::array<double, 309> table = [] {
        std::array<double, 309> powers{};
        for (int i = 0; i < 309; ++i) {
            char text[8] = "1e";
            const std::to_chars_result r = std::to_chars(text + 2, text + sizeof text, i);
            std::from_chars(text, r.ptr, powers[static_cast<size_t>(i)]);
        }
        return powers;
    }();
    return table;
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

int ParseNumberText(const NumberFormat& format, const char* text, int length, int* end, double* value, int* failed)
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

int FormatNumber(double value, const NumberFormat& format, char* out, int size, int* status, int* length)
{
    int result = kFormatNoFit;
    std::string text;
    if (out && size > 0) {
        const int limit = size - 1;
        const int width = std::min(std::max(format.width, 0), limit);
        if (!IsKnownKind(format.kind)) {
            result = kFormatBadKind;
        } else if (std::isnan(value)) {
            text.assign(static_cast<size_t>(width), ' ');
            result = kFormatNA;
        } else if (std::isinf(value)) {
            text.assign(static_cast<size_t>(width), ' ');
            result = value > 0 ? kFormatPlusInfinity : kFormatMinusInfinity;
        } else {
            result = LayOut(value, format, width, limit, text);
        }
        std::memcpy(out, text.data(), text.size());
        out[text.size()] = 0;
    }
    if (status)
        *status = result;
    if (length)
        *length = static_cast<int>(text.size());
    return result;
}

double ScalePow10(double x, int n)
{
    if (n == 0 || x == 0.0 || ISNA(x))
        return x;
    const std::array<double, 309>& powers = PowersOfTen();
    long long k = n;
    while (k > 308 && std::isfinite(x)) {
        x *= powers[308];
        k -= 308;
    }
    while (k < -308 && x != 0.0) {
        x /= powers[308];
        k += 308;
    }
    if (k > 308 || k < -308)
        return x;
    return k >= 0 ? x * powers[static_cast<size_t>(k)] : x / powers[static_cast<size_t>(-k)];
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
