// Numbers in strings: the number test, reading a number written with "$",
// signs and thousands commas, and writing numbers by format and places codes.
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "AsciiText.h"
#include "CommandText.h"
#include "NumberText.h"
#include "krvcommon.h"
#include "vstring.h"
#include "vstringBytes.h"

namespace {

using commandtext::IsCommandBlank;

// Room of the per-thread number text: 30 characters and the terminator.
constexpr int kNumberTextSize = 31;
constexpr int kNumberTextMax = kNumberTextSize - 1;

// Truncation toward zero that stays defined for every float: NaN gives 0
// and values beyond the int range give its ends.
int TruncateToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(v);
}

// The layout of a places code: p >= 0 fixed with p decimals, -999 to -1
// grouped by thousands with -p decimals, below -999 scientific with
// -p - 1000 decimals.
NumberFormatSpec PlacesFormat(int places)
{
    NumberFormatSpec format;
    format.align = 0;
    format.flags = kNumTrailingZeros;
    format.width = 0;
    if (places >= 0) {
        format.kind = 'f';
        format.decimals = places;
    } else if (places >= -999) {
        format.kind = 'f';
        format.flags |= kNumThousands;
        format.decimals = -places;
    } else {
        format.kind = 'e';
        format.decimals = static_cast<int>(-static_cast<long long>(places) - 1000);
    }
    return format;
}

// Writes x in `format` through the thread's number text; a number that
// does not fit becomes a run of "#" one longer than the digit count.
void PutFormatted(vstring& s, double x, const NumberFormatSpec& format)
{
    char* text = NumberTextBuffer();
    int length = 0;
    if (FormatNumber(x, format, text, kNumberTextMax, nullptr, &length) == kFormatNoFit) {
        const int hashes = format.decimals + 1 < kNumberTextMax ? format.decimals + 1 : kNumberTextMax;
        std::memset(text, '#', static_cast<size_t>(hashes));
        length = hashes;
    }
    text[length] = 0;
    s.put(text);
}

} // namespace

int vstring::isNumber() const
{
    const char* t = optr();
    const int n = len();
    int i = 0;
    while (i < n && ascii::IsWhiteSpace(t[i]))
        ++i;
    if (i == n)
        return 0;
    if (i + 1 < n && ascii::ToUpper(t[i]) == 'N' && ascii::ToUpper(t[i + 1]) == 'A') {
        for (int j = i + 2; j < n; ++j)
            if (!ascii::IsWhiteSpace(t[j]))
                return 0;
        return 1;
    }
    NumberFormatSpec format;
    format.kind = 'c';
    format.flags = 0;
    double value = 0.0;
    const int status = ParseNumberText(format, t, 999, nullptr, &value, nullptr);
    return (status == kParseWhole || status == kParseMore) && std::isfinite(value) ? 1 : 0;
}

int vstring::IsNumberStrict() const { return isNumber(); }

double vstring::number() const
{
    const char* t = optr();
    const int n = len();
    auto skipBlanks = [&](int i) {
        while (i < n && IsCommandBlank(t[i]))
            ++i;
        return i;
    };
    int i = skipBlanks(0);
    if (i < n && t[i] == '$')
        i = skipBlanks(i + 1);
    bool negative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        i = skipBlanks(i + 1);
    }
    std::string plain;
    if (i < n && t[i] == '.') {
        plain += '.';
        ++i;
    }
    if (i == n || !ascii::IsDigit(t[i]))
        return dNA;
    // Commas before the decimal point are thousands separators; one after
    // it ends the number.
    bool afterPoint = !plain.empty();
    for (; i < n; ++i) {
        const char c = t[i];
        if (c == ',') {
            if (afterPoint)
                break;
            continue;
        }
        afterPoint = afterPoint || c == '.';
        plain += c;
    }
    double value = 0.0;
    if (ReadDecimal(plain.data(), static_cast<int>(plain.size()), &value) == 0)
        return dNA;
    return negative ? -value : value;
}

vstring& vstring::format(double x, float code, unsigned flags)
{
    if (ISNA(x)) {
        put("NA");
        return *this;
    }
    const double c = std::isnan(code) ? 0.0 : static_cast<double>(code);
    if (c < 0)
        return iformat(x, TruncateToInt(c));
    NumberFormatSpec format;
    format.align = 0;
    if (c == 0) {
        // The general style of "%.12g".
        format.kind = 'g';
        format.decimals = 12;
        format.flags = 0;
    } else if (c > 1) {
        // w.d: width w and d decimals, the first decimal digit of the code.
        const int width = TruncateToInt(c);
        format.kind = 'f';
        format.width = width;
        format.decimals = TruncateToInt((c - width) * 10 + 0.001);
        format.flags = flags | kNumTrailingZeros;
    } else {
        // Hundredths of significant digits: 0.07 is 7.
        format.kind = 'G';
        format.decimals = TruncateToInt(c * 100.001);
        format.flags = flags | kNumTrailingZeros;
    }
    PutFormatted(*this, x, format);
    return *this;
}

vstring& vstring::format(double x, float code, int lead, int trail)
{
    format(x, code, 0u);
    if (lead < 1 && trail < 1)
        return *this;
    std::string padded(static_cast<size_t>(lead > 0 ? lead : 0), ' ');
    padded.append(optr(), static_cast<size_t>(len()));
    padded.append(static_cast<size_t>(trail > 0 ? trail : 0), ' ');
    AssignBytes(*this, padded.data(), static_cast<int>(padded.size()));
    return *this;
}

vstring& vstring::iformat(double x, int places)
{
    if (ISNA(x))
        put("NA");
    else
        PutFormatted(*this, x, PlacesFormat(places));
    return *this;
}
