// Values shown and read by display code, the short number formatters and
// the date parse flags of the codes.
#include "DisplayCodeValues.h"

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "DateFormat.h"
#include "DateTimeVal.h"
#include "ErrorState.h"
#include "krvcommon.h"

namespace {

double Day(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    int d = -1;
    YmdToDay(year, month, day, false, d);
    return d + (((hour * 60 + minute) * 60 + second) * 1000 + ms) / 86400000.0;
}

class DisplayCodeValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearError();
        saved_ = CurrentDateTextSettings();
        SetDateTextSettings(DateTextSettings{});
        SetDisplayPageCalendar(nullptr);
    }
    void TearDown() override
    {
        SetDateTextSettings(saved_);
        SetDisplayPageCalendar(nullptr);
        ClearError();
    }
    static void UsePage(int unit)
    {
        Calendar page;
        ASSERT_TRUE(page.Set(unit, 1, nullptr, DateTimeVal::Date(static_cast<int>(Day(2000, 1, 1))), 0, false));
        SetDisplayPageCalendar(&page);
    }
    DateTextSettings saved_;
};

TEST_F(DisplayCodeValuesTest, NumbersByCode)
{
    const struct {
        double x;
        DisplayFormatCode code;
        bool edit;
        const char* text;
    } cases[] = {
        {1234.567, 0x32, false, " 1234.57"},
        {kNaValue, 0x32, false, " NA"},
        {INFINITY, 0x32, false, " NA"},
        {1234.567, 0x3032, false, " 1.234,57"},
        {-1234.567, 0x3032, false, "-1.234,57"},
        {1e40, 0x32, false, "###"},
        {1234.5678, 0x32, true, "1234.5678"},
        {0.1, 0x32, true, "0.1"},
        {1234.5678, 0x3032, true, "1234,5678"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FormatValueByDisplayCode(c.x, c.code, c.edit), c.text) << std::hex << c.code << " " << c.x;
}

TEST_F(DisplayCodeValuesTest, ShortNumberForms)
{
    const struct {
        double x;
        float spec;
        const char* text;
    } cases[] = {
        {3.14159, 12.3f, "       3.142"},
        {3.14159, 0.04f, " 3.1416E+00"},
        {3.14159, 0.0f, "3.14159"},
        {kNaValue, 12.3f, "NA"},
        {-2.5, 8.1f, "    -2.5"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FormatNumberShort(c.x, c.spec, 0), c.text) << c.spec;
    EXPECT_EQ(std::strlen(FormatNumberShort(3.14159, -5.0f, 0)), 5u);
    EXPECT_STREQ(FormatNumberFixedOrSci(2.0, 3, 0), " 2.000");
    EXPECT_STREQ(FormatNumberFixedOrSci(1234.5, -1003, 0), " 1.235e+03");
    EXPECT_STREQ(FormatNumberFixedOrSci(kNaValue, 3, 0), "NA");
    // Too wide for the buffer: decimals + 1 hashes.
    EXPECT_STREQ(FormatNumberFixedOrSci(1e40, 2, 0), "###");
}

TEST_F(DisplayCodeValuesTest, DatesByCode)
{
    const double value = Day(2020, 7, 4, 13, 45, 30);
    const struct {
        double x;
        DisplayFormatCode code;
        bool edit;
        const char* text;
    } cases[] = {
        {Day(2020, 7, 4), 0x80, false, "7/4/2020"},
        {Day(2020, 7, 4), 0x2080, false, "4/7/2020"},
        {Day(2020, 7, 4), 0x83, false, "2020-07-04"},
        {Day(2020, 7, 4), 0x185, false, "Jul 4, 20"},
        {Day(2020, 7, 4), 0x87, false, "July 4, 2020"},
        {value, 0x80, true, "7/4/2020 13:45:30"},
        {value, 0x90, false, "7/4/2020 13:45"},
        {value, 0x90, true, "7/4/2020 13:45:30"},
        {value, 0x96, false, "2020-07-04 13:45"},
        {value, 0xA0, false, "13:45"},
        {value, 0xA0, true, "7/4/2020 13:45:30"},
        {Day(1, 1, 1, 13, 45, 30), 0xA0, true, "13:45:30"},
        {Day(1, 1, 1, 13, 45), 0xA6, false, "1:45 pm"},
        {Day(9999, 12, 31) + 2, 0x80, false, "########"},
        {Day(9999, 12, 31) + 2, 0x70, false, "######"},
        {kNaValue, 0x80, false, "NA"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FormatValueByDisplayCode(c.x, c.code, c.edit), c.text) << std::hex << c.code;
}

TEST_F(DisplayCodeValuesTest, PeriodsFollowCodeAndPage)
{
    const double q3 = Day(2020, 7, 1);
    EXPECT_STREQ(FormatValueByDisplayCode(q3, 0x175, false), "20Q3");
    EXPECT_STREQ(FormatValueByDisplayCode(q3, 0x74, false), "2020:3");
    EXPECT_STREQ(FormatValueByDisplayCode(q3, 0x78, false), "2020Jul");
    EXPECT_STREQ(FormatValueByDisplayCode(q3, 0x7A, false), "Jul-2020");
    UsePage(kUnitQuarter);
    EXPECT_STREQ(FormatValueByDisplayCode(q3, 0x70, false), "2020Q3");
    SetDateTextSettings(DateTextSettings{false, false});
    EXPECT_STREQ(FormatValueByDisplayCode(q3, 0x70, false), "2020:3");
    // Edit form shows a value inside the period as a full date.
    EXPECT_STREQ(FormatValueByDisplayCode(Day(2020, 8, 15), 0x70, true), "8/15/2020");
    EXPECT_STREQ(FormatValueByDisplayCode(q3, 0x70, true), "2020:3");
}

TEST_F(DisplayCodeValuesTest, DateParseFlagsOfCodes)
{
    const struct {
        DisplayFormatCode code;
        int flags;
    } cases[] = {
        {0x2083, 0x4000008}, {0x0085, 0x4000012}, {0x2080, 0x4000024}, {0x0080, 0x4000012},
        {0x32, 0x2000000},   {0x3032, 0x2100000}, {0x0092, 0x4010012}, {0x2090, 0x4010024},
        {0x0070, 0x4000012}, {0x00A3, 0x8000012}, {0x008C, 0x4000012},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayCodeDateParseFlags(c.code), c.flags) << std::hex << c.code;
    SetDateTextSettings(DateTextSettings{true, true});
    EXPECT_EQ(DisplayCodeDateParseFlags(0x70), 0x4000024);
    EXPECT_EQ(DisplayCodeDateParseFlags(0xA0), 0x8000024);
}

TEST_F(DisplayCodeValuesTest, ReadsTextsByCode)
{
    EXPECT_DOUBLE_EQ(ParseTextByDisplayCode("1.234,5", 0x3032), 1234.5);
    EXPECT_DOUBLE_EQ(ParseTextByDisplayCode("1,234.5", 0x32), 1234.5);
    EXPECT_TRUE(ISNA(ParseTextByDisplayCode("abc", 0x32)));
    EXPECT_TRUE(ISNA(ParseTextByDisplayCode("NA", 0x32)));
    EXPECT_DOUBLE_EQ(ParseTextByDisplayCode("7/4/2020", 0x80), Day(2020, 7, 4));
    EXPECT_DOUBLE_EQ(ParseTextByDisplayCode("4/7/2020", 0x2080), Day(2020, 7, 4));
    EXPECT_DOUBLE_EQ(ParseTextByDisplayCode("13:45", 0xA0), Day(1, 1, 1, 13, 45));
    EXPECT_TRUE(ISNA(ParseTextByDisplayCode("no date", 0x80)));
}

// Whatever a code shows in edit form reads back to the value shown.
TEST_F(DisplayCodeValuesTest, RoundTripsByCode)
{
    std::mt19937 gen(46);
    std::uniform_real_distribution<double> number(-1e6, 1e6);
    for (DisplayFormatCode code : {0x32, 0x3032, 0x1034, 0x2F}) {
        for (int i = 0; i < 50; ++i) {
            const double x = number(gen);
            const double back = ParseTextByDisplayCode(FormatValueByDisplayCode(x, code, true), code);
            EXPECT_NEAR(back, x, std::fabs(x) * 1e-15) << std::hex << code;
        }
        EXPECT_TRUE(ISNA(ParseTextByDisplayCode(FormatValueByDisplayCode(kNaValue, code, true), code)));
    }
    std::uniform_int_distribution<int> days(static_cast<int>(Day(1950, 1, 1)), static_cast<int>(Day(2049, 12, 31)));
    std::uniform_int_distribution<int> millis(0, 86399999);
    for (DisplayFormatCode code : {0x80, 0x2080, 0x83, 0x85, 0x2093, 0x90, 0x97, 0xA0, 0xA5}) {
        for (int i = 0; i < 40; ++i) {
            int ms = millis(gen);
            if (i % 3 == 0)
                ms -= ms % 60000;
            const bool time = DisplayCodeKind(code) != kDisplayDate;
            const double x = (DisplayCodeKind(code) == kDisplayTimeOfDay ? 0 : days(gen)) + (time ? ms / 86400000.0 : 0);
            const char* text = FormatValueByDisplayCode(x, code, true);
            EXPECT_NEAR(ParseTextByDisplayCode(text, code), x, 1e-9) << std::hex << code << " " << text;
        }
    }
    UsePage(kUnitQuarter);
    const char* period = FormatValueByDisplayCode(Day(2021, 4, 1), 0x70, false);
    EXPECT_DOUBLE_EQ(ParseTextByDisplayCode(period, 0x70), Day(2021, 4, 1)) << period;
}

class Labels : public IValueLabels {
public:
    std::map<double, std::string> labels{{1, "male"}, {2, "female"}};
    const char* LabelOf(double value) const override
    {
        const auto it = labels.find(value);
        return it == labels.end() ? nullptr : it->second.c_str();
    }
    bool ValueOf(const char* text, int length, double& value) const override
    {
        for (const auto& [v, label] : labels)
            if (label == std::string(text, static_cast<size_t>(length))) {
                value = v;
                return true;
            }
        return false;
    }
};

TEST_F(DisplayCodeValuesTest, ValueMapsComeFirst)
{
    const Labels map;
    EXPECT_STREQ(FormatValueWithValueMap(2, 0x32, false, &map), "female");
    EXPECT_STREQ(FormatValueWithValueMap(3, 0x32, false, &map), " 3.00");
    EXPECT_STREQ(FormatValueWithValueMap(2, 0x32, false, nullptr), " 2.00");
    EXPECT_DOUBLE_EQ(ParseCellText("male", 4, 0x2000000, nullptr, &map), 1.0);
    EXPECT_DOUBLE_EQ(ParseCellText("1,250", 5, 0x2000000, nullptr, &map), 1250.0);
    EXPECT_TRUE(ISNA(ParseCellText("other", 5, 0x2000000, nullptr, &map)));
    EXPECT_DOUBLE_EQ(ParseCellText("2020-07-04 junk", 10, 0x4000008, nullptr, nullptr), Day(2020, 7, 4));
    EXPECT_TRUE(ISNA(ParseCellText("2020-13-45", 10, 0x4000008, nullptr, nullptr)));
}

} // namespace
