#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "FrequencyCodes.h"
#include "Series.h"
#include "SampleTestSupport.h"
#include "ThreadedTaskOmp.h"

using namespace sampletest;

namespace {

const double NA = dNA;

class SampleNaExclusionTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override
    {
        SetConditionSettings({});
        ClearError();
    }
};

// The observations of [from, to] that the mask (a string of 0 and 1 from
// observation 0) includes.
std::vector<int> FromMask(const char* bits)
{
    std::vector<int> out;
    for (int i = 0; bits[i]; ++i)
        if (bits[i] == '1')
            out.push_back(i);
    return out;
}

} // namespace

TEST_F(SampleNaExclusionTest, GroupMembersAtTheirLags)
{
    TestPage u(Axis(kFreqUndated, "1"), 12);
    //                       0  1  2  3   4  5  6  7   8  9 10 11
    const TestColumn a({1, 2, 3, NA, 5, 6, 7, 8, 9, 10, 11, 12});
    const TestColumn b({1, 2, 3, 4, 5, 6, 7, NA, 9, 10, 11, 12});
    const TestColumn lead({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    struct Case {
        ColumnList group;
        int lags;
        const char* mask;
    };
    const Case cases[] = {
        // B(-1) trims the first observation and reaches B's NA from 8.
        {{{&a, 0}, {&b, -1}}, 0, "011011110111"},
        // With two lags, an NA two observations back drops too.
        {{{&a, 0}, {&b, -1}}, 2, "000000110001"},
        // A lead trims the last observation.
        {{{&lead, 1}}, 0, "111111111110"},
        {{{&lead, -2}, {&lead, 1}}, 0, "001111111110"},
    };
    for (const Case& c : cases) {
        sample& s = u.PageSample();
        s.SetAll();
        s.ExcludeNA(c.group, nullptr, c.lags);
        EXPECT_EQ(Members(s), FromMask(c.mask)) << c.mask;
        EXPECT_EQ(s.included, static_cast<int>(FromMask(c.mask).size()));
    }

    // ARMA terms give the lag count their largest AR lag.
    ArmaTerms arma;
    arma.maxArLag = 2;
    arma.arCount = 1;
    sample& s = u.PageSample();
    s.SetAll();
    s.ExcludeNA({{&a, 0}}, &arma, 0);
    EXPECT_EQ(Members(s), FromMask("001000111111"));
}

TEST_F(SampleNaExclusionTest, ParallelPartsGiveTheSerialMask)
{
    const int n = 50000;
    TestPage u(Axis(kFreqUndated, "1"), n);
    std::vector<double> values(n, 1.0);
    for (int i = 0; i < n; i += 7)
        values[static_cast<size_t>(i)] = NA;
    const TestColumn column(values);
    std::vector<int> expected;
    for (int i = 1; i < n; ++i)
        if (i % 7 != 0 && (i - 1) % 7 != 0)
            expected.push_back(i);

    StartThreadSettings(4);
    sample& s = u.PageSample();
    s.SetAll();
    s.ExcludeNA({{&column, 0}}, nullptr, 1);
    EXPECT_EQ(Members(s), expected);

    // The expression test: NA where the expression is NA at multiples of 5.
    TestCondition expression("X", [](int obs) { return obs % 5 == 0 ? dNA : 1.0; });
    expression.series = {{&column, 0}};
    s.SetAll();
    s.ExcludeNAExpression(expression, 0);
    StopThreadSettings();
    std::vector<int> bothValid;
    for (int i = 0; i < n; ++i)
        if (i % 7 != 0 && i % 5 != 0)
            bothValid.push_back(i);
    EXPECT_EQ(Members(s), bothValid);
    EXPECT_EQ(expression.begun, 1);
    EXPECT_EQ(expression.ended, 1);
    EXPECT_EQ(s.included, static_cast<int>(bothValid.size()));
}

// Plain series are read straight from their values, in blocks of
// observations; other columns through ValueAt. Either way, and on any
// number of parts, the mask is the one computed here by the definition:
// every member valid at its lag and the L observations before, inside the
// trimmed ends.
TEST_F(SampleNaExclusionTest, SeriesMembersGiveTheMaskOfTheDefinition)
{
    const int n = 10000;
    TestPage u(Axis(kFreqUndated, "1"), n);
    auto* x = new series("X", true, true, kSeriesNumeric);
    auto* y = new series("Y", true, true, kSeriesNumeric);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(x->ObservationCount(), n);
    for (int t = 0; t < n; ++t) {
        x->Data()[t] = t % 97 == 5 || t == 4095 || t == 4096 ? NA : t;
        y->Data()[t] = t % 1013 == 3 || t == n - 1 ? NA : -t;
    }
    const TestColumn z(std::vector<double>(x->Data(), x->Data() + n));
    const TestColumn w(std::vector<double>(y->Data(), y->Data() + n));
    auto valid = [&](const series* column, int at) { return at >= 0 && at < n && !ISNA(column->Data()[at]); };

    struct Case {
        std::vector<std::pair<const series*, int>> members;
        int lags;
    };
    const Case cases[] = {
        {{{x, 0}, {y, 0}}, 0},
        {{{x, -1}, {y, 2}}, 0},
        {{{x, 0}, {y, -3}}, 2},
        {{{y, 1}}, 3},
        {{{x, -2}, {x, 1}, {y, 0}}, 1},
    };
    for (int threads : {1, 4}) {
        StartThreadSettings(threads);
        for (const Case& c : cases) {
            int lo = 0, hi = 0;
            ColumnList direct, virtualRead, mixed;
            for (const auto& [column, lag] : c.members) {
                lo = std::min(lo, lag);
                hi = std::max(hi, lag);
                const TestColumn* copy = column == x ? &z : &w;
                direct.push_back({column, lag});
                virtualRead.push_back({copy, lag});
                mixed.push_back({mixed.size() % 2 == 0 ? static_cast<const ValueColumn*>(column) : copy, lag});
            }
            std::vector<int> expected;
            for (int i = std::max(c.lags - lo, 0); i <= n - 1 - hi; ++i) {
                bool keep = true;
                for (const auto& [column, lag] : c.members)
                    for (int j = 0; j <= c.lags; ++j)
                        keep = keep && valid(column, i + lag - j);
                if (keep)
                    expected.push_back(i);
            }
            for (const ColumnList* group : {&direct, &virtualRead, &mixed}) {
                sample& s = u.PageSample();
                s.SetAll();
                s.ExcludeNA(*group, nullptr, c.lags);
                EXPECT_EQ(Members(s), expected) << threads << " threads, L = " << c.lags;
                EXPECT_EQ(s.included, static_cast<int>(expected.size()));
            }
        }
        StopThreadSettings();
    }

    // With reports on, an automatically computed member's NA becomes the
    // error; the series members before it are read directly all the same.
    SetConditionSettings({false, true});
    std::vector<double> reported(n, 1.0);
    // An NA carrying error 60 in its low word.
    reported[7000] = std::bit_cast<double>(uint64_t{0xFFF800000000003C});
    const TestColumn automatic(reported, kColumnNumeric, true);
    sample& s = u.PageSample();
    s.SetAll();
    s.ExcludeNA({{x, 0}, {&automatic, 0}}, nullptr, 0);
    EXPECT_EQ(ErrorCode(), 60);
}

TEST_F(SampleNaExclusionTest, ExpressionsWithArLags)
{
    TestPage u(Axis(kFreqUndated, "1"), 16);
    TestCondition expression("Y-0.5*Y(-1)", [](int obs) { return obs == 10 ? dNA : 1.0; });
    expression.arma = std::make_unique<ArmaTerms>();
    expression.arma->maxArLag = 2;
    expression.arma->arCount = 1;
    sample& s = u.PageSample();
    s.SetAll();
    s.ExcludeNAExpression(expression, 1);
    // The first two have no AR lags; 10 spoils itself and the two after it.
    EXPECT_EQ(Members(s), FromMask("0011111111000111"));

    // Errors carried by the NA are reported with "AutoSer Report Err" on.
    TestCondition failing("LOG(Y)", [](int obs) {
        if (obs == 3)
            SetError(64);
        return obs == 3 ? dNA : 1.0;
    });
    s.SetAll();
    s.ExcludeNAExpression(failing, 0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(s.included, 15);
    SetConditionSettings({false, true});
    s.SetAll();
    s.ExcludeNAExpression(failing, 0);
    EXPECT_EQ(ErrorCode(), 64);
    EXPECT_EQ(s.included, 15);
}

TEST_F(SampleNaExclusionTest, TrimmingAndPresample)
{
    TestPage u(Axis(kFreqUndated, "1"), 30);
    sample& s = u.PageSample();
    s.SetAll();
    s.TrimToOffsets(-2, 1);
    EXPECT_EQ(Members(s), Span(2, 28));

    s.SetRange(10, 20);
    s.AddPresample(2, nullptr, nullptr);
    EXPECT_EQ(Members(s), Span(8, 20));

    // The presample is tested for NA again.
    std::vector<double> values(30, 1.0);
    values[8] = NA;
    const TestColumn column(values);
    const ColumnList members{{&column, 0}};
    s.SetRange(10, 20);
    s.AddPresample(2, &members, nullptr);
    EXPECT_EQ(Members(s), Span(9, 20));
}

TEST_F(SampleNaExclusionTest, FittingListsAndOtherTests)
{
    TestPage u(Axis(kFreqUndated, "1"), 8);
    const TestColumn x({1, NA, 3, 4, 5, 6, 7, 8});
    const TestColumn y({1, 2, 3, 4, NA, 6, 7, 8});
    const TestColumn text({1, 2, 3, 4, 5, 6, NA, 8}, kColumnAlpha);
    const TestColumn binary({0, 1, NA, 2, 1, 0, 0.5, 1});
    sample& s = u.PageSample();

    // A window of one: a value and the one before it must exist.
    s.SetAll();
    s.FitToList({{&x, 0}, {&text, 0}}, 1);
    EXPECT_EQ(Members(s), FromMask("00011100"));

    // An observation stays when one member has its window valid.
    s.SetAll();
    s.ExcludeAllNA({{&x, 0}, {&y, 0}}, 0);
    EXPECT_EQ(Members(s), Span(0, 7));
    s.SetAll();
    s.ExcludeAllNA({{&x, 0}, {&y, 0}}, 1);
    EXPECT_EQ(Members(s), FromMask("01111111"));

    s.SetAll();
    s.ExcludeNonBinary(binary);
    EXPECT_EQ(Members(s), FromMask("11101101"));
}

TEST_F(SampleNaExclusionTest, PanelsTrimEachCrossSection)
{
    // Cross-section 1 runs 2000-2003, cross-section 2 2001-2004.
    PanelPage p({{2000, 2001, 2002, 2003}, {2001, 2002, 2003, 2004}});
    sample& s = p.PageSample();
    s.SetAll();
    s.TrimToOffsets(-1, 0);
    EXPECT_EQ(Members(s), FromMask("01110111"));

    const TestColumn v({1, 2, 3, 4, 5, 6, 7, 8});
    s.SetAll();
    s.ExcludeNA({{&v, 1}}, nullptr, 0);
    EXPECT_EQ(Members(s), FromMask("11101110"));

    // Each cross-section from its own first to its own last observation;
    // the dates common to all.
    s.Set("@first @last", 0, 1);
    EXPECT_EQ(Members(s), Span(0, 7));
    s.Set("@firstmax @lastmin", 0, 1);
    EXPECT_EQ(Members(s), FromMask("01111110"));
    s.Set("2002 2003", 0, 1);
    EXPECT_EQ(Members(s), FromMask("00110110"));

    // MA terms are refused on panels.
    TestCondition expression("Y", [](int) { return 1.0; });
    expression.arma = std::make_unique<ArmaTerms>();
    expression.arma->maCount = 1;
    std::unique_ptr<sample> presample, estimation;
    int maEnd = 0;
    s.SetAll();
    s.PrepareArmaSamples(expression, presample, estimation, maEnd, 0);
    EXPECT_EQ(ErrorCode(), kErrPanelTerms);
    EXPECT_STREQ(FormatErrorMessage().optr(), "MA and SMA terms not allowed in panel equation estimation.");
}

TEST_F(SampleNaExclusionTest, ArmaSamplesOfARegularPage)
{
    TestPage u(Axis(kFreqUndated, "1"), 20);
    TestCondition expression("Y", [](int obs) { return obs == 15 ? dNA : 1.0; });
    expression.arma = std::make_unique<ArmaTerms>();
    expression.arma->maxArLag = 2;
    expression.arma->arCount = 1;
    sample& s = u.PageSample();
    s.SetRange(5, 19);
    std::unique_ptr<sample> presample, estimation;
    int maEnd = 0;
    s.PrepareArmaSamples(expression, presample, estimation, maEnd, 0);
    ASSERT_NE(estimation, nullptr);
    EXPECT_EQ(presample, nullptr);
    EXPECT_EQ(maEnd, -1);
    // From two observations before the sample, without the NA.
    std::vector<int> expected = Span(3, 19);
    expected.erase(expected.begin() + 12);
    EXPECT_EQ(Members(*estimation), expected);

    // ARCH: the estimation sample is cut at this sample's end.
    sample out(s);
    sample arch(s);
    arch.SplitForArch(*estimation, nullptr, &out, 0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(estimation->first, 3);
    EXPECT_EQ(estimation->last, 19);
    EXPECT_EQ(out.included, 0);
    arch.SplitForArch(*estimation, nullptr, nullptr, 0);
    EXPECT_EQ(ErrorCode(), kErrInternal);
}
