#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "IndexedKernels.h"
#include "KernelArrays.h"
#include "SparseBlas.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class IndexedKernels : public NumericTest {};

// Strided runs (positive, negative and zero increments, the BLAS cases
// among them) and lists with unit and wider strides.
constexpr SideLayout kSources[] = {{1, false, 1}, {2, false, 1}, {-3, false, 1}, {0, false, 1},
                                   {1, true, 1},  {1, true, 2},  {3, true, 1},   {-1, true, 2}};
constexpr SideLayout kTargets[] = {{1, false, 1}, {2, false, 1}, {-3, false, 1}, {1, true, 1},
                                   {1, true, 2},  {3, true, 1},  {-1, true, 2}};

bool CloseNumber(double a, double b) { return SameNumber(a, b) || CloseValue(a, b, 1e-14); }

// Runs copy and axpy from x to y as the kernels would, position by
// position, and compares with the kernels' results.
void CheckTwoSided(IndexedOperand& x, IndexedOperand& y, const int* xlist, const int* ylist, int n, int start)
{
    IndexedOperand copied = y;
    IndexedOperand wantCopy = y;
    for (long k = start; k < start + n; ++k)
        wantCopy.At(k) = x.At(k);
    VecIndexedCopy(n, x.array.Base(), x.layout.inc, xlist, x.layout.stride, copied.array.Base(), y.layout.inc,
                   ylist, y.layout.stride, start);
    EXPECT_TRUE(SameArrays(copied.array, wantCopy.array, SameBits)) << "VecIndexedCopy";

    for (const double alpha : {1.7, -0.5}) {
        IndexedOperand added = y;
        IndexedOperand wantSum = y;
        for (long k = start; k < start + n; ++k)
            wantSum.At(k) += alpha * x.At(k);
        VecAxpyIndexed(n, alpha, x.array.Base(), x.layout.inc, xlist, x.layout.stride, added.array.Base(),
                       y.layout.inc, ylist, y.layout.stride, start);
        EXPECT_TRUE(SameArrays(added.array, wantSum.array, CloseNumber)) << "VecAxpyIndexed alpha " << alpha;
    }
}

TEST_F(IndexedKernels, CopyAndAxpyMatchPlainLoopsForEveryAddressing)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    for (const int n : {0, 1, 40}) {
        for (const int start : {0, 5}) {
            for (const SideLayout& xs : kSources) {
                for (const SideLayout& ys : kTargets) {
                    SCOPED_TRACE("n " + std::to_string(n) + " start " + std::to_string(start) + " x " +
                                 LayoutText(xs) + ", y " + LayoutText(ys));
                    IndexedOperand x = MakeOperand(rng, xs, start + n, true);
                    IndexedOperand y = MakeOperand(rng, ys, start + n, true);
                    CheckTwoSided(x, y, x.List(), y.List(), n, start);
                    if (!xs.listed || !ys.listed || xs.stride != ys.stride)
                        continue;
                    // Both sides through one list (read once when the
                    // increments agree too).
                    y.list = x.list;
                    CheckTwoSided(x, y, x.List(), x.List(), n, start);
                }
            }
        }
    }
}

TEST_F(IndexedKernels, OneSidedKernelsMatchPlainLoops)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    using Kernel = void (*)(int, double, double*, int, const int*, int, int);
    const struct {
        const char* name;
        Kernel kernel;
        double (*expected)(double alpha, double x);
    } kernels[] = {
        {"VecAddScalarIndexed", VecAddScalarIndexed, [](double a, double x) { return a == 0 ? x : x + a; }},
        {"VecScaleIndexed", VecScaleIndexed,
         [](double a, double x) { return a == 1 ? x : a == 0 ? 0.0 : x * a; }},
        {"VecFillIndexed", VecFillIndexed, [](double a, double) { return a; }},
    };
    for (const auto& c : kernels) {
        for (const double alpha : {0.0, -0.0, 1.0, 2.0, kNaN}) {
            for (const SideLayout& side : kTargets) {
                for (const int start : {0, 3}) {
                    SCOPED_TRACE(std::string(c.name) + " alpha " + std::to_string(alpha) + " start " +
                                 std::to_string(start) + " " + LayoutText(side));
                    const int n = 31;
                    IndexedOperand x = MakeOperand(rng, side, start + n, true);
                    IndexedOperand want = x;
                    for (long k = start; k < start + n; ++k)
                        want.At(k) = c.expected(alpha, want.At(k));
                    c.kernel(n, alpha, x.array.Base(), side.inc, x.List(), side.stride, start);
                    EXPECT_TRUE(SameArrays(x.array, want.array, SameNumber));
                    IndexedOperand untouched = x;
                    c.kernel(0, alpha, x.array.Base(), side.inc, x.List(), side.stride, start);
                    c.kernel(-4, alpha, x.array.Base(), side.inc, x.List(), side.stride, start);
                    EXPECT_TRUE(SameArrays(x.array, untouched.array, SameBits)) << "no count";
                }
            }
        }
    }
}

