#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "KernelArrays.h"
#include "PowerKernels.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTolerance = 1e-14;

// Every fast-path power, two general ones and a NaN power.
constexpr double kPowers[] = {1, 2, 0.5, -1, -2, -0.5, 0, 3, 1.7, kNaN};

class PowerKernels : public NumericTest {};

// x ^ p through the long double power function; NA when x or p is NA.
double PowerOf(double x, double p)
{
    if (ISNA(x) || ISNA(p))
        return kNaValue;
    return static_cast<double>(std::pow(static_cast<long double>(x), static_cast<long double>(p)));
}

// The in-place result: p = 1 keeps x, p = 0 gives 1 even for NA.
double RaisedInPlace(double x, double p)
{
    if (p == 1)
        return x;
    return p == 0 ? 1.0 : PowerOf(x, p);
}

// The multiplied result: p = 0 keeps y, even where x is NA or 0.
double Multiplied(double x, double y, double p) { return p == 0 ? y : y * PowerOf(x, p); }

bool Close(double a, double b) { return CloseValue(a, b, kTolerance); }

// Where the power is the one under which the kernel leaves elements alone
// (1 in place, 0 multiplying) every bit must stay; elsewhere values agree
// to the tolerance.
auto Comparison(double p, double leavesAlone) { return p == leavesAlone ? SameBits : Close; }

// Weights: NA (and NaN) entries but no infinities, whose result depends on
// the branch (IEEE limits in the divisions, NA through the square root and
// the power function), and a few exact zeros.
KernelArray AsWeights(KernelArray a, std::mt19937& rng)
{
    for (double& v : a.values) {
        if (std::isinf(v))
            v = kNaValue;
    }
    for (int i = 0; i < 3; ++i)
        a.values[rng() % a.values.size()] = i == 0 ? -0.0 : 0.0;
    return a;
}

IndexedOperand AsWeights(IndexedOperand x, std::mt19937& rng)
{
    x.array = AsWeights(std::move(x.array), rng);
    return x;
}

TEST_F(PowerKernels, StridedPowersAgreeWithThePowerFunction)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const struct {
        int incx, incy;
    } layouts[] = {{1, 1}, {3, -2}, {-1, 2}, {0, 1}};
    for (const double p : kPowers) {
        for (const auto& layout : layouts) {
            for (const int n : {0, 29}) {
                SCOPED_TRACE("p " + std::to_string(p) + " n " + std::to_string(n) + " increments " +
                             std::to_string(layout.incx) + " " + std::to_string(layout.incy));
                KernelArray x = AsWeights(MakeStrided(rng, n, layout.incx, true), rng);
                KernelArray y = MakeStrided(rng, n, layout.incy, true);

                KernelArray expectedY = y;
                for (long k = 0; k < n; ++k)
                    expectedY[k * layout.incy] = Multiplied(x[k * layout.incx], y[k * layout.incy], p);
                VecMulPow(n, p, x.Base(), layout.incx, y.Base(), layout.incy);
                EXPECT_TRUE(SameArrays(y, expectedY, Comparison(p, 0))) << "VecMulPow";

                if (layout.incx == 0)
                    continue;
                KernelArray expectedX = x;
                for (long k = 0; k < n; ++k)
                    expectedX[k * layout.incx] = RaisedInPlace(x[k * layout.incx], p);
                VecPowInPlace(n, p, x.Base(), layout.incx);
                EXPECT_TRUE(SameArrays(x, expectedX, Comparison(p, 1))) << "VecPowInPlace";
            }
        }
    }
}

