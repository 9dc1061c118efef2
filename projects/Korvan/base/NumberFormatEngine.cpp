// The number format engine.
//
// A finite value is taken apart once into its decimal exponent E (|x| =
// 0.d1d2... * 10^E, d1 != 0) and a mantissa M = |x| * 10^(P - E) with P
// integer digits and its fraction kept. The kind decides how many digits
// are wanted; the room left after the sign, "$", "%" and ")" slots decides
// how many fit (the digit budget) and, for the general kinds, whether the
// notation is fixed or scientific. The digits are cut from M, rounded half
// up on the rest, and laid out with point, separators and exponent.
#include "NumberFormatEngine.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

#include "AsciiText.h"
#include "NumberFormatIntegerText.h"

namespace {

// No more significant digits than this are ever written.
constexpr int kMaxDigits = 17;
// Past this many digits dropped to fit, the status always reports it.
constexpr long long kDroppedReportLimit = 24;
// Denominators of the fraction kind never exceed 2^53.
constexpr double kLargestDenominator = 9007199254740992.0;

constexpr uint64_t kPow10Int[] = {1ULL,
                                  10ULL,
                                  100ULL,
                                  1000ULL,
                                  10000ULL,
                                  100000ULL,
                                  1000000ULL,
                                  10000000ULL,
                                  100000000ULL,
                                  1000000000ULL,
                                  10000000000ULL,
                                  100000000000ULL,
                                  1000000000000ULL,
                                  10000000000000ULL,
                                  100000000000000ULL,
                                  1000000000000000ULL,
                                  10000000000000000ULL,
                                  100000000000000000ULL,
                                  1000000000000000000ULL};

// 10^0 ... 10^308, each read from its decimal text and so exactly rounded.
const std::array<double, 309>& PowerTable()
{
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

// Writes `value` as exactly `count` decimal digits, led by zeros.
void PutDigits(char* out, int count, uint64_t value)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Adds one to the last of `count` digits, carrying through nines; false
// when the carry runs out of the first digit (or there are no digits).
bool IncrementDigits(char* digits, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

// Output into the caller's buffer that never writes past its length.
class TextOut {
public:
    TextOut(char* buffer, int length) : m_buffer(buffer), m_capacity(length) {}

    void Put(char c)
    {
        if (m_length < m_capacity)
            m_buffer[m_length++] = c;
    }
    void Repeat(char c, long long count)
    {
        for (long long i = 0; i < count && m_length < m_capacity; ++i)
            m_buffer[m_length++] = c;
    }
    char* End() { return m_buffer + m_length; }
    int Room() const { return m_capacity - m_length; }
    void Advance(int count) { m_length = std::min(m_capacity, m_length + count); }
    int Length() const { return m_length; }

    // Right-justifies the text in `width` characters: the gap goes at
    // `at` and is filled with `fill`.
    void JustifyRight(int width, int at, char fill)
    {
        width = std::min(width, m_capacity);
        const int gap = width - m_length;
        if (gap <= 0)
            return;
        std::memmove(m_buffer + at + gap, m_buffer + at, static_cast<size_t>(m_length - at));
        std::memset(m_buffer + at, fill, static_cast<size_t>(gap));
        m_length = width;
    }

private:
    char* m_buffer;
    int m_capacity;
    int m_length = 0;
};

// Notation and digit budget for one decimal exponent.
struct DigitFit {
    bool scientific = false;
    long long budget = 0; // significant digits that fit (fixed: may be 0 or less)
    int exponentDigits = 2;
};

class NumberWriter {
public:
    NumberWriter(const NumberFormatSpec& spec, char* buffer, int length)
        : m_spec(spec), m_length(buffer ? std::max(length, 0) : 0), m_out(buffer, m_length), m_buffer(buffer)
    {
    }

    int Write(double x, int& detail, int& written);

private:
    bool ChooseKind();
    int Overflow(int& detail, int& written);
    bool Fit(long long exponent, bool scientific, DigitFit& fit) const;
    long long Wanted(long long exponent, bool scientific) const;
    double TakeDigits(int count);
    int WriteDecimal();
    int WriteWhole();
    void LayOutScientific(int count, int prefixLength, int exponentDigits);
    void LayOutFixed(int count, int prefixLength);

    const NumberFormatSpec& m_spec;
    int m_length;
    TextOut m_out;
    char* m_buffer;

    int m_available = 0; // room for the text
    int m_padding = 0;   // width to pad to
    char m_kind = 0;     // lower-case kind letter
    uint32_t m_flags = 0;
    int m_decimals = 0;
    int m_base = 10;
    bool m_negative = false;
    double m_magnitude = 0;
    int m_room = 0; // digit room V: the available width less the fixed slots

    int m_precision = 15; // P
    double m_mantissa = 0;
    long long m_exponent = 1; // E
    char m_digits[kMaxDigits + 1] = {};
};

bool NumberWriter::ChooseKind()
{
    m_kind = ascii::ToLower(m_spec.kind);
    m_flags = m_spec.flags & ~(kNumModeScientific | kNumModeInteger | kNumModeFraction | kNumModeGeneral);
    m_decimals = m_spec.decimals;
    switch (m_kind) {
    case 'f':
    case 'p':
        m_flags |= kNumTrailingZeros;
        break;
    case 'e':
        m_flags |= kNumTrailingZeros | kNumModeScientific;
        break;
    case 'g':
        m_flags |= kNumModeGeneral;
        break;
    case 'z':
        m_flags |= kNumModeGeneral | kNumTrailingZeros;
        break;
    case 'c':
        m_flags |= kNumModeGeneral | kNumTrailingZeros | kNumBlankSign | kNumKeepPoint;
        m_available = std::clamp(m_decimals, 0, m_available);
        break;
    case 's':
        // A whole number: no point, no fraction; no count scales by 1.
        m_flags &= ~(kNumTrailingZeros | kNumKeepPoint);
        if (m_decimals == kDecimalsNotGiven)
            m_decimals = 0;
        break;
    case 'r':
        m_flags |= kNumModeFraction;
        break;
    case 'i':
    case 'h':
    case 'o':
    case 'b':
        m_flags |= kNumModeInteger;
        m_base = m_kind == 'i' ? 10 : m_kind == 'h' ? 16 : m_kind == 'o' ? 8 : 2;
        break;
    default:
        return false;
    }
    return true;
}

int NumberWriter::Write(double x, int& detail, int& written)
{
    const int width = std::max(m_spec.width, 0);
    if (m_spec.align == '<') {
        m_available = std::min(width, m_length);
        m_padding = 0;
    } else if (m_spec.align == '=') {
        m_available = m_padding = std::min(width, m_length);
    } else {
        m_available = m_length;
        m_padding = std::min(width, m_length);
    }

    if (!std::isfinite(x)) {
        m_out.Repeat(' ', m_padding);
        detail = std::isnan(x) ? kDetailNaN : x > 0 ? kDetailPlusInfinity : kDetailMinusInfinity;
        written = m_out.Length();
        if (written < m_length)
            m_buffer[written] = 0;
        return kFormatNotFinite;
    }
    m_negative = x < 0;
    if (!ChooseKind()) {
        if (m_length > 0)
            m_buffer[0] = 0;
        detail = kDetailBadKind;
        written = 0;
        return kFormatBadKind;
    }
    m_magnitude = std::fabs(x) < DBL_MIN ? 0.0 : std::fabs(x);

    const int slots = ((m_negative || (m_flags & (kNumSign | kNumBlankSign))) ? 1 : 0) + ((m_flags & kNumCurrency) ? 1 : 0) +
                      ((m_flags & kNumPercent) ? 1 : 0) + ((m_flags & kNumParentheses) ? 1 : 0);
    m_room = m_available - slots;
    if (m_room <= 0)
        return Overflow(detail, written);

    if (m_negative)
        m_out.Put((m_flags & kNumParentheses) ? '(' : '-');
    else if (m_flags & kNumSign)
        m_out.Put('+');
    else if (m_flags & kNumBlankSign)
        m_out.Put(' ');
    if (m_flags & kNumCurrency)
        m_out.Put('$');
    const int prefixLength = m_out.Length();

    const int status = (m_flags & (kNumModeInteger | kNumModeFraction)) ? WriteWhole() : WriteDecimal();
    if (status == kFormatNoFit)
        return Overflow(detail, written);

    if (m_flags & kNumPercent)
        m_out.Put('%');
    if (m_flags & kNumParentheses)
        m_out.Put(m_negative ? ')' : ' ');
    if (m_out.Length() < m_padding) {
        if (m_flags & kNumPadRight)
            m_out.Repeat(' ', m_padding - m_out.Length());
        else if (m_flags & kNumZeroPad)
            m_out.JustifyRight(m_padding, prefixLength, '0');
        else
            m_out.JustifyRight(m_padding, 0, ' ');
    }
    written = m_out.Length();
    if (written < m_length)
        m_buffer[written] = 0;
    detail = kDetailNone;
    return status;
}

int NumberWriter::Overflow(int& detail, int& written)
{
    if (m_available > 0)
        std::memset(m_buffer, '#', static_cast<size_t>(m_available));
    if (m_available < m_length)
        m_buffer[m_available] = 0;
    written = m_available;
    detail = m_negative ? kDetailNoFitNegative : kDetailNoFitPositive;
    return kFormatNoFit;
}

// Integer kinds and the fraction kind, written after the sign and "$".
int NumberWriter::WriteWhole()
{
    if (m_flags & kNumModeInteger) {
        // Half up: the integer writer truncates.
        uint32_t flags = m_flags & ~(kNumSign | kNumBlankSign | kNumZeroPad);
        int minDigits = 0;
        if (m_decimals != kDecimalsNotGiven) {
            minDigits = std::max(m_decimals, 0);
            flags |= kNumZeroPad;
        }
        const int n = IntegerTextInBase(m_out.End(), std::min(m_room, m_out.Room()), m_magnitude + 0.5, m_base, minDigits, flags);
        if (n == 0)
            return kFormatNoFit;
        m_out.Advance(n);
        return kFormatOk;
    }
    double largest = kLargestDenominator;
    if (m_decimals < 0)
        largest = 1;
    else if (m_decimals < 16)
        largest = static_cast<double>(kPow10Int[m_decimals]) - 1;
    int n = 0;
    const int status = FractionText(m_out.End(), std::min(m_room, m_out.Room()), &n, m_magnitude, largest,
                                    m_flags & (kNumFixedDenominator | kNumReduceFraction), DBL_MAX);
    if (status == kFormatNoFit || n == 0)
        return kFormatNoFit;
    m_out.Advance(n);
    return status;
}

// The notation and digit budget for exponent E; false when nothing fits.
bool NumberWriter::Fit(long long exponent, bool scientific, DigitFit& fit) const
{
    const bool general = (m_flags & kNumModeGeneral) != 0;
    fit.exponentDigits = (exponent - 1 < -99 || exponent - 1 > 99) ? 3 : 2;
    fit.scientific = false;
    if (!scientific) {
        if (exponent > 0) {
            long long budget = m_room;
            if (m_flags & kNumThousands)
                budget -= (exponent - 1) / 3;
            if (exponent <= budget) {
                // One place goes to the point when a fraction digit fits.
                fit.budget = exponent < budget ? budget - 1 : budget;
                return true;
            }
            if (!general)
                return false;
        } else {
            // Room after "0." and the -E leading zeros.
            fit.budget = exponent + m_room - 2;
            if (!(general && fit.budget == 0 && exponent == -3))
                return true;
            if (m_room - fit.exponentDigits - 3 < 0)
                return false;
            fit.scientific = true;
            fit.budget = 1;
            return true;
        }
    }
    // d.ddd, "e", the exponent's sign and its digits.
    const long long budget = m_room - fit.exponentDigits - 3;
    if (budget < 0)
        return false;
    fit.scientific = true;
    fit.budget = budget == 0 ? 1 : budget;
    return true;
}

// The significant digits the kind asks for at exponent E.
long long NumberWriter::Wanted(long long exponent, bool scientific) const
{
    long long wanted = m_decimals;
    switch (m_kind) {
    case 'f':
    case 'p':
        wanted = exponent + m_decimals;
        break;
    case 'e':
        wanted = static_cast<long long>(m_decimals) + 1;
        break;
    case 's':
        wanted = exponent;
        break;
    default:
        break;
    }
    return scientific ? std::max(wanted, 1LL) : wanted;
}

// The first `count` digits of the mantissa into m_digits (none when count
// is 0 or less); returns what is left in units of the last digit.
double NumberWriter::TakeDigits(int count)
{
    const int p = m_precision;
    if (m_mantissa == 0) {
        std::memset(m_digits, '0', static_cast<size_t>(std::max(count, 0)));
        return 0;
    }
    if (count <= 0)
        return ScaleByPowerOfTen(m_mantissa, std::max(count - p, -700));
    const uint64_t whole = static_cast<uint64_t>(m_mantissa);
    const double fraction = m_mantissa - static_cast<double>(whole);
    if (count <= p) {
        const uint64_t unit = kPow10Int[p - count];
        PutDigits(m_digits, count, whole / unit);
        return (static_cast<double>(whole % unit) + fraction) / static_cast<double>(unit);
    }
    // Digits beyond P come from the mantissa's fraction.
    const uint64_t unit = kPow10Int[count - p];
    const double scaled = fraction * static_cast<double>(unit);
    const uint64_t extra = std::min(static_cast<uint64_t>(scaled), unit - 1);
    PutDigits(m_digits, p, whole);
    PutDigits(m_digits + p, count - p, extra);
    return scaled - static_cast<double>(extra);
}

int NumberWriter::WriteDecimal()
{
    m_precision = m_decimals >= kMaxDigits ? kMaxDigits : 15;
    if (m_magnitude == 0) {
        m_mantissa = 0;
        m_exponent = 1;
    } else {
        int exponent = 0;
        DecomposeDecimal(m_magnitude, m_precision, &m_mantissa, &exponent);
        m_exponent = exponent;
        if (m_kind == 'p')
            m_exponent += 2;
        else if (m_kind == 's')
            m_exponent += m_decimals;
    }
    const bool general = (m_flags & kNumModeGeneral) != 0;
    const bool scientificKind = (m_flags & kNumModeScientific) != 0;

    DigitFit fit;
    if (!Fit(m_exponent, scientificKind || (general && (m_exponent < -3 || m_exponent > m_decimals)), fit))
        return kFormatNoFit;
    long long wanted = Wanted(m_exponent, fit.scientific);
    int status = wanted > fit.budget ? kFormatDigitsDropped : kFormatOk;
    long long dropped = std::max(wanted - fit.budget, 0LL);
    int count = static_cast<int>(std::clamp(std::min(wanted, fit.budget), -1000LL, static_cast<long long>(kMaxDigits)));

    const double rest = TakeDigits(count);
    bool roundUp = rest >= 0.5;
    if (m_flags & kNumRoundUp)
        roundUp = rest > 0;
    if (m_flags & kNumTruncate)
        roundUp = false;

    if (roundUp && !IncrementDigits(m_digits, count)) {
        // The carry leaves the first digit: 1 and zeros one place higher.
        m_exponent = count <= 0 ? m_exponent - count + 1 : m_exponent + 1;
        if (!Fit(m_exponent, scientificKind || (general && (m_exponent < -3 || m_exponent > count)), fit))
            return kFormatNoFit;
        wanted = Wanted(m_exponent, fit.scientific);
        if (wanted > fit.budget)
            status = kFormatDigitsDropped;
        dropped = std::max(wanted - fit.budget, 0LL);
        count = static_cast<int>(std::clamp(std::min(wanted, fit.budget), -1000LL, static_cast<long long>(kMaxDigits)));
        if (count > 0) {
            m_digits[0] = '1';
            std::memset(m_digits + 1, '0', static_cast<size_t>(count - 1));
        }
    }

    // What was cut off would all have been zeros: nothing is missing.
    if (status == kFormatDigitsDropped && !roundUp && dropped < kDroppedReportLimit && !(m_flags & kNumTrailingZeros)) {
        const double left = rest == 0 ? 0 : ScaleByPowerOfTen(rest, static_cast<int>(std::min(wanted - count, 400LL)));
        if (left < 1)
            status = kFormatOk;
    }
    if (m_spec.decimals == kDecimalsNotGiven)
        status = kFormatOk;

    if (!(m_flags & kNumTrailingZeros))
        while (count > 0 && m_digits[count - 1] == '0')
            --count;

    const int prefixLength = m_out.Length();
    if (fit.scientific)
        LayOutScientific(count, prefixLength, fit.exponentDigits);
    else
        LayOutFixed(count, prefixLength);
    return status;
}

void NumberWriter::LayOutScientific(int count, int prefixLength, int exponentDigits)
{
    const char point = (m_flags & kNumDecimalComma) ? ',' : '.';
    m_out.Put(count >= 1 ? m_digits[0] : '0');
    if (count > 1) {
        m_out.Put(point);
        for (int i = 1; i < count; ++i)
            m_out.Put(m_digits[i]);
    } else if ((m_flags & kNumKeepPoint) && m_out.Length() - prefixLength + 1 + 2 + exponentDigits <= m_room) {
        m_out.Put(point);
    }
    const long long shown = m_exponent - 1;
    m_out.Put(ascii::IsUpper(m_spec.kind) ? 'E' : 'e');
    m_out.Put(shown < 0 ? '-' : '+');
    char digits[4];
    PutDigits(digits, exponentDigits, static_cast<uint64_t>(shown < 0 ? -shown : shown));
    for (int i = 0; i < exponentDigits; ++i)
        m_out.Put(digits[i]);
}

void NumberWriter::LayOutFixed(int count, int prefixLength)
{
    const bool comma = (m_flags & kNumDecimalComma) != 0;
    const char point = comma ? ',' : '.';
    const char separator = (m_flags & kNumBlankGroups) ? ' ' : comma ? '.' : ',';
    const bool grouped = (m_flags & kNumThousands) != 0;
    const long long e = m_exponent;
    if (e >= 1) {
        for (long long i = 0; i < e; ++i) {
            if (grouped && i > 0 && (e - i) % 3 == 0)
                m_out.Put(separator);
            m_out.Put(i < count ? m_digits[i] : '0');
        }
        if (count > e) {
            m_out.Put(point);
            for (long long i = e; i < count; ++i)
                m_out.Put(m_digits[i]);
        } else if (!grouped && (m_flags & kNumKeepPoint) && m_out.Length() - prefixLength < m_room) {
            m_out.Put(point);
        }
        return;
    }
    m_out.Put('0');
    if (count >= 1) {
        m_out.Put(point);
        m_out.Repeat('0', -e);
        for (int i = 0; i < count; ++i)
            m_out.Put(m_digits[i]);
    } else if ((m_flags & kNumTrailingZeros) && count - e > 0) {
        m_out.Put(point);
        m_out.Repeat('0', count - e);
    }
}

} // namespace

int FormatNumber(double x, const NumberFormatSpec& spec, char* buffer, int length, int* detail, int* written)
{
    int detailCode = kDetailNone;
    int n = 0;
    NumberWriter writer(spec, buffer, length);
    const int status = writer.Write(x, detailCode, n);
    if (detail)
        *detail = detailCode;
    if (written)
        *written = n;
    return status;
}

int FormatNumberFields(char* buffer, int length, double x, char kind, uint32_t flags, int decimals, int width)
{
    NumberFormatSpec spec;
    spec.kind = kind;
    spec.align = 0;
    spec.flags = flags;
    spec.decimals = decimals;
    spec.width = width;
    int n = 0;
    FormatNumber(x, spec, buffer, length, nullptr, &n);
    return n;
}

int DecomposeDecimal(double x, int precision, double* mantissa, int* exponent)
{
    if (!std::isfinite(x)) {
        *mantissa = x;
        *exponent = 1;
        return 1;
    }
    const double a = std::fabs(x);
    if (a < DBL_MIN) {
        *mantissa = 0;
        *exponent = 0;
        return 0;
    }
    int e = DecimalExponent(a) + 1;
    double m = ScaleByPowerOfTen(a, precision - e);
    // The estimate may be one off where the powers of ten are inexact.
    const double top = PowerOfTen(precision);
    if (m >= top) {
        ++e;
        m = ScaleByPowerOfTen(a, precision - e);
    } else if (m < top / 10) {
        --e;
        m = ScaleByPowerOfTen(a, precision - e);
    }
    if (m >= top)
        m = std::nextafter(top, 0.0);
    *mantissa = x < 0 ? -m : m;
    *exponent = e;
    return 0;
}

double ScaleByPowerOfTen(double x, int n)
{
    if (n == 0 || !std::isfinite(x))
        return x;
    const std::array<double, 309>& powers = PowerTable();
    long long k = n;
    while (k > 308) {
        x *= powers[308];
        k -= 308;
        if (x == 0 || !std::isfinite(x))
            return x;
    }
    while (k < -308) {
        x /= powers[308];
        k += 308;
        if (x == 0)
            return x;
    }
    return k >= 0 ? x * powers[static_cast<size_t>(k)] : x / powers[static_cast<size_t>(-k)];
}

double PowerOfTen(int n)
{
    static constexpr double kSmall[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    static constexpr double kLarge[5] = {1e16, 1e32, 1e64, 1e128, 1e256};
    if (n >= 512)
        return HUGE_VAL;
    if (n <= -512)
        return 0.0;
    unsigned a = static_cast<unsigned>(n < 0 ? -n : n);
    double r = kSmall[a & 15];
    a >>= 4;
    for (int i = 0; a != 0; ++i, a >>= 1)
        if (a & 1)
            r *= kLarge[i];
    return n < 0 ? 1.0 / r : r;
}

int DecimalExponent(double x)
{
    if (!std::isfinite(x))
        return 309;
    const double a = std::fabs(x);
    if (a < DBL_MIN)
        return -309;
    int binary = 0;
    std::frexp(a, &binary);
    // log10(2) = 0.30103 per binary digit below |x|, then one correction.
    int k = static_cast<int>(std::floor((binary - 1) * 0.30103));
    if (a >= PowerOfTen(k + 1))
        ++k;
    else if (a < PowerOfTen(k))
        --k;
    return k;
}
