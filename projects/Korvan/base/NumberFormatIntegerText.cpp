// Integer, ordinal and fraction text.
#include "NumberFormatIntegerText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "NumberFormatEngine.h"
#include "NumberFormatSpec.h"

namespace {

constexpr char kDigitChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr double kTwoTo53 = 9007199254740992.0;
constexpr double kTwoToMinus52 = 2.220446049250313e-16;

// Base-b digits that one division step of a 32-bit limb produces exactly:
// the largest k with b^k <= 2^32, for bases 2 to 36.
constexpr int kChunkDigits[37] = {0, 0, 32, 20, 16, 13, 12, 11, 10, 10, 9, 9, 8, 8, 8, 8, 8, 7, 7,
                                  7, 7, 7, 7, 7, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};

// The digits of a double's integer part in base 2 reach 1024; chunks round up.
constexpr int kMaxWholeDigits = 1024 + 32;

bool IsBase(int base) { return base >= 2 && base <= 36; }

const char* OrdinalSuffix(uint32_t value)
{
    static constexpr const char* kSuffixes[10] = {"th", "st", "nd", "rd", "th", "th", "th", "th", "th", "th"};
    const uint32_t tens = value % 100;
    return tens >= 10 && tens <= 19 ? "th" : kSuffixes[value % 10];
}

// Writes the digits of `whole` (a non-negative integral double of any size)
// in `base`, most significant first, and returns their count. The value is
// held exactly in 32-bit limbs and divided by base^chunk: every digit is
// exact, also beyond 2^53.
int WholeDigits(double whole, int base, char* out)
{
    uint32_t limbs[34] = {};
    int used = 0;
    if (whole >= 1) {
        int binary = 0;
        const double fraction = std::frexp(whole, &binary);
        const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
        const int shift = binary - 53;
        if (shift <= 0) {
            const uint64_t v = mantissa >> -shift;
            limbs[0] = static_cast<uint32_t>(v);
            limbs[1] = static_cast<uint32_t>(v >> 32);
            used = 2;
        } else {
            const int at = shift / 32;
            const int bits = shift % 32;
            const uint64_t low = mantissa << bits;
            const uint64_t high = bits == 0 ? 0 : mantissa >> (64 - bits);
            limbs[at] = static_cast<uint32_t>(low);
            limbs[at + 1] = static_cast<uint32_t>(low >> 32);
            limbs[at + 2] = static_cast<uint32_t>(high);
            used = at + 3;
        }
    }
    while (used > 0 && limbs[used - 1] == 0)
        --used;

    const int chunk = kChunkDigits[base];
    uint64_t divisor = 1;
    for (int i = 0; i < chunk; ++i)
        divisor *= static_cast<uint64_t>(base);
    char reversed[kMaxWholeDigits];
    int count = 0;
    while (used > 0) {
        uint64_t rest = 0;
        for (int i = used - 1; i >= 0; --i) {
            const uint64_t current = (rest << 32) | limbs[i];
            limbs[i] = static_cast<uint32_t>(current / divisor);
            rest = current % divisor;
        }
        while (used > 0 && limbs[used - 1] == 0)
            --used;
        for (int i = 0; i < chunk; ++i) {
            reversed[count++] = kDigitChars[rest % static_cast<uint64_t>(base)];
            rest /= static_cast<uint64_t>(base);
        }
    }
    while (count > 1 && reversed[count - 1] == '0')
        --count;
    if (count == 0)
        reversed[count++] = '0';
    for (int i = 0; i < count; ++i)
        out[i] = reversed[count - 1 - i];
    return count;
}

// Where a sign is written ahead of fill blanks it moves to just before the
// first digit, and its old place becomes a blank.
void MoveSignToDigits(char* buffer, int length)
{
    int first = 1;
    while (first < length && buffer[first] == ' ')
        ++first;
    if (first > 1) {
        buffer[first - 1] = buffer[0];
        buffer[0] = ' ';
    }
}

char SignCharacter(bool negative, uint32_t flags)
{
    if (negative)
        return '-';
    if (flags & kNumSign)
        return '+';
    return (flags & kNumBlankSign) ? ' ' : 0;
}

double GreatestCommonDivisor(double a, double b)
{
    while (b != 0) {
        const double t = std::fmod(a, b);
        a = b;
        b = t;
    }
    return a;
}

// The convergents of the continued fraction of f (0 < f < 1) up to the
// denominator limit; numerators follow the recurrence and each denominator
// is the one that puts n/q nearest to f.
void ContinuedFraction(double f, double limit, double tolerance, double& numerator, double& denominator, double& error)
{
    double r = f;
    double previous = 0;
    double current = 0;
    double threshold = tolerance;
    numerator = 0;
    denominator = 1;
    error = f;
    // Denominators grow at least as Fibonacci numbers: 2^53 is passed well
    // within this many steps.
    for (int step = 0; step < 128; ++step) {
        const double inverse = 1 / r;
        const double a = std::floor(inverse);
        r = inverse - a;
        const double n = step == 0 ? 1 : a * current + previous;
        const double q = std::floor(n / f + 0.5);
        if (!(q <= limit)) {
            if (step == 0) {
                denominator = limit;
                numerator = std::floor(f * limit + 0.5);
                error = f - numerator / denominator;
            }
            return;
        }
        numerator = n;
        denominator = q;
        error = f - n / q;
        if (std::fabs(error) <= tolerance || r < threshold)
            return;
        threshold = tolerance / std::fabs(error);
        previous = current;
        current = n;
    }
}

} // namespace

