#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "KernelArrays.h"
#include "StridedKernels.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// A NaN that is not the exact NA pattern.
const double kOtherNaN = std::bit_cast<double>(uint64_t{0x7FF8000000000123});

class StridedKernels : public NumericTest {};

using Kernel = std::function<void(int n, const double* x, int incx, const double* y, int incy, double* z, int incz)>;
using Reference = std::function<double(double x, double y)>;
using Same = bool (*)(double, double);

struct ElementwiseCase {
    std::string name;
    Kernel run;
    Reference reference;
    Same same;
};

// Every element-wise kernel as z := f(x, y); one-operand kernels ignore y.
std::vector<ElementwiseCase> ElementwiseCases()
{
    using Binary = void (*)(int, const double*, int, const double*, int, double*, int);
    using Unary = void (*)(int, const double*, int, double*, int);
    using Scalar = void (*)(int, double, const double*, int, double*, int);
    std::vector<ElementwiseCase> cases;
    const auto binary = [&](const char* name, Binary kernel, Reference reference) {
        cases.push_back({name, kernel, reference, SameNumber});
    };
    const auto unary = [&](const char* name, Unary kernel, double (*reference)(double), Same same) {
        cases.push_back({name,
                         [kernel](int n, const double* x, int incx, const double*, int, double* z, int incz) {
                             kernel(n, x, incx, z, incz);
                         },
                         [reference](double x, double) { return reference(x); }, same});
    };
    binary("VecAdd", VecAdd, [](double x, double y) { return x + y; });
    binary("VecSub", VecSub, [](double x, double y) { return x - y; });
    binary("VecMul", VecMul, [](double x, double y) { return x * y; });
    binary("VecDiv", VecDiv, [](double x, double y) { return x / y; });
    unary("VecAbs", VecAbs, [](double x) { return std::bit_cast<double>(std::bit_cast<uint64_t>(x) << 1 >> 1); },
          SameBits);
    unary("VecNegate", VecNegate,
          [](double x) { return std::bit_cast<double>(std::bit_cast<uint64_t>(x) ^ (uint64_t{1} << 63)); }, SameBits);
    // The math kernels give NA for an NA argument (infinities included).
    unary("VecExp", VecExp, [](double x) { return ISNA(x) ? kNaValue : std::exp(x); }, SameValue);
    unary("VecLog", VecLog, [](double x) { return ISNA(x) ? kNaValue : std::log(x); }, SameValue);
    unary("VecSqrt", VecSqrt, [](double x) { return ISNA(x) ? kNaValue : std::sqrt(x); }, SameValue);
    unary("VecReciprocal", VecReciprocal, [](double x) { return 1.0 / x; }, SameNumber);

    const struct {
        const char* name;
        Scalar kernel;
        double (*reference)(double alpha, double x);
        Same same;
    } scalars[] = {
        {"VecScaleTo", VecScaleTo, [](double a, double x) { return a * x; }, SameNumber},
        {"VecAddScalarTo", VecAddScalarTo, [](double a, double x) { return a + x; }, SameNumber},
        {"VecSubFromScalar", VecSubFromScalar, [](double a, double x) { return a - x; }, SameNumber},
        {"VecScalarDiv", VecScalarDiv, [](double a, double x) { return a / x; }, SameNumber},
        {"VecPow", [](int n, double p, const double* x, int incx, double* y,
                      int incy) { VecPow(n, x, incx, p, y, incy); },
         [](double p, double x) { return ISNA(x) || ISNA(p) ? kNaValue : std::pow(x, p); }, SameValue},
    };
    for (const auto& s : scalars) {
        for (const double alpha : {2.5, -0.0, 3.0, kNaN}) {
            const Scalar kernel = s.kernel;
            const auto reference = s.reference;
            cases.push_back({std::string(s.name) + " " + std::to_string(alpha),
                             [kernel, alpha](int n, const double* x, int incx, const double*, int, double* z,
                                             int incz) { kernel(n, alpha, x, incx, z, incz); },
                             [reference, alpha](double x, double) { return reference(alpha, x); }, s.same});
        }
    }
    return cases;
}

