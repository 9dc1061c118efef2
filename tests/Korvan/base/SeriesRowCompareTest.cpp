// Row order between two lists of key series: numeric and text keys, mixed
// kinds, missing keys and their placement, dates and conversion calendars.
#include "SeriesRowCompare.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DateTimeVal.h"
#include "ErrorState.h"
#include "krvcommon.h"

namespace {

// A key series over a few rows: numbers, or texts in fixed-width slots.
class KeyColumn : public ISeriesKeyColumn {
public:
    static KeyColumn Numbers(std::vector<double> values, DisplayFormatCode code = 0x2F)
    {
        KeyColumn c;
        c.type_ = kTypeSeries;
        c.values_ = std::move(values);
        c.code_ = code;
        return c;
    }
    static KeyColumn Texts(const std::vector<std::string>& texts, int width = 8)
    {
        KeyColumn c;
        c.type_ = kTypeAlpha;
        c.width_ = width;
        c.slots_.assign(texts.size() * static_cast<size_t>(width), '\0');
        for (size_t i = 0; i < texts.size(); ++i)
            c.slots_.replace(i * static_cast<size_t>(width), texts[i].size(), texts[i]);
        return c;
    }
    int TypeCode() const override { return type_; }
    double ValueAt(int row) const override { return type_ == kTypeAlpha ? dNA : values_[static_cast<size_t>(row)]; }
    const char* TextAt(int row) const override { return slots_.data() + static_cast<size_t>(row * width_); }
    int TextWidth() const override { return width_; }
    DisplayFormatCode DisplayCode() const override { return code_; }
    const IValueLabels* ValueLabels() const override { return nullptr; }

private:
    int type_ = kTypeSeries;
    std::vector<double> values_;
    std::string slots_;
    int width_ = 0;
    DisplayFormatCode code_ = 0x2F;
};

double Day(int year, int month, int day)
{
    int d = -1;
    YmdToDay(year, month, day, false, d);
    return d;
}

Calendar Undated()
{
    Calendar c;
    c.Set(kUnitUndated, 1, nullptr, DateTimeVal::Raw(1), 0, false);
    return c;
}

Calendar Dated(int unit, double start)
{
    Calendar c;
    c.Set(unit, 1, nullptr, DateTimeVal::Date(static_cast<int>(start)), 0, false);
    return c;
}

struct Result {
    int order;
    bool missingA;
    bool missingB;
};

Result Order(const BetweenSerlistComparator& cmp, int a, int b, int flags = 0)
{
    Result r{0, true, true};
    r.order = cmp.Compare(a, b, flags, r.missingA, r.missingB);
    return r;
}

void ExpectResult(const Result& got, const Result& want, const char* what)
{
    EXPECT_EQ(got.order, want.order) << what;
    EXPECT_EQ(got.missingA, want.missingA) << what;
    EXPECT_EQ(got.missingB, want.missingB) << what;
}

class SeriesRowCompareTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(SeriesRowCompareTest, NumericKeysWithTiesAndMissing)
{
    const KeyColumn a1 = KeyColumn::Numbers({1, 2, 2, kNaValue});
    const KeyColumn a2 = KeyColumn::Numbers({5, 5, 6, 1});
    const KeyColumn b1 = KeyColumn::Numbers({2, 2, kNaValue});
    const KeyColumn b2 = KeyColumn::Numbers({kNaValue, 6, 1});
    const Calendar undated = Undated();
    const BetweenSerlistComparator cmp(undated, {&a1, &a2}, undated, {&b1, &b2}, nullptr);
    const struct {
        int a, b, flags;
        Result want;
        const char* what;
    } cases[] = {
        {0, 0, 0, {-1, false, true}, "first key decides, later gap on B still flagged"},
        {0, 0, 1, {1, false, true}, "descending"},
        {2, 1, 0, {0, false, false}, "tie on both keys"},
        {1, 1, 0, {-1, false, false}, "second key decides"},
        {1, 0, 0, {-1, false, true}, "missing second key sorts last"},
        {1, 0, 2, {1, false, true}, "missing first with flag 2"},
        {1, 0, 3, {1, false, true}, "descending keeps missing placement of flag 2"},
        {3, 1, 0, {1, true, false}, "missing first key on A"},
        {3, 1, 1, {1, true, false}, "descending keeps missing last"},
        {3, 2, 0, {0, true, true}, "both missing are equal, next key 1 vs 1"},
    };
    for (const auto& c : cases)
        ExpectResult(Order(cmp, c.a, c.b, c.flags), c.want, c.what);
    EXPECT_EQ(cmp.KeyCount(), 2);
}

TEST_F(SeriesRowCompareTest, TextKeys)
{
    const KeyColumn a = KeyColumn::Texts({"abc", "", "apple", "", "zeta"});
    const KeyColumn b = KeyColumn::Texts({"ABC", "a", "Banana", "", "zeta"});
    const Calendar undated = Undated();
    const BetweenSerlistComparator cmp(undated, {&a}, undated, {&b}, nullptr);
    const Result differ = Order(cmp, 0, 0);
    EXPECT_NE(differ.order, 0) << "case counts";
    EXPECT_EQ(Order(cmp, 0, 0).order, -Order(BetweenSerlistComparator(undated, {&b}, undated, {&a}, nullptr), 0, 0).order);
    ExpectResult(Order(cmp, 1, 1), {1, true, false}, "empty after a");
    ExpectResult(Order(cmp, 1, 1, 2), {-1, true, false}, "empty before a with flag 2");
    ExpectResult(Order(cmp, 2, 2), {-1, false, false}, "apple before Banana ignoring case");
    ExpectResult(Order(cmp, 2, 2, 1), {1, false, false}, "descending");
    ExpectResult(Order(cmp, 3, 3), {0, true, true}, "both empty");
    ExpectResult(Order(cmp, 4, 4), {0, false, false}, "equal");
}

TEST_F(SeriesRowCompareTest, MixedKinds)
{
    const KeyColumn numbers = KeyColumn::Numbers({5, 5, 1250, 7}, 0x32);
    const KeyColumn texts = KeyColumn::Texts({"5", "five", "1,250", "5.00"});
    const Calendar undated = Undated();
    const BetweenSerlistComparator numFirst(undated, {&numbers}, undated, {&texts}, nullptr);
    ExpectResult(Order(numFirst, 0, 0), {0, false, false}, "5 against text 5");
    ExpectResult(Order(numFirst, 1, 1), {-1, false, true}, "unreadable text is missing");
    ExpectResult(Order(numFirst, 2, 2), {0, false, false}, "thousands separators");
    // Text side A: the number is written in its display format.
    const BetweenSerlistComparator textFirst(undated, {&texts}, undated, {&numbers}, nullptr);
    ExpectResult(Order(textFirst, 3, 0), {0, false, false}, "5.00 against 5 shown by f.2");
    ExpectResult(Order(textFirst, 0, 0), {-1, false, false}, "5 before 5.00");
    ExpectResult(Order(textFirst, 3, 3), {-1, false, false}, "5.00 before 7.00");
}

TEST_F(SeriesRowCompareTest, DatesOfPagesAndConversion)
{
    // No keys on side A's dated page: rows compare by their dates.
    const Calendar monthlyA = Dated(kUnitMonth, Day(2020, 1, 1));
    const Calendar monthlyB = Dated(kUnitMonth, Day(2020, 3, 1));
    const BetweenSerlistComparator byDate(monthlyA, {}, monthlyB, {}, nullptr);
    EXPECT_EQ(byDate.KeyCount(), 1);
    ExpectResult(Order(byDate, 2, 0), {0, false, false}, "March on both pages");
    ExpectResult(Order(byDate, 3, 0), {1, false, false}, "April after March");
    ExpectResult(Order(byDate, 3, 0, 1), {-1, false, false}, "descending");

    // Date keys at a common quarterly frequency on the last key.
    const Calendar quarterly = Dated(kUnitQuarter, Day(2000, 1, 1));
    const KeyColumn ids = KeyColumn::Numbers({1, 1, 1});
    const KeyColumn datesA = KeyColumn::Numbers({Day(2020, 1, 15), Day(2020, 4, 2), kNaValue});
    const KeyColumn datesB = KeyColumn::Numbers({Day(2020, 3, 31), Day(2020, 2, 1), Day(2020, 1, 1)});
    const Calendar undated = Undated();
    const BetweenSerlistComparator converted(undated, {&ids, &datesA}, undated, {&ids, &datesB}, &quarterly);
    ExpectResult(Order(converted, 0, 0), {0, false, false}, "January and March share a quarter");
    ExpectResult(Order(converted, 1, 1), {1, false, false}, "Q2 after Q1");
    ExpectResult(Order(converted, 2, 2), {1, true, false}, "missing date");
    const BetweenSerlistComparator plain(undated, {&ids, &datesA}, undated, {&ids, &datesB}, nullptr);
    ExpectResult(Order(plain, 0, 0), {-1, false, false}, "without conversion the days differ");

    // Side B has fewer keys: the next key of A meets the date of row b.
    const BetweenSerlistComparator extra(undated, {&ids, &datesA}, monthlyA, {&ids}, nullptr);
    ExpectResult(Order(extra, 0, 0), {1, false, false}, "15 January after 1 January");
    ExpectResult(Order(extra, 2, 0), {1, true, false}, "missing date key sorts last");
}

} // namespace