int UnsignedIntText(char* buffer, int room, uint32_t value, int base, int minDigits, uint32_t flags)
{
    if (!buffer || room <= 0 || !IsBase(base))
        return 0;
    char digits[32];
    int count = 0;
    uint32_t v = value;
    do {
        digits[count++] = kDigitChars[v % static_cast<uint32_t>(base)];
        v /= static_cast<uint32_t>(base);
    } while (v != 0);

    const int minimum = std::clamp(minDigits, 0, room);
    const bool ordinal = (flags & kNumOrdinal) != 0;
    const int target = std::max(count, minimum) + (ordinal ? 2 : 0);
    if (target > room) {
        std::memset(buffer, '#', static_cast<size_t>(room));
        return 0;
    }
    int n = 0;
    for (; n < minimum - count; ++n)
        buffer[n] = (flags & kNumZeroPad) ? '0' : ' ';
    for (int i = count - 1; i >= 0; --i)
        buffer[n++] = digits[i];
    if (ordinal) {
        const char* suffix = OrdinalSuffix(value);
        buffer[n++] = suffix[0];
        buffer[n++] = suffix[1];
    }
    return n;
}

int SignedIntText(char* buffer, int room, int32_t value, int base, int minWidth, uint32_t flags)
{
    if (!buffer || room <= 0 || !IsBase(base))
        return 0;
    const char sign = SignCharacter(value < 0, flags);
    const int signLength = sign ? 1 : 0;
    // The magnitude as unsigned, so that the most negative value works.
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    const int n = room > signLength ? UnsignedIntText(buffer + signLength, room - signLength, magnitude, base,
                                                      minWidth - signLength, flags & ~kNumOrdinal)
                                    : 0;
    if (n == 0) {
        std::memset(buffer, '#', static_cast<size_t>(room));
        return 0;
    }
    if (sign) {
        buffer[0] = sign;
        if (minWidth > 0 && !(flags & kNumZeroPad))
            MoveSignToDigits(buffer, signLength + n);
    }
    return signLength + n;
}

int IntegerTextInBase(char* buffer, int room, double x, int base, int minWidth, uint32_t flags)
{
    if (!buffer || room <= 0 || !IsBase(base) || !std::isfinite(x))
        return 0;
    const char sign = SignCharacter(x < 0, flags);
    const int signLength = sign ? 1 : 0;
    char digits[kMaxWholeDigits];
    const int count = WholeDigits(std::floor(std::fabs(x)), base, digits);
    if (room < signLength + count)
        return 0;
    const int fill = std::max(0, std::min(room, minWidth) - signLength - count);
    int n = 0;
    if (sign)
        buffer[n++] = sign;
    std::memset(buffer + n, (flags & kNumZeroPad) ? '0' : ' ', static_cast<size_t>(fill));
    n += fill;
    std::memcpy(buffer + n, digits, static_cast<size_t>(count));
    n += count;
    if (sign && fill > 0 && !(flags & kNumZeroPad))
        MoveSignToDigits(buffer, n);
    return n;
}

double ApproximateFraction(double* whole, double* numerator, double* denominator, double x, double largestDenominator,
                           uint32_t flags)
{
    // A denominator below 1 has no fraction to offer: whole numbers only.
    double limit = std::floor(std::min(largestDenominator, kTwoTo53));
    if (!(limit >= 1))
        limit = 1;
    double w = std::floor(x);
    const double f = x - w;
    const double tolerance = std::fabs(x) * kTwoToMinus52;
    double n = 0;
    double q = 1;
    double error = f;
    if (flags & kNumFixedDenominator) {
        q = limit;
        n = std::floor(f * limit + 0.5);
        error = f - n / q;
        if (n == q) {
            w += 1;
            n = 0;
        }
        if ((flags & kNumReduceFraction) && n != 0) {
            const double g = GreatestCommonDivisor(n, q);
            n /= g;
            q /= g;
        }
    } else if (f > tolerance) {
        ContinuedFraction(f, limit, tolerance, n, q, error);
        if (n == q) {
            w += 1;
            n = 0;
        }
        if (n == 0)
            q = 1;
    }
    *whole = w;
    *numerator = n;
    *denominator = q;
    return error;
}

int FractionText(char* buffer, int room, int* written, double x, double largestDenominator, uint32_t flags,
                 double errorLimit)
{
    int n = 0;
    int status = kFormatOk;
    if (buffer && room > 0) {
        const bool negative = x < 0;
        const double magnitude = std::fabs(x);
        double whole = 0;
        double numerator = 0;
        double denominator = 1;
        const double error = ApproximateFraction(&whole, &numerator, &denominator, magnitude, largestDenominator, flags);
        if (negative)
            buffer[n++] = '-';
        const int start = n;
        bool fits = std::fabs(error) < errorLimit && whole <= kTwoTo53;
        auto put = [&](double value) {
            const int k = fits ? IntegerTextInBase(buffer + n, room - n, value, 10, 0, 0) : 0;
            fits = k > 0;
            n += k;
        };
        if (whole != 0 || numerator == 0)
            put(whole);
        if (fits && numerator != 0) {
            if (n > start && room - n >= 2)
                buffer[n++] = ' ';
            put(numerator);
            if (fits && n < room)
                buffer[n++] = '/';
            else
                fits = false;
            put(denominator);
        }
        if (!fits) {
            int k = 0;
            NumberFormatSpec general;
            general.kind = 'g';
            general.decimals = 16;
            status = FormatNumber(magnitude, general, buffer + start, room - start, nullptr, &k);
            n = k > 0 ? start + k : 0;
        }
        if (n < room)
            buffer[n] = 0;
    } else {
        status = kFormatNoFit;
    }
    if (written)
        *written = n;
    return status;
}
