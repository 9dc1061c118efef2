// The chunk form of the interpreter against the stack machine: a series
// assignment run through AssignOverRange (chunks, serial and threaded) must
// store the very bits and leave the very error that evaluating one
// observation at a time gives, over data full of NA, zeros, negative,
// subnormal and huge values, with "Permissive Math Errors" off and on and
// in both range-check modes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "ChunkInterpreter.h"
#include "CompiledPageFixture.h"
#include "ConditionEvaluator.h"
#include "DateRange.h"
#include "RPNequation.h"
#include "SampleEvaluation.h"

namespace {

constexpr int kObservations = 3000;

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A range over the page with some observations left out.
struct MaskedRange : vsample {
    explicit MaskedRange(int n) : vsample(n), in(static_cast<size_t>(n), 1) {}
    int IsIncluded(int obs) const override { return obs >= 0 && obs < obsCount && in[static_cast<size_t>(obs)]; }
    std::vector<char> in;
};

class ChunkInterpreterTest : public CompiledPageFixture {
protected:
    void SetUp() override
    {
        MakePage(kObservations);
        // Values where the checked math fails or changes its answer: NA,
        // signed zeros, negatives, subnormals, overflowing exponentials and
        // squares, underflowing exponentials; the rest uniform on -3..3.
        const double special[] = {kNaValue, 0.0,   -0.0,    -1.5,    1e-310, 1e308, 700.0,
                                  -745.0,   1e154, -1e154, 1e-160, 2.0,    -2.0,  0.5};
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> uniform(-3.0, 3.0);
        std::vector<double> x(kObservations);
        std::vector<double> z(kObservations);
        for (int i = 0; i < kObservations; ++i) {
            x[size_t(i)] = i % 7 == 3 ? special[size_t(i / 7) % std::size(special)] : uniform(rng);
            z[size_t(i)] = i % 11 == 4 ? special[size_t(i / 11 + 5) % std::size(special)] : uniform(rng);
        }
        MakeSeries("X", x);
        MakeSeries("Z", z);
        y = MakeSeries("Y", std::vector<double>(kObservations, -7.0));
        MakeScalar("A", 0.75);
        range = std::make_unique<MaskedRange>(kObservations);
        for (int i = 0; i < kObservations; i += 13)
            range->in[size_t(i)] = 0;
    }
    void TearDown() override
    {
        SetConditionSettings({});
        CompiledPageFixture::TearDown();
    }

    // One observation at a time through the calling protocol, errors
    // folded as the assignment folds them.
    std::vector<double> OneAtATime(RPNequation& e, int first, int last, int& code)
    {
        std::vector<double> out(kObservations, -7.0);
        {
            ErrorSnapshot errors;
            for (int t = first; t <= last; ++t) {
                if (!range->IsIncluded(t))
                    continue;
                out[size_t(t)] = EvalConditionAt(&e, t);
                if (ErrorCode() != 0)
                    errors.Merge();
            }
        }
        code = ErrorCode();
        ClearError();
        return out;
    }

    std::vector<double> Assigned(RPNequation& e, int first, int last, int threads, int& code)
    {
        std::vector<double> out(kObservations, -7.0);
        StartThreadSettings(threads);
        AssignOverRange(e, *range, out.data(), first, last, false);
        StopThreadSettings();
        code = ErrorCode();
        ClearError();
        return out;
    }

