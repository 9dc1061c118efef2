#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DateFormat.h"
#include "FrequencyCodes.h"
#include "SampleTestSupport.h"

using namespace sampletest;

namespace {

struct SpecCase {
    const char* text;
    std::vector<int> members;
    const char* written;   // spec after Set
    const char* resolved;  // SpecText (1)
};

// Sets the sample from each text in turn and checks what it selects and
// the texts it keeps.
template <size_t N>
void SetEach(sample& s, const SpecCase (&cases)[N])
{
    for (const SpecCase& c : cases) {
        SCOPED_TRACE(c.text);
        s.Set(c.text, 0, 1);
        EXPECT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
        EXPECT_EQ(Members(s), c.members);
        EXPECT_EQ(s.first, c.members.front());
        EXPECT_EQ(s.last, c.members.back());
        EXPECT_EQ(s.included, static_cast<int>(c.members.size()));
        EXPECT_STREQ(s.spec.optr(), c.written);
        EXPECT_STREQ(s.SpecText(1).optr(), c.resolved);
    }
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class SampleSpecTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

} // namespace

// Observation 0 is 1990Q1 and 43 is 2000Q4.
TEST_F(SampleSpecTest, QuarterlyPageTexts)
{
    TestPage q(Axis(kFreqQuarterly, "1990q1"), 44);
    const SpecCase cases[] = {
        {"1990q1 2000q4", Span(0, 43), "1990Q1 2000Q4", "1990Q1 2000Q4"},
        {"@first @last", Span(0, 43), "@FIRST @LAST", "1990Q1 2000Q4"},
        {"@all", Span(0, 43), "@ALL", "1990Q1 2000Q4"},
        {"1995q1 @last", Span(20, 43), "1995Q1 @LAST", "1995Q1 2000Q4"},
        {"@first+4 @last-4", Span(4, 39), "@FIRST+4 @LAST-4", "1991Q1 1999Q4"},
        {"@first + 4 @last -4", Span(4, 39), "@FIRST+4 @LAST-4", "1991Q1 1999Q4"},
        {"1990q1 1991q4 1995q1 1995q4", Join(Span(0, 7), Span(20, 23)), "1990Q1 1991Q4  1995Q1 1995Q4",
         "1990Q1 1991Q4 1995Q1 1995Q4"},
        // A year names its first quarter as a start and its last as an end.
        {"1991 1991", Span(4, 7), "1991 1991", "1991Q1 1991Q4"},
        // Before the page start a start is clamped to the first observation.
        {"1989q1 1990q4", Span(0, 3), "1989Q1 1990Q4", "1990Q1 1990Q4"},
        // A count with a unit moves the date itself.
        {"1990q1+2q 1991q4", Span(2, 7), "1990Q1+2Q 1991Q4", "1990Q3 1991Q4"},
        {"\"1992q1 1992q2\"", Span(8, 9), "1992Q1 1992Q2", "1992Q1 1992Q2"},
    };
    SetEach(q.PageSample(), cases);
    // Gaps count the breaks inside the range.
    q.PageSample().Set("1990q1 1991q4 1995q1 1995q4", 0, 1);
    EXPECT_EQ(q.PageSample().gaps, 1);
}

// Observation k of an undated page is number k + 1.
TEST_F(SampleSpecTest, UndatedPageTexts)
{
    TestPage u(Axis(kFreqUndated, "1"), 100);
    const SpecCase cases[] = {
        {"1 100", Span(0, 99), "1 100", "1 100"},
        {"@first @last", Span(0, 99), "@FIRST @LAST", "1 100"},
        {"@all", Span(0, 99), "@ALL", "1 100"},
        {"50 @last", Span(49, 99), "50 @LAST", "50 100"},
        {"@first+4 @last-4", Span(4, 95), "@FIRST+4 @LAST-4", "5 96"},
        {"1 10 91 100", Join(Span(0, 9), Span(90, 99)), "1 10  91 100", "1 10 91 100"},
        {"10 200", Span(9, 99), "10 200", "10 100"},
    };
    SetEach(u.PageSample(), cases);
}

// Dates written with dashes keep their own two dashes; a third is an
// offset. Observation 0 is 1 January 2000 on a seven-day page.
TEST_F(SampleSpecTest, DailyPageTexts)
{
    TestPage d(Axis(kFreqDaily7, "2000-01-01"), 60);
    const SpecCase cases[] = {
        {"2000-01-15-3 2000-01-20", Span(11, 19), "2000-01-15-3 2000-01-20", "1/12/2000 1/20/2000"},
        {"2000-01-01+1m 2000-02-15", Span(31, 45), "2000-01-01+1M 2000-02-15", "2/01/2000 2/15/2000"},
    };
    SetEach(d.PageSample(), cases);
}

// Every failure inside Set becomes 1054 with the message after it; with
// fallback 1 the previous specification stays in force.
TEST_F(SampleSpecTest, BadTextsKeepThePreviousSample)
{
    TestPage q(Axis(kFreqQuarterly, "1990q1"), 44);
    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad cases[] = {
        {"abc 2000q4", "Error in Sample: Illegal date ABC."},
        {"@foo @last", "Error in Sample: Illegal date @FOO."},
        {"1990q5 1991q1", "Error in Sample: Illegal date 1990Q5."},
        {"2000q4 1990q1", "Error in Sample: Range Error."},
        {"1995q1 1995q4 1990q1 1991q4", "Error in Sample: Range Error."},
        {"1990q1", "Error in Sample: Range Error."},
        {"1990q1 1989q4", "Error in Sample: Range Error."},
        {"2001q1 2002q4", "Error in Sample: Attempt to set sample outside of workfile range."},
        {"@all 1990q1", "Error in Sample: Illegal sample specification."},
    };
    sample& s = q.PageSample();
    for (const Bad& c : cases) {
        s.Set("1995q1 1996q4", 0, 1);
        ASSERT_EQ(ErrorCode(), 0);
        s.Set(c.text, 0, 1);
        EXPECT_EQ(ErrorCode(), kErrInSample) << c.text;
        EXPECT_STREQ(FormatErrorMessage().optr(), c.message) << c.text;
        ClearError();
        EXPECT_EQ(Members(s), Span(20, 27)) << c.text;
        EXPECT_STREQ(s.spec.optr(), "1995Q1 1996Q4") << c.text;
    }

    // An empty text is refused as it stands and changes nothing.
    s.Set("", 0, 1);
    EXPECT_EQ(ErrorCode(), kErrBadSampleSpec);
    ClearError();
    EXPECT_EQ(Members(s), Span(20, 27));

    // Without fallback the mask is left empty.
    s.Set("2000q4 1990q1", 0, 0);
    EXPECT_EQ(ErrorCode(), kErrInSample);
    ClearError();
    EXPECT_EQ(s.included, 0);
    EXPECT_TRUE(Members(s).empty());
}

TEST_F(SampleSpecTest, ConditionsKeepObservationsWhereTheyHold)
{
    TestPage q(Axis(kFreqQuarterly, "1990q1"), 44);
    // X > 0 holds at odd observations, is NA at multiples of 3.
    auto xPositive = [](int obs) { return obs % 3 == 0 ? dNA : (obs % 2 == 1 ? 1.0 : 0.0); };
    std::vector<int> expected;
    for (int i = 20; i <= 43; ++i)
        if (i % 3 != 0 && i % 2 == 1)
            expected.push_back(i);

    {
        // No evaluator: the condition cannot be evaluated.
        sample& s = q.PageSample();
        s.Set("1995q1 2000q4 if x>0", 0, 1);
        EXPECT_EQ(ErrorCode(), kErrInSample);
        EXPECT_NE(std::string(FormatErrorMessage().optr()).find("Not available"), std::string::npos);
        ClearError();
    }

    TestEvaluator evaluator;
    evaluator.Define("X>0", xPositive);
    evaluator.Define("Y<5", [](int obs) { return obs < 30 ? 1.0 : 0.0; });
    evaluator.Define("(X>0)AND(Y<5)", [&](int obs) { return xPositive(obs) == 1 && obs < 30 ? 1.0 : 0.0; });

    sample& s = q.PageSample();
    s.Set("1995q1 2000q4 if x > 0", 0, 1);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(Members(s), expected);
    EXPECT_STREQ(s.spec.optr(), "1995Q1 2000Q4 IF X>0");
    EXPECT_EQ(evaluator.lastSampleText, "1995Q1 2000Q4");
    EXPECT_STREQ(s.SpecText(1).optr(), "1995Q1 2000Q4 IF X>0");

    // A text that starts with IF is "@ALL" with that condition.
    s.Set("if y<5", 0, 1);
    EXPECT_EQ(Members(s), Span(0, 29));
    EXPECT_STREQ(s.spec.optr(), "@ALL IF Y<5");

    // A named sample's text, with one more condition joined in parentheses.
    sample* named = q.NewSample("S1");
    named->Set("1995q1 2000q4 if x>0", 0, 1);
    std::unique_ptr<sample> other(q.NewSample());
    other->Set("s1 if y<5", 0, 1);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_STREQ(other->spec.optr(), "1995Q1 2000Q4 IF (X>0)AND(Y<5)");
    std::vector<int> both;
    for (int i : expected)
        if (i < 30)
            both.push_back(i);
    EXPECT_EQ(Members(*other), both);

    // A condition that does not compile leaves the previous sample.
    other->Set("1990q1 1990q4 if z>0", 0, 1);
    EXPECT_EQ(ErrorCode(), kErrInSample);
    EXPECT_STREQ(FormatErrorMessage().optr(), "Error in Sample: Z>0 is not defined.");
    ClearError();
    EXPECT_EQ(Members(*other), both);
}

// Samples whose texts name each other are refused, not followed for ever.
TEST_F(SampleSpecTest, CircularReferencesAreRefused)
{
    TestPage u(Axis(kFreqUndated, "1"), 20);
    sample* a = u.NewSample("A");
    sample* b = u.NewSample("B");
    // Without an evaluator the live conditions keep their whole texts.
    a->SetWithLiveCondition("b if w>0", 0);
    ClearError();
    b->SetWithLiveCondition("a if w>0", 0);
    ClearError();
    ASSERT_STREQ(b->spec.optr(), "A IF W>0");

    std::unique_ptr<sample> c(u.NewSample());
    c->Set("3 5", 0, 1);
    c->Set("a", 0, 1);
    EXPECT_EQ(ErrorCode(), kErrBadSampleSpec) << FormatErrorMessage().optr();
    ClearError();
    EXPECT_EQ(Members(*c), Span(2, 4));
}

TEST_F(SampleSpecTest, LiveConditions)
{
    TestPage u(Axis(kFreqUndated, "1"), 20);
    TestEvaluator evaluator;
    evaluator.Define("X>0", [](int obs) { return obs % 2 == 0 ? 1.0 : 0.0; });
    std::unique_ptr<sample> s(u.NewSample());
    s->SetWithLiveCondition("5 12 if x>0", 0);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(s->liveCondition, 1);
    EXPECT_STREQ(s->spec.optr(), "5 12 IF X>0");
    EXPECT_EQ(Members(*s), (std::vector<int>{4, 6, 8, 10}));

    // A condition that compiles in neither mode: the whole text, nothing
    // included, error 1054 with the compiler's message.
    s->SetWithLiveCondition("5 12 if w>0", 0);
    EXPECT_EQ(ErrorCode(), kErrInSample);
    EXPECT_STREQ(FormatErrorMessage().optr(), "Error in Sample: W>0 is not defined.");
    ClearError();
    EXPECT_EQ(evaluator.lastMode, 1);
    EXPECT_STREQ(s->spec.optr(), "5 12 IF W>0");
    EXPECT_EQ(s->included, 0);
}

TEST_F(SampleSpecTest, PermissiveMathErrorsTurnMathErrorsIntoNA)
{
    TestPage u(Axis(kFreqUndated, "1"), 10);
    TestCondition logOfNegative("LOG(X)", [](int) {
        SetError(64);
        return dNA;
    });
    TestCondition lagged("X(-2)", [](int) { return 1.0; }, -2, 0);
    const sample& s = u.PageSample();

    EXPECT_TRUE(ISNA(EvalConditionAt(logOfNegative, 3, s)));
    EXPECT_EQ(ErrorCode(), 64);
    ClearError();

    SetConditionSettings({true, false});
    EXPECT_TRUE(ISNA(EvalConditionAt(logOfNegative, 3, s)));
    EXPECT_EQ(ErrorCode(), 0);
    SetConditionSettings({});

    // Lags that leave the page give NA without evaluating.
    EXPECT_TRUE(ISNA(EvalConditionAt(lagged, 1, s)));
    EXPECT_EQ(EvalConditionAt(lagged, 2, s), 1.0);
}

TEST_F(SampleSpecTest, WarningsForTypedCommands)
{
    TestPage q(Axis(kFreqQuarterly, "1990q1"), 44);
    MessageLog log;
    sample& s = q.PageSample();
    s.Set("1989q1 1990q4", 1, 1);
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_EQ(log.shown[0].text.rfind("WARNING: Sample specification includes observations outside", 0), 0u);
    EXPECT_EQ(Members(s), Span(0, 3));

    s.Set("1989q1 1990q4", 2, 1);
    EXPECT_EQ(ErrorCode(), kErrOutsideWorkfile);
    ClearError();

    TestEvaluator evaluator;
    evaluator.Define("NEVER", [](int) { return 0.0; });
    s.Set("@all if never", 1, 1);
    ASSERT_EQ(log.shown.size(), 2u);
    EXPECT_EQ(log.shown[1].text, "WARNING: Sample contains no observations.");
    // Silent mode shows nothing.
    s.Set("1989q1 1990q4", 0, 1);
    EXPECT_EQ(log.shown.size(), 2u);
}

TEST_F(SampleSpecTest, FormattedTexts)
{
    TestPage q(Axis(kFreqQuarterly, "1990q1"), 44);
    sample& s = q.PageSample();
    EXPECT_STREQ(s.SpecTextFormatted(1, "1990:1 2000.4 IF X>0 AND Y=\"A\"", 0).optr(),
                 "1990Q1 2000Q4 if x>0 and y=\"A\"");
    EXPECT_STREQ(s.SpecTextFormatted(0, "@first+1 1995q1 if x>0", 0).optr(), "@first+1 1995Q1 IF X>0");
    SetDateTextSettings({false, false});
    EXPECT_STREQ(s.SpecTextFormatted(1, "1990Q1 2000Q4", 0).optr(), "1990:1 2000:4");
    SetDateTextSettings({});
    s.Set("1995q1 @last", 0, 1);
    EXPECT_STREQ(s.SpecTextFormatted(0, nullptr, 1).optr(), "1995Q1 2000Q4");
}
