#include "MatrixViews.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ColumnDescriptives.h"
#include "ErrorState.h"
#include "FormulaTestSupport.h"
#include "Matrix.h"
#include "MatrixProcedures.h"
#include "MatrixTestSupport.h"
#include "SymMatrix.h"
#include "Table.h"
#include "Vector.h"

namespace {

using formulatest::FormulaPage;
using matrixtest::SetValues;

struct ErrorReset {
    ErrorReset() { ClearError(); }
    ~ErrorReset() { ClearError(); }
};

std::string Render(viewObject* view)
{
    auto* table = dynamic_cast<Table*>(view);
    EXPECT_NE(table, nullptr);
    return table ? std::string(table->RenderAsText(-1, -1, -1, -1, true).optr()) : std::string();
}

TEST(MatrixViewsTest, SheetOfAThreeByTwoMatrix)
{
    ErrorReset reset;
    Matrix m(2, 3, true);
    SetValues(m, {1, 2, 3, 4.5, -5, 6});
    vstring command;
    std::unique_ptr<viewObject> view(m.DoMenuCommand(0, 1, &command));
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Render(view.get()), "==============================\n"
                                  "              C1        C2\n"
                                  "==============================\n"
                                  "    R1     1.000000  4.500000\n"
                                  "    R2     2.000000 -5.000000\n"
                                  "    R3     3.000000  6.000000\n"
                                  "==============================\n");
    EXPECT_STREQ(command.optr(), "{%matrix}.sheet");
}

TEST(MatrixViewsTest, SheetOfAQuarterlySeries)
{
    FormulaPage p(kFreqQuarterly, "1990q1", "1990q4");
    series* x = p.Series("X", {1.5, 2, 3, 4});
    vstring command;
    int code = 0;
    std::unique_ptr<viewObject> view(x->DoCommand(code, nullptr, vstring()));
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Render(view.get()), "====================\n"
                                  "              X\n"
                                  "====================\n"
                                  "  1990Q1   1.500000\n"
                                  "  1990Q2   2.000000\n"
                                  "  1990Q3   3.000000\n"
                                  "  1990Q4   4.000000\n"
                                  "====================\n");
    // The code asked for stays on the view.
    EXPECT_EQ(view->ViewId(), 0);
}

TEST(MatrixViewsTest, SheetOptionsSetTheStoredLayout)
{
    FormulaPage p(kFreqQuarterly, "1990q1", "1990q2");
    series* x = p.Series("X", {1, 2});
    struct Case {
        const char* option;
        uint8_t flags;
    };
    // W on a page without panels asks for the transposed layout, which
    // drops the default bit; T alone needs a wide layout to transpose.
    const Case cases[] = {{nullptr, 0x01}, {"T", 0x01}, {"NL", 0x05}, {"A", 0x00}, {"W", 0x08}};
    for (const Case& c : cases) {
        vstring options[25];
        if (c.option)
            options[0] = c.option;
        int code = 0;
        std::unique_ptr<viewObject> view(x->DoCommand(code, options, vstring()));
        ASSERT_EQ(ErrorCode(), 0);
        EXPECT_EQ(x->HeaderFlag(0), c.flags) << (c.option ? c.option : "none");
    }
    vstring command;
    std::unique_ptr<viewObject> view(x->DoMenuCommand(0, 1, &command));
    EXPECT_STREQ(command.optr(), "x.sheet");
    EXPECT_EQ(Render(view.get()), "==============================\n"
                                  "            1990Q1    1990Q2\n"
                                  "==============================\n"
                                  "    X      1.000000  2.000000\n"
                                  "==============================\n");
}

// Expected values computed by hand for {1, 2, 3, 4, 10} (NA left out):
// deviations -3 -2 -1 0 6, so m2 = 10, m3 = 36, m4 = 278.8.
struct StatRow {
    int row;
    double value;
};
constexpr StatRow kHandStats[] = {
    {3, 4.0},                 // mean
    {4, 3.0},                 // median
    {5, 10.0},                // maximum
    {6, 1.0},                 // minimum
    {7, 3.5355339059327378},  // sqrt(50 / 4)
    {8, 1.1384199576606167},  // 36 / 10^1.5
    {9, 2.788},               // 278.8 / 100
    {11, 1.0893633333333337}, // 5/6 (S^2 + (K-3)^2/4)
    {12, 0.5800263956901163}, // exp(-JB/2), chi-square with 2 df
    {14, 20.0},               // sum
    {15, 50.0},               // sum of squared deviations
    {17, 5.0},                // observations
};

void ExpectHandStats(Table& table, int column)
{
    for (const StatRow& r : kHandStats)
        EXPECT_NEAR(table.GetCellValue(column, r.row), r.value, 1e-12) << "row " << r.row;
}

TEST(MatrixViewsTest, StatisticsViewOfMatrixColumnsMatchesHandComputation)
{
    ErrorReset reset;
    Matrix m(3, 6, true);
    SetValues(m, {1, 2, dNA, 3, 4, 10, 10, 4, 3, 2, 1, dNA, 7, 7, 7, 7, 7, 7});
    vstring command;
    std::unique_ptr<viewObject> view(m.DoMenuCommand(4, 1, &command));
    ASSERT_EQ(ErrorCode(), 0);
    auto* table = dynamic_cast<Table*>(view.get());
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(command.optr(), "{%matrix}.stats");
    for (int c = 1; c <= 3; ++c)
        EXPECT_STREQ(table->CellDisplayText(c, 2)->optr(), ("C" + std::to_string(c)).c_str());
    EXPECT_STREQ(table->CellDisplayText(0, 3)->optr(), " Mean");
    EXPECT_STREQ(table->CellDisplayText(0, 17)->optr(), " Observations");
    ExpectHandStats(*table, 1);
    ExpectHandStats(*table, 2);
    // A constant column has no spread: the shape statistics are NA.
    EXPECT_TRUE(ISNA(table->GetCellValue(3, 8)));
    EXPECT_EQ(table->GetCellValue(3, 15), 0.0);
}

TEST(MatrixViewsTest, SeriesStatisticsTableRunsOverThePageSample)
{
    FormulaPage p(kFreqQuarterly, "1990q1", "1991q2");
    series* x = p.Series("X", {1, 2, dNA, 3, 4, 10});
    vstring command;
    std::unique_ptr<viewObject> view(x->DoMenuCommand(24, 1, &command));
    ASSERT_EQ(ErrorCode(), 0);
    auto* table = dynamic_cast<Table*>(view.get());
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(command.optr(), "x.stats");
    EXPECT_STREQ(table->CellDisplayText(1, 2)->optr(), "X");
    ExpectHandStats(*table, 1);
}

} // namespace
