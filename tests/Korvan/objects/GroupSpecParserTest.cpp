#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ErrorState.h"
#include "GroupPageSeries.h"
#include "GroupTestSupport.h"
#include "Matrix.h"
#include "ObjectTypes.h"
#include "PageDependencyLists.h"
#include "SeriesList.h"

namespace {

class GroupSpecParserTest : public ::testing::Test {
protected:
    // A named group of the page with the members of the text.
    series_list* NamedGroup(const char* name, const char* text, bool keepUndefined = false)
    {
        auto* group = new series_list();
        group->Rename(name, true, true);
        group->AddMembersFromText(text, false, false, 1, true, keepUndefined);
        return group;
    }

    grouptest::GroupPage data;
    workfile* page = data.page.page;
};

std::string ListText(const var_list& list) { return list.GetMemberListText(true, false).optr(); }

TEST_F(GroupSpecParserTest, ASpecificationGivesMembersWithTextsKindsAndLags)
{
    series_list group;
    group.AddMembersFromText("y c x1 x2 x1(-1) log(x3)", false, false, 1, true, false);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    ASSERT_EQ(group.Count(), 6);

    const char* texts[] = {"Y", "C", "X1", "X2", "X1(-1)", "LOG(X3)"};
    const int lags[] = {0, 0, 0, 0, -1, 0};
    const int types[] = {kTypeSeries, kTypeCoef, kTypeSeries, kTypeSeries, kTypeSeries, kTypeSeries};
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(group.GetMemberText(i).optr(), texts[i]) << i;
        EXPECT_EQ(group.MemberElementIndex(i), lags[i]) << i;
        EXPECT_EQ(group.Entry(i).memberType, types[i]) << i;
    }
    EXPECT_EQ(group.GetMember(0), page->FindObject("Y", 0, false));
    EXPECT_EQ(group.GetMember(1), page->CoefVector());
    EXPECT_EQ(group.GetMember(4), group.GetMember(2));

    // The expression is an unnamed formula series held by the group alone.
    nobject* expression = group.GetMember(5);
    EXPECT_TRUE(expression->IsUnnamedDerived());
    EXPECT_TRUE(expression->IsTemporary());
    EXPECT_EQ(expression->RefCount(), 1);
    EXPECT_NEAR(dynamic_cast<series*>(expression)->Data()[3], std::log(4.0), 1e-15);
    EXPECT_EQ(group.FindConstantTerm(), 1);
    EXPECT_EQ(group.MinLag(), -1);
    EXPECT_EQ(group.MaxLag(), 0);

    EXPECT_EQ(ListText(group), "Y C X1 X2 X1(-1) LOG(X3) ");
    EXPECT_STREQ(group.GetMemberListText(false, false).optr(), "Y C X1 X2 X1(-1) ");
    // The same text again gives the same expression series.
    series_list again;
    again.AddMembersFromText("LOG( x3 )", false, false, 1, true, false);
    EXPECT_EQ(again.GetMember(0), expression);
}

TEST_F(GroupSpecParserTest, WordsLagRangesWildcardsGroupsAndStopWords)
{
    NamedGroup("G", "x2 x1(-1) y");
    struct Case {
        const char* text;
        const char* members;
    };
    const Case cases[] = {
        {"x1 x1", "X1 "},
        {"x1(-1 to -3)", "X1(-1) X1(-2) X1(-3) "},
        {"x1(-3 to -1)", "X1(-3) X1(-2) X1(-1) "},
        {"x1(0 to -2)", "X1 X1(-1) X1(-2) "},
        {"x1(1 to 1)", "X1(1) "},
        {"x1(to -1)", "X1 X1(-1) "},
        {"x*", "X1 X2 X3 "},
        {"x*(-1)", "X1(-1) X2(-1) X3(-1) "},
        {"x* not x2", "X1 X3 "},
        {"x* and not x1", "X2 X3 "},
        {"x* and *3", "X3 "},
        {"x* not nothing", "X1 X2 X3 "},
        {"x1 x1(-1) x1 not x1", "X1(-1) "},
        {"y x* not g", "X1 X3 "},
        {"g", "X2 X1(-1) Y "},
        {"g(2)", "X1(-1) "},
        {"(x1)", "X1 "},
        {"(x1+x2)", "X1+X2 "},
        {"x1(1+1)", "X1(2) "},
        {"x1 (x1 + 1)", "X1 (X1 + 1) "},
    };
    for (const Case& c : cases) {
        series_list group;
        group.AddMembersFromText(c.text, false, false, 1, true, false);
        EXPECT_EQ(ErrorCode(), 0) << c.text << ": " << FormatErrorMessage().optr();
        ClearError();
        EXPECT_EQ(ListText(group), c.members) << c.text;
    }
}

