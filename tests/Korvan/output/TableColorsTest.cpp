// Fonts, colours and colour combinations of tables, with the limit of 255
// combinations that a cell's colour byte can name.

#include <gtest/gtest.h>

#include "ColorMapMgr.h"
#include "DenseTable.h"
#include "ErrorState.h"

namespace {

class TableColorsTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }
    DenseTable table{4, 4, 100, false};
};

// Values below 10 are red, others none.
class ThresholdMap : public ColorMap {
public:
    std::unique_ptr<ColorMap> Clone() const override { return std::make_unique<ThresholdMap>(); }
    bool ColorFor(double value, uint32_t& colour) const override
    {
        if (!(value < 10))
            return false;
        colour = 0x0000FF;
        return true;
    }
};

} // namespace

TEST_F(TableColorsTest, FontIndexIgnoresTheCaseOfTheFace)
{
    TableFontRecord font = BuiltInTableFont();
    font.SetFace("ARIAL");
    EXPECT_EQ(table.FindFontIndex(font), -1);
    font.weight = 700;
    EXPECT_EQ(table.FindFontIndex(font), -9);

    table.SetRangeFont(0, 0, 1, 0, font, 0, 63);
    EXPECT_EQ(table.FindFontIndex(font), 0);
    EXPECT_EQ(table.GetCellFontRecord(1, 0)->weight, 700);
    EXPECT_EQ(table.FontTable()->EntryAt(0)->useCount, 2);

    // Mask 2 changes the height only.
    TableFontRecord tall = BuiltInTableFont();
    tall.height = 14;
    table.SetRangeFont(0, 0, 0, 0, tall, 0, 2);
    const TableFontRecord* merged = table.GetCellFontRecord(0, 0);
    EXPECT_EQ(merged->height, 14);
    EXPECT_EQ(merged->weight, 700);
    EXPECT_EQ(table.FontTable()->EntryAt(0)->useCount, 1);
}

TEST_F(TableColorsTest, CombinationsPairTextAndBackgroundSlots)
{
    table.SetRangeTextColor(0, 0, 0, 0, 0x112233, 0, 1);
    table.SetRangeBackColor(0, 0, 0, 0, table.backColor, 0, 0, 1);
    const int combo = table.RecordAt(0, 0)->colour - 1;
    EXPECT_EQ(table.GetComboTextIndex(combo), 0);
    EXPECT_EQ(table.GetComboBackIndex(combo), -1);
    EXPECT_EQ(table.GetCellTextColor(0, 0), 0x112233u);
    EXPECT_EQ(table.GetCellBackColor(0, 0), table.backColor);

    table.SetRangeBackColor(1, 1, 1, 1, table.backColor, 0, 0, 1);
    const ColorComboEntry* reset = table.ComboTable()->EntryAt(table.RecordAt(1, 1)->colour - 1);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->textSlot, 255);
    EXPECT_EQ(reset->backSlot, 255);

    // New tables keep entries that nobody uses any more.
    table.SetRangeTextColor(0, 0, 0, 0, table.textColor, 0, 1);
    EXPECT_NE(table.ColorTable()->EntryAt(0), nullptr);
    EXPECT_EQ(table.ColorTable()->EntryAt(0)->useCount, 0);
}

TEST_F(TableColorsTest, AlternateRowsAndTableLevel)
{
    table.SetRangeBackColor(0, 0, 0, 3, 0xABCDEF, 1, 0, 1);
    EXPECT_EQ(table.GetCellBackColor(0, 0), 0xABCDEFu);
    EXPECT_EQ(table.GetCellBackColor(0, 1), table.backColor);
    EXPECT_EQ(table.GetCellBackColor(0, 2), 0xABCDEFu);
    table.SetRangeTextColor(0, 0, 0, 0, 0x00FF00, 1, 1);
    EXPECT_EQ(table.textColor, 0x00FF00u);
    EXPECT_EQ(table.GetCellTextColor(3, 3), 0x00FF00u);
}

TEST_F(TableColorsTest, TheCombinationLimitBlocksRangeCommandsUntilOneIsFreed)
{
    table.pruneUnused = 1;
    // Slots 0 to 254: one background each.
    for (int i = 0; i < 255; ++i)
        table.SetRangeBackColor(i % 4, i / 4, i % 4, i / 4, static_cast<uint32_t>(i + 1), 0, 0, 1);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_FALSE(table.ComboOverflow());

    // A 256th combination cannot be named by a colour byte: the cell keeps
    // its colours and range commands are refused from then on.
    table.SetRangeBackColor(3, 63, 3, 63, 0x999999, 0, 0, 1);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(table.ComboOverflow());
    EXPECT_EQ(table.GetCellBackColor(3, 63), table.backColor);
    table.SetRangeTextColor(0, 0, 0, 0, 0x777777, 0, 1);
    EXPECT_EQ(ErrorCode(), kErrGeneral);
    EXPECT_STREQ(CurrentError().prefix.optr(), "255 color combinations have been exceeded.");
    ClearError();
    EXPECT_EQ(table.GetCellTextColor(0, 0), table.textColor);

    // A combination whose last user goes is removed, which lifts the block.
    valCell scratch;
    scratch.colour = table.RecordAt(1, 0)->colour;
    table.SetCellBackColor(&scratch, 0x999999, 0, 1);
    EXPECT_FALSE(table.ComboOverflow());
    table.SetRangeTextColor(0, 0, 0, 0, 0x777777, 0, 1);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(TableColorsTest, ColourRulesMapCellValues)
{
    ThresholdMap map;
    table.PutNumber(0, 0, 5);
    table.PutNumber(0, 1, 50);
    table.SetRangeMapColor(false, 0, 0, 0, 1, map, true);
    ASSERT_NE(table.CellColorMapManager(), nullptr);
    EXPECT_EQ(table.CellColorMapManager()->Count(), 1);
    EXPECT_EQ(table.GetCellBackColor(0, 0), 0x0000FFu);
    EXPECT_EQ(table.GetCellBackColor(0, 1), table.backColor);
    EXPECT_NE(table.CellColorMap(0, 0, false), nullptr);
}

TEST_F(TableColorsTest, TwoColourFormWithoutTables)
{
    valCell number;
    table.SetCellBackColor(&number, 0x00AA00, 0, 0);
    table.SetCellTextColor(&number, 0x0000AA, 0, 0);
    EXPECT_EQ(table.ColorTable(), nullptr);
    EXPECT_EQ(table.altBackColor, 0x00AA00u);
    EXPECT_EQ(table.GetComboBackColor(number.colour - 1), 0x00AA00u);
    EXPECT_EQ(table.GetComboTextColor(number.colour - 1), 0x0000AAu);
    table.SetCellBackColor(&number, table.backColor, 0, 0);
    EXPECT_EQ(table.GetComboBackColor(number.colour - 1), table.backColor);
    EXPECT_EQ(table.GetComboTextColor(number.colour - 1), 0x0000AAu);
}
