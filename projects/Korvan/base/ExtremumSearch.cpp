#include "ExtremumSearch.h"

#include <cmath>
#include <functional>

#include "IndexedAddressing.h"

namespace {

// The first position whose value is strictly better than every earlier one
// (0-based); n > 0.
template <class T, class Better>
int FirstBest(int n, const T* x, const IndexedSide& side, Better better)
{
    T best = x[side.Offset(0)];
    int at = 0;
    for (int k = 1; k < n; ++k) {
        const T value = x[side.Offset(k)];
        if (better(value, best)) {
            best = value;
            at = k;
        }
    }
    return at;
}

template <class T, class Better>
int OneBased(int n, const T* x, int incx, Better better)
{
    return n <= 0 ? 0 : FirstBest(n, x, IndexedSide{incx, nullptr, 1}, better) + 1;
}

bool AbsGreater(double a, double b) { return std::fabs(a) > std::fabs(b); }
bool AbsLess(double a, double b) { return std::fabs(a) < std::fabs(b); }

template <class Better>
int SkipNaN(int n, const double* x, int incx, const int* list, int liststride, bool skip, int* countOut,
            Better better)
{
    const IndexedSide side{incx, list, liststride};
    int at = -1;
    int count = 0;
    if (n > 0 && !skip) {
        at = FirstBest(n, x, side, better);
        count = n;
    } else if (n > 0) {
        double best = 0.0;
        for (int k = 0; k < n; ++k) {
            const double value = x[side.Offset(k)];
            if (std::isnan(value))
                continue;
            ++count;
            if (at < 0 || better(value, best)) {
                best = value;
                at = k;
            }
        }
    }
    if (countOut)
        *countOut = count;
    return at;
}

template <class Holds>
void MaskBits(int n, const double* x, int incx, uint32_t* words, Holds holds)
{
    for (long w = 0; w * 32 < n; ++w) {
        uint32_t word = 0;
        const long first = w * 32;
        const int bits = n - first < 32 ? static_cast<int>(n - first) : 32;
        for (int b = 0; b < bits; ++b) {
            if (holds(x[(first + b) * incx]))
                word |= 1u << b;
        }
        words[w] = word;
    }
}

} // namespace

int VecIndexOfMax(int n, const double* x, int incx) { return OneBased(n, x, incx, std::greater<double>()); }
int VecIndexOfMin(int n, const double* x, int incx) { return OneBased(n, x, incx, std::less<double>()); }
int IntVecIndexOfMax(int n, const int* x, int incx) { return OneBased(n, x, incx, std::greater<int>()); }
int IntVecIndexOfMin(int n, const int* x, int incx) { return OneBased(n, x, incx, std::less<int>()); }

int VecIndexOfMaxAbs(int n, const double* x, int incx, const int* list, int liststride)
{
    return n <= 0 ? -1 : FirstBest(n, x, IndexedSide{incx, list, liststride}, AbsGreater);
}

int VecIndexOfMinAbs(int n, const double* x, int incx, const int* list, int liststride)
{
    return n <= 0 ? -1 : FirstBest(n, x, IndexedSide{incx, list, liststride}, AbsLess);
}

int VecIndexOfMaxSkipNaN(int n, const double* x, int incx, const int* list, int liststride, bool skip,
                         int* countOut)
{
    return SkipNaN(n, x, incx, list, liststride, skip, countOut, std::greater<double>());
}

int VecIndexOfMinSkipNaN(int n, const double* x, int incx, const int* list, int liststride, bool skip,
                         int* countOut)
{
    return SkipNaN(n, x, incx, list, liststride, skip, countOut, std::less<double>());
}

void VecEqualBits(int n, double value, const double* x, int incx, uint32_t* words)
{
    MaskBits(n, x, incx, words, [value](double v) { return v == value; });
}

void VecNotGreaterBits(int n, double value, const double* x, int incx, uint32_t* words)
{
    MaskBits(n, x, incx, words, [value](double v) { return v <= value; });
}

void VecLessBits(int n, double value, const double* x, int incx, uint32_t* words)
{
    MaskBits(n, x, incx, words, [value](double v) { return v < value; });
}
