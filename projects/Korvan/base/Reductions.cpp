#include "Reductions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "StridedKernels.h"
#include "krvcommon.h"

namespace {

using Index = long;

// The k-th addressed value of a strided vector, through a list or not.
struct Reader {
    const double* x;
    Index inc;
    const int* list;
    Index listStride;

    double operator()(Index k) const { return x[(list ? static_cast<Index>(list[k * listStride]) : k) * inc]; }
};

double Identity(double v) { return v; }
double Square(double v) { return v * v; }

// Values at even positions go to one accumulator and those at odd positions
// to the other, a pair per step, so the two chains of additions run side
// by side; an odd count ends with the last value in the even accumulator.
template <class Term>
double TwoAccumulators(int n, const Reader& read, Term term)
{
    double odd = 0.0;
    double even = 0.0;
    Index k = 0;
    for (; k + 1 < n; k += 2) {
        even += term(read(k));
        odd += term(read(k + 1));
    }
    if (k < n)
        even += term(read(k));
    return odd + even;
}

// Calls visit with each addressed value in order, leaving out those that
// fail the exponent test when skipping.
template <class Visit>
void ForEachUsed(int count, const Reader& read, bool skip, Visit visit)
{
    for (Index k = 0; k < count; ++k) {
        const double v = read(k);
        if (!skip || !ISNA(v))
            visit(v);
    }
}

// The sum (of squares) of the values used, and their count.
template <class Term>
double SumUsed(int n, const Reader& read, bool skip, int* countOut, Term term)
{
    const int count = std::max(n, 0);
    double sum = 0.0;
    int used = count;
    if (!skip && (!read.list || read.inc == 1)) {
        sum = TwoAccumulators(count, read, term);
    } else {
        used = 0;
        ForEachUsed(count, read, skip, [&](double v) {
            sum += term(v);
            ++used;
        });
    }
    if (countOut)
        *countOut = used;
    return sum;
}

// The second pass of a mean and variance: the deviations of the m values
// used from the first mean, summed plain (s1) and squared (s2); s1 corrects
// both the mean and the sum of squares.
double SecondPass(int count, const Reader& read, bool skip, int m, double mean, double* nOut, double* meanOut)
{
    double s1 = 0.0;
    double s2 = 0.0;
    ForEachUsed(count, read, skip, [&](double v) {
        const double d = v - mean;
        s1 += d;
        s2 += d * d;
    });
    const double d = s1 * (1.0 / m);
    const double ss = s2 - d * d * m;
    if (meanOut)
        *meanOut = mean + d;
    if (nOut) {
        *nOut = m;
        return ss;
    }
    return ss / (m - 1);
}

// Means of the pairs used and the sums of their deviations.
struct PairMoments {
    int m = 0;
    double f = 0.0;      // 1 / m
    double meanX = 0.0;  // first-pass means
    double meanY = 0.0;
    double tx = 0.0;     // sum of x deviations
    double ty = 0.0;     // sum of y deviations
    double c = 0.0;      // sum of cross products of the deviations
    double q = 0.0;      // sum of squared x deviations
};

// Calls visit with each pair in order, leaving out those holding the exact
// NA pattern when skipping.
template <class Visit>
void ForEachPair(int count, const Reader& rx, const Reader& ry, bool skip, Visit visit)
{
    for (Index k = 0; k < count; ++k) {
        const double xv = rx(k);
        const double yv = ry(k);
        if (!skip || (!IsExactNA(xv) && !IsExactNA(yv)))
            visit(xv, yv);
    }
}

PairMoments PairPasses(int n, const Reader& rx, const Reader& ry, bool skip)
{
    const int count = std::max(n, 0);
    PairMoments p;
    double sx = 0.0;
    double sy = 0.0;
    if (!skip) {
        sx = SumUsed(count, rx, false, nullptr, Identity);
        sy = SumUsed(count, ry, false, nullptr, Identity);
        p.m = count;
    } else {
        ForEachPair(count, rx, ry, true, [&](double xv, double yv) {
            sx += xv;
            sy += yv;
            ++p.m;
        });
    }
    p.f = 1.0 / p.m;
    p.meanX = sx * p.f;
    p.meanY = sy * p.f;
    ForEachPair(count, rx, ry, skip, [&](double xv, double yv) {
        const double dx = xv - p.meanX;
        const double dy = yv - p.meanY;
        p.tx += dx;
        p.ty += dy;
        p.c += dy * dx;
        p.q += dx * dx;
    });
    return p;
}

constexpr int kExponentShift = 52;
constexpr uint64_t kExponentMask = 0x7FFULL << kExponentShift;
constexpr int kExponentBias = 1023;

int ExponentField(double v) { return static_cast<int>((std::bit_cast<uint64_t>(v) & kExponentMask) >> kExponentShift); }

// v scaled into [1, 2) in magnitude, keeping its sign.
double WithUnitExponent(double v)
{
    const uint64_t bits = std::bit_cast<uint64_t>(v) & ~kExponentMask;
    return std::bit_cast<double>(bits | (static_cast<uint64_t>(kExponentBias) << kExponentShift));
}

} // namespace

double VecSum(int n, const double* x, int incx)
{
    return TwoAccumulators(std::max(n, 0), Reader{x, incx, nullptr, 0}, Identity);
}

double VecSumSq(int n, const double* x, int incx)
{
    return TwoAccumulators(std::max(n, 0), Reader{x, incx, nullptr, 0}, Square);
}

