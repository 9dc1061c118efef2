#include "ColumnTypeInference.h"

#include <gtest/gtest.h>

#include <vector>

#include "krvcommon.h"

namespace {

ColumnTypeStats Column(const std::vector<const char*>& cells)
{
    ColumnTypeStats stats;
    InitColumnTypeStats(stats);
    for (const char* cell : cells)
        stats.AddCell(cell, cell ? -1 : 0, true, false);
    return stats;
}

struct TypeCase {
    std::vector<const char*> cells;
    bool integers;
    int typeCode;
    uint32_t flagsSet;
};

TEST(ColumnTypeInference, DecidesTypeOfColumn)
{
    const TypeCase cases[] = {
        {{"-100", "5", "3"}, true, kColumnInt8, 0x2200000},
        {{"0", "200"}, true, kColumnUInt8, 0x2200000},
        {{"-300", "20000"}, true, kColumnInt16, 0x2200000},
        {{"1", "60000"}, true, kColumnUInt16, 0x2200000},
        {{"-1", "3000000"}, true, kColumnInt32, 0x2200000},
        {{"1", "3000000000"}, true, kColumnUInt32, 0x2200000},
        {{"-1", "3000000000"}, true, kColumnDouble, 0x2000000},
        {{"-100", "5", "3"}, false, kColumnDouble, 0x2000000},
        {{"1.5", "2.25", "1,000.5"}, false, kColumnDouble, 0x2000000},
        {{"1,5", "2,25"}, false, kColumnDouble, 0x2100000},
        {{"1", "NA", "2", "na", "3", "Na"}, false, kColumnDouble, 0x2000000},
        {{"1", ".", "2", "3"}, false, kColumnDouble, 0x2000000},
        {{"", "  ", "NA"}, false, kColumnDouble, 0x2000000},
        {{"apple", "pear", "plum"}, false, kColumnText, 0x1000000},
        {{"2020-01-31", "2020-02-29"}, false, kColumnDate, 0x4000008},
        {{"2024Q1", "2024Q2", "2024Q3"}, false, kColumnDate, 0x4000000},
        {{"1995", "1996", "1997"}, false, kColumnDouble, 0x2000000},
    };
    for (const TypeCase& c : cases) {
        ColumnTypeStats stats = Column(c.cells);
        stats.DecideType(0.95, c.integers, false, nullptr);
        SCOPED_TRACE(c.cells[0]);
        EXPECT_EQ(stats.typeCode, c.typeCode);
        EXPECT_EQ(stats.typeFlags & c.flagsSet, c.flagsSet);
    }
}

TEST(ColumnTypeInference, DecimalCommaColumnReadsBackWithComma)
{
    ColumnTypeStats stats = Column({"1,5", "2,25"});
    ASSERT_TRUE(stats.DecideType(0.95, false, false, nullptr));
    EXPECT_EQ(stats.decimalComma, 2);
    EXPECT_TRUE(stats.numberFormat.flags & kNumDecimalComma);
    EXPECT_DOUBLE_EQ(ParseCellAsColumnType(stats, "2,25", -1), 2.25);
}

TEST(ColumnTypeInference, QuotesAndMissingValueSlots)
{
    ColumnTypeStats stats = Column({"'", "\"\"", "x", "x", "y"});
    EXPECT_EQ(stats.quoted, 1);
    EXPECT_EQ(stats.empty, 1);
    EXPECT_EQ(stats.text, 4);
    ASSERT_EQ(stats.naSlotCount, 3);
    stats.DecideType(0.95, false, false, nullptr);
    // Sorted by count: the repeated text first.
    EXPECT_STREQ(stats.naSlots[0].text, "x");
    EXPECT_EQ(stats.naSlots[0].count, 2);
    EXPECT_EQ(stats.typeCode, kColumnText);
}

TEST(ColumnTypeInference, OtherMissingTextsCountFromSecondOccurrence)
{
    // "-" once is text; numbers then fall short of the threshold.
    ColumnTypeStats once = Column({"1", "2", "-", "4"});
    once.DecideType(0.95, false, false, nullptr);
    EXPECT_NE(once.typeCode, kColumnDouble);
    ColumnTypeStats twice = Column({"1", "2", "-", "4", "-", "6"});
    twice.DecideType(0.95, false, false, nullptr);
    EXPECT_EQ(twice.typeCode, kColumnDouble);
    ColumnTypeStats named = Column({"1", "2", "n/a", "4"});
    named.DecideType(0.95, false, false, "N/A");
    EXPECT_EQ(named.typeCode, kColumnText); // the named text is left out only of the text share
}

TEST(ColumnTypeInference, UndecidedFallsBackToText)
{
    ColumnTypeStats stats = Column({"1", "2", "abc", "4", "def", "2020-01-01"});
    EXPECT_FALSE(stats.DecideType(0.95, false, false, nullptr));
    EXPECT_EQ(stats.typeCode, kColumnText);
    EXPECT_EQ(stats.width, 10);
    EXPECT_EQ(stats.GetType(nullptr, nullptr, nullptr), kColumnClassText);
}

TEST(ColumnTypeInference, ForcedDateAndDateCells)
{
    ColumnTypeStats dates = Column({"2020-01-31", "2020-02-29"});
    ASSERT_TRUE(dates.DecideType(0.95, false, false, nullptr));
    EXPECT_EQ(dates.GetType(nullptr, nullptr, nullptr), kColumnClassDate);
    EXPECT_DOUBLE_EQ(ParseCellAsColumnType(dates, "2020-02-29", -1), 737483.0);
    EXPECT_TRUE(ISNA(ParseCellAsColumnType(dates, "spring", -1)));

    ColumnTypeStats forced = Column({"abc", "def"});
    EXPECT_TRUE(forced.DecideType(0.95, false, true, nullptr));
    EXPECT_EQ(forced.typeCode, kColumnDate);
    EXPECT_EQ(forced.typeFlags, kFormDate);
}

TEST(ColumnTypeInference, TypeClasses)
{
    const int expected[][2] = {{0, 0}, {2, 1}, {7, 2}, {20, 2}, {30, 3}, {34, 4}, {36, 0}, {-1, 0}};
    for (const auto& e : expected)
        EXPECT_EQ(ColumnTypeClass(e[0]), e[1]) << e[0];
}

} // namespace
