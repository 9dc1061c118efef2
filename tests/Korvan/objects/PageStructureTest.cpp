#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AxisDateParsing.h"
#include "DateFormat.h"
#include "DateRange.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "PageStructure.h"
#include "WeekdayRanges.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

class PageStructureTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

DateTimeVal Ymd(int y, int m, int d, int ms = 0)
{
    int day = -1;
    YmdToDay(y, m, d, false, day);
    return DateTimeVal::Date(day, ms);
}

double DateDouble(int y, int m, int d) { return Ymd(y, m, d).AsDayNumber(); }

basedate Axis(int code, const char* start)
{
    basedate axis;
    EXPECT_TRUE(axis.SetFromText(code, start, nullptr)) << code << " " << start;
    return axis;
}

DblVector Numbers(const std::vector<double>& values)
{
    DblVector v(static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        v[static_cast<int>(i)] = values[i];
    return v;
}

StrnVector Texts(const std::vector<const char*>& values)
{
    StrnVector v(static_cast<int>(values.size()), 8);
    for (size_t i = 0; i < values.size(); ++i)
        v.Ref(static_cast<int>(i)).AssignText(values[i]);
    return v;
}

std::vector<int> Ends(const WFStructure& s) { return s.index->crossEnds; }

// A panel of annual dates with its identifier columns, held for the
// structure's lifetime.
struct AnnualPanel {
    IdColumn cross;
    IdColumn dates;
    WFStructure structure;

    AnnualPanel(IdColumn crossIds, const std::vector<int>& years)
        : cross(std::move(crossIds)), dates("DATEID", YearDates(years)),
          structure(nullptr, basedate(), static_cast<int>(years.size()))
    {
        IdentifierColumn* list[] = {&cross, &dates};
        const basedate annual = Axis(kFreqAnnual, "2001");
        EXPECT_TRUE(structure.BuildIndexFromList(list, 2, true, &annual.calendar));
    }
    static DblVector YearDates(const std::vector<int>& years)
    {
        std::vector<double> values;
        for (int y : years)
            values.push_back(DateDouble(y, 1, 1));
        return Numbers(values);
    }
};

} // namespace

