#pragma once

// Math functions that turn their failures into error codes instead of
// raising: the result is NA and the code waits in the calling thread's
// record (overflow 60; domain or singularity 61, refined to 64 for the
// logarithm of a number that is not positive, 67 for the square root of a
// negative number, 471 for a negative number raised to a non-integer power,
// and otherwise 68 with the language's name of the function as prefix;
// loss of precision 63). An underflow gives 0 and an NA argument (any NaN
// or infinity) gives NA, neither with an error. A code is recorded only
// when no error is pending.
//
// Beside the checked forms, the value forms below give the same value for
// every argument (NA where the checked form fails) and record nothing: for
// evaluators that compute many values first and ask the checked form again
// only where a value came out NA.

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "krvcommon.h"

enum class MathErrorType { Domain = 1, Singularity = 2, Overflow = 3, Underflow = 4, TotalLoss = 5, PartialLoss = 6 };

// Records the code for a failure of the function `name` (its run-time
// library name, any case) at the arguments x and y.
void MapMathError(MathErrorType type, const char* name, double x, double y);

// The value a failing function returns, recording the code as above.
double MathErrorHandler(MathErrorType type, const char* name, double x, double y);

double CheckedExp(double x);
double CheckedLog(double x);
double CheckedLog10(double x);
double CheckedSqrt(double x);
double CheckedPow(double x, double y);
double CheckedAsin(double x);
double CheckedAcos(double x);
double CheckedSinh(double x);
double CheckedCosh(double x);

// ---- value forms: the checked forms' values, no error recorded ----

inline double LogValue(double x) { return x > 0 && x <= DBL_MAX ? std::log(x) : kNaValue; }

inline double SqrtValue(double x) { return x >= 0 && x <= DBL_MAX ? std::sqrt(x) : kNaValue; }

// A finite result as the checked forms keep it: an infinite one is an
// overflow (NA), one below the normal range an underflow (0).
inline double RangeValue(double result)
{
    if (ISNA(result))
        return kNaValue;
    return result != 0 && std::fabs(result) < DBL_MIN ? 0.0 : result;
}

inline double ExpValue(double x) { return ISNA(x) ? kNaValue : RangeValue(std::exp(x)); }

// Out of line on purpose: with a constant exponent in view the compiler
// rewrites pow (x^2 as x * x, x^-1 as 1 / x), which is not what the
// library's pow returns in the last bit.
double PowValue(double x, double y);

// x^2 as pow gives it, without the library call where the product x * x
// is provably the same double; false where only pow can tell. The product
// is correctly rounded; glibc's pow is not (within about 0.52 units in the
// last place), and the two do differ for about one input in a thousand,
// always where the exact square lies close to halfway between two doubles.
// The fused multiply-add gives the exact rounding error of the product:
// when the exact square lies within 0.45 units of the product, every other
// double is more than 0.55 units from it, beyond pow's error, so pow
// returns the product too. Near-halfway squares, powers of two (where the
// spacing below is finer), squares outside the normal range and non-finite
// inputs are left to pow with its error rules.
inline bool SquareByProduct(double x, double& square)
{
    constexpr uint64_t kMantissa = (uint64_t{1} << 52) - 1;
    const double r = x * x;
    const uint64_t bits = std::bit_cast<uint64_t>(r);
    const uint64_t exponent = bits >> 52;
    if (exponent > 53 && exponent < 0x7FE && (bits & kMantissa) != 0) {
        const double error = std::fma(x, x, -r);
        const double ulp = std::bit_cast<double>((exponent - 52) << 52);
        if (std::fabs(error) <= 0.45 * ulp) {
            square = r;
            return true;
        }
    }
    return false;
}

// CheckedPow(x, 2) and PowValue(x, 2).
inline double CheckedSquare(double x)
{
    double square;
    return SquareByProduct(x, square) ? square : CheckedPow(x, 2.0);
}

inline double SquareValue(double x)
{
    double square;
    return SquareByProduct(x, square) ? square : PowValue(x, 2.0);
}