TEST_F(PowerKernels, IndexedPowersFollowTheListsAndTheStart)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const SideLayout sides[] = {{1, false, 1}, {2, false, 1}, {1, true, 1}, {3, true, 2}, {-2, true, 1}};
    const int n = 23;
    for (const double p : kPowers) {
        for (const int start : {0, 4}) {
            const int positions = start + n;
            for (const SideLayout& xs : sides) {
                SCOPED_TRACE("p " + std::to_string(p) + " start " + std::to_string(start) + " x " + LayoutText(xs));

                // Distinct positions: an element listed twice is raised twice,
                // and a zero weight passes through an infinity on the way.
                IndexedOperand x = AsWeights(MakeOperand(rng, xs, positions, true), rng);
                if (xs.listed) {
                    std::vector<int> order(static_cast<size_t>(positions));
                    std::iota(order.begin(), order.end(), 0);
                    std::shuffle(order.begin(), order.end(), rng);
                    for (size_t k = 0; k < order.size(); ++k)
                        x.list[k * static_cast<size_t>(xs.stride)] = order[k];
                }
                IndexedOperand expected = x;
                for (long k = start; k < positions; ++k)
                    expected.At(k) = RaisedInPlace(expected.At(k), p);
                VecPowIndexed(n, p, x.array.Base(), xs.inc, x.List(), xs.stride, start);
                EXPECT_TRUE(SameArrays(x.array, expected.array, Comparison(p, 1))) << "VecPowIndexed";

                for (const SideLayout& ys : sides) {
                    SCOPED_TRACE("y " + LayoutText(ys));
                    IndexedOperand from = AsWeights(MakeOperand(rng, xs, positions, true), rng);
                    IndexedOperand y = MakeOperand(rng, ys, positions, true);
                    IndexedOperand want = y;
                    for (long k = start; k < positions; ++k)
                        want.At(k) = Multiplied(from.At(k), want.At(k), p);
                    VecMulPowIndexed2(n, p, from.array.Base(), xs.inc, from.List(), xs.stride, y.array.Base(),
                                      ys.inc, y.List(), ys.stride, start);
                    EXPECT_TRUE(SameArrays(y.array, want.array, Comparison(p, 0)))
                        << "VecMulPowIndexed2";
                }
            }

            // The contiguous forms: x and its list contiguous, y or the
            // destination strided from element 0.
            for (const bool listed : {false, true}) {
                for (const int inc : {1, 3}) {
                    SCOPED_TRACE("p " + std::to_string(p) + " start " + std::to_string(start) +
                                 (listed ? " list" : " no list") + " increment " + std::to_string(inc));
                    IndexedOperand x = AsWeights(MakeOperand(rng, {1, listed, 1}, positions, true), rng);
                    KernelArray y = MakeStrided(rng, n, inc, true);
                    KernelArray want = y;
                    for (long k = 0; k < n; ++k)
                        want[k * inc] = Multiplied(x.At(start + k), y[k * inc], p);
                    VecMulPowIndexed(n, p, x.array.Base(), x.List(), y.Base(), inc, start);
                    EXPECT_TRUE(SameArrays(y, want, Comparison(p, 0))) << "VecMulPowIndexed";

                    KernelArray dest = MakeStrided(rng, n, inc, false);
                    KernelArray gathered = dest;
                    for (long k = 0; k < n; ++k)
                        gathered[k * inc] = RaisedInPlace(x.At(start + k), p);
                    VecGatherPow(n, p, x.array.Base(), x.List(), dest.Base(), inc, start);
                    EXPECT_TRUE(SameArrays(dest, gathered, Comparison(p, 1))) << "VecGatherPow";
                }
            }
        }
    }
}

