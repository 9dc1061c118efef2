#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CellStatistics.h"
#include "NdStructure.h"

namespace {

template <class Base>
struct Named : Base {
    template <class... A>
    explicit Named(const char* name, A... a) : Base(a...), m_name(name)
    {
    }
    int Header(char* buffer, int capacity, int flags) const override
    {
        const int n = AppendLabelText(buffer, capacity, 0, m_name);
        ApplyTextCase(buffer, n, NameCase(flags));
        return n;
    }
    const char* m_name;
};

// A statistic dimension: one category per member name.
struct StatLabels : DimLabelInfo {
    int Header(char* b, int c, int flags) const override
    {
        return AppendLabelText(b, c, 0, (flags & kLabelStatPrefix) ? StatisticPluralName(kStatMean) : "series");
    }
    int Label(char* b, int c, int i, int) const override { return AppendLabelText(b, c, 0, i == 0 ? "Y" : "W"); }
    bool IsStatisticDimension(int) const override { return true; }
    bool ShowsHeaderByDefault() const override { return false; }
    const char* Separator() const override { return "="; }
    int SeparatorLength() const override { return 1; }
};

std::string Label(const DimLabelInfo& l, int i, int flags = 0, int capacity = 64)
{
    std::vector<char> buffer(static_cast<size_t>(capacity));
    const int n = l.Label(buffer.data(), capacity, i, flags);
    return std::string(buffer.data(), static_cast<size_t>(n));
}

std::string Full(const DimLabelInfo& l, int i, int flags = 0)
{
    char buffer[64];
    return std::string(buffer, static_cast<size_t>(l.FullLabel(buffer, sizeof buffer, i, flags)));
}

TEST(DimensionLabelsTest, QuantileLabels)
{
    const Named<QuantileDimLabels> up("X", 4, kDimKeepNA | kDimNAFirst | kDimTotal);
    const std::vector<std::string> expected{"NA", "Q1", "Q2", "Q3", "Q4", "All"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Label(up, i), expected[static_cast<size_t>(i)]) << i;
    const Named<QuantileDimLabels> down("X", 4, kDimDescending | kDimHasNA | kDimTotal); // NA last
    const std::vector<std::string> reversed{"Q4", "Q3", "Q2", "Q1", "NA", "All"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Label(down, i), reversed[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(Label(up, 1, 0, 9), ""); // needs a capacity of 10
}

TEST(DimensionLabelsTest, RangeLabels)
{
    DblVector limits(2);
    limits[0] = 0;
    limits[1] = 10;
    const Named<RangeDimLabels> open("X", limits, -HUGE_VAL, HUGE_VAL, 0);
    const Named<RangeDimLabels> closed("X", limits, -HUGE_VAL, HUGE_VAL, kDimClosedRight);
    const Named<RangeDimLabels> bounded("X", limits, -5, 12.5, kDimDescending);
    const std::vector<std::string> a{"[-Inf,0)", "[0,10)", "[10,+Inf)", "All"};
    const std::vector<std::string> b{"(-Inf,0]", "(0,10]", "(10,+Inf]"};
    const std::vector<std::string> c{"[10,12.5)", "[0,10)", "[-5,0)"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Label(open, i), a[static_cast<size_t>(i)]);
        EXPECT_EQ(Label(closed, i), b[static_cast<size_t>(i)]);
        EXPECT_EQ(Label(bounded, i), c[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(Label(open, 3), "All");
}

TEST(DimensionLabelsTest, FullLabelModesAndTextCase)
{
    const Named<QuantileDimLabels> q("income", 4, 0);
    EXPECT_EQ(Full(q, 1), "income Q2");
    EXPECT_EQ(Full(q, 1, kLabelValueOnly), "Q2");
    EXPECT_EQ(Full(q, 1, 1 << 20), "INCOME Q2"); // names upper case
    EXPECT_EQ(Full(q, 1, 2 << 23), "income q2"); // values lower case
    const StatLabels s;
    EXPECT_EQ(Full(s, 0), "Y");
    EXPECT_EQ(Full(s, 0, kLabelBoth), "series=Y");

    struct Case {
        int selector;
        const char* out;
    };
    for (const Case& c : {Case{4, "New York City"}, Case{8, "New York CITY"}, Case{1, "NEW YORK CITY"},
                          Case{2, "new york city"}, Case{0, "new york CITY"}}) {
        std::string t = "new york CITY";
        ApplyTextCase(t.data(), static_cast<int>(t.size()), c.selector);
        EXPECT_EQ(t, c.out) << c.selector;
    }
    std::string utf = "\xc3\xa9t\xc3\xa9 ok"; // bytes of 0x80 and above stay
    ApplyTextCase(utf.data(), static_cast<int>(utf.size()), 1);
    EXPECT_EQ(utf, "\xc3\xa9T\xc3\xa9 OK");
}

TEST(DimensionLabelsTest, OffsetsPlaceNAAndTotalCategories)
{
    struct TestOffsets : DimLabelByOffsets {
        using DimLabelByOffsets::DimLabelByOffsets;
        int Header(char*, int, int) const override { return 0; }
        int Label(char*, int, int, int) const override { return 0; }
    };
    const unsigned char ends[] = {0, 1, 1, 0, 1};
    const int order[] = {4, 2, 0, 3, 1};
    // Groups end at positions 1, 2 and 4: last members 2, 0 and 1.
    const TestOffsets plain(4, ends, 5, order, 10, kDimTotal);
    EXPECT_EQ((std::vector<int>{plain.Offset(0), plain.Offset(1), plain.Offset(2), plain.Offset(3)}),
              (std::vector<int>{12, 10, 11, -200}));
    const TestOffsets emptyNA(4, ends, 5, order, 0, kDimKeepNA | kDimNAFirst);
    EXPECT_EQ((std::vector<int>{emptyNA.Offset(0), emptyNA.Offset(1), emptyNA.Offset(3)}),
              (std::vector<int>{-100, 2, 1}));
    const TestOffsets naGroup(3, ends, 5, order, 0, kDimHasNA); // the last group holds the NAs
    EXPECT_EQ(naGroup.Offset(2), -100);
}

TEST(DimensionLabelsTest, CellLabelsAndTitles)
{
    NdStructure s;
    s.AddDimension(2, 0, new StatLabels());
    s.AddDimension(3, 0, new Named<QuantileDimLabels>("X", 3, 0));
    DblVector limits(1);
    limits[0] = 5;
    s.AddDimension(2, 0, new Named<RangeDimLabels>("Z", limits, 0.0, 10.0, 0));
    NdCellCursor c(s);
    c.SetCurrent(1, 1);
    c.SetCurrent(2, 1);
    char buffer[80];
    std::string text(buffer, static_cast<size_t>(s.CellLabels(buffer, sizeof buffer, c, nullptr, true, 0, 0)));
    EXPECT_EQ(text, "Y, X Q2, Z [5,10)");
    text.assign(buffer, static_cast<size_t>(s.CellLabels(buffer, sizeof buffer, c, nullptr, true,
                                                          kLabelReversed | kLabelBlankJoin, 0)));
    EXPECT_EQ(text, "Z [5,10) X Q2 Y");

    ByteVector title(3);
    title[0] = 0;
    title[1] = 0;
    title[2] = 1;
    text.assign(buffer, static_cast<size_t>(s.CellTitle(buffer, sizeof buffer, c, &title, true, nullptr, true, true, 0, 0)));
    EXPECT_EQ(text, "Means by X for Z [5,10)");
    // Small buffers end the text before a part that does not fit.
    text.assign(buffer, static_cast<size_t>(s.CellTitle(buffer, 10, c, &title, true, nullptr, true, true, 0, 0)));
    EXPECT_EQ(text, "Means by ");
    EXPECT_EQ(s.CategoryLabel(buffer, sizeof buffer, 1, 2, 0, 0), 2);
    EXPECT_STREQ(buffer, "Q3");
}

} // namespace