    series* y = nullptr;
    std::unique_ptr<MaskedRange> range;
};

const char* const kChunkFormulas[] = {
    "Y = 2*X + SIN(X) + LOG(1 + X^2)",
    "Y = LOG(X) + SQR(Z)",
    "Y = X / Z - EXP(X)",
    "Y = (X - Z)^2 * A + 3",
    "Y = LOG(X / Z)",
    "Y = LOG(X) - LOG(Z)",
    "Y = -X * Z + X^0.5 + Z^(-1) + X^3",
    "Y = ABS(X) + COS(Z) - @TAN(X) * @ATAN(Z)",
    "Y = X(-1) * 2 + Z(1) - X(-2) / Z",
    "Y = EXP(X) / (1 + EXP(X))",
    "Y = 1 / X + 2 / Z",
    "Y = Z + A*X",
    "Y = X*Z + X*A + 1.5*X",
};

TEST_F(ChunkInterpreterTest, ChunksGiveTheStackMachinesBitsAndErrors)
{
    for (const char* text : kChunkFormulas) {
        RPNequation e;
        e.Compile(text, kCompileEquation | kCompileNormalise, nullptr, 0, true, true);
        ASSERT_EQ(ErrorCode(), 0) << text << ": " << FormatErrorMessage().optr();
        e.BindData(true);
        e.SelectEvaluator(1);
        EXPECT_TRUE(ChunkInterpreter(e).Usable()) << text;
        // Permissive math errors with range checks on and off; strict ones
        // with range checks.
        const struct {
            bool permissive;
            int mode;
        } settings[] = {{false, 1}, {true, 1}, {true, 0}};
        for (const auto [permissive, mode] : settings) {
            SetConditionSettings({permissive, false});
            e.SelectEvaluator(mode);
            // Without range checks only observations whose lags exist.
            const int first = mode ? 0 : 2;
            const int last = mode ? kObservations - 1 : kObservations - 2;
            int expectedCode = 0;
            const std::vector<double> expected = OneAtATime(e, first, last, expectedCode);
            for (const int threads : {1, 8}) {
                int code = 0;
                const std::vector<double> got = Assigned(e, first, last, threads, code);
                int differing = 0;
                for (int t = 0; t < kObservations; ++t) {
                    if (!SameBits(got[size_t(t)], expected[size_t(t)]) && differing++ < 3)
                        ADD_FAILURE() << text << " at " << t << ": " << got[size_t(t)] << " for "
                                      << expected[size_t(t)] << " (threads " << threads << ", mode " << mode
                                      << ", permissive " << permissive << ")";
                }
                EXPECT_EQ(differing, 0) << text;
                // On one thread the errors fold in observation order. Parts
                // on several threads report the first error any part met,
                // so when the observations raise different errors the code
                // depends on which part finished first; only that an error
                // was reported is fixed then.
                if (threads == 1 || expectedCode != kErrGathered)
                    EXPECT_EQ(code, expectedCode) << text << " threads " << threads << " mode " << mode
                                                  << " permissive " << permissive;
                else
                    EXPECT_NE(code, 0) << text << " threads " << threads << " mode " << mode << " permissive "
                                       << permissive;
            }
        }
    }
}

TEST_F(ChunkInterpreterTest, StreamsWithOtherCodesStayWithTheStackMachine)
{
    const struct {
        const char* text;
        bool usable;
    } cases[] = {
        {"Y = X + Z", true},
        {"Y = X + NRND", false},
        // A moving average expands into lags and arithmetic.
        {"Y = @MOVAV(X, 3)", true},
        {"Y = @TREND", false},
        {"Y = X + @LEN(\"AB\")", false},
        {"Y = @RECODE(X > 0, X, Z)", false},
    };
    for (const auto& c : cases) {
        RPNequation e;
        e.Compile(c.text, kCompileEquation | kCompileNormalise, nullptr, 0, true, true);
        ASSERT_EQ(ErrorCode(), 0) << c.text << ": " << FormatErrorMessage().optr();
        e.BindData(true);
        e.SelectEvaluator(1);
        EXPECT_EQ(ChunkInterpreter(e).Usable(), c.usable) << c.text;
    }
}

// A formula that reads its own target at a lag needs each value stored
// before the next is computed: Y = Y(-1) + X over Y's own values is a
// running sum whichever form runs it.
TEST_F(ChunkInterpreterTest, ReadingTheOutputAtALagKeepsTheSerialOrder)
{
    RPNequation e;
    e.Compile("Y = Y(-1) * 0.5 + Z", kCompileEquation | kCompileNormalise, nullptr, 0, true, true);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    e.BindData(true);
    e.SelectEvaluator(1);
    ChunkInterpreter chunks(e);
    ASSERT_TRUE(chunks.Usable());
    EXPECT_TRUE(chunks.ReadsOutput(y->Data(), 0, kObservations - 1));
    std::vector<double> other(kObservations);
    EXPECT_FALSE(chunks.ReadsOutput(other.data(), 0, kObservations - 1));

    const double* z = Find("Z")->Data();
    std::vector<double> expected(y->Data(), y->Data() + kObservations);
    for (int t = 0; t < kObservations; ++t) {
        if (range->IsIncluded(t))
            expected[size_t(t)] = t == 0 ? kNaValue : expected[size_t(t - 1)] * 0.5 + z[t];
    }
    AssignOverRange(e, *range, y->Data(), 0, kObservations - 1, false);
    ClearError();
    for (int t = 0; t < kObservations; ++t) {
        const double want = expected[size_t(t)];
        if (ISNA(want))
            EXPECT_TRUE(ISNA(y->Data()[t])) << t;
        else
            EXPECT_DOUBLE_EQ(y->Data()[t], want) << t;
    }
}

} // namespace
