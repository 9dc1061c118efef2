#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoefList.h"
#include "ErrorState.h"
#include "GroupPageSeries.h"
#include "GroupTestSupport.h"
#include "Matrix.h"
#include "SeriesList.h"

namespace {

class VarListTest : public ::testing::Test {
protected:
    series* Find(const char* name) const { return data.page.Find(name); }
    std::string ListText(const var_list& list) const { return list.GetMemberListText(true, false).optr(); }

    grouptest::GroupPage data;
    workfile* page = data.page.page;
};

TEST_F(VarListTest, KindsAnswerTheirTypeCodesAndRows)
{
    var_list plain(kTypeSeries, 4);
    series_list group;
    coef_list coefficients;
    EXPECT_EQ(plain.TypeCode(), 39);
    EXPECT_EQ(group.TypeCode(), 38);
    EXPECT_EQ(coefficients.TypeCode(), 37);
    EXPECT_EQ(coefficients.MemberKind(), kTypeCoef);
    EXPECT_EQ(group.IsGroupLike(), 1);
    EXPECT_STREQ(group.DefinitionCaption().optr(), "Group Members:");

    // Empty: a group has the page's rows, other lists none; a coefficient
    // list is always one row.
    EXPECT_EQ(plain.RowCount(), 0);
    EXPECT_EQ(group.RowCount(), grouptest::GroupPage::kObservations);
    EXPECT_EQ(coefficients.RowCount(), 1);

    // Coefficient members need the plain member parser.
    coefficients.AddMemberText("c(1)", false, false, -1, true, 1);
    EXPECT_EQ(ErrorCode(), 1343);
    ClearError();
}

TEST_F(VarListTest, InsertingRemovingAndMovingMembers)
{
    series_list group;
    group.Rename("G1", true, true);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    series* x1 = Find("X1");
    EXPECT_EQ(group.InsertMember(x1, 0, false, -1, false, nullptr), 0);
    EXPECT_EQ(group.InsertMember(Find("Y"), 0, false, -5, false, nullptr), 1);
    EXPECT_EQ(group.InsertMember(x1, -2, false, 0, false, nullptr), 0);
    // The same object at the same index is found, not added again.
    EXPECT_EQ(group.InsertMember(x1, 0, false, 0, false, nullptr), 1);
    const vstring text("FIRST");
    EXPECT_EQ(group.InsertMember(Find("X2"), 0, false, 1, true, &text), 1);
    EXPECT_EQ(ListText(group), "X1(-2) FIRST X1 Y ");
    EXPECT_EQ(group.MemberFlags(1) & kEntryCallerText, kEntryCallerText);
    EXPECT_EQ(x1->RefCount(), 2);

    group.MoveMembers(0, 2, 5);
    EXPECT_EQ(ListText(group), "X1 Y X1(-2) FIRST ");
    group.RemoveMember(1);
    EXPECT_EQ(ListText(group), "X1 X1(-2) FIRST ");

    // Bad indexes.
    group.RemoveMember(3);
    EXPECT_EQ(ErrorCode(), 500);
    ClearError();
    EXPECT_EQ(group.GetMember(-1), nullptr);
    EXPECT_STREQ(FormatErrorMessage().optr(), "(0) is not a valid index for G1.");
    ClearError();
    EXPECT_EQ(group.CheckIndex(1, 44, true), 0);
    EXPECT_STREQ(FormatErrorMessage().optr(), "(45,2) is not a valid index for group G1.");
    ClearError();
    EXPECT_EQ(group.CheckRow(-1, true), 0);
    EXPECT_STREQ(FormatErrorMessage().optr(), "Row 0 is not a valid index for group G1.");
    ClearError();

    // Display texts and member texts that would read back as two words.
    group.SetMemberDisplayText(0, "Shown");
    EXPECT_STREQ(group.MemberLabel(0).optr(), "Shown");
    group.SetMemberText(2, "A B");
    EXPECT_EQ(ListText(group), "X1 X1(-2) (A B) ");

    group.Clear();
    EXPECT_EQ(group.Count(), 0);
    EXPECT_EQ(x1->RefCount(), 0);
}

TEST_F(VarListTest, CapacityGrowsAndTrimsAroundTheMembers)
{
    var_list list(kTypeSeries, 0);
    EXPECT_EQ(list.MemberCapacity(), 0);
    list.InsertMember(Find("Y"), 0, false, -1, true, nullptr);
    EXPECT_EQ(list.MemberCapacity(), 24);
    for (int lag = 1; lag < 40; ++lag)
        list.InsertMember(Find("Y"), -lag, false, -1, true, nullptr);
    EXPECT_EQ(list.Count(), 40);
    EXPECT_EQ(list.MemberCapacity(), 48);
    list.TrimCapacity();
    EXPECT_EQ(list.MemberCapacity(), 40);
    EXPECT_EQ(list.MemberElementIndex(39), -39);
    // Shrinking below the count removes (and releases) the members beyond.
    list.SetCapacity(2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(Find("Y")->RefCount(), 2);
}

TEST_F(VarListTest, CopiesShareMembersAndMaterialisedCopiesShiftThem)
{
    series_list group;
    group.AddMembersFromText("y x1(-1) log(x3)", false, false, 1, true, false);
    group.SetMemberDisplayText(0, "Output");

    series_list copy(group, false);
    EXPECT_EQ(ListText(copy), ListText(group));
    EXPECT_EQ(copy.GetMember(1), Find("X1"));
    EXPECT_STREQ(copy.GetMemberDisplayText(0).optr(), "Output");

    series_list shifted(group, true);
    ASSERT_EQ(shifted.Count(), 3);
    EXPECT_STREQ(shifted.GetMemberText(1).optr(), "X1(-1)");
    EXPECT_EQ(shifted.MemberElementIndex(1), 0);
    auto* lagged = dynamic_cast<series*>(shifted.GetMember(1));
    ASSERT_NE(lagged, nullptr);
    EXPECT_NE(lagged, Find("X1"));
    EXPECT_TRUE(lagged->IsNAAt(0));
    EXPECT_EQ(lagged->Data()[5], 8.0);
    EXPECT_STREQ(shifted.MemberCaption(1).optr(), "X1(-1)");
    EXPECT_EQ(shifted.GetMember(2), group.GetMember(2));
}

TEST_F(VarListTest, ADeletedMemberLeavesAStandInUnderItsText)
{
    auto* group = new series_list();
    group->Rename("G", true, true);
    group->AddMembersFromText("x1 x2(-1) y", false, false, 1, true, false);
    ASSERT_EQ(group->Count(), 3);

    ASSERT_EQ(page->DeleteObject("X2", 0, true), 1);
    EXPECT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_TRUE(IsStandInMember(group->GetMember(1)));
    EXPECT_EQ(ListText(*group), "X1 X2(-1) Y ");
    EXPECT_TRUE(ISNA(group->ValuesOver(data.page.PageSample())(3, 1)));

    // A renamed member stays and its text follows the name.
    Find("X1")->Rename("Z1", true, true);
    EXPECT_EQ(group->GetMember(0), Find("Z1"));
    EXPECT_EQ(ListText(*group), "Z1 X2(-1) Y ");
}

TEST_F(VarListTest, LookupsAndChecks)
{
    series_list group;
    group.AddMembersFromText("x1 resid x3 c", false, false, 1, true, false);
    var_list other(kTypeSeries, 4);
    other.AddMembersFromText("x3 y x1", false, false, 1, true, false);

    const IntVector matches = group.MatchMemberTexts(other);
    ASSERT_EQ(matches.Length(), 3);
    EXPECT_EQ(matches[0], 2);
    EXPECT_EQ(matches[1], -1);
    EXPECT_EQ(matches[2], 0);
    EXPECT_EQ(group.FindMemberText("X3"), 2);
    EXPECT_EQ(group.FindMemberText("x3"), -1);

    EXPECT_TRUE(group.ContainsResid(true));
    EXPECT_EQ(ErrorCode(), 406);
    ClearError();
    // The coefficient vector holds no series values.
    EXPECT_EQ(group.RequireAllSeries(true, false), 0);
    EXPECT_EQ(ErrorCode(), 1720);
    ClearError();
    EXPECT_EQ(other.MinValidCount(), grouptest::GroupPage::kObservations);
}

TEST_F(VarListTest, OutputSeriesAreNamedOnceAndReadWithoutLags)
{
    new Matrix("M1", 2, 2, true, true, true);
    series_list outputs;
    outputs.AddOutputSeries(3, 0, false, "fit1 x1 fit2", false, false);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(ListText(outputs), "FIT1 X1 FIT2 ");
    EXPECT_NE(Find("FIT2"), nullptr);

    struct Case {
        const char* text;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"fit1", 717, "FIT1 Duplicate name found in list of series."},
        {"m1", 83, "M1 already exists and is of the wrong type."},
        {"x2(-1)", 706, "Lags and leads not allowed in output series X2(-1)."},
    };
    for (const Case& c : cases) {
        outputs.AddOutputSeries(1, 0, false, c.text, false, false);
        EXPECT_EQ(ErrorCode(), c.code) << c.text;
        EXPECT_STREQ(FormatErrorMessage().optr(), c.message) << c.text;
        ClearError();
    }

    // Unnamed outputs are held by the list alone.
    series_list unnamed;
    unnamed.AddOutputSeries(2, 1, false, "a b", true, false);
    EXPECT_EQ(ListText(unnamed), "A B ");
    EXPECT_TRUE(unnamed.GetMember(0)->IsTemporary());
    EXPECT_EQ(unnamed.GetMember(0)->RefCount(), 1);
}

} // namespace
