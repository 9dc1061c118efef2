#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "AlphaNumericConversion.h"
#include "krvcommon.h"

namespace {

// A value map with two labels.
class Labels final : public IValueLabels {
public:
    const char* LabelOf(double value) const override { return value == 1 ? "low" : value == 2 ? "high" : nullptr; }
    bool ValueOf(const char* text, int length, double& value) const override
    {
        const std::string t(text, static_cast<size_t>(length));
        if (t != "low" && t != "high")
            return false;
        value = t == "low" ? 1 : 2;
        return true;
    }
};

std::string Text(const StrnRef& ref) { return std::string(ref.data ? ref.data : "", static_cast<size_t>(ref.Length())); }

TEST(AlphaNumericConversionTest, TextsToNumbersWithNAWordsAndValueMap)
{
    const Labels labels;
    const AlphaToNumericSeriesConverter plain(kDisplayGeneral, nullptr);
    const AlphaToNumericSeriesConverter mapped(kDisplayGeneral, &labels);
    struct Case {
        const char* text;
        double plain, mapped;
    };
    const Case cases[] = {
        {"2.5", 2.5, 2.5}, {"-1e3", -1000, -1000}, {"NA", dNA, dNA}, {"na", dNA, dNA},
        {"", dNA, dNA},    {"low", dNA, 1},         {"1,234", 1234, 1234}, {"12abc", dNA, dNA},
    };
    StrnVector source(1, 8);
    DblVector dest(1);
    for (const Case& c : cases) {
        source.Ref(0).AssignText(c.text);
        plain.Convert(dest, 0, source, 0);
        if (std::isnan(c.plain))
            EXPECT_TRUE(std::isnan(dest[0])) << c.text;
        else
            EXPECT_DOUBLE_EQ(dest[0], c.plain) << c.text;
        mapped.Convert(dest, 0, source, 0);
        if (std::isnan(c.mapped))
            EXPECT_TRUE(std::isnan(dest[0])) << c.text;
        else
            EXPECT_DOUBLE_EQ(dest[0], c.mapped) << c.text;
    }
}

TEST(AlphaNumericConversionTest, DateDisplayFormatReadsDates)
{
    // 2020-01-15 is day 737,438 counted from 1 January of year 1.
    const AlphaToNumericSeriesConverter dates(kDisplayDate, nullptr);
    StrnVector source(2, 12);
    source.Ref(0).AssignText("2020-01-15");
    source.Ref(1).AssignText("no date");
    DblVector dest(2);
    dates.Convert(dest, 0, source, 0);
    dates.Convert(dest, 1, source, 1);
    EXPECT_DOUBLE_EQ(dest[0], 737438);
    EXPECT_TRUE(std::isnan(dest[1]));
}

TEST(AlphaNumericConversionTest, NumbersToTextsByFormat)
{
    const Labels labels;
    struct Case {
        DisplayFormatCode code;
        const IValueLabels* map;
        double x;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        {static_cast<DisplayFormatCode>(kDisplayFixed | 3), nullptr, 2.5, 24, "2.500"},
        {static_cast<DisplayFormatCode>(kDisplayFixed | 0), nullptr, -7, 24, "-7"},
        {static_cast<DisplayFormatCode>(kDisplayFixed | 2 | kDisplayThousands), nullptr, 1234.5, 24, "1,234.50"},
        {static_cast<DisplayFormatCode>(kDisplayFixed | 2), nullptr, 1234.5, 4, "1234"},
        {static_cast<DisplayFormatCode>(kDisplayFixed | 2), nullptr, dNA, 24, ""},
        {static_cast<DisplayFormatCode>(kDisplayFixed | 2), &labels, 2, 24, "high"},
        {static_cast<DisplayFormatCode>(kDisplayFixed | 2), &labels, 3, 24, "3.00"},
    };
    for (const Case& c : cases) {
        const NumericToAlphaSeriesConverter converter(c.code, c.map);
        StrnVector dest(1, c.width);
        dest.Ref(0).AssignText("old");
        DblVector source(1);
        source[0] = c.x;
        converter.Convert(dest, 0, source, 0);
        EXPECT_EQ(Text(dest.Ref(0)), c.expected) << c.x;
    }
}

} // namespace
