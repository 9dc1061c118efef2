#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ErrorState.h"
#include "SplineExpansion.h"
#include "ValueTransfer.h"
#include "krvcommon.h"

namespace {

const double NaN = dNA;

std::string Text(const StrnRef& ref) { return std::string(ref.data ? ref.data : "", static_cast<size_t>(ref.Length())); }

StrnVector Texts(int width, std::initializer_list<const char*> texts)
{
    StrnVector v(static_cast<int>(texts.size()), width);
    int i = 0;
    for (const char* t : texts)
        v.Ref(i++).AssignText(t);
    return v;
}

DblVector Values(std::initializer_list<double> values)
{
    DblVector v(static_cast<int>(values.size()));
    int i = 0;
    for (double x : values)
        v[i++] = x;
    return v;
}

void ExpectValues(const DblVector& actual, const std::vector<double>& expected, const char* label)
{
    ASSERT_EQ(actual.Length(), static_cast<int>(expected.size())) << label;
    for (int i = 0; i < actual.Length(); ++i) {
        const double e = expected[static_cast<size_t>(i)];
        if (std::isnan(e))
            EXPECT_TRUE(std::isnan(actual[i])) << label << " at " << i << ": " << actual[i];
        else
            EXPECT_NEAR(actual[i], e, 1e-12 * (1 + std::fabs(e))) << label << " at " << i;
    }
}

class ValueTransferTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// Six months into two quarters: {NA, 2, 6} and {4, 5, 9}.
TEST_F(ValueTransferTest, ContractionByEachMethodOnTableWithNA)
{
    const DblVector months = Values({NaN, 2, 6, 4, 5, 9});
    const unsigned char quarterEnds[] = {0, 0, 1, 0, 0, 1};
    struct Case {
        int code;
        int naMode;
        double q1, q2;
    };
    const Case cases[] = {
        {kStatMean, 1, 4, 6},     {kStatMean, 0, NaN, 6},   {kStatMean, 2, NaN, 6},  {kStatSum, 1, 8, 18},
        {kStatFirst, 1, 2, 4},    {kStatFirst, 0, NaN, 4},  {kStatLast, 1, 6, 9},    {kStatMax, 1, 6, 9},
        {kStatMin, 1, 2, 4},      {kStatNobs, 1, 2, 3},     {kStatNAs, 1, 1, 0},     {kStatMedian, 1, 4, 5},
        {kStatDefault, 0, 4, 6},  {kStatUnique, 1, NaN, NaN}, {kStatNthLast, 1, 2, 5},
    };
    for (const Case& c : cases) {
        DblVector quarters = Values({-1, -1});
        TransferMapping m;
        m.sourceRunEnds = quarterEnds;
        m.contraction.code = c.code;
        m.contraction.naMode = c.naMode;
        m.contraction.n = 2;
        TransferToNumeric(quarters, months, m);
        ExpectValues(quarters, {c.q1, c.q2}, StatisticKeyword(c.code));
        EXPECT_EQ(ErrorCode(), 0);
    }
}

TEST_F(ValueTransferTest, NotAllowedContractionRecordsErrorAndLeavesNA)
{
    DblVector dest = Values({7, 7});
    const DblVector source = Values({1, 2, 3});
    const unsigned char ends[] = {1, 0, 1};
    TransferMapping m;
    m.sourceRunEnds = ends;
    m.contraction.code = kStatNotAllowed;
    TransferToNumeric(dest, source, m);
    ExpectValues(dest, {1, NaN}, "not allowed");
    EXPECT_EQ(ErrorCode(), 1068);
}

// Two quarters {10, 20} into six months.
TEST_F(ValueTransferTest, ExpansionMethodsOverQuarterSpans)
{
    const unsigned char monthEnds[] = {0, 0, 1, 0, 0, 1};
    const double third = 10.0 / 3;
    struct Case {
        int expansion;
        std::vector<double> months;
    };
    const Case cases[] = {
        {0, {10, 10, 10, 20, 20, 20}},
        {4, {10, 10, 10, 20, 20, 20}},
        {5, {third, third, third, 2 * third, 2 * third, 2 * third}},
        {2, {10, NaN, NaN, 20, NaN, NaN}},
        {3, {NaN, NaN, 10, NaN, NaN, 20}},
        {6, {10, 10 + third, 10 + 2 * third, 20, NaN, NaN}},
        {7, {NaN, NaN, 10, 10 + third, 10 + 2 * third, 20}},
    };
    for (const Case& c : cases) {
        DblVector months = Values({-1, -1, -1, -1, -1, -1});
        TransferMapping m;
        m.destGroupEnds = monthEnds;
        m.expansion = c.expansion;
        TransferToNumeric(months, Values({10, 20}), m);
        ExpectValues(months, c.months, ("expansion " + std::to_string(c.expansion)).c_str());
    }
}

TEST_F(ValueTransferTest, SplineAndQuadraticExpansionGoThroughTheInterpolators)
{
    const unsigned char monthEnds[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    TransferMapping m;
    m.destGroupEnds = monthEnds;

    // Natural spline through (3, 10), (6, 14), (9, 11): M1 = -7/6, so the
    // fourth month is 34/3 + 14/27.
    DblVector months(9);
    m.expansion = kExpandSplineLast;
    TransferToNumeric(months, Values({10, 14, 11}), m);
    EXPECT_DOUBLE_EQ(months[2], 10);
    EXPECT_DOUBLE_EQ(months[5], 14);
    EXPECT_DOUBLE_EQ(months[8], 11);
    EXPECT_NEAR(months[3], 320.0 / 27, 1e-12);

    m.expansion = kExpandQuadraticSum;
    TransferToNumeric(months, Values({9, 9, 9}), m);
    for (int i = 3; i < 6; ++i)
        EXPECT_NEAR(months[i], 3, 1e-12);
    m.expansion = kExpandQuadraticAverage;
    TransferToNumeric(months, Values({9, 9, 9}), m);
    for (int i = 3; i < 6; ++i)
        EXPECT_NEAR(months[i], 9, 1e-12);
}

TEST_F(ValueTransferTest, WriteModesKeepWhatTheyMust)
{
    const DblVector source = Values({1, NaN, 3});
    struct Case {
        int flags;
        std::vector<double> dest;
    };
    const Case cases[] = {
        {0x1, {1, NaN, 3}},   // replace
        {0x4, {1, 8, 3}},     // update: a missing value is not written
        {0x8, {9, 8, 3}},     // fill: only missing destination values
        {0x0, {9, 8, NaN}},   // no write mode: nothing
    };
    for (const Case& c : cases) {
        DblVector dest = Values({9, 8, NaN});
        TransferMapping m;
        m.flags = c.flags;
        TransferToNumeric(dest, source, m);
        ExpectValues(dest, c.dest, ("flags " + std::to_string(c.flags)).c_str());
    }
}

// A short destination map under replace clears the rest of the
// destination; a plan appends an unmatched source run and skips an
// excluded step.
TEST_F(ValueTransferTest, MapsPlansAndAppending)
{
    DblVector dest = Values({5, 5, 5, 5, 5});
    const int destMap[] = {3, 1};
    const int sourceMap[] = {2, 0, 1};
    const unsigned char plan[] = {3, 0x43, 2};
    TransferMapping m;
    m.destMap = destMap;
    m.destMapLength = 2;
    m.sourceMap = sourceMap;
    m.sourceMapLength = 3;
    m.plan = plan;
    m.planLength = 3;
    m.appendPosition = 4;
    EXPECT_EQ(TransferToNumeric(dest, Values({10, 20, 30}), m), 5);
    ExpectValues(dest, {NaN, NaN, NaN, 30, 20}, "mapped");
}

TEST_F(ValueTransferTest, DefaultMethodsResolve)
{
    AggregationSpec spec;
    spec.code = kStatDefault;
    spec.naMode = 0;
    EXPECT_EQ(ResolveNumericContraction(spec).code, kStatMean);
    EXPECT_EQ(ResolveNumericContraction(spec).naMode, 1);
    EXPECT_EQ(ResolveAlphaContraction(spec, false).code, kStatUnique);
    spec.code = kStatSum;
    EXPECT_EQ(&ResolveNumericContraction(spec), &spec);
    EXPECT_EQ(ResolveAlphaContraction(spec, true).code, kStatUnique);
    EXPECT_EQ(&ResolveAlphaContraction(spec, false), &spec);
    spec.code = kStatNthLast;
    EXPECT_EQ(&ResolveAlphaContraction(spec, true), &spec);
    EXPECT_EQ(ResolveExpansion(0), 4);
    EXPECT_EQ(ResolveExpansion(9), 9);
}

TEST_F(ValueTransferTest, AlphaGroupStatisticByCodeAndMode)
{
    const StrnVector texts = Texts(4, {"", "b", "a", "b", "zz", "c", "", "yy"});
    const int order[] = {7, 3, 5};
    const int emptyLast[] = {6, 3, 5};
    struct Case {
        int code, naMode, k, start;
        const int* order;
        bool hadMissing;
        const char* expected; // null: the NA view
    };
    const Case cases[] = {
        {kStatMax, 1, 3, 0, nullptr, false, "b"},
        {kStatMax, 2, 3, 0, nullptr, false, nullptr},
        {kStatMin, 0, 3, 0, nullptr, false, ""},
        {kStatMin, 1, 3, 0, nullptr, false, "a"},
        {kStatFirst, 1, 3, 0, nullptr, false, "b"},
        {kStatFirst, 0, 3, 0, nullptr, false, ""},
        {kStatLast, 1, 3, 5, nullptr, false, "yy"},
        {kStatNthFirst, 1, 3, 0, order, false, "c"},
        {kStatNthLast, 1, 3, 0, order, false, "c"},
        {kStatFirst, 1, 3, 0, order, false, "b"},
        {kStatLast, 1, 3, 0, order, false, "yy"},
        {kStatLast, 1, 3, 0, emptyLast, false, "c"},
        {kStatLast, 0, 3, 0, emptyLast, false, ""},
        {kStatUnique, 1, 3, 5, nullptr, false, nullptr},
        {kStatUnique, 1, 2, 0, nullptr, false, "b"},
        {kStatUnique, 2, 2, 0, nullptr, false, nullptr},
        {kStatUnique, 1, 2, 0, nullptr, true, "b"},
        {kStatMax, 2, 2, 1, nullptr, true, nullptr},
        {kStatNotAllowed, 1, 1, 4, nullptr, false, "zz"},
        {kStatNotAllowed, 1, 0, 4, nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        AggregationSpec spec;
        spec.code = c.code;
        spec.naMode = c.naMode;
        spec.n = 2;
        const StrnRef r = AlphaGroupStatistic(c.k, texts, c.order, spec, c.start, c.hadMissing);
        const std::string label = std::string(StatisticKeyword(c.code)) + " mode " + std::to_string(c.naMode);
        if (c.expected) {
            EXPECT_NE(r.data, nullptr) << label;
            EXPECT_EQ(Text(r), c.expected) << label;
        } else {
            EXPECT_EQ(r.data, nullptr) << label;
            EXPECT_EQ(r.width, 0) << label;
        }
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(ValueTransferTest, AlphaGroupStatisticErrors)
{
    const StrnVector texts = Texts(2, {"a", "b"});
    AggregationSpec spec;
    spec.code = kStatNotAllowed;
    EXPECT_EQ(AlphaGroupStatistic(2, texts, nullptr, spec, 0, false).data, nullptr);
    EXPECT_EQ(ErrorCode(), 1068);
    ClearError();
    spec.code = kStatSum;
    EXPECT_EQ(Text(AlphaGroupStatistic(1, texts, nullptr, spec, 1, false)), "b");
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(AlphaGroupStatistic(2, texts, nullptr, spec, 0, false).data, nullptr);
    EXPECT_EQ(ErrorCode(), 1069);
}

TEST_F(ValueTransferTest, MergeRowsFollowThePlan)
{
    const int rows[] = {10, 11, 12, 13};
    const unsigned char runEnds[] = {0, 1, 0, 1};
    const unsigned char plan[] = {3, 2, 0x42, 1, 0x82, 3};
    int out[16];
    ASSERT_EQ(ListMergeRows(out, rows, 4, runEnds, 100, 6, plan, 0), 5);
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{10, 11, 100, 12, 13}));
    // With 0x100 only bit 6 excludes; without a row list rows count from
    // 0; a negative r writes no new rows.
    ASSERT_EQ(ListMergeRows(out, nullptr, 4, nullptr, 7, 6, plan, 0x100), 5);
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{0, 7, 1, 8, 2}));
    ASSERT_EQ(ListMergeRows(out, nullptr, 4, nullptr, -1, 6, plan, 0x100), 3);
    // A run never reads past the rows.
    const unsigned char runs[] = {3, 3, 3};
    ASSERT_EQ(ListMergeRows(out, rows, 4, runEnds, 0, 3, runs, 0), 4);
}

TEST_F(ValueTransferTest, SeriesTransferByTypes)
{
    // Numbers into a narrow alpha series: widened for the transfer, then
    // narrowed to the longest text written.
    StrnVector alpha = Texts(10, {"x", "y", "z"});
    DblVector numbers = Values({1.5, NaN, 12345});
    TransferSide dest{nullptr, &alpha};
    TransferSide source{&numbers, nullptr, static_cast<DisplayFormatCode>(kDisplayFixed | 2)};
    TransferSeriesValues(dest, source, TransferMapping(), nullptr);
    EXPECT_EQ(alpha.Width(), 8);
    EXPECT_EQ(Text(alpha.Ref(0)), "1.50");
    EXPECT_TRUE(alpha.Ref(1).IsEmpty());
    EXPECT_EQ(Text(alpha.Ref(2)), "12345.00");

    // Texts into a narrower alpha series take the source width while
    // they transfer, and keep what they need.
    StrnVector wide = Texts(30, {"abcdefghijkl", "b", ""});
    StrnVector narrow = Texts(4, {"p", "q", "r"});
    TransferSide narrowSide{nullptr, &narrow};
    TransferSide wideSide{nullptr, &wide};
    TransferSeriesValues(narrowSide, wideSide, TransferMapping(), nullptr);
    EXPECT_EQ(narrow.Width(), 12);
    EXPECT_EQ(Text(narrow.Ref(0)), "abcdefghijkl");
    EXPECT_TRUE(narrow.Ref(2).IsEmpty());

    // "Sum" over texts becomes "Unique".
    StrnVector one = Texts(12, {""});
    TransferSide oneSide{nullptr, &one};
    TransferMapping m;
    const unsigned char ends[] = {0, 1, 0};
    m.sourceRunEnds = ends;
    m.contraction.code = kStatSum;
    StrnVector same = Texts(4, {"k", "k", "j"});
    TransferSide sameSide{nullptr, &same};
    TransferSeriesValues(oneSide, sameSide, m, nullptr);
    EXPECT_EQ(Text(one.Ref(0)), "k");
    EXPECT_EQ(ErrorCode(), 0);

    // Texts into numbers.
    DblVector parsed = Values({0, 0, 0, 0});
    StrnVector words = Texts(8, {"3.25", "NA", "abc", "1,000"});
    TransferSide parsedSide{&parsed, nullptr};
    TransferSide wordSide{nullptr, &words};
    TransferSeriesValues(parsedSide, wordSide, TransferMapping(), nullptr);
    ExpectValues(parsed, {3.25, NaN, NaN, 1000}, "alpha to numeric");
}

TEST_F(ValueTransferTest, PendingErrorStopsTheTransfer)
{
    DblVector dest = Values({1});
    DblVector source = Values({2});
    TransferSide d{&dest, nullptr};
    TransferSide s{&source, nullptr};
    SetError(4);
    TransferSeriesValues(d, s, TransferMapping(), nullptr);
    EXPECT_EQ(dest[0], 1);
}

} // namespace
