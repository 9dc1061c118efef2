#include "MathErrors.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "AsciiText.h"
#include "ErrorState.h"
#include "krvcommon.h"

namespace {

// The language's names of the functions whose library names differ.
struct LanguageName {
    const char* library;
    const char* language;
};

constexpr LanguageName kLanguageNames[] = {
    {"POW", "^"}, {"SQRT", "SQR"}, {"ASIN", "ARCSIN"}, {"ACOS", "ARCCOS"}, {"ATAN", "ARCTAN"},
};

bool SameNameNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        if (ascii::ToLower(*a) != ascii::ToLower(*b))
            return false;
    }
    return *a == *b;
}

bool IsInteger(double y) { return std::trunc(y) == y; }

// A finite result: overflow when it became infinite, an underflow (0) when
// it fell below the normal range.
double CheckRange(double result, const char* name, double x, double y)
{
    if (std::isinf(result))
        return MathErrorHandler(MathErrorType::Overflow, name, x, y);
    if (result != 0 && std::fabs(result) < DBL_MIN)
        return MathErrorHandler(MathErrorType::Underflow, name, x, y);
    return result;
}

using Function = double (*)(double);

// Functions defined everywhere whose results may leave the double range.
double RangeChecked(double x, const char* name, Function f)
{
    return ISNA(x) ? kNaValue : CheckRange(f(x), name, x, 0);
}

// Functions of positive numbers: a singularity at 0, a domain error below.
double PositiveChecked(double x, const char* name, Function f)
{
    if (ISNA(x))
        return kNaValue;
    if (x <= 0)
        return MathErrorHandler(x < 0 ? MathErrorType::Domain : MathErrorType::Singularity, name, x, 0);
    return f(x);
}

// Functions of numbers from -1 to 1.
double UnitChecked(double x, const char* name, Function f)
{
    if (ISNA(x))
        return kNaValue;
    if (std::fabs(x) > 1)
        return MathErrorHandler(MathErrorType::Domain, name, x, 0);
    return f(x);
}

} // namespace

void MapMathError(MathErrorType type, const char* name, double x, double y)
{
    if (!name)
        name = "";
    int code = 63;
    if (type == MathErrorType::Overflow)
        code = 60;
    else if (type == MathErrorType::Domain || type == MathErrorType::Singularity)
        code = 61;
    if (code == 61 && x <= 0) {
        if (SameNameNoCase(name, "log"))
            code = 64;
        else if (SameNameNoCase(name, "sqrt"))
            code = 67;
        else if (SameNameNoCase(name, "pow") && x < 0 && !IsInteger(y))
            code = 471;
    }
    if (code != 61 || !*name) {
        SetError(code);
        return;
    }
    vstring prefix(name);
    ascii::UpperText(prefix.ioptr());
    for (const LanguageName& entry : kLanguageNames) {
        if (prefix == entry.library) {
            prefix = entry.language;
            break;
        }
    }
    SetErrorText(68, prefix, vstring());
}

double MathErrorHandler(MathErrorType type, const char* name, double x, double y)
{
    if (ISNA(x) || ISNA(y))
        return kNaValue;
    if (type == MathErrorType::Underflow)
        return 0.0;
    if (ErrorCode() == 0)
        MapMathError(type, name, x, y);
    return kNaValue;
}

// The checked forms below take their value from the value forms of the
// header and go on to the error record only where that value is NA for an
// argument that is not.

double CheckedExp(double x)
{
    const double value = ExpValue(x);
    return ISNA(value) && !ISNA(x) ? MathErrorHandler(MathErrorType::Overflow, "exp", x, 0) : value;
}

double CheckedLog(double x)
{
    const double value = LogValue(x);
    if (!ISNA(value) || ISNA(x))
        return value;
    return MathErrorHandler(x < 0 ? MathErrorType::Domain : MathErrorType::Singularity, "log", x, 0);
}

double CheckedLog10(double x) { return PositiveChecked(x, "log10", [](double v) { return std::log10(v); }); }

double CheckedSqrt(double x)
{
    const double value = SqrtValue(x);
    return ISNA(value) && !ISNA(x) ? MathErrorHandler(MathErrorType::Domain, "sqrt", x, 0) : value;
}

double PowValue(double x, double y)
{
    if (ISNA(x) || ISNA(y) || (x == 0 && y < 0) || (x < 0 && !IsInteger(y)))
        return kNaValue;
    return RangeValue(std::pow(x, y));
}

double CheckedPow(double x, double y)
{
    const double value = PowValue(x, y);
    if (!ISNA(value) || ISNA(x) || ISNA(y))
        return value;
    if (x == 0 && y < 0)
        return MathErrorHandler(MathErrorType::Singularity, "pow", x, y);
    if (x < 0 && !IsInteger(y))
        return MathErrorHandler(MathErrorType::Domain, "pow", x, y);
    return MathErrorHandler(MathErrorType::Overflow, "pow", x, y);
}

double CheckedAsin(double x) { return UnitChecked(x, "asin", [](double v) { return std::asin(v); }); }

double CheckedAcos(double x) { return UnitChecked(x, "acos", [](double v) { return std::acos(v); }); }

double CheckedSinh(double x) { return RangeChecked(x, "sinh", [](double v) { return std::sinh(v); }); }

double CheckedCosh(double x) { return RangeChecked(x, "cosh", [](double v) { return std::cosh(v); }); }