double VecSumNA(int n, const double* x, int incx, const int* list, int liststride, bool skip, int* countOut)
{
    return SumUsed(n, Reader{x, incx, list, liststride}, skip, countOut, Identity);
}

double VecSumSqNA(int n, const double* x, int incx, const int* list, int liststride, bool skip, int* countOut)
{
    return SumUsed(n, Reader{x, incx, list, liststride}, skip, countOut, Square);
}

double VecMeanVar(int n, const double* x, int incx, double* nOut, double* meanOut)
{
    const int m = std::max(n, 0);
    const double mean = VecSum(m, x, incx) * (1.0 / m);
    return SecondPass(m, Reader{x, incx, nullptr, 0}, false, m, mean, nOut, meanOut);
}

double VecMeanVarNA(int n, const double* x, int incx, const int* list, int liststride, bool skip, int* countOut,
                    double* nOut, double* meanOut)
{
    const int count = std::max(n, 0);
    const Reader read{x, incx, list, liststride};
    double sum = 0.0;
    int m = 0;
    ForEachUsed(count, read, skip, [&](double v) {
        sum += v;
        ++m;
    });
    if (countOut)
        *countOut = m;
    return SecondPass(count, read, skip, m, sum * (1.0 / m), nOut, meanOut);
}

double VecCovarianceNA(int n, const double* x, int incx, const double* y, int incy, const int* list, int liststride,
                       bool skip, double* nOut, double* meanXOut, double* meanYOut)
{
    const PairMoments p = PairPasses(n, Reader{x, incx, list, liststride}, Reader{y, incy, list, liststride}, skip);
    if (meanXOut)
        *meanXOut = p.meanX + p.tx * p.f;
    if (meanYOut)
        *meanYOut = p.meanY + p.ty * p.f;
    const double s = p.c - p.m * (p.tx * p.f) * (p.ty * p.f);
    if (nOut) {
        *nOut = p.m;
        return s;
    }
    return s / (p.m - 1);
}

double VecRegressionNA(int n, const double* x, int incx, const double* y, int incy, const int* list, int liststride,
                       bool skip, double* interceptOut)
{
    const PairMoments p = PairPasses(n, Reader{x, incx, list, liststride}, Reader{y, incy, list, liststride}, skip);
    const double u = p.tx * p.f;
    const double g = p.m * u;
    const double slope = (p.c - p.ty * p.f * g) / (p.q - u * g);
    if (interceptOut)
        *interceptOut = (p.ty * p.f + p.meanY) - (u + p.meanX) * slope;
    return slope;
}

int VecCountValid(int n, const double* x, int incx, const int* list, int liststride)
{
    const Reader read{x, incx, list, liststride};
    int valid = 0;
    for (Index k = 0; k < n; ++k)
        valid += ISNA(read(k)) ? 0 : 1;
    return valid;
}

double VecWeightedNorm2(int n, const double* x, int incx, const double* w, int incw, double p)
{
    auto term = [=](Index k) {
        const double xv = x[k * incx];
        const double wv = w[k * incw];
        if (p == 1.0)
            return xv * wv;
        if (p == -1.0)
            return xv / wv;
        if (p == 0.5)
            return std::sqrt(wv) * xv;
        if (p == -0.5)
            return xv / std::sqrt(wv);
        return std::pow(wv, p) * xv;
    };
    double scale = 0.0;
    double ssq = 0.0;
    for (Index k = 0; k < n; ++k) {
        const double a = std::fabs(term(k));
        if (a == 0.0)
            continue;
        if (scale >= a) {
            const double r = a * (1.0 / scale);
            ssq += r * r;
            continue;
        }
        const double r = scale / a;
        ssq = r * r * ssq + 1.0;
        if (ISNA(a))
            return a * std::sqrt(ssq);
        scale = a;
    }
    return scale * std::sqrt(ssq);
}

double VecProdScaled(int n, const double* x, int inc, int growth, double* mantissaOut, int* exponentOut)
{
    double r = 1.0;
    int e = 0;
    int chunk = 32;
    // Offset of value d and the step to value d + 1.
    Index offset = 0;
    Index step = inc;
    auto fold = [&](double v) {
        r *= WithUnitExponent(v);
        e += ExponentField(v) - kExponentBias;
        if (r > 2.0 || r < -2.0) {
            e += 1;
            r *= 0.5;
        }
    };
    for (int d = 0; d < n;) {
        const int length = std::min(chunk, n - d);
        const Index startOffset = offset;
        const Index startStep = step;
        // A partial product that falls below the normal range loses bits
        // that later factors cannot restore, so such a chunk is split too.
        double product = 1.0;
        bool underflow = false;
        for (int t = 0; t < length; ++t) {
            product *= x[offset];
            underflow |= std::fabs(product) < std::numeric_limits<double>::min();
            offset += step;
            step += growth;
        }
        const int field = ExponentField(product);
        if (field != 0 && field != 0x7FF && !underflow) {
            fold(product);
            d += length;
        } else if (chunk == 1) {
            if (product != 0.0 && std::isfinite(product)) {
                // A subnormal value: its exponent is taken from frexp so
                // that r * 2^e keeps the whole product.
                int k = 0;
                const double f = std::frexp(product, &k);
                fold(std::ldexp(f, 1));
                e += k - 1;
            } else {
                e = 0;
                r *= product;
            }
            d += 1;
        } else {
            chunk /= 2;
            offset = startOffset;
            step = startStep;
        }
    }
    if (mantissaOut)
        *mantissaOut = r;
    if (exponentOut)
        *exponentOut = e;
    return r;
}
