#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DateTimeVal.h"
#include "FrequencyCodes.h"
#include "ObsDateMap.h"
#include "SampleTestSupport.h"

namespace {

using sampletest::Axis;
using sampletest::TestPage;

DateTimeVal Ymd(int y, int m, int d)
{
    int day = -1;
    YmdToDay(y, m, d, false, day);
    return DateTimeVal::Date(day, 0);
}

IntVector List(const std::vector<int>& values)
{
    IntVector v(static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        v[static_cast<int>(i)] = values[i];
    return v;
}

std::vector<int> Entries(const IntVector& v)
{
    std::vector<int> out;
    for (int i = 0; i < v.Length(); ++i)
        out.push_back(v[i]);
    return out;
}

class ObsDateMapTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// A quarterly page of 12 observations from 2000Q1 and a sample of it.
class QuarterlyPage {
public:
    QuarterlyPage() : axis(Axis(kFreqQuarterly, "2000Q1")), holder(axis, 12), structure(holder.page, axis, 12) {}

    basedate axis;
    TestPage holder;
    WFStructure structure;
    std::unique_ptr<sample> s{holder.NewSample()};
};

TEST_F(ObsDateMapTest, AnnualPageWithoutSample)
{
    const basedate axis = Axis(kFreqAnnual, "1990");
    const WFStructure page(nullptr, axis, 10);
    const ObsDateMap map(page);
    EXPECT_EQ(map.Count(), 10);
    EXPECT_EQ(map.Offset(), 0);
    EXPECT_EQ(map.Positions().Length(), 0);
    EXPECT_EQ(map.ObservationOfDate(Ymd(1995, 6, 30), false), 5);
    EXPECT_EQ(map.DateOfObservation(3, false).day, Ymd(1993, 1, 1).day);
    EXPECT_EQ(map.DateOfObservation(3, true).day, Ymd(1993, 12, 31).day);
}

TEST_F(ObsDateMapTest, QuarterlyRangeSampleStartsAtItsFirstObservation)
{
    QuarterlyPage q;
    q.s->SetRange(2, 5);
    const ObsDateMap map(q.structure, q.s.get());
    EXPECT_EQ(map.Count(), 4);
    EXPECT_EQ(map.Offset(), 2);
    EXPECT_EQ(map.ObservationOfDate(Ymd(2001, 1, 1), false), 2);
    EXPECT_EQ(map.DateOfObservation(0, false).day, Ymd(2000, 7, 1).day);
}

TEST_F(ObsDateMapTest, QuarterlyGappedSampleMapsThroughItsList)
{
    QuarterlyPage q;
    q.s->SetFromIndexList(List({1, 2, 6, 7}));
    const ObsDateMap map(q.structure, q.s.get());
    ASSERT_EQ(Entries(map.Positions()), (std::vector<int>{1, 2, 6, 7}));
    EXPECT_EQ(map.Count(), 4);
    struct Case {
        DateTimeVal date;
        bool roundUp;
        int obs;
    };
    const Case cases[] = {
        {Ymd(2001, 7, 1), false, 2},  // listed: its own observation
        {Ymd(2001, 1, 15), false, 1}, // in the gap: the earlier one
        {Ymd(2001, 1, 15), true, 2},  // or the later one
        {Ymd(2000, 1, 1), false, -1}, // before the first: counted back from it
        {Ymd(2002, 4, 1), false, 5},  // after the last: counted on from it
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.ObservationOfDate(c.date, c.roundUp), c.obs) << c.date.day << " " << c.roundUp;
    // Dates of observations outside the list continue from its ends.
    for (int obs : {-1, 0, 3, 5}) {
        const DateTimeVal date = map.DateOfObservation(obs, false);
        EXPECT_EQ(map.ObservationOfDate(date, false), obs) << obs;
    }
    EXPECT_EQ(map.DateOfObservation(3, false).day, Ymd(2001, 10, 1).day);
}

TEST_F(ObsDateMapTest, IrregularDatedPageMapsDistinctDates)
{
    sampletest::PanelPage panel({{2001, 2003, 2004, 2005}});
    const WFStructure& page = *panel.PageSample().page->Structure();
    const ObsDateMap all(page, nullptr);
    EXPECT_EQ(Entries(all.Positions()), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(all.ObservationOfDate(Ymd(2004, 3, 1), false), 2);

    // Without the first row the dates run without a gap: no list.
    std::unique_ptr<sample> s(panel.NewSample());
    s->SetRange(1, 3);
    const ObsDateMap tail(page, s.get());
    EXPECT_EQ(tail.Positions().Length(), 0);
    EXPECT_EQ(tail.Offset(), 2);
    EXPECT_EQ(tail.Count(), 3);
    EXPECT_EQ(tail.DateOfObservation(0, false).day, Ymd(2003, 1, 1).day);
}

} // namespace