// Regular pages: the count of a range, the bounds and the mapping both ways.
TEST_F(PageStructureTest, RegularPagesMapObservationsAndDates)
{
    struct Case {
        int code;
        const char* start;
        const char* end;
        int count;
        DateTimeVal first, last;
        int probe;
        DateTimeVal probeDate;
        const char* range;
    };
    const Case cases[] = {
        {kFreqQuarterly, "1990q1", "2000q4", 44, Ymd(1990, 1, 1), Ymd(2000, 12, 31, 86399999), 21, Ymd(1995, 4, 1),
         "1990Q1 2000Q4"},
        {kFreqAnnual, "1990", "2010", 21, Ymd(1990, 1, 1), Ymd(2010, 12, 31, 86399999), 20, Ymd(2010, 1, 1),
         "1990 2010"},
        // Monday 3 January to Friday 14 January 2000: two weeks of five days.
        {kFreqDaily5, "1/3/2000", "1/14/2000", 10, Ymd(2000, 1, 3), Ymd(2000, 1, 14, 86399999), 5, Ymd(2000, 1, 10),
         "1/03/2000 1/14/2000"},
        {kFreqDaily7, "1/1/2000", "1/31/2000", 31, Ymd(2000, 1, 1), Ymd(2000, 1, 31, 86399999), 8, Ymd(2000, 1, 9),
         "1/01/2000 1/31/2000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const basedate axis = Axis(c.code, c.start);
        const int count = ParseObsOnAxis(axis, c.end, false, false) + 1;
        ASSERT_EQ(ErrorCode(), 0);
        EXPECT_EQ(count, c.count);
        const WFStructure s(nullptr, axis, count);
        EXPECT_EQ(s.obsCount, c.count);
        EXPECT_EQ(s.Kind(), StructureKind::Regular);
        EXPECT_EQ(s.FrequencyCode(), c.code);
        EXPECT_EQ(s.firstDate, c.first);
        EXPECT_EQ(s.lastDate, c.last);
        EXPECT_EQ(s.commonStart, s.firstDate);
        EXPECT_EQ(s.commonEnd, s.lastDate);
        EXPECT_EQ(s.DateOfObs(c.probe, false), c.probeDate);
        EXPECT_EQ(s.ObsForDate(c.probeDate), c.probe);
        EXPECT_STREQ(s.RangeText().optr(), c.range);
        EXPECT_STREQ(s.Describe().optr(), c.range);
        EXPECT_EQ(s.CrossSectionCount(), 1);
        EXPECT_TRUE(s.IsDated());
    }
    // A five-day page skips the weekend: Friday is followed by Monday.
    const WFStructure weekdays(nullptr, Axis(kFreqDaily5, "1/3/2000"), 10);
    EXPECT_EQ(weekdays.DateOfObs(4, false), Ymd(2000, 1, 7));
    EXPECT_EQ(weekdays.DateOfObs(5, false), Ymd(2000, 1, 10));
}

TEST_F(PageStructureTest, UndatedPagesNumberedFromOneOrByIntegers)
{
    WFStructure plain(nullptr, basedate(), 100);
    plain.unstructured = 1;
    EXPECT_EQ(plain.obsCount, 100);
    EXPECT_EQ(plain.IsUndatedFromOne(), 1);
    EXPECT_EQ(plain.Kind(), StructureKind::Unstructured);
    EXPECT_FALSE(plain.IsDated());
    EXPECT_STREQ(plain.RangeText().optr(), "1 100");
    EXPECT_EQ(plain.DateOfObs(99, false), DateTimeVal::Raw(100));
    EXPECT_EQ(plain.ObsForDate(DateTimeVal::Raw(50)), 49);

    plain.unstructured = 0;
    EXPECT_EQ(plain.IsUndatedFromOne(), 0);
    EXPECT_EQ(plain.Kind(), StructureKind::IntegerDated);

    basedate from1950;
    from1950.SetUndated(1950);
    WFStructure years(nullptr, from1950, 10);
    years.unstructured = 1;
    EXPECT_EQ(years.IsUndatedFromOne(), 0);
    EXPECT_EQ(years.Kind(), StructureKind::IntegerDated);
    EXPECT_STREQ(years.RangeText().optr(), "1950 1959");
}

TEST_F(PageStructureTest, BalancedDatedPanel)
{
    AnnualPanel p(IdColumn("CROSSID", Numbers({1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3})),
                  {1990, 1991, 1992, 1993, 1990, 1991, 1992, 1993, 1990, 1991, 1992, 1993});
    const WFStructure& s = p.structure;
    ASSERT_TRUE(s.HasIndex());
    EXPECT_EQ(s.Kind(), StructureKind::Panel);
    EXPECT_TRUE(s.IsPanel());
    EXPECT_EQ(s.obsCount, 12);
    EXPECT_EQ(s.index->idCount, 2);
    EXPECT_EQ(s.index->dateSlot, 0);
    EXPECT_EQ(s.index->dimSizes[0], 4);
    EXPECT_EQ(s.index->dimSizes[1], 3);
    EXPECT_EQ(s.index->crossCount, 3);
    EXPECT_EQ(Ends(s), (std::vector<int>{3, 7, 11}));
    EXPECT_EQ(s.index->regularWithin, 1);
    EXPECT_EQ(s.index->CrossCellCount(), 3);
    EXPECT_EQ(s.firstDate, Ymd(1990, 1, 1));
    EXPECT_EQ(s.commonStart, Ymd(1990, 1, 1));
    EXPECT_EQ(s.commonEnd, Ymd(1993, 12, 31, 86399999));
    EXPECT_EQ(s.lastDate, Ymd(1993, 12, 31, 86399999));
    EXPECT_EQ(s.unstructured, 0);
    EXPECT_STREQ(s.Describe().optr(), "1990 1993 x 3");

    EXPECT_EQ(s.DateOfObs(5, false), Ymd(1991, 1, 1));
    EXPECT_EQ(s.DateOfObs(5, true), Ymd(1991, 12, 31, 86399999));
    EXPECT_STREQ(s.ObsIdText(5, false).optr(), "2 - 1991");
    EXPECT_STREQ(s.ObsIdText(5, true).optr(), "2");
    EXPECT_STREQ(s.CrossSectionText(2).optr(), "3");
    EXPECT_STREQ(s.CrossSectionText(3).optr(), "");

    int first = -5, last = -5;
    EXPECT_EQ(s.CrossSectionRange(1, first, last), 1);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(last, 7);
    EXPECT_EQ(s.CrossSectionRange(3, first, last), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 11);
    EXPECT_EQ(s.CrossSectionRange(-1, first, last), 1);
    EXPECT_EQ(s.CrossSectionRange(-2, first, last), 0);

    // Lags never cross from one cross-section into the next.
    const WFIrregular& index = *s.index;
    EXPECT_EQ(index.SameCrossSection(0, -1), 0);
    EXPECT_EQ(index.SameCrossSection(11, 1), 0);
    EXPECT_EQ(index.SameCrossSection(3, 1), 0);
    EXPECT_EQ(index.SameCrossSection(2, 1), 1);
    EXPECT_EQ(index.PositionInCrossSection(6), 2);
    EXPECT_EQ(index.InnerOf(6), 2);
    EXPECT_EQ(index.CrossCellOf(6), 1);
    EXPECT_TRUE(s.IsValidLag(5, -1));
    EXPECT_FALSE(s.IsValidLag(4, -1));

    vstring dateName, others;
    s.IdNames(dateName, others);
    EXPECT_STREQ(dateName.optr(), "DATEID");
    EXPECT_STREQ(others.optr(), "CROSSID");

    vstring label;
    s.LongestObsLabel(label, 0, 11);
    EXPECT_STREQ(label.optr(), "1 - 1990");

    // A copy keeps the dates and drops the index.
    const WFStructure copy(s);
    EXPECT_FALSE(copy.index);
    EXPECT_EQ(copy.indexed, 0);
    EXPECT_EQ(copy.dateIndexed, 0);
    EXPECT_EQ(copy.firstDate, s.firstDate);
    EXPECT_EQ(copy.lastDate, s.lastDate);
    EXPECT_EQ(copy.obsCount, 12);
}

TEST_F(PageStructureTest, UnbalancedPanelWithAlphaCrossSections)
{
    // B lacks 1990 and 1993; C lacks 1991.
    AnnualPanel p(IdColumn("FIRM", Texts({"A", "A", "A", "A", "B", "B", "C", "C"})),
                  {1990, 1991, 1992, 1993, 1991, 1992, 1990, 1992});
    const WFStructure& s = p.structure;
    EXPECT_EQ(s.index->crossCount, 3);
    EXPECT_EQ(Ends(s), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(s.index->dimSizes[0], 4);
    EXPECT_EQ(s.index->dimSizes[1], 3);
    EXPECT_EQ(s.index->regularWithin, 0);
    EXPECT_EQ(s.firstDate, Ymd(1990, 1, 1));
    EXPECT_EQ(s.commonStart, Ymd(1991, 1, 1));
    EXPECT_EQ(s.commonEnd, Ymd(1992, 12, 31, 86399999));
    EXPECT_EQ(s.lastDate, Ymd(1993, 12, 31, 86399999));
    EXPECT_STREQ(s.Describe().optr(), "1990 1993 x 3");
    EXPECT_STREQ(s.ObsIdText(4, false).optr(), "B - 1991");
    EXPECT_EQ(s.DateOfObs(7, false), Ymd(1992, 1, 1));
    EXPECT_EQ(s.index->PositionInCrossSection(5), 1);
    EXPECT_EQ(s.index->SameCrossSection(5, 1), 0);
    EXPECT_EQ(s.index->SameCrossSection(4, 1), 1);
}

TEST_F(PageStructureTest, IrregularDatedPage)
{
    IdColumn dates("DATEID", Numbers({DateDouble(2000, 1, 3), DateDouble(2000, 1, 5), DateDouble(2000, 1, 6),
                                      DateDouble(2000, 1, 10)}));
    WFStructure s(nullptr, basedate(), 4);
    IdentifierColumn* list[] = {&dates};
    const basedate daily = Axis(kFreqDaily7, "1/1/2000");
    ASSERT_TRUE(s.BuildIndexFromList(list, 1, true, &daily.calendar));
    EXPECT_EQ(s.Kind(), StructureKind::Irregular);
    EXPECT_FALSE(s.IsPanel());
    EXPECT_TRUE(s.IsDated());
    EXPECT_STREQ(s.Describe().optr(), "1/03/2000 1/10/2000 (irregular)");
    EXPECT_EQ(s.index->regularWithin, 0);
    EXPECT_EQ(s.IsRegularDateSeries(), 0);

    const struct {
        DateTimeVal date;
        int last, first;
    } lookups[] = {
        {Ymd(1999, 12, 31), -1, 0}, {Ymd(2000, 1, 3), 0, 0}, {Ymd(2000, 1, 4), 0, 1},
        {Ymd(2000, 1, 8), 2, 3},    {Ymd(2000, 1, 10), 3, 3}, {Ymd(2000, 1, 20), 3, 4},
    };
    for (const auto& l : lookups) {
        EXPECT_EQ(s.ObsForDate(l.date), l.last) << l.date.day;
        EXPECT_EQ(s.FirstObsNotBefore(l.date), l.first) << l.date.day;
    }
    // Outside the page, whole periods from the bounding dates.
    EXPECT_EQ(s.DateOfObs(-2, false), Ymd(2000, 1, 1));
    EXPECT_EQ(s.DateOfObs(4, false), Ymd(2000, 1, 11));
    EXPECT_STREQ(s.ObsIdText(1, false).optr(), "1/05/2000");

    // Consecutive days make a regular date series.
    IdColumn run("DATEID", Numbers({DateDouble(2000, 1, 3), DateDouble(2000, 1, 4), DateDouble(2000, 1, 5)}));
    WFStructure regular(nullptr, basedate(), 3);
    IdentifierColumn* runList[] = {&run};
    ASSERT_TRUE(regular.BuildIndexFromList(runList, 1, true, &daily.calendar));
    EXPECT_EQ(regular.IsRegularDateSeries(), 1);
}

TEST_F(PageStructureTest, UndatedIndexesDescribeTheirDimensions)
{
    IdColumn id("ID", Numbers({5, 7, 9, 11, 13}));
    WFStructure single(nullptr, basedate(), 5);
    IdentifierColumn* one[] = {&id};
    ASSERT_TRUE(single.BuildIndexFromList(one, 1, false, nullptr));
    EXPECT_EQ(single.Kind(), StructureKind::Indexed);
    EXPECT_STREQ(single.Describe().optr(), "1 5 (indexed)");
    EXPECT_EQ(single.firstDate, DateTimeVal::Raw(1));
    EXPECT_EQ(single.lastDate, DateTimeVal::Raw(5));
    EXPECT_STREQ(single.ObsIdText(3, false).optr(), "11");

    // Two undated identifiers: sizes outermost first, no cross-section count.
    IdColumn firm("FIRM", Numbers({1, 1, 1, 2, 2, 2}));
    IdColumn unit("UNIT", Texts({"x", "y", "z", "x", "y", "z"}));
    WFStructure two(nullptr, basedate(), 6);
    IdentifierColumn* both[] = {&firm, &unit};
    ASSERT_TRUE(two.BuildIndexFromList(both, 2, false, nullptr));
    EXPECT_STREQ(two.Describe().optr(), "1 6   Dim(2,3)");
    EXPECT_EQ(two.index->crossCount, 2);
    vstring dateName, others;
    two.IdNames(dateName, others);
    EXPECT_STREQ(dateName.optr(), "");
    EXPECT_STREQ(others.optr(), "FIRM UNIT");

    // Three identifiers, one of them dates.
    IdColumn region("REGION", Texts({"N", "N", "N", "N", "S", "S", "S", "S"}));
    IdColumn city("CITY", Numbers({1, 1, 2, 2, 1, 1, 2, 2}));
    IdColumn dates("DATEID", AnnualPanel::YearDates({2000, 2001, 2000, 2001, 2000, 2001, 2000, 2001}));
    WFStructure three(nullptr, basedate(), 8);
    IdentifierColumn* all[] = {&region, &city, &dates};
    const basedate annual = Axis(kFreqAnnual, "2001");
    ASSERT_TRUE(three.BuildIndexFromList(all, 3, true, &annual.calendar));
    EXPECT_STREQ(three.Describe().optr(), "2000 2001 x 4   Dim(2,2,2)");
    EXPECT_STREQ(three.CrossSectionText(3).optr(), "S - 2");

    // Most outer cells never occur: cell numbers run past the number of
    // cross-sections, yet positions come from the cross-section bounds.
    IdColumn sparseRegion("REGION", Texts({"A", "A", "B", "B", "C", "C"}));
    IdColumn sparseCity("CITY", Numbers({1, 1, 2, 2, 3, 3}));
    IdColumn sparseDates("DATEID", AnnualPanel::YearDates({2000, 2001, 2000, 2001, 2000, 2001}));
    WFStructure sparse(nullptr, basedate(), 6);
    IdentifierColumn* sparseList[] = {&sparseRegion, &sparseCity, &sparseDates};
    ASSERT_TRUE(sparse.BuildIndexFromList(sparseList, 3, true, &annual.calendar));
    EXPECT_EQ(sparse.index->crossCount, 3);
    EXPECT_EQ(sparse.index->CrossCellOf(5), 8);
    EXPECT_EQ(sparse.index->CrossSectionOf(5), 2);
    EXPECT_EQ(sparse.index->PositionInCrossSection(5), 1);
    EXPECT_EQ(sparse.index->PositionInCrossSection(2), 0);
    EXPECT_STREQ(sparse.CrossSectionText(2).optr(), "C - 3");
}

TEST_F(PageStructureTest, IdentifierThatCannotBeKeyedDropsTheIndex)
{
    IdColumn shortColumn("ID", Numbers({1, 2}));
    WFStructure s(nullptr, basedate(), 5);
    IdentifierColumn* list[] = {&shortColumn};
    EXPECT_FALSE(s.BuildIndexFromList(list, 1, false, nullptr));
    EXPECT_EQ(ErrorCode(), kErrInternal);
    EXPECT_FALSE(s.index);
    EXPECT_EQ(s.indexed, 0);
}

TEST_F(PageStructureTest, PeriodShares)
{
    // January 2000 on a monthly page: 31 days.
    const WFStructure monthly(nullptr, Axis(kFreqMonthly, "2000m1"), 12);
    EXPECT_DOUBLE_EQ(monthly.ShareAfter(0, "1/16/2000", nullptr), 16.0 / 31.0);
    EXPECT_DOUBLE_EQ(monthly.ShareBefore(0, "1/16/2000", nullptr), 15.0 / 31.0);
    EXPECT_DOUBLE_EQ(monthly.ShareAfter(0, "12/1/1999", nullptr), 1.0);
    EXPECT_DOUBLE_EQ(monthly.ShareAfter(0, "2/1/2000", nullptr), 0.0);
    // A single date covers exactly its own period.
    EXPECT_DOUBLE_EQ(monthly.ShareBetween(1, "2000m2", nullptr), 1.0);
    EXPECT_DOUBLE_EQ(monthly.ShareBetween(2, "2000m2", nullptr), 0.0);
    EXPECT_DOUBLE_EQ(monthly.ShareBetween(0, "1/1/2000 1/10/2000", nullptr), 10.0 / 31.0);
    // January covers a third of a range of three months.
    EXPECT_DOUBLE_EQ(monthly.ShareOfRange(0, "2000m1 2000m3", nullptr), 31.0 / 91.0);
    EXPECT_DOUBLE_EQ(monthly.HolidayShare(11, "Dec25", nullptr), 1.0 / 31.0);
    EXPECT_EQ(ErrorCode(), 0);

    // A week of seven days: five of them are weekdays.
    const WFStructure weekly(nullptr, Axis(kFreqWeekly, "1/3/2000"), 4);
    EXPECT_DOUBLE_EQ(weekly.WeekdayShare(0, "Mon-Fri"), 5.0 / 7.0);
    EXPECT_DOUBLE_EQ(weekly.WeekdayShare(0, ""), 1.0);

    struct Failure {
        double value;
        int code;
        const char* message;
    };
    auto run = [](double value) {
        Failure f{value, ErrorCode(), ""};
        static std::string text;
        text = FormatErrorMessage().optr();
        f.message = text.c_str();
        ClearError();
        return f;
    };
    const WFStructure undated(nullptr, basedate(), 10);
    Failure f = run(undated.HolidayShare(0, "Dec25", nullptr));
    EXPECT_TRUE(ISNA(f.value));
    EXPECT_EQ(f.code, kErrBadHolidayText);
    EXPECT_STREQ(f.message, "Invalid holiday specification: Dec25.");
    f = run(monthly.ShareAfter(0, "1/16/2000", "Mon-Blursday"));
    EXPECT_TRUE(ISNA(f.value));
    EXPECT_EQ(f.code, kErrBadWeekdayTimeFilter);
    EXPECT_STREQ(f.message, "Invalid weekday or time of day: Mon-Blursday.");
    f = run(monthly.ShareBetween(0, "notadate", nullptr));
    EXPECT_TRUE(ISNA(f.value));
    EXPECT_EQ(f.code, kErrIllegalDate);
    EXPECT_STREQ(f.message, "Illegal date notadate.");
    f = run(weekly.WeekdayShare(0, "Funday"));
    EXPECT_TRUE(ISNA(f.value));
    EXPECT_EQ(f.code, kErrInvalidWeekdayRange);
}

TEST_F(PageStructureTest, FrequencyCodeLongNames)
{
    const struct {
        int code;
        const char* name;
    } names[] = {{0, "20Year"}, {10, "Annual"}, {11, "Semiannual"}, {16, "Ten-day"}, {18, "Daily5"},
                 {19, "Daily"}, {26, "Hour"},   {33, "Minute"},     {38, "Second"}, {39, "Undated"}};
    for (const auto& n : names)
        EXPECT_STREQ(FreqCodeLongName(n.code), n.name);
    EXPECT_STREQ(FreqCodeLongName(40), "");
    EXPECT_STREQ(FreqCodeLongName(150), "");
}

TEST_F(PageStructureTest, SubRangesStartAtTheirFirstObservation)
{
    vsample range(Axis(kFreqQuarterly, "1990q1").calendar, Ymd(1990, 1, 1), Ymd(1992, 12, 31));
    ASSERT_EQ(range.obsCount, 12);
    range.first = 4;
    range.last = 7;
    std::unique_ptr<vsample> sub(range.MakeSubSample(-1, false));
    EXPECT_EQ(sub->obsCount, 4);
    EXPECT_EQ(sub->included, 4);
    EXPECT_EQ(sub->first, 0);
    EXPECT_EQ(sub->last, 3);
    DateTimeVal date;
    sub->DateOfObs(date, 0);
    EXPECT_EQ(date, Ymd(1991, 1, 1));

    std::unique_ptr<vsample> copy(range.CopyRange(-1, false));
    EXPECT_EQ(copy->first, 4);
    EXPECT_EQ(copy->obsCount, 12);
    std::unique_ptr<vsample> shifted(range.CopyRange(0, false));
    EXPECT_EQ(shifted->obsCount, 4);
    EXPECT_EQ(shifted->IsSample(), 0);
}

namespace {

// The page's current sample as far as the structure needs it: a named
// object that carries the page's date axis.
class AxisObject : public nobject, public vsample {
public:
    AxisObject() : nobject(8) {}
};

} // namespace

TEST_F(PageStructureTest, PageOwnsItsStructure)
{
    workfile page;
    auto* axis = new AxisObject();
    axis->SetFromText(kFreqQuarterly, "1990q1", nullptr);
    page.SetSampleObject(axis);
    page.SetObsCount(44);
    ASSERT_EQ(page.BaseDates(), static_cast<basedate*>(axis));
    page.SetStructure(new WFStructure(page));
    const WFStructure& s = *page.Structure();
    EXPECT_EQ(s.page, &page);
    EXPECT_EQ(s.obsCount, 44);
    EXPECT_EQ(s.FrequencyCode(), kFreqQuarterly);
    EXPECT_STREQ(s.RangeText().optr(), "1990Q1 2000Q4");
    EXPECT_TRUE(page.IsDated());
    EXPECT_FALSE(page.IsPanel());

    // After the page grows, the structure follows its axis again.
    const ChangeStamp before = s.changeStamp;
    page.SetObsCount(48);
    EXPECT_EQ(page.Structure()->ResetToPage(), 1);
    EXPECT_STREQ(s.RangeText().optr(), "1990Q1 2001Q4");
    EXPECT_TRUE(before < s.changeStamp);
}
