#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "DateRange.h"
#include "ErrorState.h"
#include "Opcodes.h"
#include "RPNequation.h"
#include "SampleEvaluation.h"
#include "StreamBuilder.h"
#include "ThreadedTaskOmp.h"
#include "krvcommon.h"

namespace {

const double NA = kNaValue;

// A range of n observations with some left out.
struct MaskedRange : vsample {
    explicit MaskedRange(int n) : vsample(n), in(static_cast<size_t>(n), 1) {}
    int IsIncluded(int obs) const override { return obs >= 0 && obs < obsCount && in[static_cast<size_t>(obs)]; }
    std::vector<char> in;
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class SampleEvaluationTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override
    {
        StopThreadSettings();
        ClearError();
    }
};

// y = 2 * x(-1) + sin(x) over n observations, x NA at every 97th.
struct AssignmentFixture {
    explicit AssignmentFixture(int n) : x(static_cast<size_t>(n)), y(static_cast<size_t>(n), -7.0)
    {
        for (int i = 0; i < n; ++i)
            x[size_t(i)] = i % 97 == 5 ? NA : std::cos(0.001 * i) * 3;
        StreamBuilder s(e, n);
        s.Series(y);
        const int lagged = s.Series(x, -1);
        const int current = s.Series(x);
        s.Const(2).Op(RPN_SERIES, lagged).Op(RPN_MUL).Op(RPN_SERIES, current).Op(RPN_SIN).Op(RPN_ADD);
        s.End(kTargetSeries, 1);
    }
    double Expected(int i) const
    {
        if (i == 0 || ISNA(x[size_t(i - 1)]) || ISNA(x[size_t(i)]))
            return NA;
        return 2 * x[size_t(i - 1)] + std::sin(x[size_t(i)]);
    }

    std::vector<double> x;
    std::vector<double> y;
    RPNequation e;
};

TEST_F(SampleEvaluationTest, ThreadedAssignmentEqualsSerial)
{
    const int n = 10000;
    AssignmentFixture f(n);
    MaskedRange range(n);
    range.in[100] = 0;
    range.in[7001] = 0;

    std::vector<double> serial(size_t(n), -7.0);
    EvaluateSerially(f.e, range, serial.data(), 0, n - 1, false);
    ASSERT_EQ(ErrorCode(), 0);

    StartThreadSettings(8);
    std::vector<double> threaded(size_t(n), -7.0);
    EXPECT_EQ(AssignOverRange(f.e, range, threaded.data(), 0, n - 1, false), 8);
    ASSERT_EQ(ErrorCode(), 0);

    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(SameBits(serial[size_t(i)], threaded[size_t(i)])) << i;
        if (!range.in[size_t(i)]) {
            EXPECT_EQ(threaded[size_t(i)], -7.0) << i;
            continue;
        }
        const double expected = f.Expected(i);
        if (ISNA(expected))
            ASSERT_TRUE(ISNA(threaded[size_t(i)])) << i;
        else
            ASSERT_DOUBLE_EQ(threaded[size_t(i)], expected) << i;
    }
    // The lag edge and both observations that read an NA.
    EXPECT_TRUE(ISNA(threaded[0]));
    EXPECT_TRUE(ISNA(threaded[5]));
    EXPECT_TRUE(ISNA(threaded[6]));
}

TEST_F(SampleEvaluationTest, ShortOrCheapSamplesStaySerial)
{
    StartThreadSettings(8);
    AssignmentFixture f(300);
    MaskedRange range(300);
    EXPECT_EQ(AssignOverRange(f.e, range, f.y.data(), 0, 299, false), 1);

    // Cost x observations / 25,000 is 0 for one series over 1000: serial.
    std::vector<double> x(1000, 1.0);
    std::vector<double> y(1000, 0.0);
    RPNequation copy;
    StreamBuilder s(copy, 1000);
    s.Series(y);
    s.Op(RPN_SERIES, s.Series(x)).End(kTargetSeries);
    MaskedRange wide(1000);
    EXPECT_EQ(AssignOverRange(copy, wide, y.data(), 0, 999, false), 1);
    EXPECT_EQ(y[999], 1.0);
}

TEST_F(SampleEvaluationTest, SelfReferenceRunsInOrderForwardsOrBackwards)
{
    StartThreadSettings(8);
    const int n = 1000;
    for (const bool reverse : {false, true}) {
        std::vector<double> y(size_t(n), 0.0);
        y[0] = 5;
        RPNequation e;
        StreamBuilder s(e, n);
        s.Series(y);
        const int lagged = s.Series(y, -1);
        s.Op(RPN_SERIES, lagged).Const(1).Op(RPN_ADD).End(kTargetSeries);
        MaskedRange range(n);
        EXPECT_EQ(AssignOverRange(e, range, y.data(), 1, n - 1, reverse), 1);
        if (!reverse) {
            for (int i = 1; i < n; ++i)
                ASSERT_EQ(y[size_t(i)], 5.0 + i) << i;
        } else {
            // Each value reads the one below before that is recomputed.
            EXPECT_EQ(y[1], 6.0);
            for (int i = 2; i < n; ++i)
                ASSERT_EQ(y[size_t(i)], 1.0) << i;
        }
    }
}