TEST_F(IndexedKernels, GatheringKernels)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int n = 27;
    for (const double alpha : {0.0, -0.0, 1.5, kNaN}) {
        SCOPED_TRACE("VecAxpyGather alpha " + std::to_string(alpha));
        IndexedOperand x = MakeOperand(rng, {1, true, 1}, n, true);
        KernelArray y = MakeStrided(rng, n, 1, true);
        KernelArray want = y;
        for (long k = 0; k < n; ++k)
            want[k] = alpha == 0 ? y[k] : y[k] + alpha * x.At(k);
        VecAxpyGather(n, alpha, x.array.Base(), x.List(), y.Base());
        EXPECT_TRUE(SameArrays(y, want, alpha == 0 ? SameBits : CloseNumber));
    }
    for (const bool xListed : {false, true}) {
        for (const int yForm : {0, 1, 2}) { // 0: no y, 1: y without a list, 2: y with a list
            for (const int incout : {1, 2, -1}) {
                for (const int start : {0, 3}) {
                    SCOPED_TRACE("VecMulGather x list " + std::to_string(xListed) + " y form " +
                                 std::to_string(yForm) + " out increment " + std::to_string(incout) + " start " +
                                 std::to_string(start));
                    IndexedOperand x = MakeOperand(rng, {1, xListed, 1}, start + n, true);
                    IndexedOperand y = MakeOperand(rng, {1, yForm == 2, 1}, start + n, true);
                    KernelArray out = MakeStrided(rng, n, incout, false);
                    KernelArray want = out;
                    for (long k = 0; k < n; ++k)
                        want[k * incout] = yForm == 0 ? x.At(start + k) : x.At(start + k) * y.At(start + k);
                    VecMulGather(n, x.array.Base(), x.List(), yForm == 0 ? nullptr : y.array.Base(), y.List(),
                                 out.Base(), incout, start);
                    EXPECT_TRUE(SameArrays(out, want, SameNumber));
                }
            }
        }
    }
}

TEST_F(IndexedKernels, AxpyWithZeroAlphaByPath)
{
    const int list[] = {2, 0, 1};
    const struct {
        const char* name;
        const int* xlist;
        const int* ylist;
        bool nanResult;
    } cases[] = {
        {"strided through BLAS returns at once", nullptr, nullptr, false},
        {"scatter through the sparse axpy returns at once", nullptr, list, false},
        {"gather loop adds 0 * NaN", list, nullptr, true},
        {"loop over both lists adds 0 * NaN", list, list, true},
    };
    for (const auto& c : cases) {
        const double x[] = {kNaN, kNaN, kNaN};
        double y[] = {1.0, 2.0, 3.0};
        VecAxpyIndexed(3, 0.0, x, 1, c.xlist, 1, y, 1, c.ylist, 1, 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(std::isnan(y[k]), c.nanResult) << c.name << " element " << k;
    }
}

TEST_F(IndexedKernels, EdgeCases)
{
    // One list for both sides with increments 2 and 1: y[l] := x[2 l].
    const int list[] = {3, 0, 2};
    const double x[] = {10, 11, 12, 13, 14, 15, 16, 17};
    double y[] = {-1, -1, -1, -1};
    VecIndexedCopy(3, x, 2, list, 1, y, 1, list, 1, 0);
    EXPECT_EQ(std::vector<double>(std::begin(y), std::end(y)), (std::vector<double>{10, -1, 14, 16}));

    // Without lists a kernel is a strided run from element `start`.
    double out[] = {0, 0, 0, 0, 0, 0};
    VecMulGather(3, x, nullptr, nullptr, nullptr, out, 2, 4);
    EXPECT_EQ(std::vector<double>(std::begin(out), std::end(out)), (std::vector<double>{14, 0, 15, 0, 16, 0}));
}

TEST_F(IndexedKernels, SparseBlasStandIns)
{
    const int index[] = {4, 1, 1, 0};
    const double packed[] = {1.5, -2.0, 3.0, 0.5};
    const double dense[] = {2.0, 10.0, 7.0, 7.0, -1.0};
    EXPECT_EQ(Ddoti(4, packed, index, dense), 1.5 * -1.0 - 2.0 * 10.0 + 3.0 * 10.0 + 0.5 * 2.0);
    EXPECT_EQ(Ddoti(0, packed, index, dense), 0.0);

    const struct {
        std::vector<double> x;
        int inc;
        int expected;
    } cases[] = {
        {{3, -1, 2, 1, 5}, 1, 2},  {{3, -1, 2, 1, 5}, 2, 2}, {{0.5, -0.5}, 1, 1}, {{kNaN, 4, 2}, 1, 3},
        {{4, kNaN, 2}, 1, 3},      {{}, 1, 0},               {{1, 2}, 0, 0},
    };
    for (const auto& c : cases) {
        const int n = c.inc > 0 ? static_cast<int>((c.x.size() + static_cast<size_t>(c.inc) - 1) / c.inc) : 2;
        EXPECT_EQ(Idamin(n, c.x.data(), c.inc), c.expected) << "case with " << c.x.size() << " values, increment "
                                                            << c.inc;
    }
}

} // namespace
