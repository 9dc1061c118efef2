#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "CompiledPageFixture.h"
#include "RPNequation.h"

namespace {

const double NA = kNaValue;

class SeriesAssignmentTest : public CompiledPageFixture {};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(SeriesAssignmentTest, SerialAndThreadedAssignmentsAgree)
{
    const int n = 20000;
    MakePage(n);
    std::vector<double> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        values[size_t(i)] = i % 101 == 7 ? NA : std::sin(0.01 * i) * 4;
    series* x = MakeSeries("X", values);
    const char* formula = "Y = 2*X(-1) + SIN(X) + LOG(1 + X^2)";

    RPNequation serial;
    nobject* target = serial.AssignToSeries(formula, nullptr, false);
    ASSERT_EQ(target, Find("Y"));
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    const std::vector<double> once(Find("Y")->Data(), Find("Y")->Data() + n);

    StartThreadSettings(8);
    Find("Y")->FillNAAll();
    RPNequation threaded;
    EXPECT_EQ(threaded.AssignToSeries(formula, nullptr, false), target);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    const double* y = Find("Y")->Data();
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(SameBits(once[size_t(i)], y[i])) << i;
        const double* v = x->Data();
        const bool missing = i == 0 || ISNA(v[i]) || ISNA(v[i - 1]);
        if (missing)
            ASSERT_TRUE(ISNA(y[i])) << i;
        else
            ASSERT_NEAR(y[i], 2 * v[i - 1] + std::sin(v[i]) + std::log(1 + v[i] * v[i]), 1e-13) << i;
    }
}

TEST_F(SeriesAssignmentTest, SelfReferenceBareCopiesAndErrors)
{
    MakePage(6);
    MakeSeries("X", {1, 2, 0, 4, -5, 6});
    series* y = MakeSeries("Y", {10, 0, 0, 0, 0, 0});
    sample tail(page, "2 6");

    // Each value uses the one just stored.
    RPNequation running;
    running.AssignToSeries("Y = Y(-1) + 1", &tail, false);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(std::vector<double>(y->Data(), y->Data() + 6), (std::vector<double>{10, 11, 12, 13, 14, 15}));

    // Backwards each value reads the old one below it.
    RPNequation backwards;
    backwards.AssignToSeries("Y = Y(-1) * 2", &tail, true);
    EXPECT_EQ(std::vector<double>(y->Data(), y->Data() + 6), (std::vector<double>{10, 20, 22, 24, 26, 28}));

    // A bare series is copied; a created series takes the values.
    RPNequation copy;
    nobject* made = copy.AssignToSeries("W = X", nullptr, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::vector<double>(Find("W")->Data(), Find("W")->Data() + 6),
              (std::vector<double>{1, 2, 0, 4, -5, 6}));

    // Errors at single observations leave the rest computed; the message
    // tells that missing data were made.
    RPNequation failing;
    failing.AssignToSeries("V = 1/X + @SQRT(X + 2)", nullptr, false);
    EXPECT_EQ(ErrorCode(), 65);
    EXPECT_NE(std::string(FormatErrorMessage().optr()).find("- Missing data generated"), std::string::npos);
    ClearError();
    const double* v = Find("V")->Data();
    EXPECT_DOUBLE_EQ(v[0], 1.0 + std::sqrt(3.0));
    EXPECT_TRUE(ISNA(v[2]));
    EXPECT_TRUE(ISNA(v[4]));
    EXPECT_DOUBLE_EQ(v[5], 1.0 / 6 + std::sqrt(8.0));
}

TEST_F(SeriesAssignmentTest, NormalisedAssignmentOverASubsample)
{
    MakePage(6);
    MakeSeries("X", {0, 1, 2, 3, 4, 5});
    series* y = MakeSeries("Y", {NA, NA, NA, NA, NA, NA});
    sample part(page, "3 5");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    RPNequation e;
    e.AssignToSeries("LOG(Y) = X / 2", &part, false);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_TRUE(ISNA(y->Data()[1]));
    EXPECT_DOUBLE_EQ(y->Data()[2], std::exp(1.0));
    EXPECT_DOUBLE_EQ(y->Data()[4], std::exp(2.0));
    EXPECT_TRUE(ISNA(y->Data()[5]));
}

} // namespace