TEST_F(SampleEvaluationTest, ErrorsDoNotStopTheSerialLoop)
{
    // 1 / x + log(z)
    const std::vector<double> z = {1, 1, 1, -1, 1, 1};
    const struct {
        std::vector<double> x;
        std::vector<double> z;
        int code;
    } cases[] = {
        {{1, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, 66},
        {{1, 0, 1, 1, 1, 1}, z, 65},
    };
    for (const auto& c : cases) {
        ClearError();
        RPNequation e;
        StreamBuilder s(e, 6);
        const int kx = s.Series(c.x);
        const int kz = s.Series(c.z);
        s.Const(1).Op(RPN_SERIES, kx).Op(RPN_DIV).Op(RPN_SERIES, kz).Op(RPN_LOG).Op(RPN_ADD).End();
        std::vector<double> out(6, -1.0);
        EvaluateSerially(e, MaskedRange(6), out.data(), 0, 5, false);
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_TRUE(ISNA(out[1]));
        EXPECT_EQ(out[0], 1.0);
        EXPECT_EQ(out[5], 1.0);
    }
}

TEST_F(SampleEvaluationTest, ListedObservationsOnThreads)
{
    StartThreadSettings(8);
    const int n = 6000;
    std::vector<double> x(static_cast<size_t>(n));
    std::vector<double> y(size_t(n), -1.0);
    for (int i = 0; i < n; ++i)
        x[size_t(i)] = i;
    RPNequation e;
    StreamBuilder s(e, n);
    s.Series(y);
    s.Op(RPN_SERIES, s.Series(x)).Const(2).Op(RPN_MUL).End(kTargetSeries);
    std::vector<int> list;
    for (int i = 1; i < n; i += 3)
        list.push_back(i);
    ThreadedRPNArrayEvalEqn task(e, list.data(), static_cast<int>(list.size()));
    EXPECT_EQ(task.DividedParts(), 8);
    task.Run();
    ASSERT_EQ(ErrorCode(), 0);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(y[size_t(i)], i % 3 == 1 ? 2.0 * i : -1.0) << i;
}

TEST_F(SampleEvaluationTest, ResidualsOfAnEquation)
{
    // y = 2 * x(-1): member 0 is y, the actual values.
    const std::vector<double> y = {1, 3, 5, NA, 9, 11, 13, 15};
    const std::vector<double> x = {1, 2, NA, 4, 5, 6, 7, 8};
    RPNequation e;
    StreamBuilder s(e, 8);
    s.Series(y);
    s.Const(2).Op(RPN_SERIES, s.Series(x, -1)).Op(RPN_MUL).End(kTargetSeries, 1);
    vsample range(8);
    range.first = 0;
    range.last = 6;

    std::vector<double> out(8, -1.0);
    e.Residuals(out.data(), range, nullptr, nullptr);
    const double expected[] = {NA, 1, 1, NA, 1, 1, 1, NA};
    for (int i = 0; i < 8; ++i) {
        if (ISNA(expected[i]))
            EXPECT_TRUE(ISNA(out[size_t(i)])) << i;
        else
            EXPECT_EQ(out[size_t(i)], expected[i]) << i;
    }
    EXPECT_EQ(ErrorCode(), 0);

    // Part 4..5 alone, against other actual values.
    const std::vector<double> actual(8, 100.0);
    std::vector<double> part(8, -1.0);
    const SampleSpan span = SpanOfRange(4, 5);
    e.Residuals(part.data(), range, actual.data(), &span);
    EXPECT_EQ(part, (std::vector<double>{-1, -1, -1, -1, 92, 90, -1, -1}));
}

TEST_F(SampleEvaluationTest, NumericDerivatives)
{
    std::vector<double> x = {0.5, 1.0, 1.5, NA};
    RPNequation e;
    StreamBuilder s(e, 4);
    s.Op(RPN_SERIES, s.Series(x)).Op(RPN_EXP).End();

    EXPECT_NEAR(DerivativeByValue(e, x.data(), 2, 1e-4, 1e-6, false), std::exp(1.5), 1e-9);
    EXPECT_NEAR(DerivativeByValue(e, x.data(), 2, 1e-4, 1e-6, true), std::exp(1.5), 1e-6);
    EXPECT_EQ(x[2], 1.5);
    EXPECT_NEAR(EvalWithShiftedValue(e, 0.5, x.data(), 1, true), std::exp(1.5), 1e-12);
    EXPECT_NEAR(EvalWithShiftedValue(e, 0.5, x.data(), 1, false), std::exp(0.5), 1e-12);
    EXPECT_EQ(x[1], 1.0);

    EXPECT_TRUE(ISNA(DerivativeByValue(e, x.data(), 3, 1e-4, 1e-6, false)));
    EXPECT_EQ(ErrorCode(), 704);
    EXPECT_STREQ(CurrentError().suffix.optr(), "in computation of numeric derivative");
    EXPECT_TRUE(ISNA(EvalWithShiftedValue(e, 0.5, x.data(), 1, true)));
    ClearError();

    EXPECT_EQ(DerivativeByCoefficient(e, vstring("C(1)"), 1, 1e-4, 1e-6, false), 0.0);
}

} // namespace

