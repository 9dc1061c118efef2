#include "StridedKernels.h"

#include <utility>

#include "MathErrors.h"

namespace {

constexpr uint64_t kSignBit = uint64_t{1} << 63;

template <class Op>
void Binary(int n, const double* x, int incx, const double* y, int incy, double* z, int incz, Op op)
{
    for (int k = 0; k < n; ++k, x += incx, y += incy, z += incz)
        *z = op(*x, *y);
}

template <class Op>
void Unary(int n, const double* x, int incx, double* y, int incy, Op op)
{
    for (int k = 0; k < n; ++k, x += incx, y += incy)
        *y = op(*x);
}

template <class Op>
void InPlace(int n, double* x, int incx, Op op)
{
    for (int k = 0; k < n; ++k, x += incx)
        *x = op(*x);
}

double WithBits(double x, uint64_t andMask, uint64_t xorMask)
{
    return std::bit_cast<double>((std::bit_cast<uint64_t>(x) & andMask) ^ xorMask);
}

// Element j of a strided vector.
double& At(double* x, int incx, long j) { return x[j * incx]; }

} // namespace

void VecAdd(int n, const double* x, int incx, const double* y, int incy, double* z, int incz)
{
    Binary(n, x, incx, y, incy, z, incz, [](double a, double b) { return a + b; });
}

void VecSub(int n, const double* x, int incx, const double* y, int incy, double* z, int incz)
{
    Binary(n, x, incx, y, incy, z, incz, [](double a, double b) { return a - b; });
}

void VecMul(int n, const double* x, int incx, const double* y, int incy, double* z, int incz)
{
    Binary(n, x, incx, y, incy, z, incz, [](double a, double b) { return a * b; });
}

void VecDiv(int n, const double* x, int incx, const double* y, int incy, double* z, int incz)
{
    Binary(n, x, incx, y, incy, z, incz, [](double a, double b) { return a / b; });
}

void VecAbs(int n, const double* x, int incx, double* y, int incy)
{
    Unary(n, x, incx, y, incy, [](double a) { return WithBits(a, ~kSignBit, 0); });
}

void VecNegate(int n, const double* x, int incx, double* y, int incy)
{
    Unary(n, x, incx, y, incy, [](double a) { return WithBits(a, ~uint64_t{0}, kSignBit); });
}

void VecExp(int n, const double* x, int incx, double* y, int incy) { Unary(n, x, incx, y, incy, CheckedExp); }

void VecLog(int n, const double* x, int incx, double* y, int incy) { Unary(n, x, incx, y, incy, CheckedLog); }

void VecSqrt(int n, const double* x, int incx, double* y, int incy) { Unary(n, x, incx, y, incy, CheckedSqrt); }

void VecReciprocal(int n, const double* x, int incx, double* y, int incy)
{
    Unary(n, x, incx, y, incy, [](double a) { return 1.0 / a; });
}

void VecScaleTo(int n, double alpha, const double* x, int incx, double* y, int incy)
{
    Unary(n, x, incx, y, incy, [alpha](double a) { return alpha * a; });
}

void VecAddScalarTo(int n, double alpha, const double* x, int incx, double* y, int incy)
{
    Unary(n, x, incx, y, incy, [alpha](double a) { return alpha + a; });
}

void VecSubFromScalar(int n, double alpha, const double* x, int incx, double* y, int incy)
{
    Unary(n, x, incx, y, incy, [alpha](double a) { return alpha - a; });
}

void VecScalarDiv(int n, double alpha, const double* x, int incx, double* y, int incy)
{
    Unary(n, x, incx, y, incy, [alpha](double a) { return alpha / a; });
}

void VecPow(int n, const double* x, int incx, double p, double* y, int incy)
{
    Unary(n, x, incx, y, incy, [p](double a) { return CheckedPow(a, p); });
}

void VecFill(int n, double value, double* x, int incx)
{
    for (int k = 0; k < n; ++k, x += incx)
        *x = value;
}

void VecAddScalar(int n, double alpha, double* x, int incx)
{
    if (alpha == 0.0)
        return;
    InPlace(n, x, incx, [alpha](double a) { return a + alpha; });
}

void VecScaleSkipNA(int n, double alpha, double* x, int incx)
{
    if (alpha == 1.0)
        return;
    if (alpha == 0.0) {
        VecFill(n, 0.0, x, incx);
        return;
    }
    InPlace(n, x, incx, [alpha](double a) { return IsExactNA(a) ? a : alpha * a; });
}

void VecAddScaledReverse(int n, double alpha, double* x, int incx)
{
    if (n <= 0)
        return;
    long low = 0;
    long high = n - 1;
    for (; low < high; ++low, --high) {
        double& a = At(x, incx, low);
        double& b = At(x, incx, high);
        const double old = a;
        a = old + alpha * b;
        b = old * alpha + b;
    }
    if (low == high) {
        double& middle = At(x, incx, low);
        middle = (alpha + 1.0) * middle;
    }
}

void VecReverse(int n, double* x, int incx, int k)
{
    if (n <= 0)
        return;
    if (k == 1) {
        for (long i = 0, j = n - 1; i < j; ++i, --j)
            std::swap(At(x, incx, i), At(x, incx, j));
    } else if (k > 1) {
        const long blocks = n / k;
        for (long t = 0; t < blocks / 2; ++t) {
            const long first = t * k;
            const long second = (blocks - 1 - t) * k;
            for (long j = 0; j < k; ++j)
                std::swap(At(x, incx, first + j), At(x, incx, second + j));
        }
    } else if (k < -1) {
        const long size = -static_cast<long>(k);
        for (long start = 0; start + size <= n; start += size) {
            for (long i = start, j = start + size - 1; i < j; ++i, --j)
                std::swap(At(x, incx, i), At(x, incx, j));
        }
    }
}