TEST_F(StridedKernels, ElementwiseKernelsMatchPlainLoopsOutOfPlaceAndInPlace)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const struct {
        int incx, incy, incz;
    } layouts[] = {{1, 1, 1}, {2, 3, 1}, {-2, 1, -1}, {0, -3, 2}, {1, 0, 3}};
    for (const ElementwiseCase& c : ElementwiseCases()) {
        for (const auto& layout : layouts) {
            for (const int n : {-2, 0, 1, 37}) {
                SCOPED_TRACE(c.name + " n " + std::to_string(n) + " increments " + std::to_string(layout.incx) +
                             " " + std::to_string(layout.incy) + " " + std::to_string(layout.incz));
                const KernelArray x = MakeStrided(rng, n, layout.incx, true);
                const KernelArray y = MakeStrided(rng, n, layout.incy, true);
                KernelArray z = MakeStrided(rng, n, layout.incz, true);
                KernelArray expected = z;
                KernelArray xs = x;
                KernelArray ys = y;
                for (long k = 0; k < n; ++k)
                    expected[k * layout.incz] = c.reference(xs[k * layout.incx], ys[k * layout.incy]);
                c.run(n, xs.Base(), layout.incx, ys.Base(), layout.incy, z.Base(), layout.incz);
                EXPECT_TRUE(SameArrays(z, expected, c.same)) << "out of place";

                // z := f(z, y): the output is the first input.
                if (layout.incx == 0)
                    continue;
                KernelArray inPlace = x;
                KernelArray expectedInPlace = x;
                for (long k = 0; k < n; ++k)
                    expectedInPlace[k * layout.incx] = c.reference(xs[k * layout.incx], ys[k * layout.incy]);
                c.run(n, inPlace.Base(), layout.incx, ys.Base(), layout.incy, inPlace.Base(), layout.incx);
                EXPECT_TRUE(SameArrays(inPlace, expectedInPlace, c.same)) << "in place";
            }
        }
        ResetErrorRecord(CurrentError());
    }
}

TEST_F(StridedKernels, MathKernelsGiveNaWithTheProgramsMathError)
{
    const struct {
        const char* name;
        std::function<void(const double*, double*)> run;
        double bad;
        int code;
    } cases[] = {
        {"log of -1", [](const double* x, double* y) { VecLog(2, x, 1, y, 1); }, -1.0, 64},
        {"log of 0", [](const double* x, double* y) { VecLog(2, x, 1, y, 1); }, 0.0, 64},
        {"sqrt of -4", [](const double* x, double* y) { VecSqrt(2, x, 1, y, 1); }, -4.0, 67},
        {"exp of 1000", [](const double* x, double* y) { VecExp(2, x, 1, y, 1); }, 1000.0, 60},
        {"-8 to the 1/3", [](const double* x, double* y) { VecPow(2, x, 1, 1.0 / 3.0, y, 1); }, -8.0, 471},
        {"log of NA", [](const double* x, double* y) { VecLog(2, x, 1, y, 1); }, kNaValue, 0},
    };
    for (const auto& c : cases) {
        ResetErrorRecord(CurrentError());
        const double x[2] = {c.bad, 4.0};
        double y[2] = {0.0, 0.0};
        c.run(x, y);
        EXPECT_TRUE(ISNA(y[0])) << c.name;
        EXPECT_FALSE(ISNA(y[1])) << c.name << ": the next element is computed";
        EXPECT_EQ(ErrorCode(), c.code) << c.name;
    }
}

