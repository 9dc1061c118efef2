#include "ComplexArithmetic.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "ErrorState.h"
#include "MathErrors.h"
#include "krvcommon.h"

namespace {

// Products of parts above this magnitude are refused as overflows.
constexpr double kProductLimit = 1e100;

void SetNA(Complex& out)
{
    out.re = kNaValue;
    out.im = kNaValue;
}

bool EitherIsNA(const Complex& a, const Complex& b)
{
    // Both operands are tested so that a pending error of the first still
    // gives NA without a second report.
    return ComplexIsNA(a) || ComplexIsNA(b);
}

} // namespace

void MakeComplex(double re, double im, Complex& out)
{
    out.re = re;
    out.im = im;
}

bool ComplexIsNA(const Complex& z)
{
    const bool na = ISNA(z.re) || ISNA(z.im);
    if (ErrorCode() != 0)
        return true;
    if (na)
        SetError(kErrComplexNA);
    return na;
}

double ComplexAbs(const Complex& z)
{
    if (ComplexIsNA(z))
        return kNaValue;
    const double x = std::fabs(z.re);
    const double y = std::fabs(z.im);
    if (x == 0.0)
        return y;
    if (y == 0.0)
        return x;
    const double large = x > y ? x : y;
    const double ratio = (x > y ? y : x) / large;
    return large * std::sqrt(1.0 + ratio * ratio);
}

void ComplexAdd(const Complex& a, const Complex& b, Complex& out)
{
    if (EitherIsNA(a, b))
        return SetNA(out);
    out.re = a.re + b.re;
    out.im = a.im + b.im;
}

void ComplexSub(const Complex& a, const Complex& b, Complex& out)
{
    if (EitherIsNA(a, b))
        return SetNA(out);
    out.re = a.re - b.re;
    out.im = a.im - b.im;
}

void ComplexMul(const Complex& a, const Complex& b, Complex& out)
{
    if (EitherIsNA(a, b))
        return SetNA(out);
    if (std::fabs(a.re) > kProductLimit || std::fabs(a.im) > kProductLimit || std::fabs(b.re) > kProductLimit ||
        std::fabs(b.im) > kProductLimit) {
        MapMathError(MathErrorType::Overflow, "cmul", a.re, b.re);
        return SetNA(out);
    }
    const double re = a.re * b.re - a.im * b.im;
    out.im = a.re * b.im + a.im * b.re;
    out.re = re;
}

void ComplexDiv(const Complex& a, const Complex& b, Complex& out)
{
    if (EitherIsNA(a, b))
        return SetNA(out);
    double re, im;
    if (std::fabs(b.re) >= std::fabs(b.im)) {
        const double r = b.im / b.re;
        const double den = b.re + r * b.im;
        re = (a.re + r * a.im) / den;
        im = (a.im - r * a.re) / den;
    } else {
        const double r = b.re / b.im;
        const double den = b.im + r * b.re;
        re = (r * a.re + a.im) / den;
        im = (r * a.im - a.re) / den;
    }
    out.re = re;
    out.im = im;
}

void ComplexReciprocal(const Complex& z, Complex& out)
{
    if (ComplexIsNA(z))
        return SetNA(out);
    if (std::fabs(z.re) >= std::fabs(z.im)) {
        const double r = z.im / z.re;
        const double den = z.re + r * z.im;
        out.re = 1.0 / den;
        out.im = -r / den;
    } else {
        const double r = z.re / z.im;
        const double den = z.im + r * z.re;
        out.re = r / den;
        out.im = -1.0 / den;
    }
}

void ComplexSqrt(const Complex& z, Complex& out)
{
    if (ComplexIsNA(z))
        return SetNA(out);
    if (z.re == 0.0 && z.im == 0.0) {
        out.re = 0.0;
        out.im = 0.0;
        return;
    }
    const double x = std::fabs(z.re);
    const double y = std::fabs(z.im);
    double w;
    if (x >= y) {
        const double r = y / x;
        w = std::sqrt(x) * std::sqrt((1.0 + std::sqrt(1.0 + r * r)) / 2.0);
    } else {
        const double r = x / y;
        w = std::sqrt(y) * std::sqrt((r + std::sqrt(1.0 + r * r)) / 2.0);
    }
    const double im = z.im;
    if (z.re >= 0.0) {
        out.re = w;
        out.im = im / (2.0 * w);
    } else {
        const double v = im >= 0.0 ? w : -w;
        out.re = im / (2.0 * v);
        out.im = v;
    }
}

void ComplexScale(double x, const Complex& z, Complex& out)
{
    out.re = x * z.re;
    out.im = x * z.im;
}

complexArray::complexArray(int n)
{
    if (n <= 0 || n > (0x7FFFFFFF - bufferObject::kObjectHeaderBytes - 8) / 16)
        return;
    if (!AllocateBuffer(bufferObject::kObjectHeaderBytes + 8 + 16 * n))
        return;
    const int64_t count = n;
    std::memcpy(Data(), &count, sizeof count);
    std::memset(Data() + 8, 0, 16 * static_cast<size_t>(n));
}

int complexArray::Count() const
{
    if (!Data())
        return 0;
    int64_t count = 0;
    std::memcpy(&count, Data(), sizeof count);
    return static_cast<int>(count);
}

double* complexArray::Values() const
{
    return Data() ? reinterpret_cast<double*>(Data() + 8) : nullptr;
}