TEST_F(GroupSpecParserTest, FailuresGiveTheirErrorTexts)
{
    NamedGroup("G", "x1 y");
    Matrix* matrix = new Matrix("M1", 2, 2, true, true, true);
    ASSERT_NE(matrix->Name(), nullptr);
    struct Case {
        const char* text;
        MemberTextOptions options;
        int code;
        const char* message;
    };
    MemberTextOptions plain;
    MemberTextOptions pageOnly;
    pageOnly.expressionMode = 0;
    MemberTextOptions create = pageOnly;
    create.create = true;
    MemberTextOptions noGroups;
    noGroups.expandGroups = false;
    MemberTextOptions noRanges;
    noRanges.lagRanges = false;
    const Case cases[] = {
        {"zz", plain, 6, "ZZ is not defined."},
        {"zz(-1)", plain, 6, "ZZ is not defined."},
        {"m1", plain, 805, "M1 is not a series."},
        {"x1(abc)", plain, 132, "ABC is not a valid index for X1."},
        {"x1(-1 to -2)", noRanges, 132, "-1 TO -2 is not a valid index for X1."},
        {"g(9)", plain, 132, "9 is not a valid index for G."},
        {"g", noGroups, 601, "Group sent to a function which is expecting a series."},
        {"1abc", create, 17, "1ABC is an illegal or reserved name."},
        {"log(zz)", plain, 6, "ZZ is not defined."},
        {"z*", plain, 6, "Z is not defined."},
        {"@expand(x1)", plain, 1343, "@EXPAND Not available in this version."},
    };
    for (const Case& c : cases) {
        series_list group;
        EXPECT_EQ(group.AddMemberExpression(c.text, c.options), 0) << c.text;
        EXPECT_EQ(ErrorCode(), c.code) << c.text;
        EXPECT_STREQ(FormatErrorMessage().optr(), c.message) << c.text;
        ClearError();
        EXPECT_EQ(group.Count(), 0) << c.text;
    }
}

TEST_F(GroupSpecParserTest, UndefinedNamesAreStandInsOrNewSeries)
{
    series_list& kept = *NamedGroup("K", "zz x1 ww zz", true);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(ListText(kept), "ZZ X1 WW ");
    EXPECT_TRUE(IsStandInMember(kept.GetMember(0)));
    EXPECT_EQ(kept.GetMember(0), kept.GetMember(2));
    EXPECT_EQ(page->FindObject("ZZ", 0, false), nullptr);

    // A group holding a stand-in cannot be expanded into another list.
    series_list other;
    other.AddMembersFromText("k", false, false, 1, true, false);
    EXPECT_EQ(ErrorCode(), 1036);
    EXPECT_STREQ(FormatErrorMessage().optr(), "K contains the deleted series ZZ.");
    ClearError();

    series_list made;
    made.AddMembersFromText("new1 new1(-1)", true, false, 1, true, false);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(ListText(made), "NEW1 NEW1(-1) ");
    EXPECT_NE(page->FindObject("NEW1", 0, false), nullptr);
}

TEST_F(GroupSpecParserTest, ReSpecifyingIsAllOrNothing)
{
    series_list* group = NamedGroup("G", "y x1");
    group->ReplaceMembersFromText("x2 log(x3) x1(-1)", false);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(ListText(*group), "X2 LOG(X3) X1(-1) ");

    group->ReplaceMembersFromText("y zz", false);
    EXPECT_EQ(ErrorCode(), 6);
    ClearError();
    EXPECT_EQ(ListText(*group), "X2 LOG(X3) X1(-1) ");

    // Reading the saved definition back gives the same members.
    series_list copy;
    copy.AddMembersFromText(group->DefinitionText(), false, true, 1, false, false);
    EXPECT_EQ(ListText(copy), ListText(*group));
    EXPECT_EQ(copy.GetMember(1), group->GetMember(1));
}

TEST_F(GroupSpecParserTest, ExpressionSeriesGoWithTheirLastHolder)
{
    auto* group = new series_list();
    group->AddMembersFromText("log(x3) log(x1+x3)", false, false, 1, true, false);
    ASSERT_EQ(group->Count(), 2);
    const PageDependencyLists* lists = FindPageDependencyLists(page);
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(lists->unnamedFormulas.size(), 2u);

    group->RemoveMember(0);
    EXPECT_EQ(FindPageDependencyLists(page)->unnamedFormulas.size(), 1u);
    delete group;
    EXPECT_EQ(FindPageDependencyLists(page), nullptr);
}

} // namespace
