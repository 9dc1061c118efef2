#include "NaComparisons.h"

#include <cmath>
#include <functional>

#include "ErrorState.h"
#include "krvcommon.h"

namespace {

constexpr int kErrArgumentOutOfRange = 110;

double Truth(bool b) { return b ? 1.0 : 0.0; }

// NA when either operand is NA, else the comparison's truth.
template <class Compare>
double Propagating(double a, double b, Compare compare)
{
    if (ISNA(a) || ISNA(b))
        return dNA;
    return Truth(compare(a, b));
}

template <class Compare>
int Ordered(double a, double b, Compare compare)
{
    return !ISNA(a) && !ISNA(b) && compare(a, b) ? 1 : 0;
}

} // namespace

double CmpEqual(double a, double b) { return Propagating(a, b, std::equal_to<>()); }
double CmpNotEqual(double a, double b) { return Propagating(a, b, std::not_equal_to<>()); }
double CmpGreater(double a, double b) { return Propagating(a, b, std::greater<>()); }
double CmpGreaterEq(double a, double b) { return Propagating(a, b, std::greater_equal<>()); }
double CmpLess(double a, double b) { return Propagating(a, b, std::less<>()); }
double CmpLessEq(double a, double b) { return Propagating(a, b, std::less_equal<>()); }

double LogicalAnd(double a, double b)
{
    return Propagating(a, b, [](double x, double y) { return x != 0 && y != 0; });
}

double LogicalOr(double a, double b)
{
    const bool naA = ISNA(a) != 0;
    const bool naB = ISNA(b) != 0;
    if (naA && naB)
        return dNA;
    if (naA)
        return b != 0 ? 1.0 : dNA;
    if (naB)
        return a != 0 ? 1.0 : dNA;
    return Truth(a != 0 || b != 0);
}

double EqualWithNA(double a, double b) { return IsEqualWithNA(a, b); }
double NotEqualWithNA(double a, double b) { return IsNotEqualWithNA(a, b); }

int IsGreater(double a, double b) { return Ordered(a, b, std::greater<>()); }
int IsGreaterEq(double a, double b) { return Ordered(a, b, std::greater_equal<>()); }
int IsLess(double a, double b) { return Ordered(a, b, std::less<>()); }
int IsLessEq(double a, double b) { return Ordered(a, b, std::less_equal<>()); }

int IsEqualWithNA(double a, double b)
{
    const bool naA = ISNA(a) != 0;
    const bool naB = ISNA(b) != 0;
    if (naA || naB)
        return naA && naB ? 1 : 0;
    return a == b ? 1 : 0;
}

int IsNotEqualWithNA(double a, double b) { return 1 - IsEqualWithNA(a, b); }

double RoundToSignificant(double x, int digits, double tol)
{
    if (ISNA(x))
        return x;
    const double magnitude = std::fabs(x);
    if (tol >= magnitude)
        return 0.0;
    if (digits <= 0)
        return x;
    // The small addend makes an exact power of ten count one digit more.
    const int k = digits - static_cast<int>(std::trunc(std::log10(magnitude) + 1.000000025));
    const auto power = [](int e) { return e == 2 ? 100.0 : std::pow(10.0, e); };
    double r;
    if (k < 0) {
        const double p = power(-k);
        r = std::floor(magnitude / p + 0.5) * p;
    } else {
        const double p = power(k);
        r = std::floor(magnitude * p + 0.5) / p;
    }
    return x > 0 ? r : -r;
}

namespace {

// |x| >= 1 by the boolean forms, so that NA fails the test.
template <class Inverse>
double OutsideUnitInterval(double x, Inverse inverse)
{
    if (IsLessEq(x, -1.0) || IsGreaterEq(x, 1.0))
        return inverse(1.0 / x);
    if (ErrorCode() == 0)
        SetError(kErrArgumentOutOfRange);
    return dNA;
}

} // namespace

double ArcSecant(double x)
{
    return OutsideUnitInterval(x, [](double y) { return std::acos(y); });
}

double ArcCosecant(double x)
{
    return OutsideUnitInterval(x, [](double y) { return std::asin(y); });
}

double ArcCotangent(double x)
{
    if (ISNA(x))
        return dNA;
    return std::atan(1.0 / x);
}