TEST_F(StridedKernels, InPlaceScalarKernels)
{
    const double input[] = {1.5, kNaValue, kOtherNaN, -0.0, kInf, -2.0};
    const struct {
        const char* name;
        std::function<void(int, double*)> run;
        std::function<double(double)> expected;
    } cases[] = {
        {"fill 7", [](int n, double* x) { VecFill(n, 7.0, x, 2); }, [](double) { return 7.0; }},
        {"add 0 leaves every bit", [](int n, double* x) { VecAddScalar(n, 0.0, x, 2); }, [](double v) { return v; }},
        {"add -0 leaves every bit", [](int n, double* x) { VecAddScalar(n, -0.0, x, 2); },
         [](double v) { return v; }},
        {"add 2", [](int n, double* x) { VecAddScalar(n, 2.0, x, 2); }, [](double v) { return v + 2.0; }},
        {"add NaN", [](int n, double* x) { VecAddScalar(n, kNaN, x, 2); }, [](double) { return kNaN; }},
        {"scale by 1 leaves every bit", [](int n, double* x) { VecScaleSkipNA(n, 1.0, x, 2); },
         [](double v) { return v; }},
        {"scale by 0 clears NA too", [](int n, double* x) { VecScaleSkipNA(n, 0.0, x, 2); },
         [](double) { return 0.0; }},
        {"scale by -0 clears NA too", [](int n, double* x) { VecScaleSkipNA(n, -0.0, x, 2); },
         [](double) { return 0.0; }},
        {"scale by 2 keeps the exact NA", [](int n, double* x) { VecScaleSkipNA(n, 2.0, x, 2); },
         [](double v) { return IsExactNA(v) ? v : 2.0 * v; }},
        {"scale by NaN keeps the exact NA", [](int n, double* x) { VecScaleSkipNA(n, kNaN, x, 2); },
         [](double v) { return IsExactNA(v) ? v : kNaN; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(std::size(input));
        std::vector<double> x(2 * n, 99.0);
        for (int k = 0; k < n; ++k)
            x[2 * static_cast<size_t>(k)] = input[k];
        const std::vector<double> before = x;
        for (const int none : {0, -1}) {
            c.run(none, x.data());
            EXPECT_TRUE(std::equal(x.begin(), x.end(), before.begin(), SameBits)) << "count " << none;
        }
        c.run(n, x.data());
        for (int k = 0; k < n; ++k) {
            const double want = c.expected(input[k]);
            const double got = x[2 * static_cast<size_t>(k)];
            EXPECT_TRUE(std::isnan(want) && !IsExactNA(want) ? std::isnan(got) : SameBits(got, want))
                << "element " << k << ": got " << got << ", expected " << want;
            EXPECT_EQ(x[2 * static_cast<size_t>(k) + 1], 99.0) << "gap after element " << k;
        }
    }
}

TEST_F(StridedKernels, AddScaledReverseUsesTheOldValues)
{
    const struct {
        std::vector<double> x;
        double alpha;
        std::vector<double> expected;
    } cases[] = {
        {{1, 2, 3}, 1, {4, 4, 4}}, {{1, 2}, 1, {3, 3}}, {{5}, 2, {15}},
        {{1, 2, 3, 4, 5}, -0.5, {-1.5, 0, 1.5, 3, 4.5}}, {{1, 2, 3, 4}, 2, {9, 8, 7, 6}},
    };
    for (const auto& c : cases) {
        for (const int inc : {1, 3}) {
            const int n = static_cast<int>(c.x.size());
            std::vector<double> x(static_cast<size_t>(n * inc));
            for (int k = 0; k < n; ++k)
                x[static_cast<size_t>(k * inc)] = c.x[static_cast<size_t>(k)];
            VecAddScaledReverse(n, c.alpha, x.data(), inc);
            for (int k = 0; k < n; ++k)
                EXPECT_EQ(x[static_cast<size_t>(k * inc)], c.expected[static_cast<size_t>(k)])
                    << "n " << n << " alpha " << c.alpha << " increment " << inc << " element " << k;
        }
    }
}

TEST_F(StridedKernels, ReverseByElementAndByBlock)
{
    const struct {
        int n;
        int k;
        std::vector<double> expected;
    } cases[] = {
        {5, 1, {5, 4, 3, 2, 1}},
        {5, 2, {3, 4, 1, 2, 5}},
        {7, 3, {4, 5, 6, 1, 2, 3, 7}},
        {8, 2, {7, 8, 5, 6, 3, 4, 1, 2}},
        {4, -2, {2, 1, 4, 3}},
        {7, -3, {3, 2, 1, 6, 5, 4, 7}},
        {5, 0, {1, 2, 3, 4, 5}},
        {5, -1, {1, 2, 3, 4, 5}},
        {5, 6, {1, 2, 3, 4, 5}},
        {0, 1, {}},
    };
    for (const auto& c : cases) {
        for (const int inc : {1, 2, -3}) {
            SCOPED_TRACE("n " + std::to_string(c.n) + " k " + std::to_string(c.k) + " increment " +
                         std::to_string(inc));
            const auto [low, high] = StridedSpan(c.n, inc);
            KernelArray x;
            x.values.assign(static_cast<size_t>(high - low + 1), 0.0);
            x.origin = -low;
            KernelArray expected = x;
            for (int j = 0; j < c.n; ++j) {
                x[static_cast<long>(j) * inc] = j + 1;
                expected[static_cast<long>(j) * inc] = c.expected[static_cast<size_t>(j)];
            }
            VecReverse(c.n, x.Base(), inc, c.k);
            EXPECT_TRUE(SameArrays(x, expected, SameBits));
        }
    }
}

} // namespace
