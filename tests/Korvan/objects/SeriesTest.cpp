#include "Series.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DependencySpec.h"
#include "ErrorState.h"
#include "FormulaTestSupport.h"
#include "FrequencyConversion.h"
#include "MatrixAssignment.h"
#include "SpecificationNames.h"

namespace {

using formulatest::AllNA;
using formulatest::FirstValues;
using formulatest::FormulaPage;

TEST(SeriesTest, NewPageGetsItsBuiltInSeriesAndNewSeriesAreAllNA)
{
    FormulaPage p;
    ASSERT_EQ(p.page->ObsCount(), 44);

    series plain;
    EXPECT_EQ(plain.ObservationCount(), 44);
    EXPECT_EQ(plain.ColumnCount(), 1);
    EXPECT_TRUE(AllNA(plain));
    EXPECT_EQ(plain.TypeCode(), kTypeSeries);
    EXPECT_EQ(plain.ValueKind(), kTypeSeries);

    series* named = p.Series("GDP");
    EXPECT_EQ(p.page->FindObject("GDP"), named);
    EXPECT_TRUE(AllNA(*named));

    auto* resid = dynamic_cast<series*>(p.page->ResidSeries());
    ASSERT_NE(resid, nullptr);
    EXPECT_EQ(p.page->FindObject("RESID"), resid);
    EXPECT_TRUE(AllNA(*resid));
    ASSERT_NE(p.page->CoefVector(), nullptr);
    EXPECT_EQ(p.page->FindObject("C"), p.page->CoefVector());
}

TEST(SeriesTest, ConstantSeriesIsAllOnesWrittenCAndNeverEditable)
{
    FormulaPage p;
    auto* constant = dynamic_cast<series*>(p.page->ConstSeries());
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(FirstValues(*constant, 44), std::vector<double>(44, 1.0));
    EXPECT_STREQ(constant->NameFor(0).optr(), "C");
    EXPECT_STREQ(constant->NameFor(-2, 1, false).optr(), "C");
    EXPECT_EQ(constant->IsOrdinaryMember(), 0);
    EXPECT_FALSE(constant->IsEditable());
    // It is listed nowhere: the page finds no object of its name.
    EXPECT_EQ(p.page->FindObject(kConstSeriesName), nullptr);

    constant->SetValuesOver(p.PageSample(), {5.0});
    EXPECT_EQ(ErrorCode(), kAsgErrNotModifiable);
    ClearError();
    EXPECT_EQ(constant->Data()[0], 1.0);

    // The named form makes the same values.
    series made(kConstSeriesName, false, false, kSeriesNumeric);
    EXPECT_EQ(FirstValues(made, 44), std::vector<double>(44, 1.0));
    ClearError();
}

TEST(SeriesTest, ValuesAreWrittenAndReadOverASample)
{
    FormulaPage p;
    series* x = p.Series("X");
    sample within(p.page, "1991q1 1991q2 1995q3 1995q4");
    ASSERT_EQ(ErrorCode(), 0);

    x->SetValuesOver(within, {1, 2, 3, 4, 5});
    EXPECT_EQ(x->ValuesOver(within), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(x->Data()[4], 1.0);  // 1991q1
    EXPECT_EQ(x->Data()[5], 2.0);
    EXPECT_EQ(x->Data()[22], 3.0); // 1995q3
    EXPECT_EQ(x->Data()[23], 4.0);
    EXPECT_TRUE(x->IsNAAt(0));
    EXPECT_TRUE(x->IsNAAt(6));
    EXPECT_TRUE(x->IsNAAt(43));

    // Fewer values than observations: the rest keep theirs.
    x->SetValuesOver(within, {9});
    EXPECT_EQ(x->ValuesOver(within), (std::vector<double>{9, 2, 3, 4}));

    // A copy takes the page sample's values; a shifted copy reads i + shift.
    series copy(*x);
    EXPECT_EQ(copy.ValuesOver(within), (std::vector<double>{9, 2, 3, 4}));
    series lagged(*x, -1);
    EXPECT_TRUE(lagged.IsNAAt(4));
    EXPECT_EQ(lagged.Data()[5], 9.0);
    EXPECT_EQ(lagged.Data()[6], 2.0);
    EXPECT_TRUE(lagged.IsNAAt(0));
}

TEST(SeriesTest, ObservationsEqualTreatsNAAsAValue)
{
    FormulaPage p;
    series* x = p.Series("X", {1, 1, dNA, dNA, 2});
    EXPECT_TRUE(x->ObservationsEqual(0, 1));
    EXPECT_TRUE(x->ObservationsEqual(2, 3));
    EXPECT_FALSE(x->ObservationsEqual(1, 2));
    EXPECT_FALSE(x->ObservationsEqual(0, 4));
}

TEST(SeriesTest, AlignToPageMovesValuesToTheirDates)
{
    FormulaPage before;
    series* x = before.Series("X", {1, 2, 3});
    const std::vector<double> oldValues = FirstValues(*x, 44);
    const sample oldSample(before.PageSample());
    {
        // The page now starts two quarters earlier.
        FormulaPage after(kFreqQuarterly, "1989q3", "2000q4");
        ASSERT_EQ(x->AlignToPage(oldValues, oldSample), 1);
        EXPECT_EQ(x->ObservationCount(), 46);
        EXPECT_TRUE(x->IsNAAt(0));
        EXPECT_TRUE(x->IsNAAt(1));
        EXPECT_EQ(x->Data()[2], 1.0);
        EXPECT_EQ(x->Data()[3], 2.0);
        EXPECT_EQ(x->Data()[4], 3.0);
        EXPECT_TRUE(x->IsNAAt(45));
    }
    SetCurrentWorkfile(before.page);
}

TEST(SeriesTest, SpecificationNamesWithLagsAndDifferences)
{
    struct Case {
        const char* name;
        int shift;
        int differences;
        int span;
        const char* expected;
    };
    const Case cases[] = {
        {"X", 0, 0, 0, "X"},
        {"X", -1, 0, 0, "X(-1)"},
        {"X(-1)", 1, 0, 0, "X"},
        {"X(2)", 1, 0, 0, "X(3)"},
        {"D(X,1,12)", -1, 0, 0, "D(X(-1),1,12)"},
        {"X", 0, 1, 12, "D(X,1,12)"},
        {"X", 2, 2, 0, "D(X(2),2)"},
        {"X", 0, 1, 0, "D(X)"},
        {"D(X)", 0, 1, 0, "D(X,2)"},
        {"D(X(-1),2)", -1, 0, 0, "D(X(-2),2)"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(SpecNameWithLag(c.name, c.shift, c.differences, c.span).optr(), c.expected) << c.name;

    const SpecName parts = ParseSpecName("D(GDP(-4),1,4)");
    EXPECT_STREQ(parts.name.optr(), "GDP");
    EXPECT_EQ(parts.lag, -4);
    EXPECT_EQ(parts.order, 1);
    EXPECT_EQ(parts.span, 4);
}

TEST(SeriesTest, SortOrderAndConversionTexts)
{
    FormulaPage p;
    series* x = p.Series("X");
    struct SortCase {
        const char* text;
        int order; // -1: error 1595
    };
    const SortCase sorts[] = {{"obs", 0}, {"-obs", 1}, {"", 2}, {"-", 3}, {"-1", 3}, {"0", 0}, {"2", -1}, {"x", -1}};
    for (const SortCase& c : sorts) {
        x->sortOrder = 9;
        x->SetSortOrder(c.text);
        if (c.order < 0) {
            EXPECT_EQ(ErrorCode(), kErrUnknownSortOrder) << c.text;
            ClearError();
        } else {
            EXPECT_EQ(x->sortOrder, c.order) << c.text;
        }
    }

    x->SetConversion("sum\\linear_f");
    EXPECT_EQ(x->Header()->conversion, 0x0502);
    EXPECT_EQ(ParseConversionMethods("none", 0x0502), 0x0507);
    EXPECT_EQ(ParseConversionMethods("\\none", 0x0502), 0x1702);
    EXPECT_EQ(ParseConversionMethods("CUBIC_L", 0x0002), 0x0802);
    EXPECT_EQ(ParseConversionMethods("wavelet", 0x0502), 0x0502);
    EXPECT_EQ(ErrorCode(), kErrConversionOption);
    ClearError();
}

} // namespace