// The evaluator of many observations gives what EvalConditionAt gives, bit
// for bit and error for error, over values that reach every branch of the
// squaring shortcut (random magnitudes, halfway cases, powers of two,
// underflow, overflow, NA) and the error rules of the other operators.
TEST_F(SampleEvaluationTest, ObservationEvaluatorMatchesOneObservationEntry)
{
    std::vector<double> x = {NA, 0.0, -0.0, 1.0, 2.0, 0.5, -3.0, 1e-200, 1e200, 1e-170, 1.3407807929942596e154,
                             std::ldexp(1.0, -511), std::ldexp(1.0, -537), 1e-320, -1e300, 3.0};
    uint64_t state = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const int exponent = static_cast<int>(state % 1400) - 700;
        x.push_back(std::ldexp(1.0 + static_cast<double>(state >> 12) * 0x1p-52, exponent) * (i % 3 ? 1 : -1));
    }
    const int n = static_cast<int>(x.size());
    volatile double two = 2.0;
    for (const int variant : {0, 1, 2, 3}) {
        RPNequation e;
        StreamBuilder s(e, n);
        const int kx = s.Series(x);
        if (variant == 0)
            s.Op(RPN_SERIES, kx).Const(2).Op(RPN_POWER);                       // x ^ 2
        else if (variant == 1)
            s.Op(RPN_SERIES, kx).Const(3).Op(RPN_POWER);                       // x ^ 3
        else if (variant == 2)
            s.Const(1).Op(RPN_SERIES, kx).Op(RPN_DIV).Op(RPN_SERIES, kx).Op(RPN_SIN).Op(RPN_ADD);
        else
            s.Op(RPN_SERIES, kx).Op(RPN_LOG).Op(RPN_SERIES, kx).Op(RPN_COS).Op(RPN_MUL);
        s.End();
        for (int i = 0; i < n; ++i) {
            ClearError();
            const double one = EvalConditionAt(&e, i);
            const int oneCode = ErrorCode();
            ClearError();
            ObservationEvaluator evaluator(e);
            const double many = evaluator.At(i);
            ASSERT_TRUE(SameBits(one, many)) << variant << " at " << i;
            ASSERT_EQ(evaluator.PendingError(), oneCode) << variant << " at " << i;
            if (variant == 0) {
                const double library = ISNA(x[size_t(i)]) ? NA : std::pow(x[size_t(i)], two);
                // Outside the normal range the error rules replace pow's value.
                if (std::isnormal(library) && oneCode == 0) {
                    ASSERT_TRUE(SameBits(one, library)) << x[size_t(i)];
                }
            }
        }
    }
    ClearError();
}

// Threaded parts that share the range in blocks give the serial values
// and the same error.
TEST_F(SampleEvaluationTest, SharedBlocksGiveSerialValuesAndErrors)
{
    const int n = 50000;
    std::vector<double> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[size_t(i)] = i % 1009 == 3 ? 0.0 : i % 997 == 4 ? NA : 0.01 * (i % 313) - 1;
    RPNequation e;
    StreamBuilder s(e, n);
    std::vector<double> target(size_t(n), 0.0);
    s.Series(target);
    const int kx = s.Series(x);
    s.Const(1).Op(RPN_SERIES, kx).Op(RPN_DIV).Op(RPN_SERIES, kx).Const(2).Op(RPN_POWER).Op(RPN_ADD);
    s.End(kTargetSeries);
    MaskedRange range(n);
    range.in[777] = 0;

    std::vector<double> serial(size_t(n), -7.0);
    EvaluateSerially(e, range, serial.data(), 0, n - 1, false);
    EXPECT_EQ(ErrorCode(), 66);
    ClearError();

    StartThreadSettings(8);
    std::vector<double> threaded(size_t(n), -7.0);
    EXPECT_EQ(AssignOverRange(e, range, threaded.data(), 0, n - 1, false), 8);
    EXPECT_EQ(ErrorCode(), 66);
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(SameBits(serial[size_t(i)], threaded[size_t(i)])) << i;
    EXPECT_EQ(threaded[777], -7.0);
    EXPECT_TRUE(ISNA(threaded[3]));
}