TEST_F(PowerKernels, MatrixScalingOnBothSidesOfTheInlineWidth)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int rows = 5;
    const int ldm = 7;
    for (const double p : kPowers) {
        for (const int cols : {1, 29, 30, 31, 32, 33, 40}) {
            SCOPED_TRACE("p " + std::to_string(p) + " columns " + std::to_string(cols));
            // Positive weights but for one 0 and one NA; one NA value in M.
            const int weights = std::max(rows, cols) + 3;
            std::uniform_real_distribution<double> weight(0.5, 2.0);
            std::vector<double> w(static_cast<size_t>(2 * weights));
            for (double& v : w)
                v = weight(rng);
            w[2] = 0.0;
            w[4] = kNaValue;
            std::vector<int> wlist(static_cast<size_t>(rows));
            for (int& e : wlist)
                e = static_cast<int>(rng() % static_cast<unsigned>(weights));
            wlist[0] = 2;
            wlist[1] = 4;
            KernelArray m = MakeArray(rng, 0, static_cast<long>(ldm) * cols - 1, false);
            m[ldm + 1] = kNaValue;
            m[0] = 0.0;

            const auto check = [&](const char* name, auto factor, auto run) {
                KernelArray got = m;
                KernelArray want = m;
                for (long j = 0; j < cols; ++j)
                    for (long i = 0; i < rows; ++i)
                        want[i + j * ldm] = m[i + j * ldm] * factor(i, j);
                run(got.Base());
                EXPECT_TRUE(SameArrays(got, want, Close)) << name;
            };
            check("MatScaleColumnsPow", [&](long, long j) { return PowerOf(w[static_cast<size_t>(2 * j)], p); },
                  [&](double* a) { MatScaleColumnsPow(rows, cols, p, w.data(), 2, a, ldm); });
            check("MatScaleRowsPow", [&](long i, long) { return PowerOf(w[static_cast<size_t>(2 * i)], p); },
                  [&](double* a) { MatScaleRowsPow(rows, cols, p, w.data(), 2, a, ldm); });
            check("MatScaleRowsPowIndexed",
                  [&](long i, long) { return PowerOf(w[static_cast<size_t>(wlist[static_cast<size_t>(i)])], p); },
                  [&](double* a) { MatScaleRowsPowIndexed(rows, cols, p, w.data(), wlist.data(), a, ldm); });
            check("MatScaleRowsPowIndexed without a list",
                  [&](long i, long) { return PowerOf(w[static_cast<size_t>(i)], p); },
                  [&](double* a) { MatScaleRowsPowIndexed(rows, cols, p, w.data(), nullptr, a, ldm); });
        }
    }
    ResetErrorRecord(CurrentError());
}

TEST_F(PowerKernels, MatMulPowByColumnsOrByRowsOfX)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int rows = 6;
    const int cols = 4;
    for (const double p : kPowers) {
        for (const char trans : {'N', 'T', 't'}) {
            const bool transposed = trans != 'N';
            const int xRows = transposed ? cols : rows;
            const int xCols = transposed ? rows : cols;
            for (const int extra : {0, 2}) {
                SCOPED_TRACE("p " + std::to_string(p) + " trans " + trans + " extra rows " + std::to_string(extra));
                const int ldx = xRows + extra;
                const int ldy = rows + extra / 2;
                KernelArray x = AsWeights(MakeArray(rng, 0, static_cast<long>(ldx) * xCols - 1, true), rng);
                KernelArray y = MakeArray(rng, 0, static_cast<long>(ldy) * cols - 1, true);
                KernelArray want = y;
                for (long j = 0; j < cols; ++j)
                    for (long i = 0; i < rows; ++i) {
                        const double xij = transposed ? x[j + i * ldx] : x[i + j * ldx];
                        want[i + j * ldy] = Multiplied(xij, y[i + j * ldy], p);
                    }
                MatMulPow(trans, rows, cols, p, x.Base(), ldx, y.Base(), ldy);
                EXPECT_TRUE(SameArrays(y, want, Comparison(p, 0)));
            }
        }
    }
    ResetErrorRecord(CurrentError());
}

TEST_F(PowerKernels, EdgeCases)
{
    double x[] = {2, 7, 7, 4, 7, 7};
    VecPowInPlace(2, -2, x, 3);
    EXPECT_EQ(std::vector<double>(std::begin(x), std::end(x)), (std::vector<double>{0.25, 7, 7, 0.0625, 7, 7}));

    const double zeros[] = {0.0, 0.0, -0.0};
    double y[] = {3.0, 0.0, 2.0};
    VecMulPow(3, -1, zeros, 1, y, 1);
    EXPECT_EQ(y[0], kInf);
    EXPECT_TRUE(std::isnan(y[1]));
    EXPECT_EQ(y[2], -kInf);
    EXPECT_EQ(ErrorCode(), 0) << "division by 0 is IEEE arithmetic, not a math error";

    double negative[] = {-4.0, 9.0};
    VecPowInPlace(2, 0.5, negative, 1);
    EXPECT_TRUE(ISNA(negative[0]));
    EXPECT_EQ(negative[1], 3.0);
    EXPECT_EQ(ErrorCode(), 67) << "the square root of a negative weight";

    ResetErrorRecord(CurrentError());
    double one[] = {1.0};
    VecPowInPlace(1, kNaN, one, 1);
    EXPECT_TRUE(ISNA(one[0])) << "a NaN power takes the general branch";
}

} // namespace
